// The real SDL window under a virtual display: key events reach the flags, frames are shown, the menu
// resizes the window and Ctrl+Q quits with the game thread unwound and joined.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "game/game.h"
#include "game/game_thread.h"
#include "sdl_events.h"
#include "shell/window/sdl_window_host.h"

namespace krast {
namespace {

using namespace std::chrono_literals;

// Events are pushed on the window thread (from its loop observer): pushed from another thread they
// would wake the window through X11, which is fatal if the window is gone before the wake-up arrives.
class WindowThreadEvents {
  public:
    void Push(const SDL_Event& event) {
        std::lock_guard lock(mutex_);
        pending_.push_back(event);
    }
    void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) { Push(test::KeyEvent(key, down, mod)); }
    void PushClick(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            Push(event);
        }
    }
    // On the window thread.
    void Deliver() {
        std::lock_guard lock(mutex_);
        for (SDL_Event& event : pending_) SDL_PushEvent(&event);
        pending_.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<SDL_Event> pending_;
};

// Waits frame by frame (up to about ten seconds of ticks) until `done` holds.
bool WaitFramesUntil(Platform& platform, const std::function<bool()>& done) {
    BackBuffer frame;
    for (int n = 0; n < 200; ++n) {
        if (done()) return true;
        platform.WaitFrame(frame);
    }
    return done();
}

class WindowSdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        host_ = WindowHost::Open(&error);
        if (!host_) GTEST_SKIP() << "no display: " << error;
        host_->SetLoopObserver([this] { events_.Deliver(); });
    }
    std::unique_ptr<WindowHost> host_;
    WindowThreadEvents events_;
};

TEST_F(WindowSdlTest, KeysFramesMenuSizesAndCtrlQ) {
    struct Seen {
        bool leftHeld = false, leftReleased = false, shiftFromKeypadEnter = false, framePresented = false;
        bool enlarged = false, shrunk = false, soundSwitchedOff = false, unwound = false;
        int enlargedWidth = 0, enlargedHeight = 0, shrunkWidth = 0, shrunkHeight = 0;
    } seen;
    WindowHost& host = *host_;
    const int status = host.Run([&](Platform& platform) {
        struct Unwound {
            bool& flag;
            ~Unwound() { flag = true; }
        } guard{seen.unwound};
        BackBuffer frame;
        frame.Draw().All().fill(0x00FF00);
        platform.WaitFrame(frame);
        seen.framePresented = WaitFramesUntil(platform, [&] { return host.FramesPresented() > 0; });

        events_.PushKey(SDLK_LEFT, true);
        seen.leftHeld = WaitFramesUntil(platform, [&] { return platform.ReadKeys(false) == 0b1; });
        events_.PushKey(SDLK_LEFT, false);
        seen.leftReleased = WaitFramesUntil(platform, [&] { return platform.ReadKeys(false) == 0; });
        events_.PushKey(SDLK_KP_ENTER, true);
        events_.PushKey(SDLK_RSHIFT, true);
        seen.shiftFromKeypadEnter =
            WaitFramesUntil(platform, [&] { return platform.ReadKeys(true) == 0xA0; });
        events_.PushKey(SDLK_KP_ENTER, false);
        events_.PushKey(SDLK_RSHIFT, false);

        events_.PushKey(SDLK_v, true, KMOD_LALT);  // View
        events_.PushKey(SDLK_b, true);             // Enlarge
        seen.enlarged = WaitFramesUntil(platform, [&] { return host.WindowWidth() == 640; });
        seen.enlargedWidth = host.WindowWidth();
        seen.enlargedHeight = host.WindowHeight();

        events_.PushKey(SDLK_v, true, KMOD_LALT);
        events_.PushKey(SDLK_s, true);  // Shrink
        seen.shrunk = WaitFramesUntil(platform, [&] { return host.WindowWidth() == 320; });
        seen.shrunkWidth = host.WindowWidth();
        seen.shrunkHeight = host.WindowHeight();

        // The mouse: Sound, then its one item.
        const MenuBar menu;
        const auto title = menu.TitleCentre(2);
        const auto item = menu.ItemCentre(2, 0);
        events_.PushClick(title.x, title.y);
        events_.PushClick(item.x, item.y);
        seen.soundSwitchedOff = WaitFramesUntil(platform, [&] { return !host.SoundOn(); });

        events_.PushKey(SDLK_q, true, KMOD_LCTRL);
        for (;;) platform.ReadKeys(true);  // until the quit unwinds it
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(seen.framePresented);
    EXPECT_TRUE(seen.leftHeld);
    EXPECT_TRUE(seen.leftReleased);
    EXPECT_TRUE(seen.shiftFromKeypadEnter) << "keypad Enter is Enter, right Shift is Shift";
    EXPECT_TRUE(seen.enlarged);
    EXPECT_EQ(seen.enlargedWidth, 640);
    EXPECT_EQ(seen.enlargedHeight, 2 * MenuBar::kHeight + 432);
    EXPECT_TRUE(seen.shrunk);
    EXPECT_EQ(seen.shrunkWidth, 320);
    EXPECT_EQ(seen.shrunkHeight, MenuBar::kHeight + 200);
    EXPECT_TRUE(seen.soundSwitchedOff);
    EXPECT_TRUE(seen.unwound) << "Run returns only after the game thread has unwound and been joined";
}

// The whole game at its title screen, waiting for a key: Ctrl+Q still ends it at once.
TEST_F(WindowSdlTest, CtrlQQuitsTheGameWaitingAtTheTitleScreen) {
    WindowHost& host = *host_;
    std::atomic<bool> titleShown{false};
    std::thread player([&] {
        for (int n = 0; n < 1000 && host.FramesPresented() == 0; ++n) std::this_thread::sleep_for(10ms);
        titleShown = host.FramesPresented() > 0;
        events_.PushKey(SDLK_q, true, KMOD_RCTRL);
    });
    const int status = host.Run([](Platform& platform) {
        auto game = std::make_unique<Game>(platform, GamePictures());
        GameThread(*game);
    });
    player.join();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(titleShown);
}

// Closing the window is quitting too.
TEST_F(WindowSdlTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events_.Push(quit);
    const int status = host_->Run([](Platform& platform) {
        BackBuffer frame;
        for (;;) platform.WaitFrame(frame);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace krast
