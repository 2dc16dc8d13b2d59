// The settings model without a display: every setting read back as written, each broken or unknown
// entry reported once with the default used in its place, key bindings refused where they would clash,
// the folders chosen from the environment, and the file written only when something changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "shell/window/files/settings_file.h"
#include "shell/window/files/system_language.h"
#include "shell/window/files/user_folders.h"
#include "shell/window/overlay/menu_glyphs.h"
#include "tests/scratch_dir.h"
#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

// The file's inode: a safe write replaces a file by a new one.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

Settings EverythingChanged() {
    Settings s;
    s.windowWidth = 1000;
    s.windowHeight = 700;
    s.windowX = -20;
    s.windowY = 35;
    s.scaling = ScaleMode::Integer;
    s.fullscreen = true;
    s.soundOn = false;
    s.volumePercent = 25;
    s.keys.keys[kFlagLeft] = {"A", "Keypad 4"};
    s.keys.keys[kFlagSpace] = {"\\", "'"};  // keys whose names need quoting in TOML
    s.language = MessageLanguage::English;
    s.toldAboutHelp = true;
    s.speechAloud = SpeechAloud::Never;
    return s;
}

TEST(SettingsTest, WhatIsWrittenReadsBackTheSame) {
    for (const Settings& s : {Settings{}, EverythingChanged()}) {
        const SettingsRead read = ParseSettings(FormatSettings(s));
        EXPECT_TRUE(read.problems.empty()) << read.problems.front();
        EXPECT_EQ(read.settings, s) << FormatSettings(s);
    }
}

TEST(SettingsTest, SpeechAloudIsReadByItsName) {
    for (const auto& [text, aloud] : {std::pair{"screen-reader", SpeechAloud::WithScreenReader},
                                      {"always", SpeechAloud::Always},
                                      {"never", SpeechAloud::Never}}) {
        const SettingsRead read = ParseSettings(std::string("[speech]\naloud = \"") + text + "\"\n");
        EXPECT_TRUE(read.problems.empty()) << text;
        EXPECT_EQ(read.settings.speechAloud, aloud) << text;
    }
}

TEST(SettingsTest, AnEmptyTextIsEveryDefault) {
    const SettingsRead read = ParseSettings("");
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.settings, Settings{});
}

