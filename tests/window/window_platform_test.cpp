// The game thread's side of the window: blocking waits, key reads, frame hand-over and quitting.
#include "shell/window/window_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "tests/window/fake_sound_output.h"

namespace krast {
namespace {

using namespace std::chrono_literals;

// A call on a thread of its own, and a latch that opens when the call goes to sleep in a wait of
// `signals` or returns, whichever comes first.
template <typename T>
class Call {
  public:
    Call(HostSignals& signals, std::function<T()> call) : signals_(signals) {
        signals_.OnSleep([this] { Open([this] { ++sleeps_; }); });
        future_ = std::async(std::launch::async, [this, call = std::move(call)] {
            struct OpensOnReturn {
                Call* self;
                ~OpensOnReturn() {
                    self->Open([s = self] { s->returned_ = true; });
                }
            } opens{this};
            return call();
        });
    }
    ~Call() {
        if (future_.valid()) future_.wait();
        signals_.OnSleep(nullptr);
    }
    // The call went to sleep in its wait since the last look (after whatever woke it) and has not
    // returned: it blocks there. Waits for one or the other, so a thread that has not started yet
    // neither passes nor fails.
    bool StillBlocked() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return sleeps_ > seen_ || returned_; });
        seen_ = sleeps_;
        return !returned_;
    }
    std::future<T>& Future() { return future_; }
    T Get() { return future_.get(); }

  private:
    template <typename Change>
    void Open(Change change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        opened_.notify_all();
    }

    HostSignals& signals_;
    std::mutex mutex_;
    std::condition_variable opened_;
    uint64_t sleeps_ = 0;
    uint64_t seen_ = 0;
    bool returned_ = false;
    std::future<T> future_;
};

class WindowPlatformTest : public ::testing::Test {
  protected:
    // Ticks until `call` returns. A call whose thread starts only after a tick (a loaded machine) waits
    // for the next one, so one tick is not enough. Ends the call by quitting when it never returns.
    template <typename T>
    bool TickUntilReturned(std::future<T>& call) {
        for (int tick = 0; tick < 100; ++tick) {
            signals_.Tick();
            if (call.wait_for(50ms) == std::future_status::ready) return true;
        }
        signals_.RequestQuit();
        return false;
    }

    HostSignals signals_;
    FrameExchange frames_;
    test::FakeSoundOutput output_;
    SoundBank sounds_{output_, [](const std::string& name) { return std::filesystem::path(name); }};
    WindowPlatform platform_{signals_, frames_, sounds_};
    BackBuffer frame_;
};

TEST_F(WindowPlatformTest, WaitFrameBlocksUntilTheNextTickThenHandsTheFrameOver) {
    frame_.Draw().At(319, 199) = 0x123456;
    Call<void> call(signals_, [&] { platform_.WaitFrame(frame_); });
    EXPECT_TRUE(call.StillBlocked());
    BackBuffer shown;
    EXPECT_FALSE(frames_.TakeIfPending(shown)) << "no frame before the tick";
    ASSERT_TRUE(TickUntilReturned(call.Future()));
    call.Get();
    ASSERT_TRUE(frames_.TakeIfPending(shown));
    EXPECT_EQ(shown.At(319, 199), 0x123456u);
    EXPECT_FALSE(frames_.TakeIfPending(shown)) << "one frame, taken once";
}

