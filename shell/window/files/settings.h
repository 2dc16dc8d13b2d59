// The player's settings: what they are, read from and written as TOML text. No SDL and no files here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/message_language.h"
#include "shell/window/key_bindings.h"
#include "shell/window/speech_aloud.h"
#include "shell/window/volume_steps.h"
#include "shell/window/window_layout.h"

namespace krast {

// A settings file is about a kilobyte; a larger text, or one nested deeper than any setting goes, is
// not read (toml++ reads nesting by recursion: a deep enough text would overflow the stack).
constexpr size_t kMaxSettingsBytes = 64 << 10;
constexpr int kMaxSettingsNesting = 8;

struct Settings {
    int windowWidth = 0, windowHeight = 0;  // the window's inside when not fullscreen; 0: the first size
    std::optional<int> windowX, windowY;    // nothing: where the desktop puts it
    ScaleMode scaling = ScaleMode::Fit;
    bool fullscreen = false;
    bool soundOn = true;
    int volumePercent = kDefaultVolume;  // one of kVolumeSteps
    KeyBindings keys = DefaultKeyBindings();
    std::optional<MessageLanguage> language;  // nothing: the system's (see system_language.h)
    bool toldAboutHelp = false;               // the title has said once that F1 shows the keys
    SpeechAloud speechAloud = SpeechAloud::WithScreenReader;

    bool operator==(const Settings&) const = default;
};

// What a settings text held: every entry that could be read, the default for every other; one line per
// problem found ("window.width: ...", "unknown entry ..."), to be reported once.
// A mistake in the text that stops it being read, in Japanese words (in English, it is the problem).
struct SettingsMistake {
    int line = 0;
    std::string japanese;
};

struct SettingsRead {
    Settings settings;
    std::vector<std::string> problems;
    bool unreadable = false;     // not a settings text at all (its syntax, size or depth): nothing was read
    bool valuesLost = false;     // an entry of ours held something unusable: its default stands in
    std::string unknownEntries;  // TOML text of the entries this program does not know, to keep them
    std::optional<SettingsMistake> mistake;  // one of the common mistakes in the text
};

SettingsRead ParseSettings(std::string_view text);

// The settings as TOML text that ParseSettings reads back to the same settings, with `unknownEntries`
// (from ParseSettings) kept beside them.
std::string FormatSettings(const Settings& settings, std::string_view unknownEntries = "");

}  // namespace krast
