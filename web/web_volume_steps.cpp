// What the page calls for its volume control: the window's volume steps (shell/window/volume_steps.h).
#include <emscripten/emscripten.h>

#include <iterator>
#include <string>

#include "shell/window/volume_steps.h"

extern "C" {

// The steps in per cent as the page offers them, split by spaces: the default first, then the others from
// the loudest down.
EMSCRIPTEN_KEEPALIVE const char* krast_volume_steps() {
    static const std::string steps = [] {
        std::string text = std::to_string(krast::kDefaultVolume);
        for (auto step = std::rbegin(krast::kVolumeSteps); step != std::rend(krast::kVolumeSteps); ++step) {
            if (*step != krast::kDefaultVolume) text += " " + std::to_string(*step);
        }
        return text;
    }();
    return steps.c_str();
}

}  // extern "C"
