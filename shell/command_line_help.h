// What `krast --help` prints, as the manual page puts it: the ways to run the program, its options by
// what they are for, then the keys.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <vector>

namespace krast {

inline constexpr const char* kHelpDescription =
    "The Krast of MORVEX: a random dungeon RPG. With no option, the game starts in a window.\n";

inline constexpr const char* kHelpSynopsis =
    "Usage:\n"
    "  krast [--language en|ja]\n"
    "  krast --record FILE.kdemo [--force] [--dump-state OUT.json]\n"
    "  krast [--play] FILE.kdemo [--at N]\n"
    "  krast --continue [--dump-state OUT.json]\n"
    "  krast --floor N [--rng-state S] [--dump-state OUT.json]\n"
    "  krast --headless --play FILE.kdemo [--record COPY.kdemo] [--dump-state OUT.json]\n"
    "        [--screenshot OUT.png] [--report OUT.json]\n"
    "  krast --headless --play FILE.kdemo [--stop-at N] [--from N] [--video-scale K] --video OUT.webm\n"
    "  krast --verify FILE.kdemo\n"
    "  krast --headless --fuzz-reads N [--fuzz-seed S] [--record OUT.kdemo] [--dump-state OUT.json]\n"
    "  krast --help | --version\n";

inline constexpr const char* kHelpKeys =
    "Keys: the arrows walk; Shift, then an arrow, turns; Space attacks (and starts a game); Tab\n"
    "chooses the next item and Enter uses it. View > Keys... gives each of these keys of your own.\n"
    "F1 shows the keys; F10 the next scaling (fit, sharp, stretched); F11 or Alt+Enter fullscreen;\n"
    "F12 a screenshot; F5 or ` (held) fast-forwards a demo; F6 rewinds (not while --record records);\n"
    "Ctrl+Q quits. While a demo is watched: Space pauses, Left/Right and Home/End seek, , and . step,\n"
    "- and + change the speed, T takes over. The manual page krast(6) says more.";

// The option groups, in the order the help lists them (any other group follows).
inline constexpr const char* kHelpGroups[] = {"Playing", "Replaying and checking", "About the program"};

// Each option with the name of its value only (no type, range, needs or excludes: the synopsis and the
// descriptions say those), under the synopsis instead of CLI11's one-line usage.
class CommandLineHelp : public CLI::Formatter {
  public:
    CommandLineHelp() { column_width(28); }
    std::string make_usage(const CLI::App*, std::string) const override { return kHelpSynopsis; }
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
        std::string help = make_description(app) + make_usage(app, name);
        std::vector<std::string> groups(std::begin(kHelpGroups), std::end(kHelpGroups));
        for (const std::string& group : app->get_groups()) {
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
        }
        for (const std::string& group : groups) {
            const auto options =
                app->get_options([&](const CLI::Option* o) { return o->get_group() == group; });
            if (!options.empty()) help += make_group(group, false, options);
        }
        return help + "\n" + make_footer(app);
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_option_text().empty() ? "" : " " + option->get_option_text();
    }
};

}  // namespace krast
