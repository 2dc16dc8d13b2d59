// The quit's steps and when each ended, written to the file KRAST_QUIT_LOG names (bench/quit_figures.sh
// reads it): which step a slow quit spent its time in.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace krast {

// Window thread only.
class QuitPhases {
  public:
    using Clock = std::chrono::steady_clock;

    // The quit begins now (the loop saw it).
    void Begin() { begun_ = Clock::now(); }
    // Step `name` ended now.
    void Ended(const char* name);
    // Writes "NAME MS" a line, the milliseconds from Begin, if KRAST_QUIT_LOG names a file.
    void Write() const;

  private:
    Clock::time_point begun_{};
    std::vector<std::pair<std::string, double>> steps_;
};

}  // namespace krast
