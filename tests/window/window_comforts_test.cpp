// The window's comforts without a display: layouts at any size, pad and keyboard keys held together,
// the pad mapping, the pictures folder and screenshot names, the title's moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/window/files/screenshot_file.h"
#include "shell/window/held_keys.h"
#include "shell/window/sdl_gamepad.h"
#include "shell/window/window_layout.h"
#include "tests/scratch_dir.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

// Compares all seven fields, the bar's scale as well as the picture's rectangle, so two layouts
// that only look alike in size still count as different. The answer is a plain bool: a failure
// says that the layouts differ, not where.
bool SameLayout(const WindowLayout& a, const WindowLayout& b) {
    return a.scale == b.scale && a.width == b.width && a.height == b.height && a.pictureTop == b.pictureTop &&
           a.pictureLeft == b.pictureLeft && a.pictureWidth == b.pictureWidth &&
           a.pictureHeight == b.pictureHeight;
}

// Shrink and Enlarge give the same picture, pixel for pixel, whether it fills keeping its shape or not.
TEST(ScaledLayoutTest, StretchAndFitAtTheMenuSizesAreExactlyTheirLayout) {
    // Stretch fills the room under the bar and Fit keeps the picture's shape, so both can match
    // the menu's layout only where that room has exactly the picture's proportions.
    for (ScaleMode mode : {ScaleMode::Stretch, ScaleMode::Fit}) {
        for (ViewSize size : {ViewSize::Normal, ViewSize::Enlarged}) {
            const WindowLayout menu = LayoutFor(size);
            EXPECT_TRUE(SameLayout(ScaledLayout(menu.width, menu.height, mode), menu));
        }
    }
}

// The first window: the largest whole multiple of the picture, and its bar, in three quarters of the
// work area; never smaller than 1:1.
TEST(FirstWindowSizeTest, TheLargestWholeScaleInThreeQuartersOfTheScreen) {
    struct Case {
        // The work area of the screen goes in, and the whole window, bar included, comes out. The
        // bar adds 12 rows per step of its own scale, which stays at 3 in the larger cases:
        // 3840x2160 leaves 2880 by 1620, where 7 times is 2240 by 1400 + 36 and 8 times would be
        // 1636 high.
        int usableWidth, usableHeight;
        WindowSize first;
    } cases[] = {
        {1280, 1024, {960, 636}},  // 960 by 768 of room: 3 times
        {1920, 1080, {960, 636}},  // 1440 by 810: four times would be 836 high
        {1920, 1200, {1280, 836}}, {3840, 2160, {2240, 1436}},
        {800, 600, {320, 212}},                             // 600 by 450: twice would be 640 wide
        {1024, 768, {640, 424}},   {300, 200, {320, 212}},  // a screen smaller than the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
        const WindowSize first = FirstWindowSize(c.usableWidth, c.usableHeight);
        EXPECT_EQ(first, c.first);
        // The size is fed back through the layout to show that the two calculations agree: a
        // window of this size must leave no margin around a picture at a whole scale.
        const WindowLayout layout = ScaledLayout(first.width, first.height, ScaleMode::Fit);
        EXPECT_EQ(layout.pictureWidth % kScreenWidth, 0) << "a whole scale";
        // Multiplied crosswise, so the proportions are compared exactly, with no rounding from a
        // division.
        EXPECT_EQ(layout.pictureWidth * kScreenHeight, layout.pictureHeight * kScreenWidth);
        EXPECT_EQ(layout.pictureLeft, 0) << "no margin at the sides";
        EXPECT_EQ(layout.pictureTop + layout.pictureHeight, first.height) << "none below";
    }
}

