// The state dump: every field of the game state and the run's log, as one JSON object.
#include "game/state_dump.h"

#include "base/safe_file_write.h"

namespace krast {

// Builds one JSON object from the game state and the run's log, for WriteStateDump to save as
// text. Fields are copied one by one, so a field added to GameState appears only once it is listed
// here; passing values such as stepDx, targetX and damage are not written. The JSON library sorts
// the keys, so the order of the lines does not affect the output.
nlohmann::json StateDump(const GameState& s, const RunLog& log) {
    nlohmann::json j;
    j["format"] = "krast-state 1";
    j["rngState"] = s.random.state;
    j["keyReads"] = log.keyReads;
    j["waitFrames"] = log.waitFrames;
// The field's name in the code becomes its JSON key, so renaming a field also changes the dump's
// format.
#define KRAST_FIELD(name) j[#name] = s.name
    KRAST_FIELD(floorNo);
    KRAST_FIELD(playerX);
    KRAST_FIELD(playerY);
    KRAST_FIELD(playerDir);
    KRAST_FIELD(prevPlayerX);
    KRAST_FIELD(prevPlayerY);
    KRAST_FIELD(life);
    KRAST_FIELD(maxLife);
    KRAST_FIELD(food);
    KRAST_FIELD(maxFood);
    KRAST_FIELD(exp);
    KRAST_FIELD(nextExp);
    KRAST_FIELD(attack);
    KRAST_FIELD(defense);
    KRAST_FIELD(keys);
    KRAST_FIELD(poisoned);
    KRAST_FIELD(selectedItem);
    KRAST_FIELD(stepCounter);
    KRAST_FIELD(revealed);
    KRAST_FIELD(keyCode);
    KRAST_FIELD(prevKeyCode);
    KRAST_FIELD(repeatCode);
    KRAST_FIELD(repeatCount);
    KRAST_FIELD(inventory);
    KRAST_FIELD(downStairX);
    KRAST_FIELD(downStairY);
    KRAST_FIELD(hasUpStair);
    KRAST_FIELD(upStairX);
    KRAST_FIELD(upStairY);
    KRAST_FIELD(firstRoomCol);
    KRAST_FIELD(firstRoomRow);
    KRAST_FIELD(spikeLast);
    KRAST_FIELD(trapLast);
    KRAST_FIELD(monsterLast);
    KRAST_FIELD(spikeX);
    KRAST_FIELD(spikeY);
    KRAST_FIELD(trapX);
    KRAST_FIELD(trapY);
    KRAST_FIELD(trapKind);
    KRAST_FIELD(monsterType);
    KRAST_FIELD(monsterHp);
    KRAST_FIELD(monsterX);
    KRAST_FIELD(monsterY);
    KRAST_FIELD(roomGrid);
    KRAST_FIELD(roomLeft);
    KRAST_FIELD(roomTop);
    KRAST_FIELD(roomWidth);
    KRAST_FIELD(roomHeight);
    KRAST_FIELD(terrainMap);
    KRAST_FIELD(objectMap);
#undef KRAST_FIELD
    // Created as an array, so that a run without sounds gives [] and not null.
    nlohmann::json sounds = nlohmann::json::array();
    for (const SoundCall& call : log.sounds) sounds.push_back(SoundCallName(call));
    j["sounds"] = std::move(sounds);
    nlohmann::json messages = nlohmann::json::array();
    for (MessageRole role : log.messages) messages.push_back(MessageRoleName(role));
    j["messages"] = std::move(messages);
    return j;
}

bool WriteStateDump(const GameState& s, const RunLog& log, const std::string& path, std::string* error) {
    // Called without an indent, dump() puts the whole object on one line; the result and any error
    // text come from WriteFileSafely.
    return WriteFileSafely(path, StateDump(s, log).dump() + "\n", error);
}

}  // namespace krast
