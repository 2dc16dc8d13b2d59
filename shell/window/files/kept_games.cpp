// The last games played, kept in the state folder when another game takes the session's place.
#include "shell/window/files/kept_games.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "base/safe_file_write.h"
#include "base/system.h"
#include "shell/window/files/session_note.h"

namespace krast {

namespace {

// Keeps games as demo files in one folder, without an index: the file name carries the deepest
// floor and the file's own time says when the game was played. KeepReplacedSession moves a session
// file in and KeepGame writes out a demo; both go through PlaceUnderFreeName, which picks a name,
// runs the caller's placing step and then prunes. ListKeptGames reads the folder back newest
// first, the order PruneKeptGames counts on.
constexpr std::string_view kFloorPart = "-floor-";

// The deepest floor a kept game's name tells, if any.
std::optional<int> DeepestInName(const std::string& stem) {
    const size_t at = stem.find(kFloorPart);
    if (at == std::string::npos) return std::nullopt;
    int floor = 0;
    size_t i = at + kFloorPart.size();
    // Stops at the number of a repeated name, so "-floor-3-2" gives 3. The bound is checked before
    // each digit, so the result is at most 9999 and cannot overflow.
    for (; i < stem.size() && stem[i] >= '0' && stem[i] <= '9' && floor < 1000; ++i)
        floor = floor * 10 + (stem[i] - '0');
    // Without a digit after the part the floor is unknown, not 0.
    return i > at + kFloorPart.size() ? std::optional<int>(floor) : std::nullopt;
}

// Moves (or writes, through `write`) a kept game under the first free name of its time and floor.
template <typename Place>
bool PlaceUnderFreeName(const std::filesystem::path& folder, std::time_t when, std::optional<int> deepest,
                        Place place, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    const std::tm local = LocalTime(when);
    // Names go down to the minute, so games of the same minute and floor collide and take "-2",
    // "-3" and so on.
    for (int n = 1; n <= 99; ++n) {
        const std::filesystem::path name = folder / KeptGameFileName(local, deepest, n);
        if (std::filesystem::exists(name, code)) continue;
        // A failed placing ends the search at once; `place` has to set `error` itself.
        if (!place(name)) return false;
        PruneKeptGames(folder);
        return true;
    }
    *error = folder.string() + ": no free name for the game kept";
    return false;
}

}  // namespace

std::filesystem::path KeptGamesFolderBeside(const std::filesystem::path& session) {
    return session.parent_path() / "kept";
}

std::string KeptGameFileName(const std::tm& when, std::optional<int> deepest, int n) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M", &when);
    std::string name = stamp;
    if (deepest) name += std::string(kFloorPart) + std::to_string(*deepest);
    if (n > 1) (name += '-') += std::to_string(n);  // piece by piece: GCC 12 warns wrongly (-Wrestrict) else
    return name + ".kdemo";
}

std::string KeptGameLabel(const KeptGame& game, bool english) {
    const std::tm local = LocalTime(game.when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    std::string label = stamp;
    if (game.deepest)
        label +=
            english ? ", floor " + std::to_string(*game.deepest) : " B" + std::to_string(*game.deepest) + "F";
    return label;
}

bool KeepReplacedSession(const std::filesystem::path& session, const std::filesystem::path& folder,
                         std::string* error) {
    std::error_code code;
    if (folder.empty() || !std::filesystem::is_regular_file(session, code)) return true;
    // A file of the header alone (a game killed before its first write) holds no game to keep.
    if (std::filesystem::file_size(session, code) <= kDemoHeader.size() + 2 || code) {
        RemoveSessionNote(session);
        return true;
    }
    // The session is not loaded here, so its reads are unknown; UINT64_MAX lets the note through
    // whatever count it holds.
    const std::optional<SessionNote> note = ReadSessionNote(session, UINT64_MAX);
    const bool kept = PlaceUnderFreeName(
        folder, FileTime(session), note ? std::optional<int>(note->deepest) : std::nullopt,
        [&](const std::filesystem::path& name) {
            std::error_code moved;
            std::filesystem::rename(session, name, moved);
            if (moved)
                *error = session.string() + ": cannot be kept in " + folder.string() + ": " + moved.message();
            return !moved;
        },
        error);
    // Only after the move: when that fails, the session and its note both stay as they were.
    if (kept) RemoveSessionNote(session);
    return kept;
}

bool KeepGame(const Demo& game, std::optional<int> deepest, const std::filesystem::path& folder,
              std::string* error) {
    // A demo without a read has nothing to replay; leaving it out counts as success.
    if (folder.empty() || DemoReads(game) == 0) return true;
    return PlaceUnderFreeName(
        folder, std::time(nullptr), deepest,
        [&](const std::filesystem::path& name) {
            return WriteNewFileSafely(name.string(), FormatDemo(game), error) == NewFileResult::Written;
        },
        error);
}

std::vector<KeptGame> ListKeptGames(const std::filesystem::path& folder) {
    std::vector<KeptGame> games;
    std::error_code code;
    if (folder.empty()) return games;
    // A folder that does not exist sets `code` and gives the end iterator, so the list is empty.
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".kdemo" || !it->is_regular_file(code)) continue;
        games.push_back({path, FileTime(path), DeepestInName(path.stem().string()), it->file_size(code)});
    }
    // The name breaks a tie of times (two games in one second), so the order is the same every time.
    std::sort(games.begin(), games.end(), [](const KeptGame& a, const KeptGame& b) {
        return a.when != b.when ? a.when > b.when : a.path > b.path;
    });
    return games;
}

void PruneKeptGames(const std::filesystem::path& folder) {
    const std::vector<KeptGame> games = ListKeptGames(folder);
    uintmax_t bytes = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        // Removed games stay in the sum, so once it passes the bound every older game goes too,
        // however small. The first ten count towards it but are not removed: with 70 MiB in those
        // ten, the eleventh already goes.
        bytes += games[i].bytes;
        if (i < kFewestKeptGames) continue;
        if (i >= kMostKeptGames || bytes > kKeptGamesBytes) {
            std::error_code ignored;
            std::filesystem::remove(games[i].path, ignored);
        }
    }
}

}  // namespace krast
