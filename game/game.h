// The game as one object: its state, its screen, its host and the record of what it asked of the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/entry_point.h"
#include "game/game_state.h"
#include "game/platform.h"
#include "screen/back_buffer.h"

namespace krast {

// Message roles as the state dump names them.
enum class MessageRole : uint8_t {
    Pickup0,
    Pickup1,
    Pickup2,
    Pickup3,
    Pickup4,
    Pickup5,
    Pickup6,
    Pickup7,
    Poison,
    Blast,
    Trap0,
    Trap1,
    Trap2,
    Trap3,
    Trap4,
    Trap5,
    Trap6,
    UpStairway,
};

// One sound call as the game made it, whether or not a sound was heard.
struct SoundCall {
    enum Kind : uint8_t { Play, Wait, Loop, Stop } kind;
    int8_t slot;
};

// What the game asked of its host so far; written to the state dump.
struct RunLog {
    uint64_t keyReads = 0;
    uint64_t waitFrames = 0;
    std::vector<SoundCall> sounds;
    std::vector<MessageRole> messages;
};

struct Game {
    Game(Platform& host, const Pictures& pictures) : platform(host) { screen.pictures = &pictures; }

    GameState state;
    Screen screen;
    Platform& platform;
    RunLog log;
    // Told at each point where the game can be entered again; none by default.
    EntryWatcher* entryWatcher = nullptr;
};

std::string SoundCallName(const SoundCall& call);
std::string MessageRoleName(MessageRole role);

}  // namespace krast
