// Writing the back buffer as a PNG file.
#include "screen/png_file.h"

#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace krast {

bool WritePng(const BackBuffer& buffer, const std::string& path, std::string* error) {
    std::vector<unsigned char> rgb(kScreenWidth * kScreenHeight * 3);
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(buffer.pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(buffer.pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(buffer.pixels[i]);
    }
    const std::string temporary = path + ".part";
    if (!stbi_write_png(temporary.c_str(), kScreenWidth, kScreenHeight, 3, rgb.data(), kScreenWidth * 3) ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace krast
