// The real window's comforts under a virtual display: any size keeps the picture whole, centred and
// crisp in both scalings; F11 and Alt+Enter toggle fullscreen; pad events hold and release the game's
// keys alongside the keyboard; F12 writes the picture as a PNG; losing focus lets every key go.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sdl_events.h"
#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/window_texts.h"
#include "shell/window/sdl_window_host.h"
#include "tests/scratch_dir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace krast {
namespace {

namespace fs = std::filesystem;

// Work done on the window thread at its next turn (SDL calls and events belong there).
class WindowThreadWork {
  public:
    // Callable from whichever thread the test body runs on. The work runs at a later Run, so
    // whatever it captures by reference must still be alive then.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    void PushEvent(SDL_Event event) {
        // The event is copied into the closure, as the caller's copy is gone by the time it runs.
        // The closure is mutable because SDL_PushEvent takes a pointer to a non-const event.
        Post([event]() mutable { SDL_PushEvent(&event); });
    }
    void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        PushEvent(test::KeyEvent(key, down, mod));
    }
    // Down and up are two posts with no wait between them and can run in the same turn, so a poll
    // of the held keys may miss the tap. That suits commands such as F10 to F12; to see a key
    // held, use PushKey and wait.
    void TapKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        PushKey(key, true, mod);
        PushKey(key, false, mod);
    }
    void PushPadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        PushEvent(event);
    }
    void PushPadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = pad;
        event.caxis.axis = static_cast<Uint8>(axis);
        event.caxis.value = value;
        PushEvent(event);
    }
    // Runs the posted steps in the order they were posted. The list is swapped out under the lock
    // and run without it, so a step may itself call Post without deadlocking on the mutex; what it
    // posts waits for the next Run.
    void Run() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            work.swap(pending_);
        }
        for (auto& step : work) step();
    }

  private:
    // Guards pending_, which is filled by Post and emptied by Run, possibly on different threads.
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

// Every source pixel has its own colour, never black: x in the green byte and above, y in blue.
Pixel SourceColour(int x, int y) {
    // For example x = 123, y = 45 gives 0x800000 | 0x7B00 | 0x2D = 0x807B2D, and x = 256 carries
    // into the red byte as 0x810000. The top bit keeps the colour from being black. Colours stay
    // distinct while y is below 256 and x below 32768; beyond that the fields would overlap.
    return 0x800000u | static_cast<Pixel>(x) << 8 | static_cast<Pixel>(y);
}
BackBuffer NumberedPicture() {
    BackBuffer picture;
    const PixelsDrawn pixels = picture.Draw();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) pixels.At(x, y) = SourceColour(x, y);
    return picture;
}

// Waits frame by frame (up to about ten seconds of ticks), showing the numbered picture, until `done`
// holds.
bool WaitFramesUntil(Platform& platform, const std::function<bool()>& done) {
    // Built once, at the first call, and shared by every later wait, so frames can be compared
    // with SourceColour whichever wait showed them.
    static const BackBuffer picture = NumberedPicture();
    // `done` is called once before each frame and once more after the last, so a condition may
    // count frames: `++frames > 3` holds at the fourth call, after three frames. When the frames
    // run out, the result is that last call's answer, and it is up to the caller to look at it.
    for (int n = 0; n < 200; ++n) {
        if (done()) return true;
        platform.WaitFrame(picture);
    }
    return done();
}

