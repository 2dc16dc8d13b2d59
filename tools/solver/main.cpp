// krast_solver: searches for a demo that plays from the title screen to the ending, and writes it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "tools/solver/demo_text.h"
#include "tools/solver/search.h"

int main(int argc, char** argv) {
    CLI::App app{"Searches for a demo that reaches the ending of krast"};
    std::string outPath;
    krast::solver::SearchLimits limits;
    app.add_option("demo", outPath, "where to write the winning demo (.kdemo)")->required();
    app.add_option("--max-seconds", limits.maxSeconds, "give up after this long");
    app.add_option("--tries-per-floor", limits.triesPerFloor, "attempts from one floor before backing up a floor");
    CLI11_PARSE(app, argc, argv);

    auto result = krast::solver::SearchForEnding(
        limits, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    if (!result) {
        std::fprintf(stderr, "krast_solver: no line to the ending found in %.0f s\n", limits.maxSeconds);
        return 1;
    }
    const std::string text = krast::solver::FormatDemo(
        result->masks, {"From the title screen to the ending's key-press wait, found by krast_solver.",
                        std::to_string(result->masks.size()) + " key reads."});
    std::ofstream out(outPath, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "krast_solver: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::fprintf(stderr, "krast_solver: %zu reads after %d attempts in %.1f s, written to %s\n", result->masks.size(),
                 result->attempts, result->seconds, outPath.c_str());
    return 0;
}
