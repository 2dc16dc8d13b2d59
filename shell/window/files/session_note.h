// What the title says of the kept session without replaying it: a small note beside the session file,
// written as the game played reaches another floor, and the file's own time.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace krast {

// The floor the game was on and the deepest it reached, when the session held `reads` key reads.
struct SessionNote {
    int floor = 0;
    int deepest = 0;
    uint64_t reads = 0;
};

// "session.kdemo.note" beside the session.
std::filesystem::path SessionNotePath(const std::filesystem::path& session);

// The note's text, and the note read back from it (nothing for a text that is no note).
std::string FormatSessionNote(const SessionNote& note);
std::optional<SessionNote> ParseSessionNote(const std::string& text);

// Writes the note beside `session` (safely: a kill leaves the old note or the new). False, with `error` set,
// when it cannot.
bool WriteSessionNote(const std::filesystem::path& session, const SessionNote& note, std::string* error);
void RemoveSessionNote(const std::filesystem::path& session);

// The note beside `session`, when it can tell of a session of `sessionReads` reads: a note of more reads
// belongs to another game (written by a program killed between the two files), and is not believed.
std::optional<SessionNote> ReadSessionNote(const std::filesystem::path& session, uint64_t sessionReads);

// What the title says of a kept game: when it was played last, and its floors when the note tells them.
struct KeptGameSummary {
    std::time_t when = 0;
    std::optional<SessionNote> note;
};
std::optional<KeptGameSummary> SummariseSession(const std::filesystem::path& session, uint64_t sessionReads);

// The last change of the file at `path` as a calendar time (0 when there is none).
std::time_t FileTime(const std::filesystem::path& path);

}  // namespace krast