// What a presented frame shows below the bar: where the picture lies and whether every pixel of it
// is the one source pixel nearest sampling gives, with black all round.
struct PictureCheck {
    // Measured from the window's own edges, so `top` includes the bar's height while
    // `bottomMargin` is bare black.
    int left = 0, top = 0, width = 0, height = 0;
    int rightMargin = 0, bottomMargin = 0;
    int wrongPixels = 0;
};
// Two passes: the first finds the box around everything that is not black, which is the picture
// because no source colour is black; the second compares each pixel with what belongs there. If
// all is black, `right` stays -1, nothing counts as inside, and the result is no wrong pixels with
// a width of minus the frame's.
PictureCheck CheckPicture(const Canvas& frame, int barHeight) {
    PictureCheck check;
    int right = -1, bottom = -1;
    check.left = frame.width;
    check.top = frame.height;
    for (int y = barHeight; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != 0) {
                check.left = std::min(check.left, x);
                check.top = std::min(check.top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    check.width = right - check.left + 1;
    check.height = bottom - check.top + 1;
    check.rightMargin = frame.width - 1 - right;
    check.bottomMargin = frame.height - 1 - bottom;
    for (int y = barHeight; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool inside = x >= check.left && x <= right && y >= check.top && y <= bottom;
            // Multiplying before dividing keeps the integer arithmetic exact enough: 320 source
            // columns over 480 pixels give columns 0, 0, 1, 2 for offsets 0 to 3, where dividing
            // first would give 0 throughout.
            const Pixel want = inside ? SourceColour((x - check.left) * kScreenWidth / check.width,
                                                     (y - check.top) * kScreenHeight / check.height)
                                      : 0;
            // Everything outside the box is black by the first pass, so what is counted here lies
            // inside it: blended or displaced colours, or black gaps within the picture.
            if (frame.At(x, y) != want) ++check.wrongPixels;
        }
    return check;
}

// True when some pixel below the bar is not black.
bool ShowsAPicture(const Canvas& frame, int barHeight) {
    // The bar's rows are left out because its own pixels would pass for a picture.
    for (int y = barHeight; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != 0) return true;
    return false;
}

// Each test passes host.Run a body that plays the game's part. The body sends SDL calls and input
// through work_, which the loop observer empties on the window thread, and waits by showing
// frames. Most results are kept in locals and checked after Run has returned.
class WindowComfortsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        host_ = WindowHost::Open(&error);
        // Skipping here also skips the test's body, so the tests use host_ without checking it for
        // null.
        if (!host_) GTEST_SKIP() << "no display: " << error;
        host_->SetLoopObserver([this] { work_.Run(); });
    }
    // Runs `work` on the window thread and waits (frame by frame) until it has run.
    bool OnWindowThread(Platform& platform, std::function<void()> work) {
        // The flag is shared with the posted work because the wait can give up first; the work may
        // then still run and set it after this method has returned. Anything the work captures by
        // reference has to last as long.
        auto done = std::make_shared<std::atomic<bool>>(false);
        work_.Post([work = std::move(work), done] {
            // The flag is set after the work, so once the waiter reads true, everything the work
            // wrote is visible to it.
            work();
            *done = true;
        });
        return WaitFramesUntil(platform, [&] { return done->load(); });
    }
    // The frame on the window once its size is `width` by `height` and it shows the picture: a resized
    // window is black until its next present, which under load can come some frames later.
    Canvas FrameAtSize(Platform& platform, int width, int height) {
        // A size that never comes is not reported here: the frame is returned as it is, and the
        // caller finds out by comparing its width and height.
        WaitFramesUntil(platform,
                        [&] { return host_->WindowWidth() == width && host_->WindowHeight() == height; });
        Canvas frame;
        for (int attempt = 0; attempt < 50; ++attempt) {
            OnWindowThread(platform, [&] { host_->ReadPresentedFrame(&frame); });
            if (ShowsAPicture(frame, MenuBar::kHeight * host_->MenuScale())) break;
        }
        return frame;
    }
    std::unique_ptr<WindowHost> host_;
    WindowThreadWork work_;
};