TEST(SettingsTest, EachBadEntryIsOneProblemAndKeepsItsDefault) {
    struct Case {
        const char* text;
        const char* problem;  // the start of the one problem reported
    } cases[] = {
        {"language = \"fr\"", "language: \"fr\" is neither"},
        {"language = 3", "language: not a text"},
        {"[window]\nwidth = 100", "window.width: 100 is out of range (320 to 16384)"},
        {"[window]\nheight = \"big\"", "window.height: not a whole number"},
        {"[window]\nx = 1.5", "window.x: not a whole number"},
        {"[window]\nscaling = \"blurred\"", "window.scaling: \"blurred\" is none of"},
        {"[window]\nfullscreen = 1", "window.fullscreen: not true or false"},
        {"[window]\ncolour = 1", "unknown entry window.colour"},
        {"window = 1", "window: not a table"},
        {"[sound]\nvolume = 60", "sound.volume: 60 is not one of"},
        {"[sound]\nvolume = 101", "sound.volume: 101 is out of range"},
        {"[sound]\non = \"yes\"", "sound.on: not true or false"},
        {"[help]\ntold = 0", "help.told: not true or false"},
        {"[speech]\naloud = true", "speech.aloud: not a text in quotes"},
        {"[speech]\naloud = \"loud\"", "speech.aloud: \"loud\" is none of"},
        {"[speech]\nrate = 2", "unknown entry speech.rate"},
        {"speed = 2", "unknown entry speed"},
        {"[keys]\nleft = [\"F5\"]", "keys.left: \"F5\" is kept for the window"},
        {"[keys]\nleft = [\"Left Alt\"]", "keys.left: \"Left Alt\" is kept"},
        {"[keys]\nup = \"Banana\"", "keys.up: \"Banana\" is not a key"},
        {"[keys]\nup = [\"Left\"]", "keys.up: \"Left\" is also given to left"},
        {"[keys]\nup = [\"W\", \"X\", \"Y\"]", "keys.up: not one or two key names"},
        {"[keys]\nup = []", "keys.up: not one or two key names"},
        {"[keys]\njump = [\"J\"]", "keys.unknown game key \"jump\""},
        {"[window\nwidth = 640", "line 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsRead read = ParseSettings(c.text);
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_EQ(read.problems[0].rfind(c.problem, 0), 0u) << read.problems[0];
        EXPECT_EQ(read.settings, Settings{});
    }
}

// A mistake in the text is said in the player's words, with its line; toml++'s own words for the
// unclosed quote were "unescaped control characters other than TAB (U+0009) are explicitly prohibited".
TEST(SettingsTest, AMistakeInTheTextIsSaidInThePlayersWords) {
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"[sound]\non = true\n\n\n[window]\nscaling = \"sharp\n",
         "line 6: a quoted text is not closed on its line"},
        {"[window]\nscaling = 'sharp\n", "line 2: a quoted text is not closed on its line"},
        {"[sound]\nvolume =\n", "line 2: a setting has no value after its ="},
        {"[sound]\nvolume 50\n", "line 2: a setting's name is not followed by ="},
        {"language = en\n", "line 1: a value is neither a number, true or false, nor a text in quotes"},
        {"[window\nwidth = 640\n", "line 1: a [section] name is not closed with ]"},
        {"[sound]\nvolume = 50\nvolume = 75\n", "line 3: a setting is given twice"},
        {"[sound]\n[sound]\n", "line 2: a [section] is named twice"},
        {"[keys]\nleft = [\"A\", \"B\"\n", "line 2: a list [ ... ] is not closed with ]"},
        {"[keys]\nleft = [\"A\" \"B\"]\n", "line 2: the names in a list [ ... ] are not separated by commas"},
        {"[sound]\non = True\n", "line 2: true and false are written in small letters"},
        {"[sound]\nvolume = 50%\n", "line 2: a number holds something other than digits"},
        {"[sound]\nvolume = 5 0\n", "line 2: something follows the value on its line"},
        {"= 3\n", "line 1: a line begins with something that is no setting's name"},
        {"x = \"a\\q\"\n", "line 1: a text in quotes holds an unknown \\ sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsRead read = ParseSettings(c.text);
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_EQ(read.problems[0].rfind(c.said, 0), 0u) << read.problems[0];
        EXPECT_TRUE(read.unreadable);
        ASSERT_TRUE(read.mistake.has_value()) << "in Japanese words too";
        EXPECT_EQ(read.mistake->line, std::stoi(std::string(c.said).substr(5)));
        EXPECT_FALSE(read.mistake->japanese.empty());
        for (char32_t letter : DecodeUtf8(read.mistake->japanese))  // it shows on the picture
            EXPECT_NE(MenuGlyphs::Get().Find(letter), nullptr)
                << "U+" << std::hex << static_cast<int>(letter);
    }
}

// One bad name in a game key's list is left out, and said by name; the good ones stay. A game key left
// with none keeps its default keys.
TEST(SettingsTest, ABadKeyNameIsLeftOutAndTheGoodOnesKept) {
    struct Case {
        const char* text;
        int flag;
        std::array<std::string, 2> keys;
        const char* said;
    } cases[] = {
        {"[keys]\nleft = [\"Lefft\", \"A\"]", kFlagLeft, {"A", ""}, "keys.left: \"Lefft\" is not a key"},
        {"[keys]\nleft = [\"A\", \"F11\"]",
         kFlagLeft,
         {"A", ""},
         "keys.left: \"F11\" is kept for the window"},
        {"[keys]\nup = [\"Banana\"]", kFlagUp, DefaultKeyBindings().keys[kFlagUp], "keys.up: \"Banana\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsRead read = ParseSettings(c.text);
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_EQ(read.problems[0].rfind(c.said, 0), 0u) << read.problems[0];
        EXPECT_EQ(read.settings.keys.keys[c.flag], c.keys);
        EXPECT_TRUE(read.valuesLost) << "the player's file is kept aside before it is rewritten";
        EXPECT_EQ(CheckKeyBindings(read.settings.keys), "");
    }
}

TEST(SettingsTest, GoodEntriesBesideABadOneAreKept) {
    const SettingsRead read = ParseSettings(
        "language = \"en\"\n[window]\nwidth = 9\nheight = 500\nscaling = \"sharp\"\n[sound]\nvolume = 75\n"
        "[keys]\nspace = \"Z\"\nenter = [\"X\", \"Return\"]\n");
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.settings.language, MessageLanguage::English);
    EXPECT_EQ(read.settings.windowWidth, 0);
    EXPECT_EQ(read.settings.windowHeight, 500);
    EXPECT_EQ(read.settings.scaling, ScaleMode::Integer);
    EXPECT_EQ(read.settings.volumePercent, 75);
    EXPECT_EQ(read.settings.keys.keys[kFlagSpace], (std::array<std::string, 2>{"Z", ""}));
    EXPECT_EQ(read.settings.keys.keys[kFlagEnter], (std::array<std::string, 2>{"X", "Return"}));
    EXPECT_EQ(read.settings.keys.keys[kFlagUp], DefaultKeyBindings().keys[kFlagUp]);
}