TEST(ScaledLayoutTest, PictureSizesAndPlaces) {
    struct Case {
        int width, height;
        ScaleMode mode;
        // barScale is checked against layout.scale, which is the bar's factor and not the
        // picture's: at 1920x1080 the bar is drawn at 3 while the whole-number picture is at 5.
        // Odd halves and fractions round down: for 1000x900 the room is 900 - 36 = 864, the
        // picture is 625 high, and 239 spare rows give 119 above it.
        int barScale, left, top, pictureWidth, pictureHeight;
    } cases[] = {
        {320, 212, ScaleMode::Integer, 1, 0, 12, 320, 200},
        {640, 456, ScaleMode::Integer, 2, 0, 24 + 16, 640,
         400},  // 432 high under the bar: 16 above and below
        {1920, 1080, ScaleMode::Integer, 3, 160, 36 + 22, 1600, 1000},
        {1920, 1080, ScaleMode::Stretch, 3, 0, 36, 1920, 1044},
        {1920, 1080, ScaleMode::Fit, 3, 125, 36, 1670, 1044},    // the shape kept: as high as the room
        {1000, 900, ScaleMode::Fit, 3, 0, 36 + 119, 1000, 625},  // as wide
        {777, 555, ScaleMode::Fit, 2, 0, 24 + 23, 777, 485},
        {1000, 300, ScaleMode::Integer, 1, 340, 12 + 44, 320, 200},  // wide and low: factor 1, centred
        {300, 150, ScaleMode::Integer, 1, 0, 12, 300, 138},          // smaller than 1:1: stretched down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const WindowLayout layout = ScaledLayout(c.width, c.height, c.mode);
        EXPECT_EQ(layout.scale, c.barScale);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.pictureLeft, c.left);
        EXPECT_EQ(layout.pictureTop, c.top);
        EXPECT_EQ(layout.pictureWidth, c.pictureWidth);
        EXPECT_EQ(layout.pictureHeight, c.pictureHeight);
    }
}

TEST(ComposeWindowTest, CentredPictureWithBlackMarginsAfterADropDownClosed) {
    BackBuffer picture;
    picture.Draw().All().fill(0x123456);
    MenuBar menu;
    // The open menu has to be composed once before it closes, so that the canvas holds drop-down
    // pixels outside the picture.
    menu.Key({MenuKey::Letter, 'V', true});  // a drop-down over the margin, then closed
    Canvas canvas;
    const WindowLayout layout = ScaledLayout(1000, 300, ScaleMode::Integer);
    ComposeWindow(canvas, layout, picture, menu, MenuChecks{});
    menu.Close();
    // The same canvas is used again on purpose: a compose that painted only the bar and the
    // picture would leave the old drop-down in the margin.
    ComposeWindow(canvas, layout, picture, menu, MenuChecks{});
    // Starts just under the bar, whose own pixels are not black. Here the picture covers x 340 to
    // 659 and y 56 to 255, and every other pixel down to the bottom edge has to be 0.
    for (int y = layout.scale * MenuBar::kHeight; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const bool inside = x >= layout.pictureLeft && x < layout.pictureLeft + layout.pictureWidth &&
                                y >= layout.pictureTop && y < layout.pictureTop + layout.pictureHeight;
            // ASSERT and not EXPECT, so that one wrong area stops at its first pixel instead of
            // reporting thousands.
            ASSERT_EQ(canvas.At(x, y), inside ? 0x123456u : 0u) << x << "," << y;
        }
}

// Fullscreen: the picture takes the bar's room, and the bar is drawn over it only when asked for.
TEST(ComposeWindowTest, AFullscreenBarShowsOnlyWhenAskedFor) {
    BackBuffer picture;
    picture.Draw().All().fill(0x123456);
    MenuBar menu;
    Canvas canvas;
    // The last argument keeps no room for the bar. 1280x800 is exactly 4 times 320x200, so the
    // picture reaches every edge and pixel (0, 0) belongs to it whenever no bar is drawn.
    const WindowLayout layout = ScaledLayout(1280, 800, ScaleMode::Fit, false);
    EXPECT_EQ(layout.pictureTop, 0);
    EXPECT_EQ(layout.pictureWidth, 1280);
    EXPECT_EQ(layout.pictureHeight, 800);
    ComposeWindow(canvas, layout, picture, menu, MenuChecks{}, {}, false);
    EXPECT_EQ(canvas.At(0, 0), 0x123456u) << "the picture, no bar";
    ComposeWindow(canvas, layout, picture, menu, MenuChecks{}, {}, true);
    EXPECT_EQ(canvas.At(0, 0), 0xC0C0C0u) << "the bar over the picture";
    EXPECT_EQ(canvas.At(0, MenuBar::kHeight * layout.scale), 0x123456u) << "and the picture just below";
    menu.Key({MenuKey::Letter, 'V', true});
    // The final false asks for no bar, yet the open menu overrides it.
    ComposeWindow(canvas, layout, picture, menu, MenuChecks{}, {}, false);
    EXPECT_EQ(canvas.At(0, 0), 0xC0C0C0u) << "an open menu keeps its bar";
}