TEST_F(WindowComfortsTest, AnySizeKeepsThePictureWholeCentredAndCrisp) {
    struct Size {
        int width, height;
    };
    // Chosen to meet each bar scale: 320x212, 500x400 and 1000x300 give 1, 777x555 gives 2 and
    // 960x660 gives 3. The last size is far wider than the picture's shape, so height is what
    // limits it.
    const std::vector<Size> sizes = {{320, 212}, {500, 400}, {777, 555}, {960, 660}, {1000, 300}};
    struct Result {
        ScaleMode mode;
        Size size;
        Canvas frame;
    };
    std::vector<Result> results;
    WindowHost& host = *host_;
    host.Run([&](Platform& platform) {
        for (ScaleMode mode : {ScaleMode::Fit, ScaleMode::Integer, ScaleMode::Stretch}) {  // F10's round
            // One tap moves one mode on, so the list above must keep F10's order. No tap is sent
            // when the window is already in the wanted mode, as it may be for the first.
            if (host.CurrentScaleMode() != mode) {
                work_.TapKey(SDLK_F10);
                WaitFramesUntil(platform, [&] { return host.CurrentScaleMode() == mode; });
            }
            for (const Size& size : sizes) {
                OnWindowThread(platform,
                               [&] { SDL_SetWindowSize(host_->SdlWindow(), size.width, size.height); });
                results.push_back({mode, size, FrameAtSize(platform, size.width, size.height)});
            }
        }
        host.RequestQuit();
        // The loop has no exit of its own: the body goes on reading keys after the quit request,
        // and the checks below run once Run has returned.
        for (;;) platform.ReadKeys(true);
    });
    ASSERT_EQ(results.size(), 3 * sizes.size());
    for (const Result& result : results) {
        const bool sharp = result.mode == ScaleMode::Integer, fit = result.mode == ScaleMode::Fit;
        SCOPED_TRACE(std::string(sharp ? "integer "
                                 : fit ? "fit "
                                       : "stretch ") +
                     std::to_string(result.size.width) + "x" + std::to_string(result.size.height));
        ASSERT_EQ(result.frame.width, result.size.width);
        ASSERT_EQ(result.frame.height, result.size.height);
        // Works out the bar's scale independently of the host's MenuScale: 777x555 gives min(777 /
        // 320, 555 / 212) = min(2, 2) = 2, and 1000x300 gives min(3, 1) = 1.
        const int barScale = std::clamp(std::min(result.size.width / 320, result.size.height / 212), 1, 3);
        const PictureCheck check = CheckPicture(result.frame, MenuBar::kHeight * barScale);
        EXPECT_EQ(check.wrongPixels, 0) << "every pixel is its nearest source pixel, the margins black";
        // An odd remainder cannot be halved evenly: 137 spare pixels split into 68 and 69, hence
        // the tolerance of one.
        EXPECT_LE(std::abs(check.left - check.rightMargin), 1) << "centred across";
        EXPECT_LE(std::abs((check.top - MenuBar::kHeight * barScale) - check.bottomMargin), 1)
            << "centred down";
        if (sharp) {
            EXPECT_EQ(check.width % kScreenWidth, 0);
            EXPECT_EQ(check.width / kScreenWidth, check.height / kScreenHeight) << "one whole factor";
            EXPECT_EQ(check.height % kScreenHeight, 0);
            // Twice a margin is about all the spare room in that direction. The next whole factor
            // needs kScreenWidth more across and kScreenHeight more down, so falling short in
            // either one proves that it would not fit.
            EXPECT_TRUE(check.rightMargin * 2 < kScreenWidth || check.bottomMargin * 2 < kScreenHeight)
                << "the largest factor that fits";
        } else if (fit) {
            // Compares the two shapes by cross-multiplying, without division. One pixel of height
            // changes the difference by kScreenWidth, so the tolerance allows for a height rounded
            // by one pixel.
            EXPECT_LE(std::abs(check.width * kScreenHeight - check.height * kScreenWidth), kScreenWidth)
                << "the picture's shape, " << check.width << "x" << check.height;
            EXPECT_TRUE(check.width == result.size.width ||
                        check.height == result.size.height - MenuBar::kHeight * barScale)
                << "as large as the shape lets it be";
        } else {
            EXPECT_EQ(check.width, result.size.width) << "stretched over the whole area";
            EXPECT_EQ(check.top + check.height, result.size.height);
        }
    }
}

