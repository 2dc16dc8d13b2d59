// The key settings screen: each game key's one or two keyboard keys, changed, cleared or reset, in a box
// over the picture drawn in the menu bar's style. No SDL: keys come in by name.
#include "shell/window/overlay/key_binding_screen.h"

#include <algorithm>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"
#include "shell/window/overlay/window_texts.h"

namespace krast {

namespace {

// Runs a small modal editor over a set of key bindings. The state is a cursor (row and column),
// whether the next press is to become a binding, and a note for the bottom line. Key moves the
// cursor or edits the caller's bindings in place, and its outcome tells the caller whether to
// redraw, take up changed bindings or treat the screen as closed. Draw only reads that state, so
// what it shows follows from the last press.
constexpr int kRowHeight = 12;
constexpr int kFieldWidth = 70;
constexpr int kFieldGap = 4;
constexpr int kButtonHeight = 14;

// Filled by position, so both languages must keep this order. windowKey and usedBy are endings put
// after a key's name, which is why the English ones begin with a space.
struct Words {
    std::string_view title, reset, close, hint, pressKey, windowKey, notAGameKey, usedBy, firstStays,
        wasReset;
};

const Words& WordsIn(MessageLanguage language) {
    static const Words japanese = {"キー設定",
                                   "初期設定に戻す",
                                   "閉じる",
                                   "↑↓←→:選ぶ Enter:変える Delete:消す Esc:閉じる",
                                   "新しいキーを押してください (Esc:やめる)",
                                   "はウィンドウのキーです",
                                   "そのキーは使えません",
                                   "はもう使われています:",
                                   "一つ目のキーは消せません",
                                   "初期設定に戻しました"};
    static const Words english = {"Keys",
                                  "Reset to defaults",
                                  "Close",
                                  "Arrows: choose  Enter: change  Del: clear  Esc: close",
                                  "Press the new key (Esc: cancel)",
                                  " is the window's own key",
                                  "That key cannot be used",
                                  " is taken by:",
                                  "The first key stays",
                                  "The default keys are back"};
    return language == MessageLanguage::English ? english : japanese;
}

}  // namespace

// Starts from the first game key each time, so nothing is left of an earlier visit. noteKey_ and
// noteFlag_ need no reset, as Key sets them before any note that uses them.
void KeyBindingScreen::Open() {
    open_ = true;
    row_ = 0;
    column_ = 0;
    waitingForKey_ = false;
    note_ = Note::Hint;
}

// Has two modes. While waiting, a press is taken by its key name, so arrows and Enter can be bound
// instead of moving the cursor; otherwise its kind steers the screen.
KeyBindingScreen::Outcome KeyBindingScreen::Key(const Press& press, KeyBindings& bindings) {
    if (waitingForKey_) {
        // Tested before BindKey, which would refuse Escape as a window key and leave the user no
        // way to cancel.
        if (press.kind == Press::Escape) {
            waitingForKey_ = false;
            note_ = Note::Hint;
            return Outcome::Redraw;
        }
        // The cursor serves directly as game key and slot. It cannot move while waiting, and
        // waiting starts only on a game key's row, so row_ is valid here. A refusal leaves the
        // bindings unchanged.
        const BindingRefusal refusal = BindKey(bindings, row_, column_, press.keyName);
        // Kept for NoteText, which is called later, when the press and the refusal are gone.
        noteKey_ = press.keyName;
        noteFlag_ = refusal.otherFlag;
        switch (refusal.reason) {
            case BindingRefusal::None:
                waitingForKey_ = false;
                note_ = Note::Hint;
                return Outcome::BindingsChanged;
            case BindingRefusal::WindowKey:
                note_ = Note::WindowKey;
                break;
            case BindingRefusal::NotAGameKey:
                note_ = Note::NotAGameKey;
                break;
            case BindingRefusal::UsedByAnother:
                note_ = Note::UsedByAnother;
                break;
        }
        return Outcome::Redraw;  // still waiting for a key that can be used
    }
    // Any press outside the waiting mode clears an old message; the cases below may then set a new
    // one.
    note_ = Note::Hint;
    switch (press.kind) {
        case Press::Up:
            // Adding kButtonRow is one step back modulo kButtonRow + 1 without going negative. If
            // kButtonRow is 8, row 0 becomes 8 and row 3 becomes 11 % 9 = 2.
            row_ = (row_ + kButtonRow) % (kButtonRow + 1);
            break;
        case Press::Down:
            row_ = (row_ + 1) % (kButtonRow + 1);
            break;
        case Press::Left:
        case Press::Right:
            // With only two columns, Left and Right both just switch. On the button row column 0
            // is the reset button and column 1 the close button.
            column_ = 1 - column_;
            break;
        case Press::Enter:
            // Enter on a field changes nothing yet; the next press supplies the key.
            if (row_ < kButtonRow) {
                waitingForKey_ = true;
                note_ = Note::PressKey;
            } else if (column_ == 0) {
                // Replaces the whole set at once, without asking, and leaves the screen open.
                bindings = DefaultKeyBindings();
                note_ = Note::Reset;
                return Outcome::BindingsChanged;
            } else {
                open_ = false;
                return Outcome::Closed;
            }
            break;
        case Press::Delete:
            // The button row is ruled out first because it has no entry in bindings.keys. Without
            // a second key there is nothing to clear in either column, so the hint simply stays.
            if (row_ == kButtonRow || bindings.keys[row_][1].empty()) break;
            if (column_ == 0) {
                note_ = Note::FirstStays;
                break;
            }
            ClearSecondKey(bindings, row_);
            return Outcome::BindingsChanged;
        // Closes without undoing anything: accepted changes are already in the caller's bindings.
        case Press::Escape:
            open_ = false;
            return Outcome::Closed;
        case Press::Other:
            break;
    }
    return Outcome::Redraw;
}

// Builds the note at drawing time, so it follows the current language. A refused "F5" reads "F5 is
// the window's own key".
std::string KeyBindingScreen::NoteText(MessageLanguage language) const {
    const Words& words = WordsIn(language);
    switch (note_) {
        case Note::Hint:
            return std::string(words.hint);
        case Note::PressKey:
            return std::string(words.pressKey);
        case Note::WindowKey:
            return noteKey_ + std::string(words.windowKey);
        case Note::NotAGameKey:
            return std::string(words.notAGameKey);
        case Note::UsedByAnother:
            return noteKey_ + std::string(words.usedBy) + " " +
                   std::string(GameKeyLabel(noteFlag_, language));
        case Note::FirstStays:
            return std::string(words.firstStays);
        case Note::Reset:
            return std::string(words.wasReset);
    }
    return "";
}

void KeyBindingScreen::Draw(const ScaledPainter& p, int top, int width, int height,
                            const KeyBindings& bindings, MessageLanguage language) const {
    using namespace desktop;
    const Words& words = WordsIn(language);
    int labelWidth = 0;
    for (int flag = 0; flag < kKeyFlagCount; ++flag)
        labelWidth = std::max(labelWidth, TextWidth(GameKeyLabel(flag, language)));
    const int fieldsLeft = labelWidth + 8;
    // The hint and the key prompt are both measured whatever the current note is, so the box keeps
    // its width when the screen starts waiting for a key.
    const int contentWidth = std::max(
        {fieldsLeft + 2 * kFieldWidth + kFieldGap, TextWidth(words.hint), TextWidth(words.pressKey)});
    const int boxWidth = 2 * DialogBox::kMargin + contentWidth;
    // The terms follow the drawing order below: title, rows, buttons, note, with the gaps between.
    // Eight keys give 3 + 11 + 4 + 96 + 4 + 14 + 4 + 10 + 6 = 152 pixels. A changed gap below must
    // be changed here too.
    const int boxHeight = 3 + DialogBox::kTitleHeight + 4 + kKeyFlagCount * kRowHeight + 4 + kButtonHeight +
                          4 + DialogBox::kLineHeight + 6;
    const DialogBox box = DialogBox::Centred(p, top, width, height, boxWidth, boxHeight, words.title);
    const int left = box.ContentLeft();
    int y = box.ContentTop();
    for (int flag = 0; flag < kKeyFlagCount; ++flag, y += kRowHeight) {
        DrawTextLine(p, left, y + 2, GameKeyLabel(flag, language), kText);
        for (int slot = 0; slot < 2; ++slot) {
            const int x = box.ContentLeft() + fieldsLeft + slot * (kFieldWidth + kFieldGap);
            const bool chosen = flag == row_ && slot == column_;
            // One pixel less than the row height keeps neighbouring fields apart.
            SunkenField(p, x, y, kFieldWidth, kRowHeight - 1, chosen ? kHighlight : kLight);
            const std::string& key = bindings.keys[flag][slot];
            // The question mark is only shown; the old key stays bound until a new one is
            // accepted.
            const std::string shown = chosen && waitingForKey_ ? "?" : key;
            DrawTextLine(p, x + 3, y + 2, shown, chosen ? kHighlightText : kText);
        }
    }
    y += 4;
    const std::string_view buttons[2] = {words.reset, words.close};
    int x = left;
    for (int b = 0; b < 2; ++b) {
        // The 12 pixels are 6 on each side of the text, matching its x offset below.
        const int w = TextWidth(buttons[b]) + 12;
        RaisedBox(p, x, y, w, kButtonHeight);
        const bool chosen = row_ == kButtonRow && column_ == b;
        // The inset of 3 pixels leaves the two-pixel bevel visible around the highlight.
        if (chosen) p.Fill(x + 3, y + 3, w - 6, kButtonHeight - 6, kHighlight);
        DrawTextLine(p, x + 6, y + 3, buttons[b], chosen ? kHighlightText : kText);
        x += w + kFieldGap;
    }
    y += kButtonHeight + 4;
    // Refusals are drawn in dark red, while the hint, the prompt and the reset message keep the
    // normal text colour.
    const bool refusal = note_ == Note::WindowKey || note_ == Note::NotAGameKey ||
                         note_ == Note::UsedByAnother || note_ == Note::FirstStays;
    DrawTextLine(p, left, y, NoteText(language), refusal ? 0x800000 : kText);
}

}  // namespace krast
