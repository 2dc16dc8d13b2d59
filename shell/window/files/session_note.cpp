// What the title says of the kept session without replaying it: a small note beside the session file.
#include "shell/window/files/session_note.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/safe_file_write.h"

namespace krast {

namespace {

// Keeps a small text note beside a session file with the floor, the deepest floor and a count of
// key reads. FormatSessionNote and ParseSessionNote are the two ends of one format and must change
// together. ReadSessionNote drops a note that is malformed or ahead of its session, and
// SummariseSession joins what is left to the file's time.
constexpr const char* kNoteHeader = "KRAST-SESSION-NOTE 1";
// A note is a few dozen bytes: anything much longer is not one.
constexpr std::streamsize kLongestNote = 256;

}  // namespace

// Added after the extension, not in its place: "a.kdemo" gives "a.kdemo.note".
std::filesystem::path SessionNotePath(const std::filesystem::path& session) {
    return session.string() + ".note";
}

std::string FormatSessionNote(const SessionNote& note) {
    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) of "words" + std::to_string(n).
    std::string text(kNoteHeader);
    text += "\nfloor ";
    text += std::to_string(note.floor);
    text += "\ndeepest ";
    text += std::to_string(note.deepest);
    text += "\nreads ";
    text += std::to_string(note.reads);
    text += '\n';
    return text;
}

std::optional<SessionNote> ParseSessionNote(const std::string& text) {
    std::istringstream in(text);
    std::string header, floorWord, deepestWord, readsWord;
    SessionNote note;
    if (!std::getline(in, header) || header != kNoteHeader) return std::nullopt;
    // Text that is no number, or a number too large for its field, fails the stream; whatever
    // follows the reads is ignored.
    if (!(in >> floorWord >> note.floor >> deepestWord >> note.deepest >> readsWord >> note.reads))
        return std::nullopt;
    if (floorWord != "floor" || deepestWord != "deepest" || readsWord != "reads") return std::nullopt;
    // Floors count from 1 and the deepest cannot be less than the present one: floor 3 with
    // deepest 2 is refused.
    if (note.floor < 1 || note.deepest < note.floor) return std::nullopt;
    return note;
}

bool WriteSessionNote(const std::filesystem::path& session, const SessionNote& note, std::string* error) {
    return WriteFileSafely(SessionNotePath(session).string(), FormatSessionNote(note), error,
                           WriteTarget::ProgramsOwn);
}

void RemoveSessionNote(const std::filesystem::path& session) {
    std::error_code ignored;
    std::filesystem::remove(SessionNotePath(session), ignored);
}

std::optional<SessionNote> ReadSessionNote(const std::filesystem::path& session, uint64_t sessionReads) {
    const std::filesystem::path path = SessionNotePath(session);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<size_t>(kLongestNote), '\0');
    file.read(text.data(), kLongestNote);
    // A file that did not open leaves an empty text here, which the header check refuses.
    text.resize(static_cast<size_t>(file.gcount()));
    std::optional<SessionNote> note = ParseSessionNote(text);
    // Such a note tells of play the session does not hold, as 500 reads against 480; an equal or
    // lower count is accepted.
    if (note && note->reads > sessionReads) return std::nullopt;
    return note;
}

std::time_t FileTime(const std::filesystem::path& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // 0 stands for an unknown time, which SummariseSession tests for.
    if (error) return 0;
    // The file clock's epoch is its own: carried over through the two clocks' present moments.
    const auto system =
        std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               written - std::filesystem::file_time_type::clock::now());
    return std::chrono::system_clock::to_time_t(system);
}

std::optional<KeptGameSummary> SummariseSession(const std::filesystem::path& session, uint64_t sessionReads) {
    const std::time_t when = FileTime(session);
    if (when == 0) return std::nullopt;
    // A missing or refused note still gives a summary, with the time alone.
    return KeptGameSummary{when, ReadSessionNote(session, sessionReads)};
}

}  // namespace krast
