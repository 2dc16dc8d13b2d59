// The last games played, kept in the state folder when another game takes the session's place: each a
// demo named by the day it was played last and the deepest floor it reached.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_file.h"

namespace krast {

// At least the last kFewestKeptGames stay; of the older ones, only as many as keep the folder within
// kKeptGamesBytes, and never more than kMostKeptGames in all.
constexpr size_t kFewestKeptGames = 10;
constexpr size_t kMostKeptGames = 30;
constexpr uintmax_t kKeptGamesBytes = uintmax_t{64} << 20;

struct KeptGame {
    std::filesystem::path path;
    std::time_t when = 0;        // played last
    std::optional<int> deepest;  // the deepest floor, when it was known
    uintmax_t bytes = 0;
};

// "kept" beside the session file at `session` (in the state folder).
std::filesystem::path KeptGamesFolderBeside(const std::filesystem::path& session);

// "2027-01-04-1425-floor-3.kdemo" (the local day and time; no floor when it is not known).
std::string KeptGameFileName(const std::tm& when, std::optional<int> deepest, int n = 1);
// What a list of kept games shows of one: "2027-01-04 14:25, floor 3" (or "B3F" in Japanese).
std::string KeptGameLabel(const KeptGame& game, bool english);

// The session file at `session` is about to be replaced by another game: it moves into `folder` (its note
// with it, which names it). Nothing to keep (no file, or a file without a key read) is no failure. False,
// with `error` set, when it could not be kept (the session is then left where it is).
bool KeepReplacedSession(const std::filesystem::path& session, const std::filesystem::path& folder,
                         std::string* error);

// Keeps `game` as a kept game of now (a line of play that a rewind taken over undid).
bool KeepGame(const Demo& game, std::optional<int> deepest, const std::filesystem::path& folder,
              std::string* error);

// The kept games in `folder`, the one played last first.
std::vector<KeptGame> ListKeptGames(const std::filesystem::path& folder);

// Removes the oldest kept games beyond the bounds above.
void PruneKeptGames(const std::filesystem::path& folder);

}  // namespace krast
