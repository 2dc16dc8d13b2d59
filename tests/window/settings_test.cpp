// The settings model without a display: every setting read back as written, each broken or unknown
// entry reported once with the default used in its place, key bindings refused where they would clash,
// the folders chosen from the environment, and the file written only when something changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "shell/window/settings_file.h"
#include "shell/window/user_folders.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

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
    return s;
}

TEST(SettingsTest, WhatIsWrittenReadsBackTheSame) {
    for (const Settings& s : {Settings{}, EverythingChanged()}) {
        const SettingsRead read = ParseSettings(FormatSettings(s));
        EXPECT_TRUE(read.problems.empty()) << read.problems.front();
        EXPECT_EQ(read.settings, s) << FormatSettings(s);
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
        {"[window]\nscaling = \"blurred\"", "window.scaling: \"blurred\" is neither"},
        {"[window]\nfullscreen = 1", "window.fullscreen: not true or false"},
        {"[window]\ncolour = 1", "unknown entry window.colour"},
        {"window = 1", "window: not a table"},
        {"[sound]\nvolume = 60", "sound.volume: 60 is not one of 25, 50, 75 and 100"},
        {"[sound]\nvolume = 101", "sound.volume: 101 is out of range"},
        {"[sound]\non = \"yes\"", "sound.on: not true or false"},
        {"[help]\ntold = 0", "help.told: not true or false"},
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

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("krast-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    SettingsFile File() {
        return SettingsFile(folder_ / "krast" / "settings.toml",
                            [this](const std::string& line) { reports_.push_back(line); });
    }
    void Write(const std::string& text) {
        fs::create_directories(folder_ / "krast");
        std::ofstream(folder_ / "krast" / "settings.toml") << text;
    }
    // The file's inode: every save writes a new file and renames it over the old one, so a new inode
    // number means a write (mtimes may not tick between two quick writes).
    ino_t Inode() {
        struct stat status {};
        EXPECT_EQ(::stat((folder_ / "krast" / "settings.toml").c_str(), &status), 0);
        return status.st_ino;
    }

    fs::path folder_;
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
    const ino_t handWritten = Inode();
    file.Save(loaded);  // the unknown entry goes: one write
    const ino_t written = Inode();
    EXPECT_NE(written, handWritten) << "the first save did not rewrite the file";
    file.Save(loaded);
    EXPECT_EQ(Inode(), written) << "an unchanged save wrote the file";
    EXPECT_EQ(File().Load(), loaded);
    EXPECT_EQ(reports_.size(), 1u);  // the rewritten file has nothing to report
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
}

}  // namespace
}  // namespace krast
