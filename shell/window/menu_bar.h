// The menu bar drawn inside the window: File/Quit, View/Enlarge and Shrink, Sound/Play with its check.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "shell/window/canvas.h"

namespace krast {

enum class MenuCommand { Quit = 1, Enlarge = 2, Shrink = 3, Sound = 4 };

// A key as the menu sees it.
struct MenuKey {
    enum Kind { Letter, Escape, Up, Down, Left, Right, Enter, Other } kind = Other;
    char letter = 0;  // upper case, for Letter
    bool alt = false;
};

// What an input did to the menu.
struct MenuResult {
    bool consumed = false;               // the input belonged to the menu, not to the game
    std::optional<MenuCommand> command;  // an item was chosen
};

// Menus and items as stored ('&' marks the underlined mnemonic), the bar's layout and its open state.
// Coordinates are logical pixels: window pixels divided by the window's scale.
class MenuBar {
  public:
    static constexpr int kHeight = 12;

    MenuBar();

    bool IsOpen() const { return openMenu_ >= 0; }
    void Close();

    MenuResult MouseDown(int x, int y);
    MenuResult MouseUp(int x, int y);
    // Returns true when the highlight changed (the window needs redrawing).
    bool MouseMove(int x, int y);
    MenuResult Key(const MenuKey& key);

    // The bar across the canvas and, when a menu is open, its drop-down box.
    void Draw(const ScaledPainter& painter, int logicalWidth, bool soundOn) const;

    // For tests and the window: where a menu's title and an item lie (logical pixels, centre point).
    struct Point {
        int x, y;
    };
    Point TitleCentre(int menu) const;
    Point ItemCentre(int menu, int item) const;

  private:
    struct Item {
        std::string_view text;
        MenuCommand command;
        char mnemonic;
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
    int ItemAt(int x, int y) const;  // in the open menu
    void Open(int menu, int hotItem);
    MenuResult Choose(int item);

    std::vector<Menu> menus_;
    int openMenu_ = -1;
    int hotItem_ = -1;
};

// The mnemonic of a menu text: the upper-case letter after '&', or 0.
char MnemonicOf(std::string_view menuText);

}  // namespace krast
