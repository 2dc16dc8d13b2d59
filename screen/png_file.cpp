// PNG pictures: writing the back buffer or any picture to a file, and decoding PNG bytes.
#include "screen/png_file.h"

#include <string>
#include <vector>

#include "base/safe_file_write.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace krast {

namespace {

// Both WritePng overloads end here. The whole PNG is encoded in memory before the path is touched,
// so an encoder failure leaves the disk alone. `error` must not be null: the failure branches
// write through it.
bool WriteRgbPng(const Pixel* pixels, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) {
        *error = path + ": cannot write: the picture is empty";
        return false;
    }
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<unsigned char> rgb(count * 3);
    // The casts keep the low 8 bits of each shift, so 0x80FF8000 is stored as FF, 80, 00 and a top
    // alpha byte is dropped.
    for (size_t i = 0; i < count; ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    std::string encoded;
    // Captures nothing, so that it converts to the plain function pointer stb takes; the string
    // arrives through `context`. It appends because the output may come in several pieces.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &encoded, width, height, 3, rgb.data(), width * 3)) {
        *error = path + ": cannot write: the PNG encoder failed";
        return false;
    }
    return WriteFileSafely(path, encoded, error);
}

}  // namespace

bool WritePng(const BackBuffer& buffer, const std::string& path, std::string* error) {
    return WriteRgbPng(buffer.Pixels().data(), kScreenWidth, kScreenHeight, path, error);
}

bool WritePng(const Picture& picture, const std::string& path, std::string* error) {
    // WriteRgbPng gets a bare pointer and reads width * height pixels from it, so a shorter vector
    // would be read past its end.
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        *error = "cannot write " + path + ": the picture's pixels do not match its size";
        return false;
    }
    return WriteRgbPng(picture.pixels.data(), picture.width, picture.height, path, error);
}

bool DecodePng(const unsigned char* png, std::size_t size, bool keepAlpha, Picture* picture,
               std::string* error) {
    const int channels = keepAlpha ? 4 : 3;
    int width = 0, height = 0, inFile = 0;
    // `channels` sets the layout of the bytes returned, whatever the file holds: a grey PNG still
    // gives three per pixel. `inFile` receives the file's own count.
    stbi_uc* bytes = stbi_load_from_memory(png, static_cast<int>(size), &width, &height, &inFile, channels);
    if (bytes == nullptr) {
        *error = stbi_failure_reason();
        return false;
    }
    // `picture` is changed only from here on, so a failed decode leaves it as it was.
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        const stbi_uc* p = bytes + i * channels;
        Pixel pixel = (Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2];
        if (keepAlpha) pixel |= Pixel{p[3]} << 24;
        picture->pixels[i] = pixel;
    }
    stbi_image_free(bytes);
    return true;
}

}  // namespace krast
