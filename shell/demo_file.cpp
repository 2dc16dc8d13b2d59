// Demo files: the record of every key read of a game, one line per run of equal masks.
#include "shell/demo_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace krast {

namespace {

// Turns demo text into a list of runs, each a mask and the number of reads it lasts. LoadDemo
// reads the file into memory and hands the text to ParseDemo, which goes line by line, cuts out
// the fields as views and converts them with ParseNumber. The first problem ends the parse without
// a partial demo; ParseDemo puts the line number before the error text and LoadDemo the path.
constexpr uint64_t kMaxCount = 2147483647;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses a field of decimal digits; returns an error text or nothing.
std::optional<std::string> ParseNumber(std::string_view field, const char* name, uint64_t max, uint64_t* value) {
    // The field must not be empty; ParseDemo sees to that by keeping only fields with j > i.
    if (field[0] == '-') return std::string(name) + " is negative: " + std::string(field);
    uint64_t v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::string(name) + " is not a number: " + std::string(field);
        v = v * 10 + static_cast<uint64_t>(c - '0');
        // Testing after every digit keeps v at or below max before the next multiplication, so a
        // very long field cannot overflow 64 bits. With max 255, "2999" goes 2, 29, 299 and stops
        // there.
        if (v > max) return std::string(name) + " is too large: " + std::string(field);
    }
    *value = v;
    return std::nullopt;
}

}  // namespace

std::optional<Demo> ParseDemo(std::string_view text, std::string* error) {
    Demo demo;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // A newline at the very end leaves start at text.size(), so it adds no empty last line.
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            *error = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // This runs before the '#' cut, so comments must be ASCII too.
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 128 || (byte < 32 && c != '\t')) return fail("not ASCII text (byte " + std::to_string(byte) + ")");
        }
        if (lineNumber == 1) {
            // The header must match exactly once a '\r' is gone: a trailing blank or a comment on
            // this line is refused.
            if (line != kDemoHeader) return fail("the first line must be \"" + std::string(kDemoHeader) + "\"");
            continue;
        }
        if (size_t hash = line.find('#'); hash != line.npos) line = line.substr(0, hash);
        std::vector<std::string_view> fields;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i])) ++i;
            size_t j = i;
            while (j < line.size() && !IsBlank(line[j])) ++j;
            if (j > i) fields.push_back(line.substr(i, j - i));
            i = j;
        }
        if (fields.empty()) continue;
        if (fields.size() != 2) {
            return fail("expected \"MASK COUNT\", found " + std::to_string(fields.size()) + " fields");
        }
        uint64_t mask = 0, count = 0;
        if (auto e = ParseNumber(fields[0], "mask", 255, &mask)) return fail(*e + " (0 to 255)");
        if (auto e = ParseNumber(fields[1], "count", kMaxCount, &count)) return fail(*e + " (1 to 2147483647)");
        if (count == 0) return fail("count is 0 (1 to 2147483647)");
        // Both casts keep the value because of the limits above. Neighbouring lines with the same
        // mask stay separate runs.
        demo.runs.push_back({static_cast<uint8_t>(mask), static_cast<uint32_t>(count)});
    }
    if (lineNumber == 0) {
        *error = "line 1: the file is empty; the first line must be \"" + std::string(kDemoHeader) + "\"";
        return std::nullopt;
    }
    return demo;
}

std::optional<Demo> LoadDemo(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        *error = path + ": cannot read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::string parseError;
    // The views into the temporary string end with this call; the demo holds only numbers.
    auto demo = ParseDemo(content.str(), &parseError);
    if (!demo) *error = path + ": " + parseError;
    return demo;
}

}  // namespace krast
