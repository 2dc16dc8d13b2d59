// The program's entry: reads the command line and starts the floor dump, a headless run or the window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/system.h"
#include "demo/demo_file.h"
#include "game/floor_dump.h"
#include "game/state_dump.h"
#include "shell/command_line_help.h"
#include "shell/headless_run.h"
#include "shell/launch_files.h"
#include "shell/launch_options.h"
#include "shell/stderr_line.h"
#include "shell/window/window_main.h"

namespace {

// One line, exit status 2: the command line asks for something that is not done.
int UsageError(const std::string& what) {
    // The usage message points to --help, while Refuse, which has the same exit status, leaves
    // that out: there the command line is well formed and help would not explain the refusal.
    std::fprintf(stderr, "krast: %s (see krast --help)\n", what.c_str());
    return 2;
}

int Refuse(const std::string& what) {
    krast::SayOnStderr(what);
    return 2;
}

// Every number on the command line is plain decimal: leading zeros mean nothing (as in demo files),
// and there is no octal, hexadecimal, sign ("-0" too) or blank.
const CLI::Validator kDecimal(
    [](std::string& value) -> std::string {
        // An empty text has to be refused here, because the stripping below takes size() - 1. The
        // digit test turns away "-0", "0x10" and " 5" alike.
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
            return "\"" + value + "\" is not a decimal number";
        }
        // For "007" the first significant digit is at index 2, so two characters go and "7" is
        // left. "000" has none: all but the last character go, leaving "0" rather than an empty
        // text.
        const size_t firstSignificant = value.find_first_not_of('0');
        value.erase(0, firstSignificant == std::string::npos ? value.size() - 1 : firstSignificant);
        // To CLI11 an empty result means the value is accepted; a text would be the error message.
        // The stripped value is passed on because the options install this validator with
        // transform, which may change its argument.
        return "";
    },
    "", "decimal");

// Needs options.floor to be set, as main does just before the call. The state dump is written
// before the floor is printed, so a failed dump returns 1 with nothing on standard output.
int RunFloorDump(const krast::LaunchOptions& options) {
    krast::GameState s = krast::BuildDumpFloor(*options.floor, options.rngState);
    if (!options.dumpStatePath.empty()) {
        std::string error;
        if (!krast::WriteStateDump(s, krast::RunLog{}, options.dumpStatePath, &error)) {
            krast::SayOnStderr(error);
            return 1;
        }
    }
    std::cout << krast::FloorText(s);
    return 0;
}

}  // namespace

