// The menu bar drawn inside the window: File, View and Sound, in Japanese or English, with check marks.
#include "shell/window/overlay/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/menu_glyphs.h"
#include "speech/speech_words.h"

namespace krast {

namespace {

using namespace desktop;

// Turns fixed tables of Japanese and English texts into a laid-out menu bar, and mouse and key
// input into the command chosen. SetLanguage measures the texts and fills menus_; the Rect
// functions derive positions from it for both Draw and the hit tests, so that what is drawn is
// what is clicked. The open state is just openMenu_ and hotItem_, indexes with -1 for none. Input
// changes these two and hands a chosen command back in a MenuResult for the caller to carry out;
// ticks and greying come from the MenuChecks passed in.
constexpr int kBarLeft = 2;
constexpr int kTitlePad = 3;
constexpr int kTextTop = 1;
constexpr int kBorder = 3;  // bevel of the drop-down box
constexpr int kItemHeight = 11;
constexpr int kSeparatorHeight = 7;
constexpr int kCheckColumn = 12;  // room for the check mark left of an item's text
constexpr int kItemRightPad = 12;
constexpr int kShortcutGap = 12;  // between an item's text and its shortcut key
constexpr int kShortcutRightPad = 6;

// Views of string literals, which last as long as the program, so that MenuBar can keep copies of
// them in menus_. The code knows a separator by its empty command, not by its text.
struct ItemText {
    std::string_view text;  // "" for a separator
    std::optional<MenuCommand> command;
    std::string_view shortcut = "";
};
struct MenuText {
    std::string_view title;
    std::vector<ItemText> items;
};

// Each table is built once, at the first call. Within a menu the mnemonics must differ, since Key
// takes the first item that matches, and the first entry must be a command, since opening by key
// highlights item 0 without skipping separators.
const std::vector<MenuText>& MenuTexts(MessageLanguage language) {
    static const std::vector<MenuText> japanese = {
        {"ファイル(&F)",
         {{"続きから(&C)", MenuCommand::Continue},
          {"ここから操作(&T)", MenuCommand::TakeOver, "T"},
          {"巻き戻す(&R)", MenuCommand::Rewind, "F6"},
          {"", {}},
          {"終了(&Q)", MenuCommand::Quit, "Ctrl+Q"}}},
        {"表示(&V)",
         {{"拡大(&B)", MenuCommand::Enlarge},
          {"縮小(&S)", MenuCommand::Shrink},
          {"", {}},
          {"縦横比を保って表示(&F)", MenuCommand::Fit, "F10"},
          {"シャープ表示(&P)", MenuCommand::Sharp},
          {"引き伸ばし表示(&T)", MenuCommand::Stretched},
          {"", {}},
          {"キー設定(&K)...", MenuCommand::KeyBindings},
          {"操作キー一覧(&H)", MenuCommand::Help, "F1"},
          {"", {}},
          {"English(&E)", MenuCommand::English},
          {"", {}},
          {"読み上げ：スクリーンリーダー次第(&R)", MenuCommand::SpeechWithScreenReader},
          {"読み上げ：常にする(&A)", MenuCommand::SpeechAlways},
          {"読み上げ：しない(&O)", MenuCommand::SpeechNever}}},
        {"サウンド(&S)",
         {{"再生する(&S)", MenuCommand::Sound},
          {"", {}},
          {"音量 25%(&2)", MenuCommand::Volume25},
          {"音量 50%(&5)", MenuCommand::Volume50},
          {"音量 75%(&7)", MenuCommand::Volume75},
          {"音量 100%(&1)", MenuCommand::Volume100}}},
    };
    static const std::vector<MenuText> english = {
        {"&File",
         {{"&Continue", MenuCommand::Continue},
          {"&Take over the demo", MenuCommand::TakeOver, "T"},
          {"&Rewind", MenuCommand::Rewind, "F6"},
          {"", {}},
          {"&Quit", MenuCommand::Quit, "Ctrl+Q"}}},
        {"&View",
         {{"&Enlarge", MenuCommand::Enlarge},
          {"&Shrink", MenuCommand::Shrink},
          {"", {}},
          {"&Fill, keeping the shape", MenuCommand::Fit, "F10"},
          {"Sharp &pixels", MenuCommand::Sharp},
          {"S&tretched", MenuCommand::Stretched},
          {"", {}},
          {"&Keys...", MenuCommand::KeyBindings},
          {"&Help on keys", MenuCommand::Help, "F1"},
          {"", {}},
          {"E&nglish", MenuCommand::English},
          {"", {}},
          {"Speech: with the screen &reader", MenuCommand::SpeechWithScreenReader},
          {"Speech: &always", MenuCommand::SpeechAlways},
          {"Speech: &off", MenuCommand::SpeechNever}}},
        {"&Sound",
         {{"&Play", MenuCommand::Sound},
          {"", {}},
          {"Volume &25%", MenuCommand::Volume25},
          {"Volume &50%", MenuCommand::Volume50},
          {"Volume &75%", MenuCommand::Volume75},
          {"Volume &100%", MenuCommand::Volume100}}},
    };
    return language == MessageLanguage::English ? english : japanese;
}

bool Checked(MenuCommand command, const MenuChecks& checks) {
    switch (command) {
        case MenuCommand::Sound:
            return checks.soundOn;
        case MenuCommand::Sharp:
            return checks.sharp;
        case MenuCommand::Fit:
            return checks.fit;
        case MenuCommand::Stretched:
            return !checks.fit && !checks.sharp;
        case MenuCommand::English:
            return checks.english;
        case MenuCommand::Volume25:
            return checks.volumePercent == 25;
        case MenuCommand::Volume50:
            return checks.volumePercent == 50;
        case MenuCommand::Volume75:
            return checks.volumePercent == 75;
        case MenuCommand::Volume100:
            return checks.volumePercent == 100;
        case MenuCommand::SpeechWithScreenReader:
            return checks.speech == SpeechAloud::WithScreenReader;
        case MenuCommand::SpeechAlways:
            return checks.speech == SpeechAloud::Always;
        case MenuCommand::SpeechNever:
            return checks.speech == SpeechAloud::Never;
        default:
            return false;
    }
}

void CheckMark(const ScaledPainter& p, int x, int y, Pixel colour) {
    static constexpr int kRise[7] = {2, 3, 4, 3, 2, 1, 0};  // the tick's top row per column
    for (int col = 0; col < 7; ++col) p.Fill(x + col, y + kRise[col], 1, 3, colour);
}

// A menu text as it is said: without its mnemonic's mark ("表示(&V)" is "表示", "&View" is "View").
std::string SaidText(std::string_view text) {
    std::string said(text);
    // The whole "(&V)" goes first, 4 bytes as all four characters are ASCII; were the '&' taken
    // out before, "(V)" would stay and be said. What follows the mark is kept: "キー設定(&K)..." gives
    // "キー設定...".
    if (const size_t mark = said.find("(&"); mark != std::string::npos) said.erase(mark, 4);
    said.erase(std::remove(said.begin(), said.end(), '&'), said.end());
    return said;
}

}  // namespace

// Only these three can be greyed; a further command that is not possible at all times needs a case
// here, or it is drawn and said as able to act.
bool CanAct(MenuCommand command, const MenuChecks& checks) {
    switch (command) {
        case MenuCommand::Continue:
            return checks.canContinue;
        case MenuCommand::TakeOver:
            return checks.canTakeOver;
        case MenuCommand::Rewind:
            return checks.canRewind;
        default:
            return true;
    }
}

std::string MenuBar::Spoken(const MenuChecks& checks) const {
    if (openMenu_ < 0) return "";
    const Menu& menu = menus_[static_cast<size_t>(openMenu_)];
    if (hotItem_ < 0) return MenuWords(SaidText(menu.title), language_);
    const Item& item = menu.items[static_cast<size_t>(hotItem_)];
    return MenuItemWords(
        SaidText(menu.title), SaidText(item.text), item.command && Checked(*item.command, checks),
        !item.command || CanAct(*item.command, checks), std::string(item.shortcut), language_);
}

char MnemonicOf(std::string_view menuText) {
    const size_t amp = menuText.find('&');
    if (amp == std::string_view::npos || amp + 1 >= menuText.size()) return 0;
    // toupper is undefined for negative values, which the bytes of Japanese text are where char is
    // signed, hence the cast. "E&nglish" gives 'N', "音量 25%(&2)" gives '2'.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(menuText[amp + 1])));
}

MenuBar::MenuBar(MessageLanguage language) {
    SetLanguage(language);
}

void MenuBar::SetLanguage(MessageLanguage language) {
    // openMenu_ and hotItem_ point into the menus about to be cleared, so they are reset first.
    Close();
    menus_.clear();
    language_ = language;
    const MenuGlyphs& glyphs = MenuGlyphs::Get();
    int x = kBarLeft;
    for (const MenuText& text : MenuTexts(language)) {
        Menu menu{text.title, MnemonicOf(text.title), {}};
        menu.x = x;
        // The titles stand side by side without gaps. If the four letters of "&File" are 4 wide
        // each, its box is 16 + 2 * 3 = 22 wide from x = 2, and the next title starts at 24.
        menu.width = glyphs.TextWidth(text.title) + 2 * kTitlePad;
        int widest = 0, widestShortcut = 0;
        for (const ItemText& item : text.items) {
            menu.items.push_back({item.text, item.command, MnemonicOf(item.text), item.shortcut});
            widest = std::max(widest, glyphs.TextWidth(item.text));
            widestShortcut = std::max(widestShortcut, glyphs.TextWidth(item.shortcut));
        }
        // The widest text and the widest shortcut may belong to different items; room for both
        // keeps the two columns apart. With a text of 80 and a shortcut of 24 the box is 6 + 12 +
        // 80 + (12 + 24) + 12 = 146 wide; a menu without shortcuts, such as Sound, has 0 for the
        // bracket.
        const int shortcuts = widestShortcut > 0 ? kShortcutGap + widestShortcut : 0;
        menu.boxWidth = 2 * kBorder + kCheckColumn + widest + shortcuts + kItemRightPad;
        x += menu.width;
        menus_.push_back(std::move(menu));
    }
}

MenuBar::Rect MenuBar::TitleRect(int menu) const {
    return {menus_[menu].x, 0, menus_[menu].width, kHeight};
}

// Starts right under the bar and is as tall as its entries: File has four commands and a
// separator, 2 * 3 + 4 * 11 + 7 = 57.
MenuBar::Rect MenuBar::BoxRect(int menu) const {
    int height = 2 * kBorder;
    for (const Item& item : menus_[menu].items) height += item.command ? kItemHeight : kSeparatorHeight;
    return {menus_[menu].x, kHeight, menus_[menu].boxWidth, height};
}

// Adds up the entries above, with the same heights as BoxRect. Quit, entry 4 of File, begins at 12
// + 3 + 3 * 11 + 7 = 55.
MenuBar::Rect MenuBar::ItemRect(int menu, int item) const {
    const Rect box = BoxRect(menu);
    int y = box.y + kBorder;
    for (int i = 0; i < item; ++i) y += menus_[menu].items[i].command ? kItemHeight : kSeparatorHeight;
    const int height = menus_[menu].items[item].command ? kItemHeight : kSeparatorHeight;
    return {box.x + kBorder, y, box.w - 2 * kBorder, height};
}

MenuBar::Point MenuBar::TitleCentre(int menu) const {
    const Rect r = TitleRect(menu);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

MenuBar::Point MenuBar::ItemCentre(int menu, int item) const {
    const Rect r = ItemRect(menu, item);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Works for closed menus too, since positions follow from menus_ alone. A command in no menu gives
// (-1, -1), which lies outside the bar and the boxes.
MenuBar::Point MenuBar::ItemCentre(MenuCommand command) const {
    for (int m = 0; m < static_cast<int>(menus_.size()); ++m) {
        for (int i = 0; i < static_cast<int>(menus_[m].items.size()); ++i) {
            if (menus_[m].items[i].command == command) return ItemCentre(m, i);
        }
    }
    return {-1, -1};
}

int MenuBar::TitleAt(int x, int y) const {
    for (int m = 0; m < static_cast<int>(menus_.size()); ++m) {
        if (TitleRect(m).Contains(x, y)) return m;
    }
    return -1;
}

int MenuBar::ItemAt(int x, int y) const {
    if (!IsOpen()) return -1;
    for (int i = 0; i < static_cast<int>(menus_[openMenu_].items.size()); ++i) {
        if (menus_[openMenu_].items[i].command && ItemRect(openMenu_, i).Contains(x, y)) return i;
    }
    return -1;
}

// hotItem is -1 from the mouse, which highlights what it points at, and 0 from the keys, so that
// Enter works at once.
void MenuBar::Open(int menu, int hotItem) {
    openMenu_ = menu;
    hotItem_ = hotItem;
}

void MenuBar::Close() {
    openMenu_ = -1;
    hotItem_ = -1;
}

// The highlight moves to the next item up or down, over separators, round the ends.
void MenuBar::MoveHot(int step) {
    const auto& items = menus_[openMenu_].items;
    const int count = static_cast<int>(items.size());
    // With nothing highlighted the start lies just outside the list, so that a step down lands on
    // the first entry and a step up on the last.
    int item = hotItem_ < 0 ? (step > 0 ? -1 : count) : hotItem_;
    do {
        // Adding count keeps the left side of % from going negative. In File, with 5 entries, down
        // from 2 gives 3, the separator, then 4; from 4 it gives 10 % 5 = 0. The loop ends because
        // each menu has an entry with a command.
        item = (item + step + count) % count;
    } while (!items[item].command);
    hotItem_ = item;
}

MenuResult MenuBar::Choose(int item) {
    // Read before Close, which sets openMenu_ to -1.
    const std::optional<MenuCommand> command = menus_[openMenu_].items[item].command;
    Close();
    // CanAct is not asked here: a greyed item's command is returned as well, and it is for the
    // caller, which holds the MenuChecks, to ask.
    return {true, command};
}

// A press opens, switches or closes; items are chosen on release, in MouseUp. So one can press on
// a title, drag down and let go on an item, or click twice.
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
    if (!BoxRect(openMenu_).Contains(x, y))
        Close();  // a click elsewhere closes the menu and does nothing else
    return {true, {}};
}

MenuResult MenuBar::MouseUp(int x, int y) {
    const int item = ItemAt(x, y);
    // A release on a title, a separator or the border leaves the menu open, which is what keeps it
    // open after the click that opened it.
    if (item < 0) return {IsOpen(), {}};
    return Choose(item);
}

bool MenuBar::MouseMove(int x, int y) {
    if (!IsOpen()) return false;
    const int title = TitleAt(x, y);
    if (title >= 0 && title != openMenu_) {
        Open(title, -1);
        return true;
    }
    const int item = ItemAt(x, y);
    // Leaving the box keeps the highlight; only inside it does a separator or the border clear it.
    if (item == hotItem_ || (item < 0 && !BoxRect(openMenu_).Contains(x, y))) return false;
    hotItem_ = item;
    return true;
}

MenuResult MenuBar::Key(const MenuKey& key) {
    const int menuCount = static_cast<int>(menus_.size());
    // Comes before the test for an open menu, as Alt and a letter can open one from the closed
    // bar, and before the items: with View open, Alt+F opens File, while F alone chooses the item
    // with that mnemonic.
    if (key.alt && key.kind == MenuKey::Letter) {
        for (int m = 0; m < menuCount; ++m) {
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
            MoveHot(-1);
            break;
        case MenuKey::Down:
            MoveHot(1);
            break;
        case MenuKey::Left:
            // Adding menuCount - 1 instead of taking 1 away keeps the sum from going negative:
            // from File, (0 + 3 - 1) % 3 = 2, Sound.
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
                if (menus_[openMenu_].items[i].command && menus_[openMenu_].items[i].mnemonic == key.letter)
                    return Choose(i);
            }
            break;
        case MenuKey::Other:
            break;
    }
    return {true, {}};  // an open menu takes every key, as the desktop's menus did
}

void MenuBar::Draw(const ScaledPainter& p, int logicalWidth, const MenuChecks& checks) const {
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
        const int press = m == openMenu_ ? 1 : 0;
        glyphs.DrawText(p, title.x + kTitlePad + press, kTextTop + press, menus_[m].title, kText);
    }
    if (!IsOpen()) return;
    const Rect box = BoxRect(openMenu_);
    RaisedBox(p, box.x, box.y, box.w, box.h);
    const Menu& menu = menus_[openMenu_];
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
        const Rect r = ItemRect(openMenu_, i);
        const Item& item = menu.items[i];
        if (!item.command) {  // an etched line
            p.Fill(r.x + 1, r.y + r.h / 2 - 1, r.w - 2, 1, kShadow);
            p.Fill(r.x + 1, r.y + r.h / 2, r.w - 2, 1, kLight);
            continue;
        }
        const bool hot = i == hotItem_;
        if (hot) p.Fill(r.x, r.y, r.w, r.h, kHighlight);
        const auto text = [&](int x, std::string_view words) {
            if (CanAct(*item.command, checks)) {
                glyphs.DrawText(p, x, r.y + 1, words, hot ? kHighlightText : kText);
            } else if (hot) {
                glyphs.DrawText(p, x, r.y + 1, words, kShadow);
            } else {  // etched, as the desktop greys an item that cannot act
                // The light copy, one pixel right and down, goes first so that the dark one stays
                // whole on top.
                glyphs.DrawText(p, x + 1, r.y + 2, words, kLight);
                glyphs.DrawText(p, x, r.y + 1, words, kShadow);
            }
        };
        if (Checked(*item.command, checks)) CheckMark(p, r.x + 2, r.y + 2, hot ? kHighlightText : kText);
        text(r.x + kCheckColumn, item.text);
        // Aligned by the right end. Even the widest shortcut stands 18 clear of the widest text:
        // the gap of 12, plus kItemRightPad less kShortcutRightPad, 12 - 6.
        if (!item.shortcut.empty())
            text(r.x + r.w - kShortcutRightPad - glyphs.TextWidth(item.shortcut), item.shortcut);
    }
}

}  // namespace krast
