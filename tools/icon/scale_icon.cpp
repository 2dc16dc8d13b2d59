// Scales the pixel-art icon by whole factors, every pixel a square block, for the sizes a desktop and a
// web app show. Usage: krast_scale_icon IN.png OUT.png FACTOR [OUT.png FACTOR]...
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "screen/png_file.h"

namespace {

krast::Picture Scaled(const unsigned char* rgb, int width, int height, int factor) {
    krast::Picture picture{width * factor, height * factor, {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = rgb + 3 * (static_cast<std::size_t>(y / factor) * width + x / factor);
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                static_cast<krast::Pixel>(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: krast_scale_icon IN.png OUT.png FACTOR [OUT.png FACTOR]...\n");
        return 2;
    }
    int width = 0, height = 0;
    unsigned char* rgb = stbi_load(argv[1], &width, &height, nullptr, 3);
    if (rgb == nullptr) {
        std::fprintf(stderr, "krast_scale_icon: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc && status == 0; i += 2) {
        const int factor = std::atoi(argv[i + 1]);
        std::string error;
        if (factor < 1 || factor > 64) {
            std::fprintf(stderr, "krast_scale_icon: the factor must be 1 to 64, not '%s'\n", argv[i + 1]);
            status = 2;
        } else if (!krast::WritePng(Scaled(rgb, width, height, factor), argv[i], &error)) {
            std::fprintf(stderr, "krast_scale_icon: %s\n", error.c_str());
            status = 1;
        }
    }
    stbi_image_free(rgb);
    return status;
}
