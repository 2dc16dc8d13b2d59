// The menu bar drawn inside the window: File, View and Sound, in Japanese or English, with check marks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/message_language.h"
#include "shell/window/overlay/canvas.h"
#include "shell/window/speech_aloud.h"

namespace krast {

enum class MenuCommand {
    Quit = 1,
    Enlarge,
    Shrink,
    Sound,
    Continue,
    Sharp,
    KeyBindings,
    Help,
    English,
    Volume25,
    Volume50,
    Volume75,
    Volume100,
    TakeOver,
    Rewind,
    Fit,
    Stretched,
    SpeechWithScreenReader,
    SpeechAlways,
    SpeechNever,
};

// A key as the menu sees it.
struct MenuKey {
    enum Kind { Letter, Escape, Up, Down, Left, Right, Enter, Other } kind = Other;
    char letter = 0;  // upper case (or a digit), for Letter
    bool alt = false;
};

// What an input did to the menu.
struct MenuResult {
    bool consumed = false;               // the input belonged to the menu, not to the game
    std::optional<MenuCommand> command;  // an item was chosen
};

// What the checked items show, and which items cannot act now (drawn greyed, choosing them does nothing).
struct MenuChecks {
    bool soundOn = true;
    int volumePercent = 100;
    bool sharp = false;
    bool english = false;
    bool fit = false;  // neither fit nor sharp: stretched
    SpeechAloud speech = SpeechAloud::WithScreenReader;
    bool canContinue = true;
    bool canTakeOver = true;
    bool canRewind = true;
};

// Whether `command` can act now, as `checks` say.
bool CanAct(MenuCommand command, const MenuChecks& checks);

// Menus and items as stored ('&' marks the underlined mnemonic), the bar's layout and its open state.
// Coordinates are logical pixels: window pixels divided by the window's scale.
class MenuBar {
  public:
    static constexpr int kHeight = 12;

    explicit MenuBar(MessageLanguage language = MessageLanguage::Japanese);

    // The same menus in the other language; closes an open menu.
    void SetLanguage(MessageLanguage language);

    bool IsOpen() const { return openMenu_ >= 0; }
    void Close();

    MenuResult MouseDown(int x, int y);
    MenuResult MouseUp(int x, int y);
    // Returns true when the highlight changed (the window needs redrawing).
    bool MouseMove(int x, int y);
    MenuResult Key(const MenuKey& key);

    // What a screen reader says of the open menu: its title and the highlighted item, with its check
    // mark, whether it can act now and its shortcut ("View menu: Fill, keeping the shape, checked,
    // F10."); "" while no menu is open.
    std::string Spoken(const MenuChecks& checks) const;

    // The bar across the canvas and, when a menu is open, its drop-down box.
    void Draw(const ScaledPainter& painter, int logicalWidth, const MenuChecks& checks) const;

    // For tests and the window: where a menu's title and an item lie (logical pixels, centre point),
    // and which item has a command.
    struct Point {
        int x, y;
    };
    Point TitleCentre(int menu) const;
    Point ItemCentre(int menu, int item) const;
    Point ItemCentre(MenuCommand command) const;

  private:
    struct Item {
        std::string_view text;  // "" for a separator line
        std::optional<MenuCommand> command;
        char mnemonic;
        std::string_view shortcut;  // the key that does the same, shown at the right
    };
    struct Menu {
        std::string_view title;
        char mnemonic;
        std::vector<Item> items;
        int x = 0, width = 0;  // title box on the bar
        int boxWidth = 0;      // drop-down box
    };
    struct Rect {
        int x, y, w, h;
        bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };

    Rect TitleRect(int menu) const;
    Rect BoxRect(int menu) const;
    Rect ItemRect(int menu, int item) const;
    int TitleAt(int x, int y) const;
    int ItemAt(int x, int y) const;  // in the open menu; separators are no items
    void Open(int menu, int hotItem);
    void MoveHot(int step);
    MenuResult Choose(int item);

    std::vector<Menu> menus_;
    MessageLanguage language_ = MessageLanguage::Japanese;
    int openMenu_ = -1;
    int hotItem_ = -1;
};

// The mnemonic of a menu text: the upper-case letter (or digit) after '&', or 0.
char MnemonicOf(std::string_view menuText);

}  // namespace krast
