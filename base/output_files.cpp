// What is the same on every system about output files: one file by two names, and the temporary files
// of safe writes: their names, and what writes killed midway left behind.
#include <system_error>

#include "base/safe_file_write.h"
#include "base/temporary_names.h"

namespace krast {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    const fs::file_status statusA = fs::status(a, ignored), statusB = fs::status(b, ignored);
    // Existing files are compared by identity, not by spelling, so two hard links to one file
    // match. The regular-file tests come first, so /dev/null given twice yields false.
    if (fs::exists(statusA) && fs::exists(statusB)) {
        return fs::is_regular_file(statusA) && fs::is_regular_file(statusB) && fs::equivalent(a, b, ignored);
    }
    if (fs::exists(statusA) || fs::exists(statusB)) return false;
    // Neither name exists, so the paths themselves are compared: links followed, made absolute,
    // dots removed. With "out" an existing plain folder, "out/../a.txt" and "a.txt" come out
    // equal.
    const fs::path newA = fs::weakly_canonical(fs::absolute(ResolveOutputPath(a), ignored), ignored);
    const fs::path newB = fs::weakly_canonical(fs::absolute(ResolveOutputPath(b), ignored), ignored);
    // A failed conversion gives an empty path; without this test two failures would count as one
    // file.
    return !newA.empty() && newA == newB;
}

TemporaryNameParts TemporaryNamePartsFor(const std::string& target) {
    static const std::string mark = ".krast-", suffix = ".part";
    const size_t room = kLongestFileName - 1 - mark.size() - kTemporaryUniqueLength - suffix.size();
    std::string before = ".";  // appended, not "." + name: GCC 12 at -O3 warns of an overlap that is none
    before += CutToBytes(target, room);
    before += mark;
    return {before, suffix};
}

bool IsTemporaryNameFor(const std::string& name, const std::string& target) {
    const TemporaryNameParts parts = TemporaryNamePartsFor(target);
    if (name.size() != parts.before.size() + kTemporaryUniqueLength + parts.after.size() ||
        !name.starts_with(parts.before) || !name.ends_with(parts.after)) {
        return false;
    }
    const std::string unique = name.substr(parts.before.size(), kTemporaryUniqueLength);
    return unique.find_first_not_of(kTemporaryUniqueLetters) == std::string::npos;
}

// Temporary names of older versions (".NAME.XXXXXX", ".NAME.DIGITS.part") are never removed: a player's
// own ".NAME.backup" has that form too.
int RemoveLeftoverTemporaries(const fs::path& target, std::chrono::seconds age) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    // A folder that cannot be opened or read on ends the loop without throwing, and the count so
    // far is returned.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!IsTemporaryNameFor(entry->path().filename().string(), name)) continue;
        if (!entry->is_regular_file(ignored)) continue;
        const auto changed = entry->last_write_time(ignored);
        // A file whose time cannot be read is kept. With an age of 3600 seconds, one changed 600
        // seconds ago stays too.
        if (ignored || now - changed < age) continue;
        if (fs::remove(entry->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace krast
