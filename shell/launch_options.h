// What the command line asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen/message_language.h"

namespace krast {

struct LaunchOptions {
    std::optional<int> floor;                 // --floor: print one floor and quit
    uint32_t rngState = 1;                    // --rng-state, with --floor
    std::string dumpStatePath;                // --dump-state
    bool headless = false;                    // --headless
    std::string playPath;                     // --play
    std::string screenshotPath;               // --screenshot, with --headless
    std::string recordPath;                   // --record
    bool force = false;                       // --force: overwrite an existing recording
    std::optional<uint64_t> fuzzReads;        // --fuzz-reads, with --headless: random game-like input
    std::optional<uint64_t> stopAt;           // --stop-at, with --headless --play: the reads replayed
    std::optional<uint64_t> at;               // --at, watching in the window: opens paused at this read
    uint32_t fuzzSeed = 1;                    // --fuzz-seed, with --fuzz-reads
    bool continueSession = false;             // --continue: replay the saved session, then play on
    std::optional<MessageLanguage> language;  // --language, for this run only
    std::string reportPath;                   // --report, with --headless --play: "-" for text on stdout
    bool verify = false;                      // --verify FILE: the demo's verdict on stdout
    std::string videoPath;                    // --video, with --headless --play: a WebM of the replay
    uint64_t videoFrom = 0;                   // --from: the video begins at this read
    int videoScale = 4;                       // --video-scale: each pixel a square of this many
    std::string speechLogPath;                // --speech-log: every text spoken, one a line
    bool speech = false;                      // --speech: the window speaks aloud
};

}  // namespace krast
