// The words the window's own boxes and notices use, in both languages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform.h"
#include "screen/message_language.h"

namespace krast {

// What game key `flag` does ("Walk left", "Attack, start" ...).
std::string_view GameKeyLabel(int flag, MessageLanguage language);

// What the arrows and the d-pad do together.
std::string_view WalkLabel(MessageLanguage language);

// The box that says the game cannot start (a demo that cannot be watched, a recording that cannot be
// written), for a player who started it without a terminal: its title, and its words around `error`
// (`aboutTheDemo`: the error is the demo's).
std::string CannotStartTitle(MessageLanguage language);
std::string CannotStartText(const std::string& error, bool aboutTheDemo, MessageLanguage language);

// The notice at the start when the settings file has problems (`problems`: the lines said on stderr,
// each "FILE: what"): the first of them, and how many more stderr has. In Japanese, a mistake that
// stopped the file being read is said in Japanese words when it is one of the common ones
// (`mistakeLine` and `mistakeJapanese`; 0 and "" for none).
std::string SettingsProblemsNote(const std::vector<std::string>& problems, MessageLanguage language,
                                 int mistakeLine = 0, std::string_view mistakeJapanese = "");

// The notice after F12: where the screenshot went (`path`), or why there is none (`error`).
std::string ScreenshotNote(const std::optional<std::string>& path, const std::string& error,
                           MessageLanguage language);

}  // namespace krast
