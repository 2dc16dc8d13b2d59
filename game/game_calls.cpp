// The game thread's timing, input and sound calls, written over the host seam.
#include "game/game_calls.h"

#include "screen/deferred_tiles.h"
#include "screen/english_message.h"
#include "screen/kana_message.h"

namespace krast {

namespace {

// The picture may be looked at from here on: tiles put off while frames were unseen are drawn.
void ShowDeferredTiles(Game& game) {
    // The host is asked only when tiles are put off. While it says the coming frames are unseen,
    // the tiles stay put off until a later read or wait.
    if (DrawingPutOff(game.screen) && !game.platform.FramesUnseen()) DrawDeferredTiles(game.screen);
}

}  // namespace

// Every poll passes here, so keyReads counts them all, those that find no key included. It goes up
// only once the host has returned the mask.
uint8_t ReadKeyMask(Game& game, bool polling) {
    ShowDeferredTiles(game);
    uint8_t mask = game.platform.ReadKeys(polling);
    ++game.log.keyReads;
    return mask;
}

void WaitFrame(Game& game) {
    ++game.log.waitFrames;
    // Tiles put off must be drawn before the buffer is handed over, or the host would be given a
    // picture that lacks them.
    ShowDeferredTiles(game);
    game.platform.WaitFrame(game.screen.Buffer());
}

void WaitFourFrames(Game& game) {
    for (int i = 0; i < 4; ++i) WaitFrame(game);
}

int16_t AnyKeyHeld(Game& game) {
    uint8_t mask = ReadKeyMask(game);
    int16_t held = 0;
    for (int i = 0; i < 8; ++i) held = static_cast<int16_t>(held + ((mask >> i) & 1));
    // The number is thrown away, but the draw moves the generator on at every poll, key or no key.
    // How long a wait lasts therefore changes later random results, and one poll more or less
    // would make a replay diverge.
    game.state.random.NextRandom();
    return held;
}

// The first loop keeps a key already held from counting as the press, and the last keeps this
// press from reaching whatever reads keys next. The loops follow on without a wait between them: a
// press seen on the second loop's third poll and released by the next tick takes six polls, so six
// random draws, but three frames.
void WaitKeyPress(Game& game) {
    while (AnyKeyHeld(game) != 0) WaitFrame(game);
    while (AnyKeyHeld(game) == 0) WaitFrame(game);
    while (AnyKeyHeld(game) != 0) WaitFrame(game);
}

int16_t ReadKeyCode(Game& game, bool polling) {
    uint8_t mask = ReadKeyMask(game, polling);
    int16_t code = NoKey;
    for (int i = 0; i < 8; ++i) {
        // There is no break, so the highest set bit wins: Left (bit 0) held with Space (bit 4)
        // gives KeySpace.
        if (mask & (1u << i)) code = kKeyCodeOfFlag[i];
    }
    return code;
}

int16_t ReadMoveCode(Game& game) {
    GameState& s = game.state;
    int16_t code = ReadKeyCode(game);
    WaitFrame(game);
    // A key held from rest gives its code at once, then NoKey twice while repeatCount goes to 1
    // and 2. The fourth call reaches 3 and gives the code again.
    if (code != NoKey && code == s.repeatCode) {
        ++s.repeatCount;
        if (s.repeatCount > 2) {
            // Back to 2, so that the next call reaches 3 again and repeats without a pause; the
            // count never grows further.
            s.repeatCount = 2;
            return code;
        }
        return NoKey;
    }
    // A change of key, or a release, starts afresh. Storing NoKey on release lets the same key act
    // at once when it is pressed again.
    s.repeatCount = 0;
    s.repeatCode = code;
    return code;
}

static void CallSound(Game& game, SoundCall::Kind kind, int32_t slot) {
    // Logged before the host is called. The log keeps a slot in eight bits, so one outside -128 to
    // 127 is logged as -1, while the host still gets the full number.
    game.log.sounds.push_back({kind, static_cast<int8_t>(slot < -128 || slot > 127 ? -1 : slot)});
    switch (kind) {
        case SoundCall::Play:
            game.platform.PlaySound(slot, SoundMode::Background);
            break;
        case SoundCall::Wait:
            game.platform.PlaySound(slot, SoundMode::ToEnd);
            break;
        case SoundCall::Loop:
            game.platform.PlaySound(slot, SoundMode::Loop);
            break;
        case SoundCall::Stop:
            game.platform.StopSound();
            break;
    }
}

void LoadSound(Game& game, const char* fileName) {
    game.platform.LoadSound(fileName);
}
void PlaySound(Game& game, int32_t slot) {
    CallSound(game, SoundCall::Play, slot);
}
void PlaySoundWait(Game& game, int32_t slot) {
    CallSound(game, SoundCall::Wait, slot);
}
void PlaySoundLoop(Game& game, int32_t slot) {
    CallSound(game, SoundCall::Loop, slot);
}
void StopSound(Game& game) {
    CallSound(game, SoundCall::Stop, 0);
}

static const char* MessageText(MessageRole role) {
    int r = static_cast<int>(role);
    // Relies on the order of MessageRole: roles 0 to 9 index the first table directly, and traps
    // count from Trap0, so Trap3 is 13 - 10 = entry 3. A role added in the middle would shift both
    // tables.
    if (role <= MessageRole::Blast) return kMessageTable[r];
    if (role <= MessageRole::Trap6) return kTrapMessages[r - static_cast<int>(MessageRole::Trap0)];
    return kUpStairwayMessage;
}

static const char* EnglishMessageText(MessageRole role) {
    int r = static_cast<int>(role);
    if (role <= MessageRole::Blast) return kEnglishMessageTable[r];
    if (role <= MessageRole::Trap6) return kEnglishTrapMessages[r - static_cast<int>(MessageRole::Trap0)];
    return kEnglishUpStairwayMessage;
}

std::string MessageWords(MessageRole role, MessageLanguage language) {
    if (language == MessageLanguage::Japanese) return KanaMessageWords(MessageText(role));
    std::string words = EnglishMessageText(role);
    for (char& c : words)
        if (c == '\n') c = ' ';
    return words;
}

// The language is the player's presentation choice: the box, the role, the wait are the same in both.
void ShowKanaMessage(Game& game, MessageRole role) {
    // The role is logged rather than its words, so the log doesn't depend on the language chosen.
    game.log.messages.push_back(role);
    if (game.screen.messageLanguage == MessageLanguage::English) {
        DrawEnglishMessage(game.screen, EnglishMessageText(role));
    } else {
        DrawKanaMessage(game.screen, MessageText(role));
    }
    WaitKeyPress(game);
}

std::string SoundCallName(const SoundCall& call) {
    switch (call.kind) {
        case SoundCall::Play:
            return "play " + std::to_string(call.slot);
        case SoundCall::Wait:
            return "wait " + std::to_string(call.slot);
        case SoundCall::Loop:
            return "loop " + std::to_string(call.slot);
        case SoundCall::Stop:
            return "stop";
    }
    return "";
}

std::string MessageRoleName(MessageRole role) {
    int r = static_cast<int>(role);
    if (role <= MessageRole::Pickup7) return "pickup" + std::to_string(r);
    if (role == MessageRole::Poison) return "poison";
    if (role == MessageRole::Blast) return "blast";
    if (role <= MessageRole::Trap6) return "trap" + std::to_string(r - static_cast<int>(MessageRole::Trap0));
    return "upStairway";
}

}  // namespace krast
