// The window's title.
#include "shell/window/sdl_window_title.h"

namespace krast {

void WindowTitle::SetNote(const std::string& note) {
    {
        std::lock_guard lock(mutex_);
        note_ = note;
    }
    // Set only after the note is stored, so the look that clears the flag finds the new text.
    changed_ = true;
}

void WindowTitle::Flash(const std::string& note, Clock::duration shownFor) {
    if (note.empty()) return;
    flash_.Show(kWindowTitle + note, Clock::now(), shownFor);
    Update();
}

void WindowTitle::LookAt(Clock::time_point now) {
    // The single | runs both sides, where || would skip flash_.Changed whenever a note had
    // changed. The exchange clears the flag before Update reads the note, so a note set meanwhile
    // is shown at the next look.
    if (changed_.exchange(false) | flash_.Changed(now)) Update();
}

std::optional<WindowTitle::Clock::time_point> WindowTitle::FlashEnds() const {
    if (flash_.Title().empty()) return std::nullopt;
    return flash_.Until();
}

// A flash while it lasts, else the title with the note.
void WindowTitle::Update() {
    std::lock_guard lock(mutex_);
    const std::string title = flash_.Title().empty() ? kWindowTitle + note_ : flash_.Title();
    SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace krast