TEST(KeyBindingsTest, TheDefaultsAreSoundAndEveryNamedKeyIsUsable) {
    EXPECT_EQ(CheckKeyBindings(DefaultKeyBindings()), "");
    for (std::string_view name : BindableKeyNames()) EXPECT_FALSE(IsWindowKey(name)) << name;
}

TEST(KeyBindingsTest, BindingRefusesClashesAndMovesWithinOneGameKey) {
    struct Case {
        const char* what;
        int flag, slot;
        const char* key;
        BindingRefusal::Reason reason;
        std::array<std::string, 2> shiftAfter;  // the Shift game key's keys afterwards
    } cases[] = {
        {"a free key as the first", kFlagShift, 0, "S", BindingRefusal::None, {"S", "Right Shift"}},
        {"a free key as the second", kFlagShift, 1, "S", BindingRefusal::None, {"Left Shift", "S"}},
        {"its own second key as the first: they swap",
         kFlagShift,
         0,
         "Right Shift",
         BindingRefusal::None,
         {"Right Shift", "Left Shift"}},
        {"its own first key again",
         kFlagShift,
         0,
         "Left Shift",
         BindingRefusal::None,
         {"Left Shift", "Right Shift"}},
        {"another game key's key",
         kFlagShift,
         1,
         "Tab",
         BindingRefusal::UsedByAnother,
         {"Left Shift", "Right Shift"}},
        {"a window key", kFlagShift, 0, "F10", BindingRefusal::WindowKey, {"Left Shift", "Right Shift"}},
        {"Ctrl, the quit key's",
         kFlagShift,
         0,
         "Left Ctrl",
         BindingRefusal::WindowKey,
         {"Left Shift", "Right Shift"}},
        {"a key the game cannot use",
         kFlagShift,
         0,
         "Num Lock",
         BindingRefusal::NotAGameKey,
         {"Left Shift", "Right Shift"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyBindings bindings = DefaultKeyBindings();
        const BindingRefusal refusal = BindKey(bindings, c.flag, c.slot, c.key);
        EXPECT_EQ(refusal.reason, c.reason);
        if (c.reason == BindingRefusal::UsedByAnother) {
            EXPECT_EQ(refusal.otherFlag, kFlagTab);
        }
        EXPECT_EQ(bindings.keys[kFlagShift], c.shiftAfter);
        EXPECT_EQ(CheckKeyBindings(bindings), "");
    }
    KeyBindings bindings = DefaultKeyBindings();
    ASSERT_EQ(BindKey(bindings, kFlagUp, 1, "Up").reason,
              BindingRefusal::None);  // its own key to the empty slot
    EXPECT_EQ(bindings.keys[kFlagUp], (std::array<std::string, 2>{"Up", ""}));
    ClearSecondKey(bindings, kFlagEnter);
    EXPECT_EQ(bindings.keys[kFlagEnter], (std::array<std::string, 2>{"Return", ""}));
}

TEST(UserFoldersTest, XdgFoldersOrTheHomeFallbacks) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* config;
        const char* state;
    } cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.config/krast", "/home/p/.local/state/krast"},
        {{{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}}, "/c/krast", "/s/krast"},
        {{{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_STATE_HOME", "rel"}},  // relative: ignored
         "/home/p/.config/krast",
         "/home/p/.local/state/krast"},
        {{{"XDG_CONFIG_HOME", "/c"}}, "/c/krast", ""},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        const EnvironmentLookup lookup = [&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(XdgFolder(lookup, "XDG_CONFIG_HOME", ".config"), fs::path(c.config));
        EXPECT_EQ(XdgFolder(lookup, "XDG_STATE_HOME", ".local/state"), fs::path(c.state));
    }
}

// The window's default language follows the locale as gettext reads it.
TEST(SystemLanguageTest, TheLocaleAsGettextReadsIt) {
    struct Case {
        std::map<std::string, std::string> environment;
        MessageLanguage language;
    } cases[] = {
        {{}, MessageLanguage::English},
        {{{"LANG", "ja_JP.UTF-8"}}, MessageLanguage::Japanese},
        {{{"LANG", "en_US.UTF-8"}}, MessageLanguage::English},
        {{{"LANG", "jv_ID.UTF-8"}}, MessageLanguage::English},  // Javanese starts with a j too
        {{{"LANG", "ja"}}, MessageLanguage::Japanese},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, MessageLanguage::English},
        {{{"LC_MESSAGES", "ja_JP.eucJP"}, {"LANG", "en_US.UTF-8"}}, MessageLanguage::Japanese},
        {{{"LANGUAGE", "ja:en"}, {"LANG", "de_DE.UTF-8"}}, MessageLanguage::Japanese},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "ja_JP.UTF-8"}}, MessageLanguage::English},
        {{{"LANGUAGE", "ja"}, {"LANG", "C.UTF-8"}}, MessageLanguage::English},  // C ignores LANGUAGE
        {{{"LANGUAGE", "ja"}}, MessageLanguage::English},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](const char* name) -> std::string {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? "" : found->second;
        };
        std::string shown;
        for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
        EXPECT_EQ(LanguageOfLocale(lookup), c.language) << shown;
    }
}

