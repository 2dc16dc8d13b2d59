// The pictures built into the program: PNG files from resources/, embedded at build time and decoded once.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "screen/back_buffer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace krast {

extern const unsigned char kKrastOfMPng[], ktitlePng[], kfontPng[], kkanafontPng[];
extern const std::size_t kKrastOfMPngSize, ktitlePngSize, kfontPngSize, kkanafontPngSize;

namespace {

// A picture that does not decode to its size is a broken build, not a run-time condition.
Picture DecodePicture(const char* name, const unsigned char* png, std::size_t size, int width, int height) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(png, static_cast<int>(size), &w, &h, &channels, 3);
    if (rgb == nullptr)
        throw std::logic_error(std::string("embedded picture ") + name + ": " + stbi_failure_reason());
    if (w != width || h != height) {
        stbi_image_free(rgb);
        throw std::logic_error(std::string("embedded picture ") + name + " is " + std::to_string(w) + " by " +
                               std::to_string(h) + ", not " + std::to_string(width) + " by " +
                               std::to_string(height));
    }
    Picture picture{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = (Pixel{rgb[i * 3]} << 16) | (Pixel{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    }
    stbi_image_free(rgb);
    return picture;
}

}  // namespace

const Pictures& GamePictures() {
    static const Pictures pictures = {
        DecodePicture("KrastOfM", kKrastOfMPng, kKrastOfMPngSize, 128, 64),
        DecodePicture("title", ktitlePng, ktitlePngSize, 190, 30),
        DecodePicture("font", kfontPng, kfontPngSize, 128, 512),
        DecodePicture("kanafont", kkanafontPng, kkanafontPngSize, 41, 89),
    };
    return pictures;
}

}  // namespace krast
