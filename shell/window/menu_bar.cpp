// The menu bar drawn inside the window: File/Quit, View/Enlarge and Shrink, Sound/Play with its check.
#include "shell/window/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "shell/window/menu_glyphs.h"

namespace krast {

namespace {

// The desktop colours of the time.
constexpr Pixel kFace = 0xC0C0C0;
constexpr Pixel kLight = 0xFFFFFF;
constexpr Pixel kShadow = 0x808080;
constexpr Pixel kDark = 0x000000;
constexpr Pixel kText = 0x000000;
constexpr Pixel kHighlight = 0x000080;
constexpr Pixel kHighlightText = 0xFFFFFF;

constexpr int kBarLeft = 2;
constexpr int kTitlePad = 3;
constexpr int kTextTop = 1;
constexpr int kBorder = 3;  // bevel of the drop-down box
constexpr int kItemHeight = 11;
// An item's text starts this far into its row. The 7 columns of the check mark are drawn from 2
// pixels in, so they end before the text.
constexpr int kCheckColumn = 12;  // room for the check mark left of an item's text
constexpr int kItemRightPad = 12;

struct MenuText {
    std::string_view title;
    std::vector<std::pair<std::string_view, MenuCommand>> items;
};

const std::vector<MenuText>& MenuTexts() {
    // Built once on first use and kept for the whole run. The texts are literals, so the string
    // views that the menus copy from here never dangle.
    static const std::vector<MenuText> texts = {
        {"ファイル(&F)", {{"終了(&Q)", MenuCommand::Quit}}},
        {"表示(&V)", {{"拡大(&B)", MenuCommand::Enlarge}, {"縮小(&S)", MenuCommand::Shrink}}},
        {"サウンド(&S)", {{"再生する(&S)", MenuCommand::Sound}}},
    };
    return texts;
}

// Raised (or, swapped, sunken) box edges: outer and inner line on each side.
void Bevel(const ScaledPainter& p, int x, int y, int w, int h, Pixel outerLight, Pixel innerLight,
           Pixel innerDark, Pixel outerDark) {
    p.Fill(x, y, w, 1, outerLight);
    p.Fill(x, y, 1, h, outerLight);
    p.Fill(x + 1, y + 1, w - 2, 1, innerLight);
    p.Fill(x + 1, y + 1, 1, h - 2, innerLight);
    p.Fill(x + 1, y + h - 2, w - 2, 1, innerDark);
    p.Fill(x + w - 2, y + 1, 1, h - 2, innerDark);
    p.Fill(x, y + h - 1, w, 1, outerDark);
    p.Fill(x + w - 1, y, 1, h, outerDark);
}

// Each column is a 3-pixel stroke starting at its kRise row, so the tick covers 7 by 7 pixels: the
// lowest stroke starts at row 4 and ends at row 6.
void CheckMark(const ScaledPainter& p, int x, int y, Pixel colour) {
    static constexpr int kRise[7] = {2, 3, 4, 3, 2, 1, 0};  // the tick's top row per column
    for (int col = 0; col < 7; ++col) p.Fill(x + col, y + kRise[col], 1, 3, colour);
}

}  // namespace

// Looks only at the one byte after the first '&': "終了(&Q)" gives 'Q'. A text without '&', or
// ending in it, gives 0. The cast to unsigned char is needed because toupper is undefined for
// negative values.
char MnemonicOf(std::string_view menuText) {
    const size_t amp = menuText.find('&');
    if (amp == std::string_view::npos || amp + 1 >= menuText.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(menuText[amp + 1])));
}

// Lays out the bar once: the texts never change, so the rectangles can later be computed from the
// stored x and widths. Each title starts where the one before it ends, leaving no dead pixels
// between them.
MenuBar::MenuBar() {
    const MenuGlyphs& glyphs = MenuGlyphs::Get();
    int x = kBarLeft;
    for (const MenuText& text : MenuTexts()) {
        Menu menu{text.title, MnemonicOf(text.title), {}};
        menu.x = x;
        menu.width = glyphs.TextWidth(text.title) + 2 * kTitlePad;
        int widest = 0;
        for (const auto& [itemText, command] : text.items) {
            menu.items.push_back({itemText, command, MnemonicOf(itemText)});
            widest = std::max(widest, glyphs.TextWidth(itemText));
        }
        // The box is as wide as its widest item plus fixed room: 2 * 3 + 12 + 12 = 30 pixels. An
        // item text of 50 pixels gives a box of 80.
        menu.boxWidth = 2 * kBorder + kCheckColumn + widest + kItemRightPad;
        x += menu.width;
        menus_.push_back(std::move(menu));
    }
}

