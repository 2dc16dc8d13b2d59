// The boxes the window draws over the picture, without a display: the key settings screen's choices,
// changes, refusals and reset; the help and the key settings fitting the smallest window in either
// language; the notices; and a glyph for every character the window's own words use.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"
#include "shell/window/overlay/help_overlay.h"
#include "shell/window/overlay/key_binding_screen.h"
#include "shell/window/overlay/menu_bar.h"
#include "shell/window/overlay/menu_glyphs.h"
#include "shell/window/overlay/notice_bar.h"
#include "shell/window/overlay/replay_progress.h"
#include "shell/window/overlay/title_notes.h"
#include "shell/window/overlay/window_texts.h"
#include "shell/window/window_layout.h"

namespace krast {
namespace {

using Press = KeyBindingScreen::Press;
using Outcome = KeyBindingScreen::Outcome;

Press Nav(Press::Kind kind, std::string name = "") {
    return {kind, std::move(name)};
}
Press KeyNamed(std::string name) {
    return {Press::Other, std::move(name)};
}

TEST(KeyBindingScreenTest, EnterThenAKeyGivesItTheChosenFieldAndARefusedKeyIsSaidAndAnotherAwaited) {
    KeyBindingScreen screen;
    KeyBindings keys = DefaultKeyBindings();
    screen.Open();
    EXPECT_EQ(screen.Key(Nav(Press::Down), keys), Outcome::Redraw);   // right
    EXPECT_EQ(screen.Key(Nav(Press::Right), keys), Outcome::Redraw);  // its second key
    EXPECT_EQ(screen.Key(Nav(Press::Enter), keys), Outcome::Redraw);
    EXPECT_TRUE(screen.WaitingForKey());
    EXPECT_EQ(screen.Key(Nav(Press::Other, "F11"), keys), Outcome::Redraw) << "the window's key";
    EXPECT_EQ(screen.Key(KeyNamed("Tab"), keys), Outcome::Redraw) << "the Tab game key's";
    EXPECT_EQ(screen.Key(KeyNamed("Num Lock"), keys), Outcome::Redraw) << "not a key for the game";
    EXPECT_TRUE(screen.WaitingForKey());
    EXPECT_EQ(keys, DefaultKeyBindings());
    EXPECT_EQ(screen.Key(Nav(Press::Down, "Down"), keys), Outcome::Redraw)
        << "its own key is the other arrow's";
    EXPECT_EQ(screen.Key(KeyNamed("D"), keys), Outcome::BindingsChanged);
    EXPECT_FALSE(screen.WaitingForKey());
    EXPECT_EQ(keys.keys[kFlagRight], (std::array<std::string, 2>{"Right", "D"}));

    // Escape while waiting cancels; Delete takes the second key away but never the first.
    screen.Key(Nav(Press::Enter), keys);
    EXPECT_EQ(screen.Key(Nav(Press::Escape, "Escape"), keys), Outcome::Redraw);
    EXPECT_TRUE(screen.IsOpen());
    EXPECT_EQ(screen.Key(Nav(Press::Delete), keys), Outcome::BindingsChanged);
    EXPECT_EQ(keys.keys[kFlagRight], (std::array<std::string, 2>{"Right", ""}));
    screen.Key(Nav(Press::Left), keys);
    EXPECT_EQ(screen.Key(Nav(Press::Delete), keys), Outcome::Redraw);
    EXPECT_EQ(keys.keys[kFlagRight][0], "Right");
}

TEST(KeyBindingScreenTest, TheButtonsResetToTheDefaultsAndClose) {
    KeyBindingScreen screen;
    KeyBindings keys = DefaultKeyBindings();
    keys.keys[kFlagSpace] = {"Z", "X"};
    screen.Open();
    screen.Key(Nav(Press::Up), keys);  // round to the buttons' row
    EXPECT_EQ(screen.Row(), KeyBindingScreen::kButtonRow);
    EXPECT_EQ(screen.Key(Nav(Press::Enter), keys), Outcome::BindingsChanged);
    EXPECT_EQ(keys, DefaultKeyBindings());
    screen.Key(Nav(Press::Right), keys);
    EXPECT_EQ(screen.Key(Nav(Press::Enter), keys), Outcome::Closed);
    EXPECT_FALSE(screen.IsOpen());
    screen.Open();
    EXPECT_EQ(screen.Key(Nav(Press::Escape), keys), Outcome::Closed);
}

// Drawn in the smallest window, the boxes stay inside the room below the bar, in either language and
// with the longest key names bound.
TEST(WindowBoxesTest, TheHelpAndTheKeySettingsFitTheSmallestWindow) {
    KeyBindings keys = DefaultKeyBindings();
    keys.keys[kFlagLeft] = {"Keypad Enter", "Right Shift"};
    keys.keys[kFlagEnter] = {"Return", "Left Shift"};
    keys.keys[kFlagShift] = {"PageDown", "Backspace"};
    for (MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
        for (bool help : {true, false}) {
            SCOPED_TRACE(std::string(LanguageName(language)) + (help ? " help" : " keys"));
            Canvas canvas;
            constexpr Pixel kUntouched = 0x123456;
            canvas.Resize(kMinWindowWidth, kMinWindowHeight);
            canvas.FillRect(0, 0, canvas.width, canvas.height, kUntouched);
            const ScaledPainter painter{canvas, 1};
            const int top = MenuBar::kHeight, height = kMinWindowHeight - MenuBar::kHeight;
            KeyBindingScreen screen;
            screen.Open();
            if (help) {
                DrawHelp(painter, top, kMinWindowWidth, height, keys, language);
            } else {
                screen.Draw(painter, top, kMinWindowWidth, height, keys, language);
            }
            int left = canvas.width, right = -1, topmost = canvas.height, bottom = -1;
            for (int y = 0; y < canvas.height; ++y)
                for (int x = 0; x < canvas.width; ++x)
                    if (canvas.At(x, y) != kUntouched) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        topmost = std::min(topmost, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_GE(topmost, top) << "nothing over the bar";
            EXPECT_GT(left, 0) << "a margin of picture on the left";
            EXPECT_LT(right, canvas.width - 1) << "and on the right";
            EXPECT_LT(bottom, canvas.height - 1) << "and below";
        }
    }
}

// The contrast of two colours as readers' guidelines measure it: 1 (none) to 21 (black on white).
double Contrast(Pixel a, Pixel b) {
    auto luminance = [](Pixel p) {
        auto channel = [](unsigned value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((p >> 16) & 0xFF) + 0.7152 * channel((p >> 8) & 0xFF) +
               0.0722 * channel(p & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every word of the help, its closing line too, reads against the box's face colour (4.5:1 at least):
// inside the box's edges and below its title strip, each pixel is the face or ink of enough contrast.
TEST(WindowBoxesTest, EveryWordOfTheHelpReadsAgainstItsBox) {
    for (MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
        SCOPED_TRACE(LanguageName(language));
        Canvas canvas;
        constexpr Pixel kUntouched = 0x123456;
        canvas.Resize(kMinWindowWidth, kMinWindowHeight);
        canvas.FillRect(0, 0, canvas.width, canvas.height, kUntouched);
        const ScaledPainter painter{canvas, 1};
        DrawHelp(painter, 0, canvas.width, canvas.height, DefaultKeyBindings(), language);
        int left = canvas.width, right = -1, top = canvas.height, bottom = -1;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                if (canvas.At(x, y) != kUntouched) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_LT(left, right) << "no help drawn";
        int checked = 0;
        for (int y = top + 2; y <= bottom - 2; ++y) {
            if (canvas.At(left + 3, y) == desktop::kHighlight) continue;  // the title strip
            for (int x = left + 2; x <= right - 2; ++x) {
                const Pixel ink = canvas.At(x, y);
                if (ink == desktop::kFace) continue;
                ++checked;
                ASSERT_GE(Contrast(ink, desktop::kFace), 4.5)
                    << std::hex << "0x" << ink << std::dec << " at " << x << "," << y;
            }
        }
        EXPECT_GT(checked, 0) << "no words in the box";
    }
}

// Every character inside a string in the window's own words has a glyph in the menu's strip.
TEST(WindowBoxesTest, EveryCharacterOfTheWindowsWordsHasAGlyph) {
    for (const char* file : {"menu_bar.cpp", "help_overlay.cpp", "key_binding_screen.cpp", "window_texts.cpp",
                             "replay_progress.cpp", "timeline_bar.cpp", "title_notes.cpp"}) {
        std::ifstream in(std::string(KRAST_SOURCE_DIR) + "/shell/window/overlay/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        ASSERT_FALSE(source.empty()) << file;
        size_t checked = 0;
        for (size_t open = source.find('"'); open != std::string::npos; open = source.find('"', open + 1)) {
            const size_t close = source.find('"', open + 1);
            if (close == std::string::npos) break;
            for (char32_t c : DecodeUtf8(std::string_view(source).substr(open + 1, close - open - 1))) {
                if (c == U'&' || c == U'\\') continue;
                EXPECT_NE(MenuGlyphs::Get().Find(c), nullptr)
                    << file << ": U+" << std::hex << static_cast<int>(c);
                ++checked;
            }
            open = close;
        }
        EXPECT_GT(checked, 20u) << file;
    }
}

// A continue's progress fits the smallest window in both languages, with the longest count a session holds.
TEST(WindowBoxesTest, TheReplaysProgressFitsTheSmallestWindow) {
    for (MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
        const std::string text = ReplayProgressText({99999999999, 99999999999}, language);
        EXPECT_LE(TextWidth(text) + 2 * 4 + 10, kScreenWidth) << text;
    }
    EXPECT_EQ(ReplayProgressText({1234567, 2000000}, MessageLanguage::English),
              "Continuing: 1,234,567 of 2,000,000 key reads (Esc stops)");
    EXPECT_EQ(ReplayProgressText({7, 999}, MessageLanguage::Japanese),
              "続きから再開しています 7 / 999 (Esc でやめる)");
}

// A notice is cut into lines that fit: at spaces, or anywhere in words without them; nothing is lost
// but the spaces it is cut at.
TEST(NoticeBarTest, ALongNoticeIsCutIntoLinesThatFit) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"no game to continue yet", 300, {"no game to continue yet"}},
        {"no game to continue yet", 40, {"no game", "to", "continue", "yet"}},  // 4 px a letter
        {"screenshot saved to /home/a/Pictures/krast.png",
         100,
         {"screenshot saved to", "/home/a/Pictures/krast.pn", "g"}},
        {"続きのゲームはまだありません", 48, {"続きのゲーム", "はまだありま", "せん"}},  // 8 px each
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = WrapText(c.text, c.width);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(TextWidth(line), c.width) << line;
    }
}

// A notice shows from its post for its while, then goes; a newer one takes its place; each change is
// seen once by the loop, which is told when the notice goes.
TEST(NoticeBarTest, ANoticeShowsForItsWhileAndEachChangeIsSeenOnce) {
    using Clock = NoticeBar::Clock;
    const Clock::time_point t0 = Clock::now();
    NoticeBar notices;
    EXPECT_FALSE(notices.Visible(t0));
    EXPECT_FALSE(notices.Changed(t0));
    notices.Post(TitleNoteText(TitleNote::NothingToContinue, MessageLanguage::English), t0);
    EXPECT_EQ(notices.Text(), "no game to continue yet") << "without the caption's dash";
    EXPECT_TRUE(notices.Changed(t0));
    EXPECT_FALSE(notices.Changed(t0));
    EXPECT_EQ(notices.HidesAt(t0), t0 + NoticeBar::kShownFor);
    EXPECT_TRUE(notices.Visible(t0 + NoticeBar::kShownFor - std::chrono::milliseconds(1)));
    notices.Post("recording a.kdemo", t0 + std::chrono::seconds(1));
    EXPECT_TRUE(notices.Changed(t0 + std::chrono::seconds(1)));
    EXPECT_EQ(notices.HidesAt(t0 + std::chrono::seconds(1)),
              t0 + std::chrono::seconds(1) + NoticeBar::kShownFor);
    const Clock::time_point gone = t0 + std::chrono::seconds(1) + NoticeBar::kShownFor;
    EXPECT_FALSE(notices.Visible(gone));
    EXPECT_TRUE(notices.Changed(gone)) << "its going is drawn";
    EXPECT_FALSE(notices.Changed(gone));
    EXPECT_EQ(notices.HidesAt(gone), std::nullopt);
}

// The notice is a box in the menu's colours at the top of the room, its words readable, in both languages,
// in the smallest window.
TEST(NoticeBarTest, TheNoticeIsDrawnAtTheTopInTheMenusLook) {
    for (MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
        NoticeBar notices;
        const auto now = NoticeBar::Clock::now();
        notices.Post(TitleNoteText(TitleNote::NotWhileRecording, language), now);
        Canvas canvas;
        canvas.Resize(kScreenWidth, MenuBar::kHeight + kScreenHeight);
        notices.Draw(ScaledPainter{canvas, 1}, MenuBar::kHeight, kScreenWidth, kScreenHeight, now);
        const int y = MenuBar::kHeight + 4;
        EXPECT_EQ(canvas.At(10, y + 1), desktop::kLight) << "the box's raised edge";
        int ink = 0;
        for (int row = y + 3; row < y + 14; ++row)
            for (int x = 8; x < kScreenWidth - 8; ++x) ink += canvas.At(x, row) == desktop::kText;
        EXPECT_GT(ink, 40) << "its words";
        EXPECT_EQ(canvas.At(kScreenWidth / 2, MenuBar::kHeight + 60), 0u)
            << "the picture below is left alone";
        Canvas later;
        later.Resize(kScreenWidth, MenuBar::kHeight + kScreenHeight);
        notices.Draw(ScaledPainter{later, 1}, MenuBar::kHeight, kScreenWidth, kScreenHeight,
                     now + NoticeBar::kShownFor);
        EXPECT_EQ(later.pixels, std::vector<Pixel>(later.pixels.size(), 0)) << "gone after its while";
    }
}

// The settings' problems on the picture: the first without the file's path, and how many more there are.
TEST(NoticeBarTest, TheSettingsProblemsNoteSaysTheFirstAndCountsTheRest) {
    const std::vector<std::string> two = {
        "/home/a/.config/krast/settings.toml: line 6: a quoted text is not closed",
        "/home/a/.config/krast/settings.toml: unknown entry speed"};
    EXPECT_EQ(SettingsProblemsNote({}, MessageLanguage::English), "");
    EXPECT_EQ(SettingsProblemsNote({two[0]}, MessageLanguage::English),
              "settings: line 6: a quoted text is not closed");
    EXPECT_EQ(SettingsProblemsNote(two, MessageLanguage::English),
              "settings: line 6: a quoted text is not closed (and 1 more on standard error)");
    EXPECT_EQ(SettingsProblemsNote(two, MessageLanguage::Japanese),
              "設定ファイル: line 6: a quoted text is not closed (ほか 1 件は標準エラー出力に)");
    EXPECT_EQ(SettingsProblemsNote({two[0]}, MessageLanguage::Japanese, 6,
                                   "引用符で囲んだ文字が行の中で閉じていません"),
              "設定ファイル 6 行目: "
              "引用符で囲んだ文字が行の中で閉じていません。すべての設定を既定値にし、ファイルはそのままです");
    EXPECT_EQ(SettingsProblemsNote({two[0]}, MessageLanguage::English, 6,
                                   "引用符で囲んだ文字が行の中で閉じていません"),
              "settings: line 6: a quoted text is not closed");
}

}  // namespace
}  // namespace krast
