// The key settings screen: each game key's one or two keyboard keys, changed, cleared or reset, in a box
// over the picture drawn in the menu bar's style. No SDL: keys come in by name.
#pragma once

#include <string>

#include "screen/message_language.h"
#include "shell/window/key_bindings.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

class KeyBindingScreen {
  public:
    // A key press as the screen sees it: how it moves the choice, and the key's name for a new binding.
    struct Press {
        enum Kind { Up, Down, Left, Right, Enter, Escape, Delete, Other } kind = Other;
        std::string keyName;  // as SDL names it
    };
    enum class Outcome { Redraw, BindingsChanged, Closed };

    static constexpr int kButtonRow = kKeyFlagCount;  // the row of Reset and Close

    void Open();
    bool IsOpen() const { return open_; }
    bool WaitingForKey() const { return waitingForKey_; }

    // Arrows choose a field (or a button), Enter changes the field's key to the next key pressed (Esc
    // cancels), Delete clears a second key, Esc closes. A refused key is said, and another awaited.
    Outcome Key(const Press& press, KeyBindings& bindings);

    void Draw(const ScaledPainter& painter, int top, int width, int height, const KeyBindings& bindings,
              MessageLanguage language) const;

    int Row() const { return row_; }
    int Column() const { return column_; }

  private:
    enum class Note { Hint, PressKey, WindowKey, NotAGameKey, UsedByAnother, FirstStays, Reset };
    std::string NoteText(MessageLanguage language) const;

    bool open_ = false;
    int row_ = 0;     // a game key, or kButtonRow
    int column_ = 0;  // the first or second key; on the button row, Reset or Close
    bool waitingForKey_ = false;
    Note note_ = Note::Hint;
    std::string noteKey_;  // the refused key
    int noteFlag_ = -1;    // the game key that has it
};

}  // namespace krast