// The command line is settled in stages: CLI11 parses and applies the pairwise rules, the tests
// after it cover what needs and excludes cannot express, then the file names are checked, and last
// the numbers are copied into the options and one kind of run is started. Exit status 2 means
// nothing was run.
int main(int argc, char** argv) {
    krast::UseTheStartingConsole();
    krast::LaunchOptions options;
    CLI::App app{krast::kHelpDescription, "krast"};
    app.formatter(std::make_shared<krast::CommandLineHelp>());
    app.footer(krast::kHelpKeys);
    // Numbers that end up unsigned are parsed into signed 64-bit locals first. That holds
    // 4294967295 and larger values too, so the range check can refuse 4294967296 instead of it
    // wrapping to 0 in 32 bits.
    int64_t rngState = 1;
    int floor = 0;
    // The decimal transform works on the text before the range is tested: "010" becomes "10" and
    // passes as floor ten, while "0" stays "0" and is refused by the range.
    auto* floorOption = app.add_option("--floor", floor, "Print floor N (1 to 16) as text and quit")
                            ->transform(kDecimal)
                            ->check(CLI::Range(1, 16));
    auto* rngOption = app.add_option("--rng-state", rngState, "Generator state for --floor (0 to 4294967295)")
                          ->transform(kDecimal)
                          ->check(CLI::Range(int64_t{0}, int64_t{4294967295}))
                          ->needs(floorOption);
    auto* dumpOption =
        app.add_option("--dump-state", options.dumpStatePath, "Write the state dump (JSON) here");
    // Without disable_flag_override CLI11 would accept --headless=false, and the count() tests
    // further down would still take the flag as given.
    auto* headlessOption = app.add_flag("--headless", options.headless, "Play a demo without window or sound")
                               ->disable_flag_override();
    auto* playOption = app.add_option("--play", options.playPath, "Play this demo (.kdemo)");
    auto* screenshotOption = app.add_option("--screenshot", options.screenshotPath,
                                            "With --headless: write the last picture (PNG)");
    auto* recordOption = app.add_option("--record", options.recordPath, "Record the game to this demo file");
    auto* forceOption = app.add_flag("--force", options.force, "With --record: overwrite an existing file")
                            ->disable_flag_override();
    int64_t fuzzReads = 0, fuzzSeed = 1;
    auto* fuzzReadsOption =
        app.add_option("--fuzz-reads", fuzzReads, "With --headless: play N reads of random game-like input")
            ->transform(kDecimal)
            ->check(CLI::Range(int64_t{1}, int64_t{1} << 48));
    auto* fuzzSeedOption =
        app.add_option("--fuzz-seed", fuzzSeed, "Seed of the random input for --fuzz-reads (0 to 4294967295)")
            ->transform(kDecimal)
            ->check(CLI::Range(int64_t{0}, int64_t{4294967295}))
            ->needs(fuzzReadsOption);
    // Zero is a valid count here, so the value alone cannot tell --stop-at 0 from no --stop-at;
    // the option's count() decides that after parsing.
    int64_t stopAt = 0;
    auto* stopAtOption =
        app.add_option("--stop-at", stopAt, "With --headless --play: replay only the first N key reads")
            ->transform(kDecimal)
            ->check(CLI::Range(int64_t{0}, int64_t{1} << 48))
            ->needs(playOption);
    int64_t at = 0;
    auto* atOption = app.add_option("--at", at, "Watching in the window: open the demo paused at key read N")
                         ->transform(kDecimal)
                         ->check(CLI::Range(int64_t{0}, int64_t{1} << 48));
    auto* reportOption =
        app.add_option("--report", options.reportPath,
                       "With --headless --play: write each game's floors (JSON; text: *.txt, -)")
            ->needs(playOption);
    auto* videoOption =
        app.add_option("--video", options.videoPath,
                       "With --headless --play: write a video of the replay, with its sound (WebM)")
            ->needs(playOption);
    int64_t videoFrom = 0;
    auto* fromOption = app.add_option("--from", videoFrom, "With --video: begin the video at key read N")
                           ->transform(kDecimal)
                           ->check(CLI::Range(int64_t{0}, int64_t{1} << 48))
                           ->needs(videoOption);
    auto* videoScaleOption = app.add_option("--video-scale", options.videoScale,
                                            "With --video: each pixel a square of K (1 to 8; 4)")
                                 ->transform(kDecimal)
                                 ->check(CLI::Range(1, 8))
                                 ->needs(videoOption);
    // Kept apart from options.playPath until parsing is over; then --verify is turned into a
    // headless replay of this file.
    std::string verifyPath;
    auto* verifyOption = app.add_option(
        "--verify", verifyPath, "Replay this demo and print its verdict: how it ended, a fingerprint");
    auto* continueOption = app.add_flag("--continue", options.continueSession,
                                        "Continue the last game played in the window where it was left")
                               ->disable_flag_override();
    // A demo named alone is watched as with --play: what a file manager or a drop onto the program gives.
    std::vector<std::string> demosToWatch;
    // Bound to a vector so that several names parse, and the test after parsing can answer with
    // how many were given.
    auto* demoOption =
        app.add_option("FILE.kdemo", demosToWatch, "Watch this demo, as --play FILE.kdemo does");
    std::string language;
    auto* languageOption = app.add_option("--language", language,
                                          "Menus and messages in English (en) or Japanese (ja) for this run")
                               ->check(CLI::IsMember({"en", "ja"}));
    auto* speechLogOption = app.add_option("--speech-log", options.speechLogPath,
                                           "Write every text that would be spoken here, one a line (UTF-8)");
    auto* speechOption = app.add_flag("--speech", options.speech,
                                      "Say aloud what happens, through the desktop's speech service")
                             ->disable_flag_override();
    const auto [playing, checking, aboutProgram] = krast::kHelpGroups;
    // The text replaces CLI11's own type and range description after the option's name in the
    // help.
    for (auto [option, value] : {std::pair{floorOption, "N"},
                                 {rngOption, "S"},
                                 {dumpOption, "OUT.json"},
                                 {playOption, "FILE.kdemo"},
                                 {screenshotOption, "OUT.png"},
                                 {recordOption, "FILE.kdemo"},
                                 {fuzzReadsOption, "N"},
                                 {fuzzSeedOption, "S"},
                                 {stopAtOption, "N"},
                                 {atOption, "N"},
                                 {reportOption, "OUT.json"},
                                 {videoOption, "OUT.webm"},
                                 {fromOption, "N"},
                                 {videoScaleOption, "K"},
                                 {verifyOption, "FILE.kdemo"},
                                 {languageOption, "en|ja"},
                                 {speechLogOption, "OUT.txt"}}) {
        option->option_text(value);
    }
    for (auto* option : {recordOption, forceOption, playOption, demoOption, atOption, continueOption,
                         languageOption, speechLogOption, speechOption})
        option->group(playing);
    for (auto* option : {verifyOption, headlessOption, dumpOption, screenshotOption, reportOption,
                         fuzzReadsOption, fuzzSeedOption, stopAtOption, floorOption, rngOption})
        option->group(checking);
    app.set_help_flag("-h,--help", "Print this help and quit")->group(aboutProgram);
    app.set_version_flag("--version", std::string("krast ") + KRAST_VERSION, "Print the version and quit")
        ->group(aboutProgram);
    // In CLI11 excludes works both ways, so each pair is stated once, whichever option comes first
    // on the command line. needs works one way: --screenshot needs --headless, but --headless does
    // not ask for --screenshot.
    continueOption->excludes(headlessOption)->excludes(playOption)->excludes(recordOption);
    continueOption->excludes(floorOption)->excludes(fuzzReadsOption);
    languageOption->excludes(floorOption);
    floorOption->excludes(headlessOption)
        ->excludes(playOption)
        ->excludes(recordOption)
        ->excludes(screenshotOption);
    floorOption->excludes(fuzzReadsOption);
    playOption->excludes(fuzzReadsOption);
    screenshotOption->needs(headlessOption);
    // --fuzz-seed needs --fuzz-reads, so this line ties the seed to --headless as well. Such
    // chains are why some options name just their nearest requirement.
    fuzzReadsOption->needs(headlessOption);
    stopAtOption->needs(headlessOption);
    atOption->excludes(headlessOption);  // a headless replay stops at a read with --stop-at
    // Together with the needs(playOption) given where it is declared, this makes --report ask for
    // both --headless and --play; a fuzz run cannot have one, since --play excludes --fuzz-reads.
    reportOption->needs(headlessOption);
    videoOption->needs(headlessOption);
    // A video is the one output of its run.
    for (auto* option : {recordOption, dumpOption, screenshotOption, reportOption, speechLogOption})
        videoOption->excludes(option);
    speechLogOption->excludes(floorOption);
    speechOption->excludes(floorOption)->excludes(headlessOption)->excludes(verifyOption);
    // A verdict is the same wherever it is given: nothing else of the command line changes it.
    for (auto* option :
         {floorOption, rngOption, dumpOption, headlessOption, playOption, screenshotOption, recordOption,
          fuzzReadsOption, stopAtOption, continueOption, demoOption, languageOption, speechLogOption})
        verifyOption->excludes(option);
    forceOption->needs(recordOption);
    // Only the window watches a demo named alone: --headless replays the one --play names.
    for (auto* option : {playOption, headlessOption, recordOption, continueOption, floorOption})
        demoOption->excludes(option);

    // The handlers go from the special to the general: help, version and mismatch errors all
    // derive from CLI::ParseError, so that handler placed first would turn a request for help into
    // a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        // With --version alone argc is 2, the program's name and the flag; anything more makes it
        // 3 or higher.
        if (argc > 2) return UsageError("--version goes alone");
        return app.exit(e);
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 says "NAME was given a disallowed flag override" for --headless=false.
        const std::string what = e.what(), flagValue = " was given a disallowed flag override";
        // The message carries the bare name: "headless was given a disallowed flag override" loses
        // its ending, gains the dashes and becomes "--headless takes no value". Other mismatches
        // keep CLI11's wording.
        if (what.ends_with(flagValue))
            return UsageError("--" + what.substr(0, what.size() - flagValue.size()) + " takes no value");
        return UsageError(what);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    if (demosToWatch.size() > 1)
        return UsageError("one demo at a time, not " + std::to_string(demosToWatch.size()));
    // This cannot overwrite a path from --play, because the two exclude each other. From here on
    // both ways of naming a demo share options.playPath.
    if (demoOption->count()) options.playPath = demosToWatch.front();
    // An either-or condition: needs with both options would demand both at once, so it is tested
    // by hand.
    if (atOption->count() && !playOption->count() && !demoOption->count())
        return UsageError("--at needs a demo to watch: --play FILE.kdemo or FILE.kdemo");
    // Options absent from --verify's list of exclusions are still turned away through what they
    // depend on: --report and --video need --headless, --force needs --record, --fuzz-seed needs
    // --fuzz-reads, and --at has just been refused for want of a demo.
    if (verifyOption->count()) {
        // The table of files below has no entry for --verify, so its empty name is caught here.
        if (verifyPath.empty()) return UsageError("--verify needs a file name, not \"\"");
        options.playPath = verifyPath;
        options.headless = options.verify = true;
    }
    // Taken from the flag as typed, not from options.headless, which --verify has just set as
    // well. With the latter, the next test would refuse --verify for having neither --play nor
    // --fuzz-reads.
    const bool headless = headlessOption->count() > 0;
    if (headless && !playOption->count() && !fuzzReadsOption->count()) {
        return UsageError("--headless needs --play FILE or --fuzz-reads N");
    }
    if (recordOption->count() && playOption->count() && !headless) {
        return UsageError("--record and --play go together only with --headless (to copy a demo)");
    }
    // A dump needs a run to take the state from, and any one of these starts it; a fuzz run is
    // covered by --headless.
    if (dumpOption->count() && !headless && !floorOption->count() && !recordOption->count() &&
        !playOption->count() && !demoOption->count() && !continueOption->count()) {
        return UsageError("--dump-state needs --headless, --floor, --play, --record or --continue");
    }
    // The pairs hold references to the paths, so the table must not outlive options. --play and
    // the bare demo share one path, and the option's count() shows which of them supplied it.
    const std::pair<const CLI::Option*, const std::string&> files[] = {
        {playOption, options.playPath},
        {demoOption, options.playPath},
        {recordOption, options.recordPath},
        {dumpOption, options.dumpStatePath},
        {screenshotOption, options.screenshotPath},
        {reportOption, options.reportPath},
        {videoOption, options.videoPath},
        {speechLogOption, options.speechLogPath}};
    for (const auto& [option, path] : files) {
        // An option that was not given leaves its path empty, which is no error; an empty path is
        // refused only when it was typed.
        if (option->count() == 0) continue;
        if (path.empty() && option == demoOption) return UsageError("the demo to watch is named \"\"");
        if (path.empty()) return UsageError(option->get_name() + " needs a file name, not \"\"");
        // "-" is let through for the demo to read and for --report, whose text can go to standard
        // output. Elsewhere it would be taken as the name of a file.
        if (path == krast::kStandardInput && option != playOption && option != demoOption &&
            option != reportOption)
            return UsageError(option->get_name() + ": \"-\" is not standard output here; name a file");
    }
    options.language = krast::LanguageNamed(language);
    // Comes after the name checks, so each path given is known to be non-empty. The floor, the
    // fuzz reads, --stop-at and --at are not in options yet, so a check added to CheckLaunchFiles
    // cannot rely on them.
    if (auto refusal = krast::CheckLaunchFiles(options)) return Refuse(*refusal);
    // These stay unset unless the option was typed, so --stop-at 0 arrives as a limit of zero
    // reads and not as no limit.
    if (fuzzReadsOption->count()) options.fuzzReads = static_cast<uint64_t>(fuzzReads);
    if (stopAtOption->count()) options.stopAt = static_cast<uint64_t>(stopAt);
    if (atOption->count()) options.at = static_cast<uint64_t>(at);
    options.videoFrom = static_cast<uint64_t>(videoFrom);
    // The range checks at parsing keep both 32-bit values between 0 and 4294967295, so these casts
    // lose nothing.
    options.fuzzSeed = static_cast<uint32_t>(fuzzSeed);
    options.rngState = static_cast<uint32_t>(rngState);
    if (floorOption->count()) {
        options.floor = floor;
        return RunFloorDump(options);
    }
    // Tests the field, not the flag, so that --verify comes this way too.
    if (options.headless) return krast::RunHeadless(options);
    return krast::RunWindow(options);
}
