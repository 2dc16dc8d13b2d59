// Screenshots: the picture as a time-stamped PNG in the pictures folder; the title flash saying where.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "screen/back_buffer.h"

namespace krast {

// XDG_PICTURES_DIR from the user-dirs file under `configHome` (or `home`/.config) when that folder
// exists, else `home`/Pictures when it exists, else the working directory (".").
std::string PicturesFolder(const std::string& home, const std::string& configHome);
// The user's pictures folder, one implementation per system: on Windows the Pictures known folder,
// elsewhere the above from $HOME and $XDG_CONFIG_HOME (pictures_folder_*.cpp).
std::string PicturesFolder();

// "krast-20261214-071500.png" for `when` (local time); the `n`th shot of that second gets "-n".
std::string ScreenshotFileName(const std::tm& when, int n);

// Writes the picture to a new file in `folder` (never over an existing one). Returns its path, or
// nothing with `error` set.
std::optional<std::string> SaveScreenshot(const BackBuffer& picture, const std::string& folder,
                                          std::time_t now, std::string* error);

// A title shown for a few seconds instead of the usual one (window thread only).
class TitleFlash {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kShownFor{4};

    void Show(std::string title, Clock::time_point now, Clock::duration shownFor = kShownFor) {
        title_ = std::move(title);
        until_ = now + shownFor;
        changed_ = true;
    }
    // True once when a flash begins and once when it ends: the title must be set again.
    bool Changed(Clock::time_point now) {
        if (!title_.empty() && now >= until_) {
            title_.clear();
            changed_ = true;
        }
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }
    const std::string& Title() const { return title_; }  // "" when none is shown
    Clock::time_point Until() const { return until_; }   // when the one shown ends

  private:
    std::string title_;
    Clock::time_point until_;
    bool changed_ = false;
};

}  // namespace krast
