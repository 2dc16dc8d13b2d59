// Demo files: the record of every key read of a game, one line per run of equal masks.
#include "demo/demo_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/system.h"

namespace krast {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A field as quoted in an error message: long ones are cut short.
std::string Quote(std::string_view field) {
    constexpr size_t kShown = 24;
    return field.size() <= kShown ? std::string(field) : std::string(field.substr(0, kShown)) + "...";
}

// Parses a field of decimal digits; returns an error text or nothing.
std::optional<std::string> ParseNumber(std::string_view field, const char* name, uint64_t max,
                                       uint64_t* value) {
    const size_t digitsFrom = field[0] == '-' ? 1 : 0;
    if (field.size() == digitsFrom ||
        field.find_first_not_of("0123456789", digitsFrom) != std::string_view::npos) {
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

// Takes a demo's text a line at a time (each without its '\n'): the one place its lines are read.
class DemoLines {
  public:
    explicit DemoLines(const DemoReadBound& bound = {}) : bound_(bound) {}

    // Room for the runs of a text of this many bytes, taken at once: a run's line is at least four bytes
    // ("0 1\n"; the last may lack its end), and a long session's runs then fill memory they were given,
    // never a copy grown twice over. Memory set aside but never filled is never touched.
    void ExpectBytes(size_t bytes) { demo_.runs.reserve(std::min(bytes, kMaxDemoBytes) / 4 + 1); }

    // False, with the error set, when the line is wrong.
    bool Take(std::string_view line) {
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxDemoLineBytes)
            return Fail("longer than " + std::to_string(kMaxDemoLineBytes) + " bytes");
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 128 || (byte < 32 && c != '\t'))
                return Fail("not ASCII text (byte " + std::to_string(byte) + ")");
        }
        if (lineNumber_ == 1) {
            return line == kDemoHeader || Fail("the first line must be \"" + std::string(kDemoHeader) + "\"");
        }
        if (size_t hash = line.find('#'); hash != line.npos) {
            const bool note = demo_.runs.empty() && line.find_first_not_of(" \t") == hash;
            if (note && demo_.notes.size() < kMostDemoNotes) demo_.notes.emplace_back(line);
            line = line.substr(0, hash);
        }
        std::string_view fields[3];
        size_t fieldCount = 0;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i])) ++i;
            size_t j = i;
            while (j < line.size() && !IsBlank(line[j])) ++j;
            if (j > i) {
                if (fieldCount < 3) fields[fieldCount] = line.substr(i, j - i);
                ++fieldCount;
            }
            i = j;
        }
        if (fieldCount == 0) return true;
        if (fieldCount != 2) {
            return Fail("expected \"MASK COUNT\", found " + std::to_string(fieldCount) +
                        (fieldCount == 1 ? " field" : " fields"));
        }
        const std::string counts = " (1 to " + std::to_string(kMaxDemoRunCount) + ")";
        uint64_t mask = 0, count = 0;
        if (auto e = ParseNumber(fields[0], "mask", 255, &mask)) return Fail(*e + " (0 to 255)");
        if (auto e = ParseNumber(fields[1], "count", kMaxDemoRunCount, &count)) return Fail(*e + counts);
        if (count == 0) return Fail("count is 0" + counts);
        reads_ += count;  // at most 2^31 a line: no overflow before the bound is passed
        if (reads_ > bound_.most) {
            const std::string meaning = bound_.meaning.empty() ? "" : ", " + std::string(bound_.meaning);
            return Fail("the counts add up to more than " + std::to_string(bound_.most) + " key reads" +
                        meaning);
        }
        demo_.runs.push_back({static_cast<uint8_t>(mask), static_cast<uint32_t>(count)});
        return true;
    }

    // After the last line: the demo, or nothing with the error set.
    std::optional<Demo> Finish() {
        if (lineNumber_ == 0) {
            error_ = "line 1: the file is empty; the first line must be \"" + std::string(kDemoHeader) + "\"";
            return std::nullopt;
        }
        return std::move(demo_);
    }

    // The next line is at least this long and has no end yet: refused before it is all read.
    bool TakeUnfinished(size_t lengthSoFar) {
        if (lengthSoFar <= kMaxDemoLineBytes + 1) return true;  // room for a '\r' before the '\n'
        ++lineNumber_;
        return Fail("longer than " + std::to_string(kMaxDemoLineBytes) + " bytes");
    }

    const std::string& Error() const { return error_; }

  private:
    bool Fail(const std::string& what) {
        error_ = "line " + std::to_string(lineNumber_) + ": " + what;
        return false;
    }

    const DemoReadBound bound_;
    uint64_t reads_ = 0;
    size_t lineNumber_ = 0;
    Demo demo_;
    std::string error_;
};