TEST_F(WindowComfortsTest, F11AndAltEnterToggleFullscreenAndTheMenuSizesLeaveIt) {
    struct Seen {
        bool full = false, back = false, fullAgain = false, enlargedWindow = false, enterHeld = false;
        int fullWidth = 0, fullHeight = 0;
    } seen;
    WindowHost& host = *host_;
    host.Run([&](Platform& platform) {
        SDL_DisplayMode display{};
        OnWindowThread(platform, [&] { SDL_GetDesktopDisplayMode(0, &display); });
        const int windowedWidth = host.WindowWidth();
        work_.TapKey(SDLK_F11);
        // Waits for the width as well as the flag, so that the sizes read next are those of the
        // fullscreen window and not of the one before it.
        seen.full =
            WaitFramesUntil(platform, [&] { return host.Fullscreen() && host.WindowWidth() == display.w; });
        seen.fullWidth = host.WindowWidth();
        seen.fullHeight = host.WindowHeight();
        Canvas frame = FrameAtSize(platform, display.w, display.h);
        // A bar height of 0 puts the whole window under the check, so a bar still drawn at the top
        // would show up as wrong pixels.
        EXPECT_EQ(CheckPicture(frame, 0).wrongPixels, 0) << "no bar until it is asked for";
        work_.PushKey(SDLK_LALT, true);  // Alt asks for it
        bool barShown = false;
        for (int attempt = 0; attempt < 50 && !barShown; ++attempt) {
            OnWindowThread(platform, [&] { host_->ReadPresentedFrame(&frame); });
            // The corner pixel tells the two apart: without the bar it is black margin or the
            // picture's first colour, 0x800000.
            barShown = frame.At(0, 0) == desktop::kFace;
        }
        EXPECT_TRUE(barShown) << "the bar, over the picture";
        work_.PushKey(SDLK_LALT, false);
        work_.TapKey(SDLK_F11);
        seen.back = WaitFramesUntil(
            platform, [&] { return !host.Fullscreen() && host.WindowWidth() == windowedWidth; });

        work_.PushKey(SDLK_RETURN, true, KMOD_LALT);
        seen.fullAgain = WaitFramesUntil(platform, [&] { return host.Fullscreen(); });
        // Read while Return is still down. After the release below, a mask of 0 would prove
        // nothing.
        seen.enterHeld = platform.ReadKeys(false) != 0;
        work_.PushKey(SDLK_RETURN, false, KMOD_LALT);
        work_.PushKey(SDLK_v, true, KMOD_LALT);  // View, Enlarge
        work_.PushKey(SDLK_b, true);
        seen.enlargedWindow =
            WaitFramesUntil(platform, [&] { return !host.Fullscreen() && host.WindowWidth() == 640; });
        host.RequestQuit();
        for (;;) platform.ReadKeys(true);
    });
    EXPECT_TRUE(seen.full);
    // The test needs a desktop larger than 640x456; on a smaller one these two checks fail.
    EXPECT_GT(seen.fullWidth, 640);
    EXPECT_GT(seen.fullHeight, 456);
    EXPECT_TRUE(seen.back) << "F11 again gives the window back at its size";
    EXPECT_TRUE(seen.fullAgain);
    EXPECT_FALSE(seen.enterHeld) << "Alt+Enter is not the game's Enter";
    EXPECT_TRUE(seen.enlargedWindow) << "Enlarge leaves fullscreen for its own size";
}