TEST(HeldKeysTest, AFlagStaysWhileEitherSourceHoldsIt) {
    HostSignals signals;
    HeldKeys keys(signals);
    keys.SetKeyboardKey(0, true);
    // A pad mask replaces the pad's whole earlier state, while the keyboard is changed one key at
    // a time. Bit n stands for key n, and the result is the two sources combined: 0x01 from both,
    // 0x10 from the pad alone.
    keys.SetPadMask(0x01 | 0x10);
    EXPECT_EQ(signals.KeyMask(), 0x11);
    keys.SetKeyboardKey(0, false);
    EXPECT_EQ(signals.KeyMask(), 0x11) << "the pad still holds Left";
    keys.SetKeyboardKey(4, true);
    keys.SetPadMask(0);
    EXPECT_EQ(signals.KeyMask(), 0x10) << "the keyboard still holds Space";
    keys.SetPadMask(0x80);
    // At this point the keyboard holds key 4 and the pad key 7. Both sources must be forgotten,
    // not just the published mask: a remembered key 4 would turn the next mask into 0x12.
    keys.ReleaseAll();
    EXPECT_EQ(signals.KeyMask(), 0);
    keys.SetPadMask(0x02);
    EXPECT_EQ(signals.KeyMask(), 0x02) << "nothing of before comes back";
}

TEST(GamepadTest, ButtonsAndStickMapToTheGameKeys) {
    struct Case {
        // The key is a bit number in the key mask, and -1 means that the button presses no key.
        // Several buttons may share one key.
        int button, key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 2},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 3},
        {SDL_CONTROLLER_BUTTON_A, 4},
        {SDL_CONTROLLER_BUTTON_B, 5},
        {SDL_CONTROLLER_BUTTON_X, 6},
        {SDL_CONTROLLER_BUTTON_BACK, 6},
        {SDL_CONTROLLER_BUTTON_Y, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 7},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 7},
        {SDL_CONTROLLER_BUTTON_START, -1},
        {SDL_CONTROLLER_BUTTON_GUIDE, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PadButtonKey(c.button), c.key) << "button " << c.button;
    EXPECT_EQ(StickMask(0, 0), 0);
    EXPECT_EQ(StickMask(11000, -11000), 0) << "inside the dead zone";
    // The lowest 16-bit value, whose magnitude does not fit in 16 bits: it must still read as full
    // left.
    EXPECT_EQ(StickMask(-32768, 0), 0x01);
    // The axes are judged separately, so a diagonal sets two flags. SDL's vertical axis grows
    // downwards, hence Down for a positive value and Up for a negative one.
    EXPECT_EQ(StickMask(32767, 32767), 0x02 | 0x08);
    EXPECT_EQ(StickMask(0, -20000), 0x04);
}

