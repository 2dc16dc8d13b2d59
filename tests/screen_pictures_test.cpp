// The pictures built into the program, and writing pictures as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "screen/png_file.h"
#include "tests/scratch_dir.h"
#include "tests/test_support.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace krast {
namespace {

namespace fs = std::filesystem;

// Stops at the first pixel that differs. The area must lie inside the picture; one without width
// or height counts as all `pixel`.
bool AreaIsAll(const Picture& picture, int left, int top, int width, int height, Pixel pixel) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (picture.At(x, y) != pixel) return false;
        }
    }
    return true;
}

TEST(GamePicturesTest, HaveTheirSizes) {
    const Pictures& pictures = GamePictures();
    struct Case {
        const char* name;
        const Picture& picture;
        int width, height;
    };
    // The sizes follow from the grids: 8 by 4 tiles of 16 pixels, eight font bands of 64 rows, and
    // 5 by 11 kana cells of 8 pixels plus one spare column and row, which makes 41 by 89.
    for (const Case& c : {Case{"tiles", pictures.tiles, 128, 64}, Case{"logo", pictures.logo, 190, 30},
                          Case{"font", pictures.font, 128, 512}, Case{"kana", pictures.kana, 41, 89}}) {
        EXPECT_EQ(c.picture.width, c.width) << c.name;
        EXPECT_EQ(c.picture.height, c.height) << c.name;
        // Width and height are stored apart from the pixels, so the pixel count has to be checked
        // by itself.
        EXPECT_EQ(c.picture.pixels.size(), static_cast<size_t>(c.width * c.height)) << c.name;
    }
}

TEST(GamePicturesTest, TilesUseTheirThirteenColoursAndOnlyTheUnusedOnesAreBlack) {
    const Picture& tiles = GamePictures().tiles;
    const std::set<Pixel> colours = {0x000000, 0xFFFFFF, 0x000080, 0x00A000, 0x404040, 0x4040FF, 0x40FF40,
                                     0x40FFFF, 0xA00000, 0xA04000, 0xA0A080, 0xFF4040, 0xFFFF40};
    // The loop catches a colour that does not belong; comparing the two sets afterwards catches
    // one that is no longer used.
    std::set<Pixel> used;
    for (Pixel pixel : tiles.pixels) {
        EXPECT_TRUE(colours.count(pixel)) << std::hex << pixel;
        used.insert(pixel);
    }
    EXPECT_EQ(used, colours);
    for (int tile = 0; tile < 32; ++tile) {
        // Tiles are numbered along the rows, eight to a row: tile 29 is column 5 of row 3, at
        // pixel (80, 48). Tile 0 and tiles 29 to 31 must be black throughout; the others may
        // contain black.
        const bool black = AreaIsAll(tiles, tile % 8 * 16, tile / 8 * 16, 16, 16, 0);
        EXPECT_EQ(black, tile == 0 || tile >= 29) << "tile " << tile;
    }
}

TEST(GamePicturesTest, FontBandsHoldTheSameGlyphsInTheirColours) {
    const Picture& font = GamePictures().font;
    const Pixel bandColour[8] = {0xFFFFFF, 0xFF0000, 0x0000FF, 0xFFFF00,
                                 0xFF7F00, 0x00FF00, 0x00FFFF, 0xFF00FF};
    for (int band = 0; band < 8; ++band) {
        for (int code = 0; code < 128; ++code) {
            // Sixteen glyphs to a row, 64 pixel rows to a band: code 65 in band 2 is at x 1 * 8 =
            // 8 and y 4 * 8 + 2 * 64 = 160.
            const int x0 = code % 16 * 8, y0 = code / 16 * 8 + band * 64;
            bool inked = false;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const Pixel pixel = font.At(x0 + x, y0 + y);
                    // Read from band 0, the white one, which is the pattern for all the others.
                    // For band 0 itself the comparison shows that it holds nothing but black and
                    // white.
                    const bool white = font.At(x0 + x, code / 16 * 8 + y) == 0xFFFFFF;
                    ASSERT_EQ(pixel, white ? bandColour[band] : 0) << "band " << band << " code " << code;
                    inked = inked || white;
                }
            }
            // Codes 0 to 32, the space included, must be empty; 33 to 127 must each have some ink.
            EXPECT_EQ(inked, code > 32) << "code " << code;
        }
    }
}

