// The pictures built into the program: PNG files from resources/, embedded at build time and decoded once.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "screen/back_buffer.h"
#include "screen/png_file.h"

namespace krast {

extern const unsigned char kKrastOfMPng[], ktitlePng[], kfontPng[], kkanafontPng[];
extern const std::size_t kKrastOfMPngSize, ktitlePngSize, kfontPngSize, kkanafontPngSize;

namespace {

// A picture that does not decode to its size is a broken build, not a run-time condition.
Picture DecodePicture(const char* name, const unsigned char* png, std::size_t size, int width, int height) {
    Picture picture;
    std::string error;
    if (!DecodePng(png, size, false, &picture, &error)) {
        throw std::logic_error(std::string("embedded picture ") + name + ": " + error);
    }
    if (picture.width != width || picture.height != height) {
        throw std::logic_error(std::string("embedded picture ") + name + " is " +
                               std::to_string(picture.width) + " by " + std::to_string(picture.height) +
                               ", not " + std::to_string(width) + " by " + std::to_string(height));
    }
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