// No language in the file: the system's decides, and it is written only once the player chooses one.
TEST(SettingsTest, TheLanguageIsWrittenOnlyOnceChosen) {
    EXPECT_EQ(ParseSettings("").settings.language, std::nullopt);
    EXPECT_EQ(FormatSettings(Settings{}).find("language"), std::string::npos);
    Settings chosen;
    chosen.language = MessageLanguage::Japanese;
    EXPECT_EQ(ParseSettings(FormatSettings(chosen)).settings.language, MessageLanguage::Japanese);
}

class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFile File() {
        return SettingsFile(folder_ / "krast" / "settings.toml",
                            [this](const std::string& line) { reports_.push_back(line); });
    }
    void Write(const std::string& text) {
        fs::create_directories(folder_ / "krast");
        std::ofstream(folder_ / "krast" / "settings.toml") << text;
    }

    test::ScratchDir scratch_;
    fs::path folder_ = scratch_.Path() / "config";  // not made yet
    std::vector<std::string> reports_;
};

TEST_F(SettingsFileTest, NoFileIsTheDefaultsQuietlyAndTheFirstSaveMakesTheFolder) {
    SettingsFile file = File();
    EXPECT_EQ(file.Load(), Settings{});
    file.Save(EverythingChanged());
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(File().Load(), EverythingChanged());
}

TEST_F(SettingsFileTest, ProblemsAreReportedOnceWithTheFileAndAnUnchangedSaveWritesNothing) {
    Write("language = \"en\"\nspeed = 2\n");
    SettingsFile file = File();
    const Settings loaded = file.Load();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("settings.toml: unknown entry speed"), std::string::npos) << reports_[0];
    const auto inode = InodeOf(folder_ / "krast" / "settings.toml");
    file.Save(loaded);  // nothing changed: nothing written (a safe write is a new file, a new inode)
    EXPECT_EQ(InodeOf(folder_ / "krast" / "settings.toml"), inode);
    Settings changed = loaded;
    changed.volumePercent = 75;
    file.Save(changed);  // the unknown entry stays in the new file
    EXPECT_NE(InodeOf(folder_ / "krast" / "settings.toml"), inode);
    EXPECT_EQ(File().Load(), changed);
    EXPECT_EQ(reports_.size(), 2u);  // the rewritten file says the same unknown entry again
}