TEST(GamePicturesTest, KanaSheetIsWhiteOnTheBoxBlue) {
    const Picture& kana = GamePictures().kana;
    // The ground matches the message box's blue, so a cell copied whole, ground included, leaves
    // no visible edge in the box.
    for (Pixel pixel : kana.pixels) ASSERT_TRUE(pixel == 0xFFFFFF || pixel == 0x0000FF) << std::hex << pixel;
    // Column 40 and row 88 lie past the last full cells, which end at 40 and 88, and hold no part
    // of a glyph.
    EXPECT_TRUE(AreaIsAll(kana, 40, 0, 1, 89, 0x0000FF));
    EXPECT_TRUE(AreaIsAll(kana, 0, 88, 41, 1, 0x0000FF));
}

TEST(GamePicturesTest, LogoIsNotBlank) {
    const Picture& logo = GamePictures().logo;
    // Any colour may be the ground: it is enough that some pixel differs from the first.
    EXPECT_FALSE(AreaIsAll(logo, 0, 0, 190, 30, logo.pixels[0]));
}

class WritePngTest : public ::testing::Test {
  protected:
    // Must stand before `directory`, which is initialised from it. The folder exists as long as
    // this member does and is removed with the fixture.
    test::ScratchDir scratch_;
    fs::path directory = scratch_.Path();
};

// The PNG file read back as a picture; width 0 when it cannot be read.
Picture ReadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // The final 3 asks for three bytes a pixel whatever the file holds; `channels` receives the
    // file's own number and is not used.
    stbi_uc* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (rgb == nullptr) return {};
    Picture picture{width, height, std::vector<Pixel>(static_cast<size_t>(width) * height)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // Each byte is widened to a Pixel before it is shifted; FF, 80, 00 become 0xFF8000. The
        // top byte stays zero, so pictures compared with the result need it zero too.
        picture.pixels[i] = Pixel{rgb[i * 3]} << 16 | Pixel{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    }
    stbi_image_free(rgb);
    return picture;
}

TEST_F(WritePngTest, WritesTheBackBufferPixelForPixel) {
    BackBuffer buffer;
    ScreenPixels& pixels = buffer.Draw().All();
    // The multiplier is odd, so no two of the 64000 pixels get the same 24 bits, and a swapped
    // row, column or colour channel shows. Pixel 1, for example, is 0x3779B1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<Pixel>(i * 2654435761u) & 0xFFFFFF;
    const std::string path = (directory / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(buffer, path, &error)) << error;
    const Picture read = ReadPng(path);
    EXPECT_EQ(read.width, 320);
    EXPECT_EQ(read.height, 200);
    // With both ends given, std::equal also fails when the lengths differ.
    EXPECT_TRUE(
        std::equal(read.pixels.begin(), read.pixels.end(), buffer.Pixels().begin(), buffer.Pixels().end()));
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(WritePngTest, WritesAPictureOfAnySize) {
    // Rows of 3 pixels are 9 bytes long, so padding or a fixed screen width in the writer would
    // shift the second row. The pixels run row by row, red, green and blue on top.
    const Picture picture{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x808080}};
    const std::string path = (directory / "small.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(picture, path, &error)) << error;
    const Picture read = ReadPng(path);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.pixels, picture.pixels);
}

TEST_F(WritePngTest, FailsWithAClearMessageAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        fs::path path;
        Picture picture;
    };
    // Has to exist before the cases run, so that the second one finds its target name taken by a
    // directory.
    fs::create_directories(directory / "a directory");
    const Case cases[] = {
        {"missing folder", directory / "no such folder" / "shot.png", Picture{2, 2, {0, 0, 0, 0}}},
        {"a directory in the way", directory / "a directory", Picture{2, 2, {0, 0, 0, 0}}},
        {"pixels that do not match the size", directory / "odd.png", Picture{2, 2, {0}}},
        {"an empty picture", directory / "empty.png", Picture{0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WritePng(c.picture, c.path.string(), &error));
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(c.path.string() + ".part"));
        // Holds both for a path that does not exist and for the directory that was there before.
        EXPECT_EQ(fs::is_regular_file(c.path), false);
    }
    // A failed write must not clear away what stood at its target.
    EXPECT_TRUE(fs::is_directory(directory / "a directory"));
}

TEST_F(WritePngTest, AFailedWriteKeepsTheOldFile) {
    const fs::path path = directory / "keep.png";
    // The temporary stream closes at the end of this statement, so "old" is in the file before the
    // write below begins.
    std::ofstream(path) << "old";
    // The disk fills up after 100 bytes of the new picture.
    EXPECT_EQ(test::RunWithFileSizeLimit(100,
                                         [&] {
                                             std::string error;
                                             return WritePng(BackBuffer{}, path.string(), &error);
                                         }),
              1);
    // If the writer opened the target itself and cut it short before failing, "old" would be gone
    // here.
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

}  // namespace
}  // namespace krast
