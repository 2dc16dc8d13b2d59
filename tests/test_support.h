// Helpers shared by the tests: reading fixture files and running demos headless in-process.
#pragma once

#include <fstream>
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

inline std::string FixturePath(const std::string& name) { return std::string(KRAST_FIXTURES_DIR) + "/" + name; }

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