TEST_F(WindowComfortsTest, PadsHoldTheGameKeysAlongsideTheKeyboardUntilFocusIsLost) {
    // The events are made up and pushed, so no pad with this number has to be connected.
    constexpr SDL_JoystickID kPad = 7;
    // `mask` is everything held after the step, not just what the step changes. Steps build on the
    // ones before them and cannot be reordered or removed singly.
    struct Step {
        const char* what;
        std::function<void(WindowThreadWork&)> act;
        uint8_t mask;
    };
    // The masks add up bit by bit: d-pad left is 0x01, the stick down adds 0x08 to make 0x09, and
    // letting go of the keyboard's Left leaves 0x08. Left held by both pad and keyboard is still
    // one bit, which goes only when both have let go.
    const std::vector<Step> steps = {
        {"A is Space", [](auto& w) { w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_A, true); }, 0x10},
        {"A let go", [](auto& w) { w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_A, false); }, 0},
        {"B is Enter, Y is Shift",
         [](auto& w) {
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_B, true);
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_Y, true);
         },
         0xA0},
        {"B and Y let go, X is Tab",
         [](auto& w) {
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_B, false);
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_Y, false);
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_X, true);
         },
         0x40},
        {"X let go, d-pad left",
         [](auto& w) {
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_X, false);
             w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
         },
         0x01},
        {"the keyboard's Left too", [](auto& w) { w.PushKey(SDLK_LEFT, true); }, 0x01},
        {"the d-pad let go: the keyboard still holds Left",
         [](auto& w) { w.PushPadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); }, 0x01},
        {"the stick down past the dead zone",
         [](auto& w) { w.PushPadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 30000); }, 0x09},
        {"Left let go on the keyboard", [](auto& w) { w.PushKey(SDLK_LEFT, false); }, 0x08},
        {"the stick resting inside the dead zone",
         [](auto& w) { w.PushPadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 3000); }, 0},
        {"stick up and Space on the keyboard",
         [](auto& w) {
             // The lowest value an axis can have; its magnitude, 32768, does not fit in a Sint16.
             w.PushPadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
             w.PushKey(SDLK_SPACE, true);
         },
         0x14},
        {"focus lost: nothing stays held",
         [](auto& w) {
             // Sent while the stick and Space are both held, so a mask of 0 shows that pad and
             // keyboard have each let go.
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
             event.window.windowID = 1;
             w.PushEvent(event);
         },
         0},
    };
    std::vector<uint8_t> seen;
    WindowHost& host = *host_;
    host.Run([&](Platform& platform) {
        for (const Step& step : steps) {
            step.act(work_);
            WaitFramesUntil(platform, [&] { return platform.ReadKeys(false) == step.mask; });
            int frames = 0;
            // Some steps leave the mask as it was, such as the three in a row at 0x01, and the
            // wait above then returns before the event has been handled. These three frames give
            // it time to arrive and a wrong change time to show.
            WaitFramesUntil(platform, [&] { return ++frames > 3; });  // and nothing more comes
            seen.push_back(platform.ReadKeys(false));
        }
        host.RequestQuit();
        for (;;) platform.ReadKeys(true);
    });
    ASSERT_EQ(seen.size(), steps.size());
    for (size_t n = 0; n < steps.size(); ++n) EXPECT_EQ(seen[n], steps[n].mask) << steps[n].what;
}

// A pad plugged in while the game runs (SDL's virtual pad): its buttons reach the game at once, and
// unplugging it lets go of what it held.
TEST_F(WindowComfortsTest, APadPluggedInWhilePlayingWorksAtOnce) {
    struct Seen {
        bool attached = false, aIsSpace = false, unpluggedLetsGo = false;
    } seen;
    SDL_Joystick* joystick = nullptr;
    int device = -1;
    WindowHost& host = *host_;
    host.Run([&](Platform& platform) {
        OnWindowThread(platform, [&] {
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            // `joystick` stays null if attaching or opening fails, and that is what the body and
            // the skip below test.
            if (device >= 0) joystick = SDL_JoystickOpen(device);
        });
        seen.attached = joystick != nullptr;
        if (seen.attached) {
            int frames = 0;
            WaitFramesUntil(platform, [&] { return ++frames > 3; });  // the plug-in event is handled
            OnWindowThread(platform,
                           [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1); });
            seen.aIsSpace = WaitFramesUntil(platform, [&] { return platform.ReadKeys(false) == 0x10; });
            OnWindowThread(platform, [&] {
                // The handle is closed before its device is detached. Button A is never released,
                // so only the unplugging can bring the mask back to 0.
                SDL_JoystickClose(joystick);
                SDL_JoystickDetachVirtual(device);
            });
            seen.unpluggedLetsGo = WaitFramesUntil(platform, [&] { return platform.ReadKeys(false) == 0; });
        }
        host.RequestQuit();
        for (;;) platform.ReadKeys(true);
    });
    // Stands after Run because GTEST_SKIP returns only from the function it is in; inside the
    // lambda it would not end the test.
    if (!seen.attached) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    EXPECT_TRUE(seen.aIsSpace);
    EXPECT_TRUE(seen.unpluggedLetsGo);
}

