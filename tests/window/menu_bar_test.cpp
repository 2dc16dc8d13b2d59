// The menu bar: choosing by mnemonic, keys and mouse; its look (underline, check mark); the window's sizes.
#include "shell/window/overlay/menu_bar.h"

#include <gtest/gtest.h>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/menu_glyphs.h"
#include "shell/window/window_layout.h"

namespace krast {
namespace {

// Alt matters to the bar: a closed one opens a menu on Alt with its mnemonic and ignores the bare
// letter, while an open one takes the bare letter as the choice of an item.
MenuKey Letter(char letter, bool alt = false) {
    return {MenuKey::Letter, letter, alt};
}
// Keys without a letter carry 0 and no Alt, so they cannot match a mnemonic by accident.
MenuKey Named(MenuKey::Kind kind) {
    return {kind, 0, false};
}

// One command and the two ways to it, by mnemonics and by position. Positions count from 0 and the
// separator lines count too: Quit is the fourth command of the File menu but stands at item 4,
// because the line above it is item 3.
struct Choice {
    char menuMnemonic;
    char itemMnemonic;
    int menu, item;
    MenuCommand command;
};
// The mnemonics of a bar made without a language, which shows the Japanese menus. A letter may
// serve in two menus (S is Shrink under View and Sound under Sound) but not twice within one, or
// the second item could not be reached by it.
constexpr Choice kChoices[] = {
    {'F', 'C', 0, 0, MenuCommand::Continue},
    {'F', 'T', 0, 1, MenuCommand::TakeOver},
    {'F', 'R', 0, 2, MenuCommand::Rewind},
    {'F', 'Q', 0, 4, MenuCommand::Quit},
    {'V', 'B', 1, 0, MenuCommand::Enlarge},
    {'V', 'S', 1, 1, MenuCommand::Shrink},
    {'V', 'F', 1, 3, MenuCommand::Fit},
    {'V', 'P', 1, 4, MenuCommand::Sharp},
    {'V', 'T', 1, 5, MenuCommand::Stretched},
    {'V', 'K', 1, 7, MenuCommand::KeyBindings},
    {'V', 'H', 1, 8, MenuCommand::Help},
    {'V', 'E', 1, 10, MenuCommand::English},
    {'V', 'R', 1, 12, MenuCommand::SpeechWithScreenReader},
    {'V', 'A', 1, 13, MenuCommand::SpeechAlways},
    {'V', 'O', 1, 14, MenuCommand::SpeechNever},
    {'S', 'S', 2, 0, MenuCommand::Sound},
    {'S', '2', 2, 2, MenuCommand::Volume25},
    {'S', '5', 2, 3, MenuCommand::Volume50},
    {'S', '7', 2, 4, MenuCommand::Volume75},
    {'S', '1', 2, 5, MenuCommand::Volume100},
};

// Every row starts with a fresh, closed bar, so a menu left open by one choice cannot help the
// next. Besides giving the command, choosing must close the menu.
TEST(MenuBarTest, AltMnemonicOpensAMenuAndTheItemMnemonicChooses) {
    for (const Choice& c : kChoices) {
        SCOPED_TRACE(std::string(1, c.menuMnemonic) + c.itemMnemonic);
        MenuBar menu;
        EXPECT_TRUE(menu.Key(Letter(c.menuMnemonic, true)).consumed);
        EXPECT_TRUE(menu.IsOpen());
        const MenuResult result = menu.Key(Letter(c.itemMnemonic));
        EXPECT_EQ(result.command, c.command);
        EXPECT_FALSE(menu.IsOpen());
    }
}

TEST(MenuBarTest, InEnglishTheSameCommandsHaveTheirOwnMnemonics) {
    // A letter can change its meaning with the language: under View, E is Enlarge here but English
    // in the Japanese menus, where Enlarge has B, and English moves to N. The positions are those
    // of the Japanese table, since translating a label does not move its item.
    constexpr Choice kEnglish[] = {
        {'F', 'C', 0, 0, MenuCommand::Continue},
        {'F', 'T', 0, 1, MenuCommand::TakeOver},
        {'F', 'R', 0, 2, MenuCommand::Rewind},
        {'F', 'Q', 0, 4, MenuCommand::Quit},
        {'V', 'E', 1, 0, MenuCommand::Enlarge},
        {'V', 'S', 1, 1, MenuCommand::Shrink},
        {'V', 'F', 1, 3, MenuCommand::Fit},
        {'V', 'P', 1, 4, MenuCommand::Sharp},
        {'V', 'T', 1, 5, MenuCommand::Stretched},
        {'V', 'K', 1, 7, MenuCommand::KeyBindings},
        {'V', 'H', 1, 8, MenuCommand::Help},
        {'V', 'N', 1, 10, MenuCommand::English},
        {'V', 'R', 1, 12, MenuCommand::SpeechWithScreenReader},
        {'V', 'O', 1, 14, MenuCommand::SpeechNever},
        {'S', 'P', 2, 0, MenuCommand::Sound},
        {'S', '2', 2, 2, MenuCommand::Volume25},
        {'S', '1', 2, 5, MenuCommand::Volume100},
    };
    for (const Choice& c : kEnglish) {
        SCOPED_TRACE(std::string(1, c.menuMnemonic) + c.itemMnemonic);
        MenuBar menu(MessageLanguage::English);
        menu.Key(Letter(c.menuMnemonic, true));
        EXPECT_EQ(menu.Key(Letter(c.itemMnemonic)).command, c.command);
        // The centre found by command must be the centre found by position. The drawing tests
        // below look their rows up by command, so a disagreement here would have them measure the
        // wrong row.
        const auto item = menu.ItemCentre(c.command);
        const auto expected = menu.ItemCentre(c.menu, c.item);
        EXPECT_EQ(item.x, expected.x);
        EXPECT_EQ(item.y, expected.y);
    }
}

// Down moves through items 0, 1, 2 and then 4. If item 3, the line, could be highlighted, Enter
// would give no Quit after three presses.
TEST(MenuBarTest, ArrowsStepOverTheSeparators) {
    MenuBar menu;
    menu.Key(Letter('F', true));     // Continue is highlighted
    menu.Key(Named(MenuKey::Down));  // Take over
    menu.Key(Named(MenuKey::Down));  // Rewind
    menu.Key(Named(MenuKey::Down));  // over the line to Quit
    EXPECT_EQ(menu.Key(Named(MenuKey::Enter)).command, MenuCommand::Quit);
    // The same bar is opened again after Quit, item 4, was chosen. The highlight has to start
    // afresh at item 0, so that Up wraps to item 5; had it stayed at 4, Up would give the volume
    // of item 3.
    menu.Key(Letter('S', true));
    menu.Key(Named(MenuKey::Up));  // round the top to the last volume
    EXPECT_EQ(menu.Key(Named(MenuKey::Enter)).command, MenuCommand::Volume100);
}

// The whole way by mouse: press and release on the title, move, then press and release on the
// item. The first release must not count as a choice, or a plain click could not leave a menu open
// to pick from.
TEST(MenuBarTest, AClickOnTheTitleThenOnTheItemChooses) {
    for (const Choice& c : kChoices) {
        MenuBar menu;
        const auto title = menu.TitleCentre(c.menu);
        EXPECT_TRUE(menu.MouseDown(title.x, title.y).consumed);
        EXPECT_FALSE(menu.MouseUp(title.x, title.y).command) << "releasing on the title keeps the menu open";
        const auto item = menu.ItemCentre(c.menu, c.item);
        EXPECT_TRUE(menu.MouseMove(item.x, item.y));
        // The command is looked for in the result of the release, so the press has to come first
        // to make a full click on the item.
        menu.MouseDown(item.x, item.y);
        EXPECT_EQ(menu.MouseUp(item.x, item.y).command, c.command);
        EXPECT_FALSE(menu.IsOpen());
    }
}

// Consumed and command are separate answers: closing a menu uses up the key or click, yet gives
// the caller nothing to carry out.
TEST(MenuBarTest, EscapeOrAClickElsewhereClosesWithoutChoosing) {
    MenuBar menu;
    menu.Key(Letter('V', true));
    const MenuResult escape = menu.Key(Named(MenuKey::Escape));
    EXPECT_TRUE(escape.consumed);
    EXPECT_FALSE(escape.command);
    EXPECT_FALSE(menu.IsOpen());

    const auto title = menu.TitleCentre(1);
    menu.MouseDown(title.x, title.y);
    // The click that closes the menu must not also reach the picture below. The same click
    // repeated, with nothing open, is left for the picture, so the point has to lie outside both
    // the bar and the View menu.
    const MenuResult elsewhere = menu.MouseDown(300, 190);  // beyond the open View menu
    EXPECT_TRUE(elsewhere.consumed);
    EXPECT_FALSE(elsewhere.command);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(menu.MouseDown(300, 190).consumed) << "with the menu closed the picture takes the click";
}

TEST(MenuBarTest, AnOpenMenuTakesEveryKeyAClosedOneOnlyItsMnemonics) {
    MenuBar menu;
    // F without Alt and Alt with X, which names no menu, must both leave the bar closed. Were one
    // of them to open it, the keys after it would be consumed.
    for (MenuKey key : {Named(MenuKey::Left), Named(MenuKey::Enter), Letter('F'), Letter('X', true)}) {
        EXPECT_FALSE(menu.Key(key).consumed);
    }
    menu.Key(Letter('F', true));
    // X is no mnemonic of the File menu. It must be swallowed without closing the menu, or the Up
    // after it would go unconsumed.
    for (MenuKey key : {Named(MenuKey::Other), Letter('X'), Named(MenuKey::Up)}) {
        const MenuResult result = menu.Key(key);
        EXPECT_TRUE(result.consumed);
        EXPECT_FALSE(result.command);
    }
}

TEST(MenuBarTest, ArrowsMoveBetweenMenusAndItemsAndEnterChooses) {
    MenuBar menu;
    menu.Key(Letter('F', true));
    menu.Key(Named(MenuKey::Right));  // View, first item
    menu.Key(Named(MenuKey::Down));   // Shrink
    EXPECT_EQ(menu.Key(Named(MenuKey::Enter)).command, MenuCommand::Shrink);
    // Enter closed the menu, so it has to be opened again before an arrow means anything. From
    // File, menu 0, Left goes round to Sound, menu 2, with its first item highlighted.
    menu.Key(Letter('F', true));
    menu.Key(Named(MenuKey::Left));  // wraps round to Sound
    EXPECT_EQ(menu.Key(Named(MenuKey::Enter)).command, MenuCommand::Sound);
}

TEST(MenuBarTest, EveryMenuCharacterHasAGlyphAndTheMnemonicIsUnderlinedNotDrawn) {
    const MenuGlyphs& glyphs = MenuGlyphs::Get();
    for (std::string_view text :
         {"ファイル(&F)", "終了(&Q)", "表示(&V)", "拡大(&B)", "縮小(&S)", "サウンド(&S)", "再生する(&S)"}) {
        for (char32_t c : DecodeUtf8(text)) {
            // The ampersand marks the letter after it as the mnemonic and is not drawn itself, so
            // it needs no glyph.
            if (c == U'&') continue;
            EXPECT_NE(glyphs.Find(c), nullptr) << text << " U+" << std::hex << static_cast<int>(c);
        }
    }
    EXPECT_EQ(glyphs.TextWidth("ファイル(&F)"), 4 * 8 + 3 * 4) << "full-width 8, half-width 4, '&' nothing";

    Canvas canvas;
    canvas.Resize(64, 12);
    // The text is drawn in white because ink is counted below as any pixel that is not 0. Four
    // characters of 8 and the bracket of 4 put the F at 36, in the columns 36 to 39.
    glyphs.DrawText(ScaledPainter{canvas, 1}, 0, 0, "ファイル(&F)", 0xFFFFFF);
    auto inkInRow = [&](int y, int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x) ink += canvas.At(x, y) != 0;
        return ink;
    };
    EXPECT_EQ(inkInRow(9, 36, 40), 3) << "the F (at 36) is underlined";
    EXPECT_EQ(inkInRow(9, 0, 36), 0) << "nothing else is";
    EXPECT_EQ(inkInRow(8, 0, 64), 0) << "a clear row between glyphs and underline";
}

// Each checked item shows its mark only in its own row: the scaling, English and the volume in use. The
// scalings are one choice: changing it moves the mark from one row to another.
TEST(MenuBarTest, EachCheckShowsInItsOwnRow) {
    // No item of the Sound menu stands for a volume of 0, so this picture to compare with has no
    // volume marked. Fit is set because one of the scalings is in use at any time.
    const MenuChecks none{false, 0, false, false, true};  // fit, nothing else
    MenuChecks sharp = none, stretched = none, english = none, volume25 = none, volume75 = none;
    sharp.sharp = true;
    // Stretched has no flag of its own: with sharp and fit both false, its row has the mark. Fit
    // must be cleared for both, which is why their cases list two rows, the one that gains the
    // mark and the one that loses it.
    sharp.fit = stretched.fit = false;
    english.english = true;
    volume25.volumePercent = 25;
    volume75.volumePercent = 75;
    struct Case {
        char menu;
        MenuChecks checks;
        std::vector<MenuCommand> rows;  // where the two pictures differ
    } cases[] = {
        {'V', sharp, {MenuCommand::Sharp, MenuCommand::Fit}},
        {'V', stretched, {MenuCommand::Stretched, MenuCommand::Fit}},
        {'V', english, {MenuCommand::English}},
        {'S', volume25, {MenuCommand::Volume25}},
        {'S', volume75, {MenuCommand::Volume75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rows.front()));
        MenuBar menu;
        menu.Key(Letter(c.menu, true));
        Canvas with, without;
        with.Resize(kScreenWidth, 160);
        without.Resize(kScreenWidth, 160);
        // Both pictures come from the same bar in the same state, so whatever differs between them
        // is due to the checks.
        menu.Draw(ScaledPainter{with, 1}, kScreenWidth, c.checks);
        menu.Draw(ScaledPainter{without, 1}, kScreenWidth, none);
        std::vector<int> differing(c.rows.size(), 0);
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (with.At(x, y) == without.At(x, y)) continue;
                // Finds the listed row whose centre is within 5 pixels of this one. If there is
                // none, row ends at the size of the list, and the assertion has to stop the test
                // before that index is used to count.
                size_t row = 0;
                while (row < c.rows.size() && std::abs(y - menu.ItemCentre(c.rows[row]).y) > 5) ++row;
                ASSERT_LT(row, c.rows.size()) << "a difference at " << x << "," << y;
                ++differing[row];
            }
        }
        // Without this a mark that was not drawn at all would pass, since no difference would then
        // fall outside the listed rows.
        for (int count : differing) EXPECT_GT(count, 10);
    }
}

