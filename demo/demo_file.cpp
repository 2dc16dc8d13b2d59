// Demo files: the record of every key read of a game, one line per run of equal masks.
#include "demo/demo_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace krast {

namespace {

// Far beyond any real recording; keeps a wrong path (a device, a disk image) from eating memory.
constexpr size_t kMaxDemoBytes = size_t{64} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A field as quoted in an error message: long ones are cut short.
std::string Quote(std::string_view field) {
    constexpr size_t kShown = 24;
    return field.size() <= kShown ? std::string(field) : std::string(field.substr(0, kShown)) + "...";
}

// Parses a field of decimal digits; returns an error text or nothing.
std::optional<std::string> ParseNumber(std::string_view field, const char* name, uint64_t max, uint64_t* value) {
    const size_t digitsFrom = field[0] == '-' ? 1 : 0;
    if (field.size() == digitsFrom || field.find_first_not_of("0123456789", digitsFrom) != std::string_view::npos) {
        return std::string(name) + " is not a number: " + Quote(field);
    }
    if (digitsFrom == 1) return std::string(name) + " is negative: " + Quote(field);
    uint64_t v = 0;
    for (char c : field) {
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > max) return std::string(name) + " is too large: " + Quote(field);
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
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            *error = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 128 || (byte < 32 && c != '\t')) return fail("not ASCII text (byte " + std::to_string(byte) + ")");
        }
        if (lineNumber == 1) {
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
            return fail("expected \"MASK COUNT\", found " + std::to_string(fields.size()) +
                        (fields.size() == 1 ? " field" : " fields"));
        }
        uint64_t mask = 0, count = 0;
        if (auto e = ParseNumber(fields[0], "mask", 255, &mask)) return fail(*e + " (0 to 255)");
        if (auto e = ParseNumber(fields[1], "count", kMaxDemoRunCount, &count)) return fail(*e + " (1 to " + std::to_string(kMaxDemoRunCount) + ")");
        if (count == 0) return fail("count is 0 (1 to " + std::to_string(kMaxDemoRunCount) + ")");
        demo.runs.push_back({static_cast<uint8_t>(mask), static_cast<uint32_t>(count)});
    }
    if (lineNumber == 0) {
        *error = "line 1: the file is empty; the first line must be \"" + std::string(kDemoHeader) + "\"";
        return std::nullopt;
    }
    return demo;
}

std::optional<Demo> LoadDemo(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& what) {
        *error = path + ": " + what;
        return std::nullopt;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail("cannot read: it is a directory");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return fail(std::string("cannot open: ") + std::strerror(errno));
    std::string content;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        content.append(chunk, got);
        if (content.size() > kMaxDemoBytes) return fail("too large for a demo (over 64 MiB)");
    }
    if (std::ferror(file.get())) return fail(std::string("cannot read: ") + std::strerror(errno));
    std::string parseError;
    auto demo = ParseDemo(content, &parseError);
    if (!demo) return fail(parseError);
    return demo;
}

std::string FormatDemoRun(const DemoRun& run) {
    return std::to_string(run.mask) + " " + std::to_string(run.count) + "\n";
}

std::string FormatDemo(const Demo& demo) {
    std::string text = std::string(kDemoHeader) + "\n";
    for (const DemoRun& run : demo.runs) text += FormatDemoRun(run);
    return text;
}

uint64_t DemoReads(const Demo& demo) {
    uint64_t reads = 0;
    for (const DemoRun& run : demo.runs) reads += run.count;
    return reads;
}

}  // namespace krast
