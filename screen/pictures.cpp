// The pictures built into the program. Placeholder sheets until the art is embedded.
#include <cstddef>

#include "screen/back_buffer.h"

namespace krast {

static Picture BlankPicture(int width, int height, Pixel pixel) {
    return Picture{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height, pixel)};
}

const Pictures& GamePictures() {
    static const Pictures pictures = {
        BlankPicture(128, 64, 0x808080),
        BlankPicture(190, 30, 0xA0A080),
        BlankPicture(128, 512, 0xFFFFFF),
        BlankPicture(41, 89, 0xFFFFFF),
    };
    return pictures;
}

}  // namespace krast
