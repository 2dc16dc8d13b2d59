// A build without a speech service (Windows for now, or Linux without libspeechd): nothing is spoken aloud;
// the speech log still holds every text.
#include "shell/window/voice/desktop_voice.h"

namespace krast {

std::unique_ptr<DesktopVoice> DesktopVoice::Open(std::string* why) {
    *why = "speech is not built into this program";
    return nullptr;
}

bool DesktopScreenReaderOn() {
    return false;
}

}  // namespace krast
