// krast_solver: searches for a demo that plays from the title screen to the ending, and writes it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "demo/demo_file.h"
#include "tools/solver/demo_text.h"
#include "tools/solver/run_summary.h"
#include "tools/solver/search.h"

namespace {

// Undoes the run-length form, giving one mask per key read as MeasureRun needs: a run of count 3
// and mask 0 becomes three zeros.
std::vector<uint8_t> MasksOf(const krast::Demo& demo) {
    std::vector<uint8_t> masks;
    for (const krast::DemoRun& run : demo.runs) masks.insert(masks.end(), run.count, run.mask);
    return masks;
}

// Returns the process exit code, 2 if the demo can't be loaded. Figures go to standard output and
// errors to standard error, so the table can be redirected alone.
int Measure(const std::string& path) {
    std::string error;
    auto demo = krast::LoadDemo(path, &error);
    if (!demo) {
        std::fprintf(stderr, "krast_solver: %s\n", error.c_str());
        return 2;
    }
    std::fputs(krast::solver::FormatFigures(krast::solver::MeasureRun(MasksOf(*demo))).c_str(), stdout);
    return 0;
}

// Returns 1 both when no line is found and when the file can't be written. Progress goes to
// standard error, which leaves standard output to the figures.
int Search(const std::string& outPath, const krast::solver::SearchLimits& limits) {
    auto result = krast::solver::SearchForEnding(
        limits, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    // The time limit is tested between attempts, not during one, so a search can overrun
    // maxSeconds by the attempt in progress.
    if (!result) {
        std::fprintf(stderr, "krast_solver: no line to the ending found in %.0f s\n", limits.maxSeconds);
        return 1;
    }
    const std::string text = krast::solver::FormatDemo(
        result->masks, {"From the title screen to the ending's key-press wait, found by krast_solver.",
                        std::to_string(result->masks.size()) + " key reads."});
    std::ofstream out(outPath, std::ios::binary);
    out << text;
    // Close before testing the stream: buffered text may only be written out here, and a failure
    // then sets the fail state. A failed open is caught by the same test.
    out.close();
    if (!out) {
        std::fprintf(stderr, "krast_solver: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::fprintf(stderr, "krast_solver: %zu reads after %d attempts in %.1f s, written to %s\n",
                 result->masks.size(), result->attempts, result->seconds, outPath.c_str());
    std::fputs(krast::solver::FormatFigures(krast::solver::MeasureRun(result->masks)).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Searches for a demo that plays krast from the title screen to the ending"};
    std::string demoPath;
    bool measure = false;
    krast::solver::SearchLimits limits;
    // One positional serves both modes: the output path when searching, the input path with
    // --measure.
    app.add_option("demo", demoPath, "where to write the winning demo (.kdemo), or the demo to measure")
        ->required();
    app.add_flag("--measure", measure, "replay the demo and print its figures instead of searching");
    app.add_option("--max-seconds", limits.maxSeconds, "give up the search after this long");
    app.add_option("--tries-per-floor", limits.triesPerFloor,
                   "attempts from one floor before backing up a floor");
    app.add_option("--title-polls", limits.firstTitlePolls,
                   "polls at the title screen before the first game starts");
    app.add_flag("--trace", limits.traceEnds,
                 "show the hero's surroundings when an attempt dies or gives a floor up");
    // On a parse error or --help this macro returns from main, so the line below runs only with
    // the bound variables filled in.
    CLI11_PARSE(app, argc, argv);
    return measure ? Measure(demoPath) : Search(demoPath, limits);
}