// An item that cannot act now is drawn greyed, and looks the same as before once it can.
TEST(MenuBarTest, ItemsThatCannotActAreGreyed) {
    for (MenuCommand command : {MenuCommand::Continue, MenuCommand::TakeOver, MenuCommand::Rewind}) {
        SCOPED_TRACE(static_cast<int>(command));
        MenuChecks can, cannot;
        // One flag is cleared at a time, so the other items look alike in both pictures and the
        // change belongs to this command.
        if (command == MenuCommand::Continue) cannot.canContinue = false;
        if (command == MenuCommand::TakeOver) cannot.canTakeOver = false;
        if (command == MenuCommand::Rewind) cannot.canRewind = false;
        EXPECT_TRUE(CanAct(command, can));
        EXPECT_FALSE(CanAct(command, cannot));
        MenuBar menu(MessageLanguage::English);
        // Opening by Alt and F would highlight Continue, which is itself one of the rows compared
        // here.
        menu.MouseDown(menu.TitleCentre(0).x, menu.TitleCentre(0).y);  // open, nothing highlighted
        Canvas active, greyed;
        active.Resize(kScreenWidth, 80);
        greyed.Resize(kScreenWidth, 80);
        menu.Draw(ScaledPainter{active, 1}, kScreenWidth, can);
        menu.Draw(ScaledPainter{greyed, 1}, kScreenWidth, cannot);
        const int row = menu.ItemCentre(command).y;
        int blackInk = 0, greyInk = 0;
        for (int y = row - 4; y <= row + 4; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                blackInk += active.At(x, y) == desktop::kText;
                greyInk += greyed.At(x, y) == desktop::kShadow;
                // Pixels alike in both pictures are passed over, even black ones. One that changed
                // must not have become black, which would mean that part of the label kept its
                // normal ink.
                if (active.At(x, y) != greyed.At(x, y)) {
                    EXPECT_NE(greyed.At(x, y), desktop::kText) << "black ink left at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(blackInk, 20);
        EXPECT_GT(greyInk, 20);
    }
}

TEST(MenuBarTest, TheSoundItemIsCheckedWhileSoundIsOn) {
    MenuBar menu;
    menu.Key(Letter('S', true));
    Canvas on, off;
    on.Resize(kScreenWidth, 40);
    off.Resize(kScreenWidth, 40);
    // The first field is the sound; the others keep their defaults in both pictures, so they
    // cannot add a difference.
    menu.Draw(ScaledPainter{on, 1}, kScreenWidth, MenuChecks{true});
    menu.Draw(ScaledPainter{off, 1}, kScreenWidth, MenuChecks{false});
    const auto item = menu.ItemCentre(2, 0);
    int differing = 0, differingRightOfCheck = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (on.At(x, y) == off.At(x, y)) continue;
            ++differing;
            // The check mark stands at the left of the row, more than 20 pixels before its centre.
            // A difference to the right of that would mean the label had changed with the mark.
            differingRightOfCheck += x > item.x - 20;
            EXPECT_NEAR(y, item.y, 5);
        }
    }
    EXPECT_GT(differing, 10);
    EXPECT_EQ(differingRightOfCheck, 0) << "only the check mark differs";
}

