// The window's title: the game's name with a note (a demo's, a refused command's), or for a moment a
// message of its own (a screenshot's path, the first start's hint).
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "shell/window/files/screenshot_file.h"

namespace krast {

constexpr const char* kWindowTitle = "Krast of MORVEX for Win95";

// Window thread only, but SetNote.
class WindowTitle {
  public:
    using Clock = std::chrono::steady_clock;

    void Attach(SDL_Window* window) { window_ = window; }

    // Any thread: the title becomes kWindowTitle followed by `note` ("" for the plain title) at the
    // window thread's next look (LookAt).
    void SetNote(const std::string& note);
    // The title says kWindowTitle followed by `note` for a while, from now; nothing for "".
    void Flash(const std::string& note, Clock::duration shownFor = TitleFlash::kShownFor);
    // At each look of the loop: a new note, or a flash begun or ended, is shown.
    void LookAt(Clock::time_point now);
    // When the flash shown ends: the loop looks then.
    std::optional<Clock::time_point> FlashEnds() const;

  private:
    void Update();

    SDL_Window* window_ = nullptr;
    TitleFlash flash_;
    std::atomic<bool> changed_{false};
    std::mutex mutex_;
    std::string note_;
};

}  // namespace krast
