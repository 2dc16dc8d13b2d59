// The window's tick clock, and the timing log that KRAST_TIMING_LOG asks for (when the window opened,
// showed its first frame, and when the game woke at each tick).
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "shell/window/host_signals.h"

namespace krast {

constexpr std::chrono::milliseconds kTickLength{55};  // 18.2 ticks a second, as the desktop timer gave

// Made and started on the window thread before the game thread exists; then TickWoken is the game
// thread's, FirstFrameShown and the looks the window thread's, and the log is written once the game
// thread is joined.
class TickClock {
  public:
    using Clock = std::chrono::steady_clock;

    TickClock();  // the log's zero: as the window begins to open

    // Window thread: tick n falls at the start + n * kTickLength, whatever the timer's own jitter; the
    // game thread's waits read the ticks off `signals`. False when the system has no timers.
    bool Start(HostSignals& signals);
    // Window thread: the milestones of the log.
    void WindowOpened();
    void FirstFrameShown();
    // Game thread, at each tick it woke for.
    void TickWoken();
    // Window thread: how long until just after the next tick, when a frame handed over at it is there.
    int MsToJustAfterNextTick() const;
    // Window thread, once the game thread is joined.
    void WriteLog() const;
    // Whether each tick's time is logged.
    bool Logging() const { return !logPath_.empty(); }

  private:
    const Clock::time_point openedAt_;
    Clock::time_point start_;  // set before the game thread starts, only read after
    std::string logPath_;      // likewise: empty when no log is asked for
    double windowOpenMs_ = -1;
    mutable std::mutex mutex_;  // for what follows: the two threads write it
    std::vector<double> tickTimesMs_;
    double firstFrameMs_ = -1;
};

}  // namespace krast
