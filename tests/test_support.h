// Helpers shared by the tests: reading fixture files and running demos headless in-process.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/game.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "shell/headless_host.h"

namespace krast::test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Demo text without its notes (the comment lines the program writes after the header): its key reads.
inline std::string WithoutNotes(const std::string& demoText) {
    std::istringstream lines(demoText);
    std::string kept, line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '#') kept += line + "\n";
    }
    return kept;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(KRAST_FIXTURES_DIR) + "/" + name;
}

// A demo's text as large as a demo may be (kMaxDemoBytes), its last line without an end: one read a line,
// each line's mask unlike the one before, so a recording of its reads writes every line again.
inline std::string LargestDemoText() {
    std::string text = std::string(kDemoHeader) + "\n";
    text.reserve(kMaxDemoBytes + 1);
    int line = 0;
    for (; text.size() + 4 <= kMaxDemoBytes; ++line) text += line % 2 ? "2 1\n" : "1 1\n";
    text += line % 2 ? "2 1" : "1 1";  // the 3 bytes left, as the header leaves them
    return text;
}

// Runs `write` in a child process whose files may not grow past `limitBytes`: a disk that fills up in
// the middle of a write, without root. Returns the child's exit status (0 when `write` returned true).
inline int RunWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()>& write) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(write() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Plays a demo headless to its end and returns the game as it stands then.
struct DemoRun {
    explicit DemoRun(Demo demo) : host(std::move(demo)), game(host, GamePictures()) {
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
    }
    nlohmann::json Dump() const { return StateDump(game.state, game.log); }

    HeadlessHost host;
    Game game;
};

}  // namespace krast::test
