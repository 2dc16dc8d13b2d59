// When the window speaks aloud: the player's choice in the View menu, kept in the settings.
#pragma once

#include <cstdint>

namespace krast {

enum class SpeechAloud : uint8_t {
    WithScreenReader,  // when the desktop's screen reader is on (the default)
    Always,
    Never,
};

// Whether speech is to be heard, as `aloud` chooses, with the desktop's screen reader on or not.
constexpr bool SpeaksAloud(SpeechAloud aloud, bool screenReaderOn) {
    return aloud == SpeechAloud::Always || (aloud == SpeechAloud::WithScreenReader && screenReaderOn);
}

}  // namespace krast
