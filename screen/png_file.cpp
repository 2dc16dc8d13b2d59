// Writing the back buffer, or any picture, as a PNG file.
#include "screen/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace krast {

namespace {

bool WriteRgbPng(const Pixel* pixels, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) {
        *error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<unsigned char> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    const std::string temporary = path + ".part";
    errno = 0;
    if (!stbi_write_png(temporary.c_str(), width, height, 3, rgb.data(), width * 3)) {
        const int reason = errno;
        std::remove(temporary.c_str());
        *error = "cannot write " + path +
                 (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        std::remove(temporary.c_str());
        *error = "cannot write " + path + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

}  // namespace

bool WritePng(const BackBuffer& buffer, const std::string& path, std::string* error) {
    return WriteRgbPng(buffer.pixels.data(), kScreenWidth, kScreenHeight, path, error);
}

bool WritePng(const Picture& picture, const std::string& path, std::string* error) {
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        *error = "cannot write " + path + ": the picture's pixels do not match its size";
        return false;
    }
    return WriteRgbPng(picture.pixels.data(), picture.width, picture.height, path, error);
}

}  // namespace krast