// Texts that are no settings file at all: each is refused whole with one line (never an abort of the game,
// a stack overflow or a hang), whatever the build, and nothing of it is taken.
TEST(SettingsTest, ATextThatIsNoSettingsFileIsRefusedWholeWithItsLine) {
    const std::string deepKey = [] {
        std::string key = "a";
        for (int i = 0; i < 230000; ++i) key += ".a";
        return key + " = 1\n";
    }();
    struct Case {
        const char* what;
        std::string text;
        const char* problem;  // the start of the one problem reported
    } cases[] = {
        // Table headers that once tripped toml++'s own checks (an abort in a build without NDEBUG).
        {"a header that starts with a dot", "language = \"en\"\n[.window]\nwidth = 640\n", "line 2: "},
        {"an unfinished header", "[=", "line 1: "},
        {"an array header of nothing", "[[=]]", "line 1: "},
        {"a stray comma at the end", "language = \"en\"\n[sound]\nvolume = 50,\n", "line 3: "},
        {"230,000 levels of dots (460 KB)", deepKey, "larger than a settings"},
        {"30,000 levels of dots within the size", deepKey.substr(0, 60000), "line 1: nested deeper"},
        {"arrays nested past any setting", "x = " + std::string(30000, '[') + std::string(30000, ']'),
         "line 1: nested deeper"},
        {"a key beyond ASCII", "[wi\xD2\x92ow]\n", "line 1: a character beyond ASCII"},
        {"tables nested past any setting", "x = " + std::string(20, '{'), "line 1: nested deeper"},
        {"a text beyond ASCII", "language = \"\xE6\x97\xA5\"\n", "line 1: a character beyond ASCII"},
        {"a file far larger than settings", std::string(kMaxSettingsBytes + 1, '#'),
         "larger than a settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsRead read = ParseSettings(c.text);
        EXPECT_TRUE(read.unreadable);
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_EQ(read.problems[0].rfind(c.problem, 0), 0u) << read.problems[0];
        EXPECT_EQ(read.settings, Settings{});
    }
}

// Nesting in strings and comments is text, not nesting; the settings' own depth reads well, and a
// comment may be in any language (and the file may start with the mark some editors write).
TEST(SettingsTest, BracketsAndDotsInTextsAndCommentsAreNoNesting) {
    const std::string text =
        "\xEF\xBB\xBF# [[[[[[[[[[[[ .......... \xE8\xA8\xAD\xE5\xAE\x9A\n"
        "language = \"en\" # {{{{{{{{{{{{\n"
        "[keys]\nleft = [\"[\", \".\"]\nright = ['\\']\n"
        "[window]\nscaling = \"\"\"sharp\"\"\"\n";
    const SettingsRead read = ParseSettings(text);
    EXPECT_FALSE(read.unreadable);
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.settings.language, MessageLanguage::English);
    EXPECT_EQ(read.settings.keys.keys[kFlagLeft][0], "[");
    EXPECT_EQ(read.settings.scaling, ScaleMode::Integer);
}

TEST(SettingsTest, EntriesTheGameDoesNotKnowAreWrittenBackBesideItsOwn) {
    const SettingsRead read =
        ParseSettings("speed = 2\nlanguage = \"en\"\n[window]\ncolour = \"blue\"\n[mods]\nnames = [\"a\"]\n");
    EXPECT_FALSE(read.valuesLost);
    Settings changed = read.settings;
    changed.volumePercent = 50;
    const SettingsRead again = ParseSettings(FormatSettings(changed, read.unknownEntries));
    EXPECT_EQ(again.settings, changed);
    EXPECT_EQ(again.problems, read.problems);  // the same three unknown entries, and nothing else
    EXPECT_EQ(again.unknownEntries, read.unknownEntries);
}

