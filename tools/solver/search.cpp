// The search for a line of play from the title screen to the ending.
#include "tools/solver/search.h"

#include <chrono>
#include <map>

#include "tools/solver/play_through.h"

namespace krast::solver {

Attempt PlayAttempt(const BotOptions& options) {
    BotHost host(options);
    PlayThrough(host);
    return {host.End(), host.DeepestFloor(), host.Record(), host.FloorStarts()};
}

namespace {

const char* EndName(RunEnd end) {
    switch (end) {
        case RunEnd::Won:
            return "won";
        case RunEnd::Died:
            return "died";
        case RunEnd::Stuck:
            return "stuck";
        case RunEnd::Paused:
            return "paused";
        case RunEnd::Running:
            break;
    }
    return "running";
}

// A different player for every seed: how soon it heals and how much it dares.
Temper TemperOf(uint32_t seed) {
    static constexpr int kHeal[] = {40, 50, 60, 35};
    static constexpr int kBudget[] = {100, 70, 130, 50, 100};
    static constexpr int kRest[] = {40, 60, 80};
    return {kHeal[seed % 4], kBudget[seed / 4 % 5], kRest[seed / 20 % 3], 2};
}

}  // namespace

std::optional<SearchResult> SearchForEnding(const SearchLimits& limits,
                                            const std::function<void(const std::string&)>& progress) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start]() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Floor 0 stands for the title screen: an empty prefix, varied by the polls before the start key.
    std::map<int16_t, std::vector<uint8_t>> checkpoints = {{0, {}}};
    std::map<int16_t, int> tries;
    int16_t floor = 0;
    uint32_t seed = 0;
    int titlePolls = limits.firstTitlePolls;
    int attempts = 0;
    while (elapsed() < limits.maxSeconds) {
        BotOptions options;
        options.prefix = checkpoints[floor];
        options.seed = ++seed;
        options.temper = TemperOf(seed);
        options.traceEnds = limits.traceEnds;
        if (floor == 0) options.titleExtraPolls = titlePolls++;
        const Attempt attempt = PlayAttempt(options);
        ++attempts;
        ++tries[floor];
        progress("attempt " + std::to_string(attempts) + ": from floor " + std::to_string(floor) + ", " +
                 EndName(attempt.end) + " on floor " + std::to_string(attempt.deepest) + " after " +
                 std::to_string(attempt.record.size()) + " reads, " +
                 std::to_string(static_cast<int>(elapsed())) + " s");
        if (attempt.end == RunEnd::Won) return SearchResult{attempt.record, attempts, elapsed()};
        if (attempt.deepest > floor) {
            for (const FloorStart& fs : attempt.floorStarts) {
                if (fs.floorNo <= floor) continue;
                checkpoints[fs.floorNo].assign(attempt.record.begin(), attempt.record.begin() + fs.readIndex);
                tries[fs.floorNo] = 0;
            }
            floor = attempt.deepest;
            continue;
        }
        // Back up while the floors behind keep failing; a new line past them replaces their checkpoints.
        while (floor > 0 && tries[floor] >= limits.triesPerFloor) {
            tries[floor] = 0;
            checkpoints.erase(floor);
            floor = std::prev(checkpoints.lower_bound(floor))->first;
        }
    }
    return std::nullopt;
}

}  // namespace krast::solver
