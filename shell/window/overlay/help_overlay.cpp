// The help on F1: the game's keys as bound, the window's keys and the pad's, over the picture.
#include "shell/window/overlay/help_overlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "demo/theatre.h"
#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"
#include "shell/window/overlay/window_texts.h"

namespace krast {

namespace {

// Draws the help from scratch on each call and keeps no state besides the fixed texts. The lines
// of both columns are collected first, then measured, and only then is the box sized, centred and
// filled, since its size depends on the widest texts in the chosen language. The game keys come
// from the bindings passed in, so a rebound key shows at once; the keys of the window, pad and
// demo are fixed texts.
constexpr int kColumnGap = 10;  // between the two columns
constexpr int kKeyGap = 6;      // between a key and what it does

// A line with both strings empty is a blank spacer that still takes one line of height.
struct Line {
    std::string keys;  // "" for a heading
    std::string what;
};

struct Words {
    std::string_view title, game, window, pad, closes;
    std::string_view windowWhat[7];
    std::string_view demo;
    std::string_view demoWhat[6];
    std::string_view speech;
};

const Words& WordsIn(MessageLanguage language) {
    static const Words japanese = {
        "操作キー",
        "ゲーム",
        "ウィンドウ",
        "パッド",
        "どのキーを押しても閉じます",
        {"この一覧", "拡大の仕方", "全画面", "画面写真", "デモの早送り", "メニュー", "終了"},
        "デモ",
        {"巻き戻す", "一時停止", "前後へ移動", "1コマ進む・戻る", "速さ", "ここから操作"},
        "まわりを読む"};
    static const Words english = {
        "Keys",
        "Game",
        "Window",
        "Pad",
        "Press any key to close this",
        {"This help", "Scaling", "Fullscreen", "Screenshot", "Fast demo", "Menu", "Quit"},
        "Demo",
        {"Rewind", "Pause", "Seek", "Step", "Speed", "Take over"},
        "Say where"};
    return language == MessageLanguage::English ? english : japanese;
}

// The second slot may be empty, and then no comma is added. Slots "Left Shift" and "Right Shift"
// give "Left Shift, Right Shift".
std::string KeysOf(const KeyBindings& bindings, int flag) {
    const auto& keys = bindings.keys[flag];
    return keys[1].empty() ? keys[0] : keys[0] + ", " + keys[1];
}

// A column's lines: the keys left, what they do right of the widest key.
int ColumnWidth(const std::vector<Line>& lines, int* keyWidth) {
    *keyWidth = 0;
    // Headings are measured apart because they ignore the split between keys and descriptions; a
    // long one widens the column without pushing the descriptions right. Keys of 40, descriptions
    // of 50 and a heading of 30 give max(30, 40 + 6 + 50) = 96.
    int whatWidth = 0, headingWidth = 0;
    for (const Line& line : lines) {
        if (line.keys.empty()) {
            headingWidth = std::max(headingWidth, TextWidth(line.what));
        } else {
            *keyWidth = std::max(*keyWidth, TextWidth(line.keys));
            whatWidth = std::max(whatWidth, TextWidth(line.what));
        }
    }
    return std::max(headingWidth, *keyWidth + kKeyGap + whatWidth);
}

// keyWidth must be the one ColumnWidth found for the same lines, or keys and descriptions could
// overlap.
void DrawColumn(const ScaledPainter& p, int x, int y, const std::vector<Line>& lines, int keyWidth) {
    for (const Line& line : lines) {
        if (line.keys.empty()) {
            if (!line.what.empty()) {
                DrawTextLine(p, x, y, line.what, desktop::kHighlight);
                // The underline lies on the last pixel row of the 10-pixel line.
                p.Fill(x, y + 9, TextWidth(line.what), 1, desktop::kHighlight);
            }
        } else {
            DrawTextLine(p, x, y, line.keys, desktop::kText);
            DrawTextLine(p, x + keyWidth + kKeyGap, y, line.what, desktop::kText);
        }
        y += DialogBox::kLineHeight;
    }
}

}  // namespace

void DrawHelp(const ScaledPainter& p, int top, int width, int height, const KeyBindings& keys,
              MessageLanguage language) {
    const Words& words = WordsIn(language);
    std::vector<Line> left = {{"", std::string(words.game)}};
    for (int flag = 0; flag < kKeyFlagCount; ++flag)
        left.push_back({KeysOf(keys, flag), std::string(GameKeyLabel(flag, language))});
    // Said aloud (or into the speech log): the cells around, what is in view, the stairway and the key
    // seen, the status. The box has no room for another line: this one stands where a gap was.
    left.push_back({"Ctrl+A, V, M, I", std::string(words.speech)});
    left.push_back({"", std::string(words.pad)});
    left.push_back({"D-pad, stick", std::string(WalkLabel(language))});
    left.push_back({"A", std::string(GameKeyLabel(kFlagSpace, language))});
    left.push_back({"B", std::string(GameKeyLabel(kFlagEnter, language))});
    left.push_back({"X, Back", std::string(GameKeyLabel(kFlagTab, language))});
    left.push_back({"Y, LB, RB", std::string(GameKeyLabel(kFlagShift, language))});
    const char* windowKeys[7] = {"F1", "F10", "F11, Alt+Enter", "F12", "F5, `", "Alt", "Ctrl+Q"};
    std::vector<Line> right = {{"", std::string(words.window)}};
    for (int i = 0; i < 7; ++i) right.push_back({windowKeys[i], std::string(words.windowWhat[i])});
    // While a demo is watched (F6 also outside one: one's own game rewound).
    // The keys of pausing and taking over as the timeline's table (theatre.cpp) shows them.
    const auto shown = [](TimelineCommand command) {
        for (const TimelineCommandRule& rule : TimelineCommandRules())
            if (rule.command == command) return std::string(rule.keysShown);
        return std::string();
    };
    const std::string demoKeys[6] = {"F6",  shown(TimelineCommand::PauseResume), "←→ Home End", ", .",
                                     "- +", shown(TimelineCommand::TakeOver)};
    right.push_back({"", ""});
    right.push_back({"", std::string(words.demo)});
    for (int i = 0; i < 6; ++i) right.push_back({demoKeys[i], std::string(words.demoWhat[i])});

    int leftKeys = 0, rightKeys = 0;
    const int leftWidth = ColumnWidth(left, &leftKeys), rightWidth = ColumnWidth(right, &rightKeys);
    const int lines = static_cast<int>(std::max(left.size(), right.size())) + 1;  // and the closing line
    const int boxWidth = 2 * DialogBox::kMargin + leftWidth + kColumnGap + rightWidth;
    const int boxHeight = 3 + DialogBox::kTitleHeight + 4 + lines * DialogBox::kLineHeight + 6;
    const DialogBox box = DialogBox::Centred(p, top, width, height, boxWidth, boxHeight, words.title);
    DrawColumn(p, box.ContentLeft(), box.ContentTop(), left, leftKeys);
    DrawColumn(p, box.ContentLeft() + leftWidth + kColumnGap, box.ContentTop(), right, rightKeys);
    const int closesTop = box.ContentTop() + (lines - 1) * DialogBox::kLineHeight;
    DrawTextLine(p, box.x + (box.w - TextWidth(words.closes)) / 2, closesTop, words.closes,
                 desktop::kDimText);
}

}  // namespace krast
