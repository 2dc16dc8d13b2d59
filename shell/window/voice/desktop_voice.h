// The desktop's speech service, which speaks the narrator's texts aloud: speech-dispatcher on Linux (the way
// desktop screen readers speak); a build without it has none and says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screen/message_language.h"

namespace krast {

class DesktopVoice {
  public:
    // Connects to the service; nothing, with `why` set ("the speech service cannot be reached: …"),
    // when there is none.
    static std::unique_ptr<DesktopVoice> Open(std::string* why);
    virtual ~DesktopVoice() = default;

    // Speaks `texts` in `language`'s voice, cutting off whatever it was still saying. Called from one
    // thread at a time.
    virtual void Say(const std::vector<std::string>& texts, MessageLanguage language) = 0;
};

// Whether the desktop's screen reader is on (GNOME's screen-reader-enabled setting); false where the
// setting does not exist.
bool DesktopScreenReaderOn();

}  // namespace krast
