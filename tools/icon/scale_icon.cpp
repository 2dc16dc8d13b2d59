// Scales the pixel-art icon by whole factors, every pixel a square block, for the sizes a desktop and a
// web app show. Usage: krast_scale_icon IN.png OUT.png FACTOR [OUT.png FACTOR]...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/png_file.h"

namespace {

// Nearest-neighbour scaling: integer division maps each output pixel back to its source pixel.
// With factor 4, output columns 0 to 3 read source column 0 and columns 4 to 7 read column 1.
krast::Picture Scaled(const krast::Picture& source, int factor) {
    krast::Picture picture{source.width * factor, source.height * factor, {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                source.At(x / factor, y / factor);
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name and IN.png make two, and each OUT FACTOR pair adds two, so a valid count is
    // even and at least 4. An odd count means a pair is incomplete.
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: krast_scale_icon IN.png OUT.png FACTOR [OUT.png FACTOR]...\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "krast_scale_icon: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    krast::Picture icon;
    std::string error;
    if (!krast::DecodePng(png.data(), png.size(), false, &icon, &error)) {
        std::fprintf(stderr, "krast_scale_icon: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Every size is scaled from the decoded icon, not from the previous output. Pairs are handled
    // in order, so files written before a failing pair stay on disk.
    for (int i = 2; i < argc; i += 2) {
        const int factor = std::atoi(argv[i + 1]);
        // atoi gives 0 for text that doesn't start with a number, so the lower bound refuses words
        // too.
        if (factor < 1 || factor > 64) {
            std::fprintf(stderr, "krast_scale_icon: the factor must be 1 to 64, not '%s'\n", argv[i + 1]);
            return 2;
        }
        if (!krast::WritePng(Scaled(icon, factor), argv[i], &error)) {
            std::fprintf(stderr, "krast_scale_icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