// What a screen reader hears of the menus as they are moved through: the menu, the item highlighted with
// its check mark, whether it acts now and its shortcut, in the menus' language; nothing once closed.
TEST(MenuBarTest, SaysTheOpenMenuAndItsHighlightedItem) {
    struct Case {
        MessageLanguage language;
        char menu;
        int downs;  // presses of Down after opening
        MenuChecks checks;
        const char* said;
    };
    MenuChecks cannotRewind;
    cannotRewind.canRewind = false;
    MenuChecks fitting;
    fitting.fit = true;
    // Down skips the lines here too: two presses from Enlarge reach item 3, Fill, and five reach
    // item 7, the key settings. Empty checks mean the defaults, which have the sound on, hence
    // "Play, checked".
    const Case cases[] = {
        {MessageLanguage::English, 'V', 0, {}, "View menu: Enlarge."},
        {MessageLanguage::English, 'V', 2, fitting, "View menu: Fill, keeping the shape, checked, F10."},
        {MessageLanguage::English, 'F', 2, cannotRewind, "File menu: Rewind, not available now, F6."},
        {MessageLanguage::English, 'S', 0, {}, "Sound menu: Play, checked."},
        {MessageLanguage::Japanese, 'V', 0, {}, "表示メニュー：拡大。"},
        {MessageLanguage::Japanese, 'V', 5, {}, "表示メニュー：キー設定...。"},
        {MessageLanguage::Japanese, 'F', 2, cannotRewind, "ファイルメニュー：巻き戻す、今は使えません、F6。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        MenuBar menu(c.language);
        // Asked before opening and again after Escape, so that neither a new bar nor a closed one
        // keeps talking about an item.
        EXPECT_EQ(menu.Spoken(c.checks), "");
        menu.Key(Letter(c.menu, true));
        for (int i = 0; i < c.downs; ++i) menu.Key(Named(MenuKey::Down));
        EXPECT_EQ(menu.Spoken(c.checks), c.said);
        menu.Key(Named(MenuKey::Escape));
        EXPECT_EQ(menu.Spoken(c.checks), "");
    }
}

// The speech items are one choice of three: choosing another moves the check mark, and nothing else.
TEST(MenuBarTest, OneSpeechItemIsCheckedTheOneChosen) {
    constexpr MenuCommand kItems[] = {MenuCommand::SpeechWithScreenReader, MenuCommand::SpeechAlways,
                                      MenuCommand::SpeechNever};
    // Matches the items above index by index, and hides the larger table of the same name within
    // this test.
    constexpr SpeechAloud kChoices[] = {SpeechAloud::WithScreenReader, SpeechAloud::Always,
                                        SpeechAloud::Never};
    for (MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
        MenuBar menu(language);
        menu.Key(Letter('V', true));
        Canvas drawn[3];
        for (size_t chosen = 0; chosen < 3; ++chosen) {
            drawn[chosen].Resize(kScreenWidth, kScreenHeight);
            MenuChecks checks;
            checks.speech = kChoices[chosen];
            menu.Draw(ScaledPainter{drawn[chosen], 1}, kScreenWidth, checks);
        }
        for (size_t chosen = 0; chosen < 3; ++chosen) {
            // Compares 0 with 1, 1 with 2 and 2 with 0, so all three pairs of choices are covered.
            const size_t other = (chosen + 1) % 3;
            const int rows[2] = {menu.ItemCentre(kItems[chosen]).y, menu.ItemCentre(kItems[other]).y};
            int differing[2] = {0, 0}, elsewhere = 0;
            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
                    if (drawn[chosen].At(x, y) == drawn[other].At(x, y)) continue;
                    // Two rows must change, as one loses its mark and the other gains it. A change
                    // elsewhere would mean that the third item, or something outside the three,
                    // depends on the choice.
                    if (std::abs(y - rows[0]) <= 5) {
                        ++differing[0];
                    } else if (std::abs(y - rows[1]) <= 5) {
                        ++differing[1];
                    } else {
                        ++elsewhere;
                    }
                }
            }
            EXPECT_GT(differing[0], 10) << "item " << chosen;
            EXPECT_GT(differing[1], 10) << "item " << other;
            EXPECT_EQ(elsewhere, 0);
        }
    }
}