// A frame is handed over when something was drawn since the last one, whatever buffer holds it: a
// game's first frame always, the same frame again never (the title screen's waits copy nothing).
TEST_F(WindowPlatformTest, AFrameIsHandedOverOnlyWhenSomethingWasDrawnSinceTheLast) {
    BackBuffer drawn, copyOfDrawn, fresh;
    struct Step {
        const char* what;
        std::function<void()> draw;
        const BackBuffer& frame;
        bool handedOver;
    };
    const Step steps[] = {
        {"the first frame, nothing drawn yet", [] {}, drawn, true},
        {"the same again", [] {}, drawn, false},
        {"a pixel drawn", [&] { drawn.Draw().At(5, 5) = 0xFF0000; }, drawn, true},
        {"its copy, which holds the same picture", [&] { copyOfDrawn = drawn; }, copyOfDrawn, false},
        {"a new game's black buffer", [] {}, fresh, true},
        {"drawn twice between two waits",
         [&] {
             drawn.Draw();
             drawn.Draw();
         },
         drawn, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.draw();
        auto call = std::async(std::launch::async, [&] { platform_.WaitFrame(step.frame); });
        ASSERT_TRUE(TickUntilReturned(call));
        call.get();
        BackBuffer shown;
        ASSERT_EQ(frames_.TakeIfPending(shown), step.handedOver);
        if (step.handedOver) {
            EXPECT_EQ(shown.Pixels(), step.frame.Pixels());
        }
    }
}

// On the clock, ticks come with no thread counting them: a wait ends at the next tick by itself, and
// the count follows the time since the clock started.
TEST(HostSignalsClockTest, OnTheClockAWaitEndsAtTheNextTickWithNobodyCounting) {
    HostSignals signals;
    signals.StartClock(HostSignals::Clock::now() - 10 * 20ms, 20ms);
    const uint32_t start = signals.TickCount();
    EXPECT_GE(start, 10u);
    for (int i = 0; i < 3; ++i) {
        const uint32_t tick = signals.TickCount();
        auto wait = std::async(std::launch::async, [&] { return signals.WaitTickAfter(tick); });
        ASSERT_EQ(wait.wait_for(10s), std::future_status::ready) << "no tick came";
        EXPECT_TRUE(wait.get());
        EXPECT_GT(signals.TickCount(), tick);
    }
    auto keys =
        std::async(std::launch::async, [&] { return signals.WaitKeysOrTick(0, signals.TickCount()); });
    ASSERT_EQ(keys.wait_for(10s), std::future_status::ready) << "no tick ended the key wait";
    EXPECT_TRUE(keys.get());
}

TEST_F(WindowPlatformTest, APollingReadBlocksUntilAKeyChangesOrATickPasses) {
    EXPECT_EQ(platform_.ReadKeys(false), 0);
    {
        Call<uint8_t> read(signals_, [&] { return platform_.ReadKeys(true); });
        EXPECT_TRUE(read.StillBlocked());
        signals_.SetKey(2, true);  // Up
        EXPECT_EQ(read.Get(), 0b100);
    }
    Call<uint8_t> read(signals_, [&] { return platform_.ReadKeys(true); });
    EXPECT_TRUE(read.StillBlocked());
    ASSERT_TRUE(TickUntilReturned(read.Future()));
    EXPECT_EQ(read.Get(), 0b100) << "the keys did not change; the tick ends the wait";
}

TEST_F(WindowPlatformTest, APollingReadReturnsAtOnceWhenTheKeysChangedSinceTheLastRead) {
    EXPECT_EQ(platform_.ReadKeys(false), 0);
    signals_.SetKey(7, true);  // Shift
    signals_.SetKey(0, true);  // Left
    EXPECT_EQ(platform_.ReadKeys(true), 0b10000001);
}

TEST_F(WindowPlatformTest, KeyFlagsFollowTheLastDownOrUpAndFocusLossReleasesThemAll) {
    for (int key = 0; key < 8; ++key) signals_.SetKey(key, true);
    EXPECT_EQ(platform_.ReadKeys(false), 0xFF);
    signals_.SetKey(3, false);
    signals_.SetKey(3, false);
    signals_.SetKey(5, true);  // a repeated down changes nothing
    EXPECT_EQ(platform_.ReadKeys(false), 0xF7);
    signals_.ReleaseAllKeys();
    EXPECT_EQ(platform_.ReadKeys(false), 0);
}

// A rest while the game stands still ends at what can change the game: its keys, a nudge from the window
// (a menu command, a request), or the last tick of the rest; it says how many ticks began meanwhile.
TEST_F(WindowPlatformTest, ARestEndsAtAKeyANudgeOrItsLastTickAndCountsTheTicks) {
    struct Case {
        const char* what;
        int ticksBefore;
        std::function<void(HostSignals&)> wake;  // empty: the ticks run to the rest's end
        uint32_t began;
    };
    const Case cases[] = {
        {"a key goes down", 2, [](HostSignals& s) { s.SetKey(4, true); }, 2},
        {"the window nudges", 1, [](HostSignals& s) { s.Nudge(); }, 1},
        {"nothing: the last tick", 5, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostSignals signals;
        WindowPlatform platform(signals, frames_, sounds_);
        Call<uint32_t> rest(signals, [&] { return platform.RestUntilKeysChange(0, 5); });
        for (int tick = 0; tick < c.ticksBefore; ++tick) {
            EXPECT_TRUE(rest.StillBlocked());
            signals.Tick();
        }
        if (c.wake) {
            EXPECT_TRUE(rest.StillBlocked());
            c.wake(signals);
        }
        ASSERT_EQ(rest.Future().wait_for(10s), std::future_status::ready);
        EXPECT_EQ(rest.Get(), c.began);
    }
    // A rest on keys that already differ, or while each tick is logged, does not sleep.
    signals_.SetKey(1, true);
    EXPECT_EQ(platform_.RestUntilKeysChange(0, 5), 0u);
    platform_.AllowRest(false);
    EXPECT_EQ(platform_.RestUntilKeysChange(0b10, 5), 0u);
}

// A seek asked for in a watched demo is carried out when its key comes: a nudge ends a wait for a tick
// once the cut says so (not before), a read as well as a frame; the frame waited for is from before the
// seek and is not handed over, and the next one, where the seek lands, is handed over before its tick.
TEST_F(WindowPlatformTest, ACutWaitEndsAtTheNudgeAndTheNextFrameIsShownBeforeItsTick) {
    std::atomic<bool> cut{false};
    platform_.SetCutWait([&cut] { return cut.load(); });
    struct Case {
        const char* what;
        std::function<void()> wait;
    };
    const Case cases[] = {
        {"a frame", [&] { platform_.WaitFrame(frame_); }},
        {"a polling read", [&] { platform_.ReadKeys(true); }},
    };
    BackBuffer shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cut = false;
        platform_.ReadKeys(false);
        frame_.Draw().At(1, 1) = 0x010101;
        Call<void> call(signals_, c.wait);
        EXPECT_TRUE(call.StillBlocked());
        signals_.Nudge();
        EXPECT_TRUE(call.StillBlocked()) << "a nudge alone ends no wait";
        cut = true;
        signals_.Nudge();
        call.Get();
        EXPECT_FALSE(frames_.TakeIfPending(shown)) << "no frame from before the seek";
        cut = false;
    }
    frame_.Draw().At(2, 2) = 0x020202;
    Call<void> landing(signals_, [&] { platform_.WaitFrame(frame_); });
    EXPECT_TRUE(landing.StillBlocked()) << "the tick is still waited for";
    ASSERT_TRUE(frames_.TakeIfPending(shown)) << "where the seek lands is shown before its tick";
    EXPECT_EQ(shown.At(2, 2), 0x020202u);
    ASSERT_TRUE(TickUntilReturned(landing.Future()));
    landing.Get();
    EXPECT_FALSE(frames_.TakeIfPending(shown)) << "handed over once";
    // With the cut already asking, no wait sleeps at all.
    cut = true;
    platform_.WaitFrame(frame_);
    platform_.ReadKeys(true);
}

// Quitting wakes every wait of the game thread and ends it with GameStopped.
TEST_F(WindowPlatformTest, QuittingUnwindsEveryBlockedWait) {
    struct Case {
        const char* what;
        std::function<void(Platform&, const BackBuffer&)> call;
    };
    const Case cases[] = {
        {"WaitFrame", [](Platform& p, const BackBuffer& f) { p.WaitFrame(f); }},
        {"polling ReadKeys", [](Platform& p, const BackBuffer&) { p.ReadKeys(true); }},
        {"a rest", [](Platform& p, const BackBuffer&) { p.RestUntilKeysChange(0, 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostSignals signals;
        WindowPlatform platform(signals, frames_, sounds_);
        platform.ReadKeys(false);
        Call<void> call(signals, [&] { c.call(platform, frame_); });
        EXPECT_TRUE(call.StillBlocked());
        signals.RequestQuit();
        EXPECT_THROW(call.Get(), GameStopped);
    }
}

TEST_F(WindowPlatformTest, AfterQuitEveryCallThrows) {
    signals_.RequestQuit();
    EXPECT_THROW(platform_.WaitFrame(frame_), GameStopped);
    EXPECT_THROW(platform_.ReadKeys(false), GameStopped);
    EXPECT_THROW(platform_.LoadSound("SOUND/T000.wav"), GameStopped);
    EXPECT_THROW(platform_.PlaySound(0, SoundMode::ToEnd), GameStopped);
    EXPECT_THROW(platform_.StopSound(), GameStopped);
    EXPECT_TRUE(output_.Calls().empty());
}

// The window thread takes frames while the game thread keeps handing them over: no torn frame.
TEST_F(WindowPlatformTest, FramesHandedOverWhileTakenAreNeverTorn) {
    std::atomic<bool> done{false};
    std::thread game([&] {
        BackBuffer frame;
        for (uint32_t n = 1; n <= 300; ++n) {
            frame.Draw().All().fill(n);
            frames_.Submit(frame);
        }
        done = true;
    });
    BackBuffer shown;
    int torn = 0;
    while (!done) {
        if (!frames_.TakeIfPending(shown)) continue;
        const Pixel first = shown.Pixels()[0];
        torn +=
            !std::all_of(shown.Pixels().begin(), shown.Pixels().end(), [&](Pixel p) { return p == first; });
    }
    game.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace krast
