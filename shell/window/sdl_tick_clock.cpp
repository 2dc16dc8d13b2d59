// The window's tick clock and its timing log.
#include "shell/window/sdl_tick_clock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace krast {

namespace {

double MsSince(TickClock::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(TickClock::Clock::now() - start).count();
}

}  // namespace

TickClock::TickClock() : openedAt_(Clock::now()) {
    if (const char* path = std::getenv("KRAST_TIMING_LOG")) logPath_ = path;
}

// No thread wakes to count the ticks. SDL's timers are not used, but a system without them still gets
// the box that says the clock could not start.
bool TickClock::Start(HostSignals& signals) {
    if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return false;
    start_ = Clock::now();
    signals.StartClock(start_, kTickLength);
    return true;
}

void TickClock::WindowOpened() {
    windowOpenMs_ = MsSince(openedAt_);
}

void TickClock::FirstFrameShown() {
    std::lock_guard lock(mutex_);
    firstFrameMs_ = MsSince(openedAt_);
}

void TickClock::TickWoken() {
    if (logPath_.empty()) return;
    std::lock_guard lock(mutex_);
    tickTimesMs_.push_back(MsSince(start_));
}

int TickClock::MsToJustAfterNextTick() const {
    constexpr double kLookAfterTick = 2;
    const double tick = static_cast<double>(kTickLength.count());
    const double elapsed = MsSince(start_);
    const double nextLook = (std::floor(elapsed / tick) + 1) * tick + kLookAfterTick;
    return std::max(1, static_cast<int>(std::ceil(nextLook - elapsed)));
}

void TickClock::WriteLog() const {
    if (logPath_.empty()) return;
    std::lock_guard lock(mutex_);
    std::ofstream out(logPath_);
    out << "window-open-ms " << windowOpenMs_ << "\nfirst-frame-ms " << firstFrameMs_ << "\n";
    for (double t : tickTimesMs_) out << "tick-ms " << t << "\n";
}

}  // namespace krast