// Reads a file to its end in pieces, handing over whole lines; the memory held is one piece and one
// line, whatever the file.
std::optional<Demo> ReadDemoLines(std::FILE* file, const std::string& name, std::string* error,
                                  const DemoReadBound& bound, size_t expectedBytes) {
    DemoLines lines(bound);
    lines.ExpectBytes(expectedBytes);
    std::string pending;  // the start of a line whose end has not been read yet
    std::vector<char> piece(size_t{1} << 16);
    size_t total = 0;
    char lastByte = '\n';
    const auto tooLarge = [&] {
        *error = name + ": too large for a demo (over 64 MiB)";
        return std::nullopt;
    };
    for (;;) {
        const size_t got = std::fread(piece.data(), 1, piece.size(), file);
        if (got == 0 && std::ferror(file)) {
            *error = name + ": cannot read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        total += got;
        lastByte = piece[got - 1];
        if (total > kMaxDemoBytes + 1) return tooLarge();  // the end of the last line not counted
        std::string_view text(piece.data(), got);
        for (size_t end; (end = text.find('\n')) != text.npos; text.remove_prefix(end + 1)) {
            bool taken = false;
            if (pending.empty()) {
                taken = lines.Take(text.substr(0, end));
            } else if (lines.TakeUnfinished(pending.size() + end)) {
                pending.append(text.substr(0, end));
                taken = lines.Take(pending);
                pending.clear();
            }
            if (!taken) {
                *error = name + ": " + lines.Error();
                return std::nullopt;
            }
        }
        if (!lines.TakeUnfinished(pending.size() + text.size())) {
            *error = name + ": " + lines.Error();
            return std::nullopt;
        }
        pending.append(text);
    }
    if (total > kMaxDemoBytes && lastByte != '\n') return tooLarge();
    if (!pending.empty() && !lines.Take(pending)) {
        *error = name + ": " + lines.Error();
        return std::nullopt;
    }
    auto demo = lines.Finish();
    if (!demo) *error = name + ": " + lines.Error();
    return demo;
}

}  // namespace

std::optional<Demo> ParseDemo(std::string_view text, std::string* error) {
    DemoLines lines;
    lines.ExpectBytes(text.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (!lines.Take(text.substr(0, end))) {
            *error = lines.Error();
            return std::nullopt;
        }
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
    }
    auto demo = lines.Finish();
    if (!demo) *error = lines.Error();
    return demo;
}

std::optional<Demo> LoadDemo(const std::string& path, std::string* error, const DemoReadBound& bound) {
    if (path == kStandardInput) return ReadDemoLines(stdin, "standard input", error, bound, 0);
    auto fail = [&](const std::string& what) {
        *error = path + ": " + what;
        return std::nullopt;
    };
    // Looked at before it is opened: opening a FIFO with no writer would wait for one for ever.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return fail("cannot read: it is a directory");
    if (IsDeviceOrPipe(path)) return fail("cannot read: not a regular file (give - to read standard input)");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return fail(std::string("cannot open: ") + std::strerror(errno));
    const uintmax_t bytes = std::filesystem::file_size(path, ec);
    return ReadDemoLines(file.get(), path, error, bound, ec ? 0 : static_cast<size_t>(bytes));
}

std::string DemoNoteLine(std::string_view text) {
    constexpr size_t kLongestNote = 200;
    std::string line = "# ";
    for (char c : text.substr(0, kLongestNote)) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte >= 32 && byte < 127 ? c : '?';
    }
    return line + "\n";
}

void AppendDemoRun(std::string& text, const DemoRun& run) {
    char line[kLongestRunLine];
    text.append(line, WriteDemoRun(line, run));
}

std::string FormatDemoRun(const DemoRun& run) {
    std::string text;
    AppendDemoRun(text, run);
    return text;
}

std::string FormatDemo(const Demo& demo) {
    std::string text = std::string(kDemoHeader) + "\n";
    for (const DemoRun& run : demo.runs) AppendDemoRun(text, run);
    return text;
}

Demo DemoPrefix(const Demo& demo, uint64_t reads) {
    Demo prefix;
    for (const DemoRun& run : demo.runs) {
        if (reads == 0) break;
        const uint32_t taken = run.count < reads ? run.count : static_cast<uint32_t>(reads);
        prefix.runs.push_back({run.mask, taken});
        reads -= taken;
    }
    return prefix;
}

uint64_t DemoReads(const Demo& demo) {
    uint64_t reads = 0;
    for (const DemoRun& run : demo.runs) reads += run.count;
    return reads;
}

}  // namespace krast
