// The quit's steps and when each ended.
#include "shell/window/quit_phases.h"

#include <cstdlib>
#include <fstream>

namespace krast {

// Notes the milliseconds from the quit's beginning to each step's end, not each step's own length;
// without Begin, nothing is noted or written.
void QuitPhases::Ended(const char* name) {
    if (begun_ == Clock::time_point{}) return;
    steps_.emplace_back(name, std::chrono::duration<double, std::milli>(Clock::now() - begun_).count());
}

void QuitPhases::Write() const {
    const char* path = std::getenv("KRAST_QUIT_LOG");
    // A variable set but empty counts as unset.
    if (!path || !*path || begun_ == Clock::time_point{}) return;
    std::ofstream out(path);
    for (const auto& [name, ms] : steps_) out << name << ' ' << ms << '\n';
}

}  // namespace krast