// The window shows the bar and the whole picture in both sizes: the last row and column included.
TEST(WindowLayoutTest, BothSizesShowTheBarAndTheWholePicture) {
    struct Case {
        ViewSize size;
        int width, height, pictureWidth, pictureHeight;
    };
    // Enlarged is not simply double: the width goes from 320 to 640, but the 200 rows of the
    // picture fill 432, which is 2.16 times as many. Bar and picture together make the height, 12
    // + 200 = 212 and 24 + 432 = 456.
    for (const Case& c :
         {Case{ViewSize::Normal, 320, 212, 320, 200}, Case{ViewSize::Enlarged, 640, 456, 640, 432}}) {
        const WindowLayout layout = LayoutFor(c.size);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.pictureWidth, c.pictureWidth);
        EXPECT_EQ(layout.pictureHeight, c.pictureHeight);
        EXPECT_EQ(layout.pictureTop, MenuBar::kHeight * layout.scale);

        BackBuffer picture;
        const PixelsDrawn pixels = picture.Draw();
        // Opposite corners get different colours, so a picture cut off, shifted or turned round in
        // either size would show a wrong colour at one of them.
        pixels.At(0, 0) = 0x0000FF;
        pixels.At(319, 199) = 0xFF0000;
        Canvas canvas;
        MenuBar menu;
        ComposeWindow(canvas, layout, picture, menu, MenuChecks{});
        EXPECT_EQ(canvas.At(0, layout.pictureTop), 0x0000FFu);
        // In the enlarged window this is row 455, which must still show row 199 of the picture:
        // the picture starts at 24 and its last row is 24 + 432 - 1.
        EXPECT_EQ(canvas.At(c.width - 1, c.height - 1), 0xFF0000u);
        EXPECT_EQ(canvas.At(c.width - 1, 0), 0xC0C0C0u) << "the bar runs across the window";
    }
}

}  // namespace
}  // namespace krast