TEST_F(WindowComfortsTest, F12WritesThePictureToThePicturesFolderAndSaysSoForAMoment) {
    const test::ScratchDir scratch;
    const fs::path home = scratch.Path();
    fs::create_directories(home / "Pictures");
    // Points the home folder at the scratch directory, and drops the configuration folder so that
    // the user's own settings cannot name another place for pictures.
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::vector<std::string> titles, notices;
    WindowHost& host = *host_;
    host.Run([&](Platform& platform) {
        WaitFramesUntil(platform, [&] { return host.FramesPresented() > 0; });
        work_.TapKey(SDLK_F12);
        work_.TapKey(SDLK_F12);  // the same second: another name
        WaitFramesUntil(platform, [&] {
            // With an error code, a folder that cannot be opened gives an end iterator and a count
            // of 0, where the other overload would throw.
            std::error_code ignored;
            return std::distance(fs::directory_iterator(home / "Pictures", ignored),
                                 fs::directory_iterator{}) >= 2;
        });
        // Title and notice are read in one turn, so both describe the same moment.
        OnWindowThread(platform, [&] {
            titles.push_back(SDL_GetWindowTitle(host_->SdlWindow()));
            notices.push_back(host_->NoticeShown());
        });
        host.RequestQuit();
        for (;;) platform.ReadKeys(true);
    });
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(home / "Pictures")) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 2u);
    for (const fs::path& shot : shots) {
        EXPECT_EQ(shot.filename().string().rfind("krast-", 0), 0u) << shot;
        EXPECT_EQ(shot.extension(), ".png");
        int width = 0, height = 0, channels = 0;
        // Asks for three channels whatever the file holds, which is what makes the stride of 3
        // below right.
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << shot;
        EXPECT_EQ(width, kScreenWidth);
        EXPECT_EQ(height, kScreenHeight);
        const int x = 123, y = 45;  // one pixel, as the game drew it
        const unsigned char* p = pixels + 3 * (y * width + x);
        // The bytes are red, green, blue: 0x80, 0x7B and 0x2D for this pixel, making 0x807B2D.
        EXPECT_EQ((Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2], SourceColour(x, y));
        stbi_image_free(pixels);
    }
    ASSERT_EQ(titles.size(), 1u);
    const std::string said = ScreenshotNote((home / "Pictures").string(), "", host.Language());
    EXPECT_NE(titles[0].find(said), std::string::npos) << titles[0];
    EXPECT_EQ(notices[0].rfind(said, 0), 0u) << "on the picture, in the window's language: " << notices[0];
    fs::remove_all(home);
}

// A screenshot that cannot be written whole (the disk fills up: files may not grow past 1 KiB) says
// so in the title and leaves no file; once a truncated PNG was left and the title said it was saved.
TEST_F(WindowComfortsTest, F12SaysSoInTheTitleWhenTheScreenshotCannotBeWritten) {
    const test::ScratchDir scratch;
    const fs::path home = scratch.Path();
    fs::create_directories(home / "Pictures");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::string title, notice;
    WindowHost& host = *host_;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // The signal's default action would end the whole test process at the first write past the
    // limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    host.Run([&](Platform& platform) {
        WaitFramesUntil(platform, [&] { return host.FramesPresented() > 0; });
        // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again,
        // so lowering that too would make the restore fail.
        const rlimit small{1024, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        work_.TapKey(SDLK_F12);
        // The notice starts empty and ends the loop once it has text; the title is read in the
        // same turn, so it belongs to that notice.
        for (int n = 0; n < 100 && notice.empty(); ++n) {
            OnWindowThread(platform, [&] {
                title = SDL_GetWindowTitle(host_->SdlWindow());
                notice = host_->NoticeShown();
            });
        }
        // The limit covers every file the process writes, so it is lifted as soon as the notice
        // has been read, before the window closes.
        setrlimit(RLIMIT_FSIZE, &before);
        host.RequestQuit();
        for (;;) platform.ReadKeys(true);
    });
    // Repeated for the case where Run ends before the body reaches its own restore; setting the
    // same limit twice changes nothing.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    const std::string said = ScreenshotNote(std::nullopt, (home / "Pictures").string(), host.Language());
    EXPECT_NE(title.find(said), std::string::npos) << title;
    // The system's text for EFBIG, so the title must give the reason as well as the failure.
    EXPECT_NE(title.find("File too large"), std::string::npos) << title;
    EXPECT_EQ(notice.rfind(said, 0), 0u) << notice;
    EXPECT_TRUE(fs::is_empty(home / "Pictures")) << "nothing left behind";
    fs::remove_all(home);
}

}  // namespace
}  // namespace krast
