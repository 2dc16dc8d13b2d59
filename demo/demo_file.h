// Demo files: the record of every key read of a game, one line per run of equal masks.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krast {

constexpr std::string_view kDemoHeader = "KRAST-DEMO 1";
// The largest count one demo line may hold.
constexpr uint32_t kMaxDemoRunCount = 2147483647;
// The longest line a demo may have (its end not counted): a real one is under 40 bytes. Keeps a file
// that is not a demo from taking memory before it is refused.
constexpr size_t kMaxDemoLineBytes = 4096;
// The largest demo read: far beyond any real recording; keeps a wrong path (a device, a disk image) from
// eating memory. The end of the last line is not counted, so a demo whose last line has no end is read
// alike once a recording has copied it (which ends every line). Recorders never write more (see
// DemoRecorder).
constexpr size_t kMaxDemoBytes = size_t{64} << 20;
// The name LoadDemo reads as standard input.
constexpr std::string_view kStandardInput = "-";

// Packed into five bytes: a long session holds millions of runs, and this is most of what continuing it
// takes in memory. So `count` is not aligned: take it by value, never bind a reference to it.
#pragma pack(push, 1)
struct DemoRun {
    uint8_t mask = 0;
    uint32_t count = 0;
};
#pragma pack(pop)
static_assert(sizeof(DemoRun) == 5);

struct Demo {
    std::vector<DemoRun> runs;
    // The comment lines between the header and the first run, as written: a demo's notes (which program
    // wrote it, where it came from). At most kMostDemoNotes are kept.
    std::vector<std::string> notes{};
};
constexpr size_t kMostDemoNotes = 16;

// Parses demo text. On error returns nothing and sets `error` to "line N: what is wrong".
std::optional<Demo> ParseDemo(std::string_view text, std::string* error);

// A bound on a demo's key reads in all, and what passing it means (said after the count).
struct DemoReadBound {
    uint64_t most = UINT64_MAX;
    std::string_view meaning;
};

// Reads and parses a demo file, or standard input for "-"; anything but a regular file is refused.
// On error `error` names the file, and the line where there is one. A demo whose counts add up to
// more than `bound` is refused at the line that passes it.
std::optional<Demo> LoadDemo(const std::string& path, std::string* error, const DemoReadBound& bound = {});

// A note as a demo line, newline included: "# TEXT\n", the text cut to 200 bytes and made printable ASCII
// (any other byte becomes '?'), so that every reader takes it.
std::string DemoNoteLine(std::string_view text);

// One line of demo text, newline included: "MASK COUNT\n".
std::string FormatDemoRun(const DemoRun& run);
// The same line written at `out`, which has room for the longest ("255 4294967295\n"); returns its end.
constexpr size_t kLongestRunLine = 15;
inline char* WriteDemoRun(char* out, const DemoRun& run) {
    char* end = std::to_chars(out, out + kLongestRunLine, run.mask).ptr;
    *end++ = ' ';
    end = std::to_chars(end, out + kLongestRunLine, run.count).ptr;
    *end++ = '\n';
    return end;
}
// The same line added to `text`, without a string of its own (a recording writes millions).
void AppendDemoRun(std::string& text, const DemoRun& run);

// The whole demo as text, header first, one line per run.
std::string FormatDemo(const Demo& demo);

// How many key reads the demo holds.
uint64_t DemoReads(const Demo& demo);

// The demo's first `reads` reads (all of it when it holds fewer): its runs as written, the last cut short.
Demo DemoPrefix(const Demo& demo, uint64_t reads);

// Where a walk through a demo's reads is: the one walk of every player of a demo. The demo is the
// caller's, the same one at every call.
class DemoCursor {
  public:
    // The mask of the next read, or nothing once the demo has run out.
    std::optional<uint8_t> Next(const Demo& demo) {
        while (run_ < demo.runs.size() && used_ == demo.runs[run_].count) {
            ++run_;
            used_ = 0;
        }
        if (run_ == demo.runs.size()) return std::nullopt;
        ++used_;
        return demo.runs[run_].mask;
    }

  private:
    size_t run_ = 0;
    uint32_t used_ = 0;  // of the run at run_
};

// Hands out the masks of a demo one read at a time.
class DemoPlayer {
  public:
    explicit DemoPlayer(Demo demo) : demo_(std::move(demo)) {}

    // The next mask, or nothing once the demo has run out.
    std::optional<uint8_t> Next() { return cursor_.Next(demo_); }

  private:
    Demo demo_;
    DemoCursor cursor_;
};

}  // namespace krast