TEST(GamepadTest, TwoPadsAndTwoButtonsForOneKeyHoldItUntilAllLetGo) {
    // Builds the events by hand, so no controller has to be connected; the pad numbers are simply
    // made up.
    auto button = [](SDL_JoystickID pad, int which, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = static_cast<Uint8>(which);
        return event;
    };
    Gamepads pads;
    EXPECT_TRUE(pads.HandleEvent(button(1, SDL_CONTROLLER_BUTTON_X, true)));
    // X and Back both press key 6. The state has to be kept per button and per pad, because
    // clearing the key's bit on the first release would lose it while Back is still down.
    pads.HandleEvent(button(1, SDL_CONTROLLER_BUTTON_BACK, true));
    pads.HandleEvent(button(2, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(pads.Mask(), 0x40 | 0x10);
    pads.HandleEvent(button(1, SDL_CONTROLLER_BUTTON_X, false));
    EXPECT_EQ(pads.Mask(), 0x40 | 0x10) << "Back still holds Tab";
    SDL_Event unplugged{};
    unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL gives the instance id here, the same number that button events carry. No
    // button-up is sent for pad 2, so its A has to be dropped by the removal itself.
    unplugged.cdevice.which = 2;
    pads.HandleEvent(unplugged);
    EXPECT_EQ(pads.Mask(), 0x40) << "an unplugged pad holds nothing";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.HandleEvent(key));
}

class PicturesFolderTest : public ::testing::Test {
  protected:
    // An output stream creates no folders, so .config must exist before WriteUserDirs. Pictures is
    // left out, as the tests need to begin without it.
    void SetUp() override { fs::create_directories(home_ / ".config"); }
    void WriteUserDirs(const std::string& line) {
        // Opening truncates the file, so each call replaces the earlier setting, and the temporary
        // stream is closed at the end of the statement, before the folder is looked up.
        std::ofstream(home_ / ".config/user-dirs.dirs") << "# a comment\n" << line << "\n";
    }
    test::ScratchDir scratch_;
    // Must stay declared after scratch_: members are initialised in that order, and this one reads
    // the scratch folder's path.
    fs::path home_ = scratch_.Path();
};

TEST_F(PicturesFolderTest, UserDirsThenPicturesThenTheWorkingDirectory) {
    EXPECT_EQ(PicturesFolder(home_.string(), ""), ".") << "neither exists";
    EXPECT_EQ(PicturesFolder("", ""), ".") << "no home";
    fs::create_directories(home_ / "Pictures");
    EXPECT_EQ(PicturesFolder(home_.string(), ""), (home_ / "Pictures").string());
    // $HOME is written literally; the lookup puts in the home folder it was given.
    WriteUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
    EXPECT_EQ(PicturesFolder(home_.string(), ""), (home_ / "Pictures").string()) << "Bilder does not exist";
    fs::create_directories(home_ / "Bilder");
    EXPECT_EQ(PicturesFolder(home_.string(), ""), (home_ / "Bilder").string());
    WriteUserDirs("XDG_PICTURES_DIR=\"relative/path\"");
    EXPECT_EQ(PicturesFolder(home_.string(), ""), (home_ / "Pictures").string())
        << "only absolute paths count";
    fs::create_directories(home_ / "elsewhere");
    std::ofstream(home_ / "elsewhere/user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (home_ / "Bilder").string() << "\"\n";
    // The second argument names the configuration folder to read instead of .config, whose file
    // still holds the relative path and would have led to Pictures.
    EXPECT_EQ(PicturesFolder(home_.string(), (home_ / "elsewhere").string()), (home_ / "Bilder").string());
}

TEST_F(PicturesFolderTest, ScreenshotsGetNewNamesAndAFailureLeavesNothing) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 11 is December; the seconds stay
    // 0 from the initialiser.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 14;
    when.tm_hour = 7;
    when.tm_min = 15;
    EXPECT_EQ(ScreenshotFileName(when, 1), "krast-20261214-071500.png");
    EXPECT_EQ(ScreenshotFileName(when, 2), "krast-20261214-071500-2.png");

    BackBuffer picture;
    std::string error;
    // One time for both saves, so the names would collide and the second has to find another.
    // Reading the clock twice could hide that by crossing a second.
    const std::time_t now = std::time(nullptr);
    const auto first = SaveScreenshot(picture, home_.string(), now, &error);
    const auto second = SaveScreenshot(picture, home_.string(), now, &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(fs::exists(*first) && fs::exists(*second));

    const fs::path missing = home_ / "missing";
    // The folder is not created on demand: the save fails, fills in the error and leaves the path
    // absent.
    EXPECT_FALSE(SaveScreenshot(picture, missing.string(), now, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(missing));
}

TEST(TitleFlashTest, ShownForAMomentThenTheUsualTitleComesBack) {
    TitleFlash flash;
    // Times are passed in rather than read inside, so the test moves through the whole period
    // without sleeping.
    const auto start = TitleFlash::Clock::now();
    EXPECT_FALSE(flash.Changed(start));
    flash.Show("saved", start);
    // A change is reported once: the same question a second later answers false, though the text
    // is still up.
    EXPECT_TRUE(flash.Changed(start));
    EXPECT_EQ(flash.Title(), "saved");
    EXPECT_FALSE(flash.Changed(start + std::chrono::seconds(1)));
    // The end is inclusive: at exactly start + kShownFor the text is already gone, and that counts
    // as one more change.
    EXPECT_TRUE(flash.Changed(start + TitleFlash::kShownFor));
    EXPECT_EQ(flash.Title(), "");
    EXPECT_FALSE(flash.Changed(start + TitleFlash::kShownFor + std::chrono::seconds(1)));
}

}  // namespace
}  // namespace krast