// toml++'s writer goes wrong sizing some numbers in an array (UndefinedBehaviorSanitizer stops there):
// unknown entries holding one are not carried, so the player's file is kept aside when it is replaced,
// and the game's own settings are read all the same. Whole numbers written as floats, and zero, are
// carried.
TEST(SettingsTest, UnknownArraysOfNumbersTomlCannotSizeAreNotCarried) {
    struct Case {
        const char* what;
        const char* entries;
        bool carried;
    } cases[] = {
        {"a fraction in a table in an array", "[m]\nn = [{l=0.1}]\n", false},
        {"a fraction", "n = [0.5]\n", false},
        {"a negative fraction deep down", "n = [[1.0, [-0.25]]]\n", false},
        {"an infinity", "n = [-inf]\n", false},
        {"not a number", "n = [nan]\n", false},
        {"the most negative integer", "n = [-9223372036854775808]\n", false},
        {"a fraction outside arrays", "n = 0.5\nt = {f = 0.1}\n", true},
        {"numbers it sizes", "n = [0.0, -0.0, 1.0, -2.5, 1e300, -9223372036854775807]\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsRead read = ParseSettings(std::string("language = \"en\"\n") + c.entries);
        EXPECT_FALSE(read.unreadable);
        EXPECT_EQ(read.settings.language, MessageLanguage::English);
        EXPECT_EQ(read.valuesLost, !c.carried);
        EXPECT_EQ(read.unknownEntries.empty(), !c.carried) << read.unknownEntries;
        const SettingsRead again = ParseSettings(FormatSettings(read.settings, read.unknownEntries));
        EXPECT_EQ(again.settings, read.settings);
        EXPECT_FALSE(again.valuesLost);
    }
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileIsReportedAndNeverAFailure) {
    fs::create_directories(folder_ / "krast" / "settings.toml");
    SettingsFile file = File();
    EXPECT_EQ(file.Load(), Settings{});
    file.Save(EverythingChanged());
    file.Save(Settings{});
    ASSERT_EQ(reports_.size(), 2u);  // the read, and the first failed write only
    EXPECT_NE(reports_[0].find("not a settings file"), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[1].find("for this run only"), std::string::npos) << reports_[1];
    EXPECT_TRUE(file.Unsaved());
}

// A player's file with their keys, English, half volume and one stray comma: nothing is read, so nothing
// of it may be lost. Unchanged, it stays; once the player changes a setting, it is kept aside first.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAloneThenKeptAsideWhenASettingChanges) {
    const std::string players = "language = \"en\"\n[keys]\nleft = [\"A\"]\n[sound]\nvolume = 50,\n";
    Write(players);
    SettingsFile file = File();
    Settings settings = file.Load();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("settings.toml: line 5: "), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[0].find("the file is left as it is"), std::string::npos) << reports_[0];
    const fs::path path = folder_ / "krast" / "settings.toml";
    const auto inode = InodeOf(path);

    settings.windowWidth = 900;  // what the window notes by itself at every quit
    settings.windowX = 10;
    settings.toldAboutHelp = true;
    file.Save(settings);
    EXPECT_EQ(test::ReadFile(path.string()), players);
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_FALSE(file.Unsaved());

    settings.fullscreen = true;  // a choice of the player's
    file.Save(settings);
    EXPECT_EQ(test::ReadFile((folder_ / "krast" / "settings.toml.bak").string()), players);
    EXPECT_EQ(File().Load(), settings);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_NE(reports_[1].find("kept as"), std::string::npos) << reports_[1];
    EXPECT_NE(reports_[1].find("settings.toml.bak"), std::string::npos) << reports_[1];
    settings.soundOn = false;
    file.Save(settings);
    EXPECT_EQ(reports_.size(), 2u);  // said once
}

// A value the game cannot use is replaced only by a choice, and the player's file is kept beside it
// under the first free name.
TEST_F(SettingsFileTest, AFileWithAnUnusableValueIsKeptUnderAFreeNameBeforeItIsReplaced) {
    Write("[sound]\nvolume = 33\n");
    fs::create_directories(folder_ / "krast");
    std::ofstream(folder_ / "krast" / "settings.toml.bak") << "an older one";
    SettingsFile file = File();
    Settings settings = file.Load();
    settings.language = MessageLanguage::English;
    file.Save(settings);
    EXPECT_EQ(test::ReadFile((folder_ / "krast" / "settings.toml.bak").string()), "an older one");
    EXPECT_EQ(test::ReadFile((folder_ / "krast" / "settings.toml.bak.2").string()), "[sound]\nvolume = 33\n");
    EXPECT_EQ(File().Load(), settings);
}

// A FIFO where the settings belong is never opened for writing (that would block the window for good).
TEST_F(SettingsFileTest, AFifoInThePlaceOfTheFileIsNotWrittenAndTheGameGoesOn) {
    fs::create_directories(folder_ / "krast");
    const fs::path fifo = folder_ / "krast" / "settings.toml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SettingsFile file = File();
    EXPECT_EQ(file.Load(), Settings{});
    file.Save(EverythingChanged());
    file.Save(Settings{});
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_NE(reports_[1].find("not a regular file"), std::string::npos) << reports_[1];
    EXPECT_TRUE(file.Unsaved());
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace krast
