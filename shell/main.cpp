// The program's entry: reads the command line and starts the floor dump, a headless run or the window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "game/floor_dump.h"
#include "game/state_dump.h"
#include "shell/headless_run.h"
#include "shell/launch_options.h"
#include "shell/window_main.h"

namespace {

int UsageError(const std::string& what) {
    std::fprintf(stderr, "krast: %s\nRun with --help for more information.\n", what.c_str());
    return 2;
}

int RunFloorDump(const krast::LaunchOptions& options) {
    krast::GameState s = krast::BuildDumpFloor(*options.floor, options.rngState);
    if (!options.dumpStatePath.empty()) {
        std::string error;
        if (!krast::WriteStateDump(s, krast::RunLog{}, options.dumpStatePath, &error)) {
            std::fprintf(stderr, "krast: %s\n", error.c_str());
            return 1;
        }
    }
    std::cout << krast::FloorText(s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    krast::LaunchOptions options;
    CLI::App app{"The Krast of MORVEX: a random dungeon RPG.\nWith no option, the game starts in a window.",
                 "krast"};
    app.set_version_flag("--version", std::string("krast ") + KRAST_VERSION);
    int64_t rngState = 1;
    int floor = 0;
    auto* floorOption =
        app.add_option("--floor", floor, "Print floor N (1 to 16) as text and quit")->check(CLI::Range(1, 16));
    auto* rngOption = app.add_option("--rng-state", rngState, "Generator state for --floor (0 to 4294967295)")
                          ->check(CLI::Range(int64_t{0}, int64_t{4294967295}))
                          ->needs(floorOption);
    auto* dumpOption = app.add_option("--dump-state", options.dumpStatePath, "Write the state dump (JSON) here");
    auto* headlessOption = app.add_flag("--headless", options.headless, "Play a demo without window or sound");
    auto* playOption = app.add_option("--play", options.playPath, "Play this demo (.kdemo)");
    auto* screenshotOption =
        app.add_option("--screenshot", options.screenshotPath, "With --headless: write the last picture (PNG)");
    auto* recordOption = app.add_option("--record", options.recordPath, "Record the game to this demo file");
    app.add_flag("--force", options.force, "With --record: overwrite an existing file");
    (void)rngOption;
    floorOption->excludes(headlessOption)->excludes(playOption)->excludes(recordOption)->excludes(screenshotOption);
    recordOption->excludes(playOption);
    screenshotOption->needs(headlessOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    if (headlessOption->count() && !playOption->count()) return UsageError("--headless needs --play FILE");
    if (dumpOption->count() && !headlessOption->count() && !floorOption->count() && !recordOption->count()) {
        return UsageError("--dump-state needs --headless, --floor or --record");
    }
    options.rngState = static_cast<uint32_t>(rngState);
    if (floorOption->count()) {
        options.floor = floor;
        return RunFloorDump(options);
    }
    if (options.headless) return krast::RunHeadless(options);
    return krast::RunWindow(options);
}