MenuBar::Rect MenuBar::TitleRect(int menu) const {
    return {menus_[menu].x, 0, menus_[menu].width, kHeight};
}

// The box hangs directly under the bar, left-aligned with its title. Its height follows from the
// item count: one item gives 6 + 11 = 17 pixels, two give 28.
MenuBar::Rect MenuBar::BoxRect(int menu) const {
    const int items = static_cast<int>(menus_[menu].items.size());
    return {menus_[menu].x, kHeight, menus_[menu].boxWidth, 2 * kBorder + items * kItemHeight};
}

// Rows lie inside the bevel, so a point on the border belongs to the box but to no item. The
// second row of a box starts at y = 12 + 3 + 11 = 26.
MenuBar::Rect MenuBar::ItemRect(int menu, int item) const {
    const Rect box = BoxRect(menu);
    return {box.x + kBorder, box.y + kBorder + item * kItemHeight, box.w - 2 * kBorder, kItemHeight};
}

MenuBar::Point MenuBar::TitleCentre(int menu) const {
    const Rect r = TitleRect(menu);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

MenuBar::Point MenuBar::ItemCentre(int menu, int item) const {
    const Rect r = ItemRect(menu, item);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

int MenuBar::TitleAt(int x, int y) const {
    for (int m = 0; m < static_cast<int>(menus_.size()); ++m) {
        if (TitleRect(m).Contains(x, y)) return m;
    }
    return -1;
}

// The check for an open menu must come first, as openMenu_ is -1 while closed and would index
// outside menus_.
int MenuBar::ItemAt(int x, int y) const {
    if (!IsOpen()) return -1;
    for (int i = 0; i < static_cast<int>(menus_[openMenu_].items.size()); ++i) {
        if (ItemRect(openMenu_, i).Contains(x, y)) return i;
    }
    return -1;
}

// Also switches straight from one open menu to another. Mouse callers pass -1 for no highlight;
// keyboard callers pass 0, so that Enter works at once. Neither index is checked here.
void MenuBar::Open(int menu, int hotItem) {
    openMenu_ = menu;
    hotItem_ = hotItem;
}

void MenuBar::Close() {
    openMenu_ = -1;
    hotItem_ = -1;
}

// Needs an open menu and a valid item. The command is read before Close, which resets openMenu_ to
// -1.
MenuResult MenuBar::Choose(int item) {
    const MenuCommand command = menus_[openMenu_].items[item].command;
    Close();
    return {true, command};
}

// A press on a title toggles its menu or switches to it. A press on an item only consumes the
// input; the choice is made by MouseUp, so the user can still slide to another item.
MenuResult MenuBar::MouseDown(int x, int y) {
    const int title = TitleAt(x, y);
    if (title >= 0) {
        if (title == openMenu_) {
            Close();
        } else {
            Open(title, -1);
        }
        return {true, {}};
    }
    if (!IsOpen()) return {};
    if (ItemAt(x, y) < 0) Close();  // a click elsewhere closes the menu and does nothing else
    return {true, {}};
}

// A release over a title or the border leaves the menu open. This allows both ways of choosing:
// click the title and then the item, or press, drag and release.
MenuResult MenuBar::MouseUp(int x, int y) {
    const int item = ItemAt(x, y);
    if (item < 0) return {IsOpen(), {}};
    return Choose(item);
}

bool MenuBar::MouseMove(int x, int y) {
    if (!IsOpen()) return false;
    const int title = TitleAt(x, y);
    // With a menu open, sliding along the bar opens the neighbouring menus without another click.
    if (title >= 0 && title != openMenu_) {
        Open(title, -1);
        return true;
    }
    const int item = ItemAt(x, y);
    // Leaving the box keeps the last highlight, including one set by the keyboard, while moving
    // onto the box's border clears it.
    if (item == hotItem_ || (item < 0 && !BoxRect(openMenu_).Contains(x, y))) return false;
    hotItem_ = item;
    return true;
}

MenuResult MenuBar::Key(const MenuKey& key) {
    const int menuCount = static_cast<int>(menus_.size());
    if (key.alt && key.kind == MenuKey::Letter) {
        for (int m = 0; m < menuCount; ++m) {
            // Skipping the menu already open lets the letter reach its items below. With Sound
            // open, Alt+S chooses its item; with View open, Alt+S switches to Sound, while plain S
            // chooses Shrink.
            if (menus_[m].mnemonic == key.letter && m != openMenu_) {
                Open(m, 0);
                return {true, {}};
            }
        }
    }
    if (!IsOpen()) return {};
    const int items = static_cast<int>(menus_[openMenu_].items.size());
    switch (key.kind) {
        case MenuKey::Escape:
            Close();
            break;
        case MenuKey::Up:
            // Both no highlight (-1) and the first item (0) wrap to the last: with two items, -1
            // and 0 become 1, and 1 becomes 0.
            hotItem_ = (hotItem_ <= 0 ? items : hotItem_) - 1;
            break;
        case MenuKey::Down:
            // No highlight (-1) moves to item 0, and the last item wraps to 0. The modulo relies
            // on every menu having at least one item.
            hotItem_ = (hotItem_ + 1) % items;
            break;
        case MenuKey::Left:
            // Adding menuCount first keeps the left operand from going negative: with three menus,
            // 0 becomes 2.
            Open((openMenu_ + menuCount - 1) % menuCount, 0);
            break;
        case MenuKey::Right:
            Open((openMenu_ + 1) % menuCount, 0);
            break;
        case MenuKey::Enter:
            if (hotItem_ >= 0) return Choose(hotItem_);
            break;
        case MenuKey::Letter:
            for (int i = 0; i < items; ++i) {
                if (menus_[openMenu_].items[i].mnemonic == key.letter) return Choose(i);
            }
            break;
        case MenuKey::Other:
            break;
    }
    return {true, {}};  // an open menu takes every key, as the desktop's menus did
}

void MenuBar::Draw(const ScaledPainter& p, int logicalWidth, bool soundOn) const {
    const MenuGlyphs& glyphs = MenuGlyphs::Get();
    p.Fill(0, 0, logicalWidth, kHeight, kFace);
    for (int m = 0; m < static_cast<int>(menus_.size()); ++m) {
        const Rect title = TitleRect(m);
        if (m == openMenu_) {  // the open menu's title looks pressed in
            p.Fill(title.x, title.y, title.w, 1, kShadow);
            p.Fill(title.x, title.y, 1, title.h, kShadow);
            p.Fill(title.x, title.y + title.h - 1, title.w, 1, kLight);
            p.Fill(title.x + title.w - 1, title.y, 1, title.h, kLight);
        }
        // The open title's text moves one pixel right and down to match its pressed edges.
        const int press = m == openMenu_ ? 1 : 0;
        glyphs.DrawText(p, title.x + kTitlePad + press, kTextTop + press, menus_[m].title, kText);
    }
    if (!IsOpen()) return;
    const Rect box = BoxRect(openMenu_);
    p.Fill(box.x, box.y, box.w, box.h, kFace);
    // The outer light edge has the face colour, so the white line shows one pixel inside the box.
    Bevel(p, box.x, box.y, box.w, box.h, kFace, kLight, kShadow, kDark);
    const Menu& menu = menus_[openMenu_];
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
        const Rect r = ItemRect(openMenu_, i);
        const bool hot = i == hotItem_;
        // The highlight has to be filled before the check mark and the text, or it would cover
        // them.
        if (hot) p.Fill(r.x, r.y, r.w, r.h, kHighlight);
        const Pixel ink = hot ? kHighlightText : kText;
        if (menu.items[i].command == MenuCommand::Sound && soundOn) CheckMark(p, r.x + 2, r.y + 2, ink);
        glyphs.DrawText(p, r.x + kCheckColumn, r.y + 1, menu.items[i].text, ink);
    }
}

}  // namespace krast
