// The player's keys as SDL key codes.
#include "shell/window/sdl_key_table.h"

namespace krast {

// Turns the bound key names into a flat list of SDL key codes, which Set searches at each key
// event to update the game key's held slots and pass the result to HeldKeys. Rebuild ends by
// letting all keys go, as slots held under the old bindings may mean other keys now.
void KeyTable::Rebuild(const KeyBindings& bindings) {
    table_.clear();
    for (int flag = 0; flag < kKeyFlagCount; ++flag) {
        for (int slot = 0; slot < 2; ++slot) {
            const std::string& name = bindings.keys[flag][slot];
            if (name.empty()) continue;
            const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
            if (key != SDLK_UNKNOWN) table_.emplace_back(key, flag * 2 + slot);
        }
    }
    ReleaseAll();
}

void KeyTable::Set(SDL_Keycode key, bool down) {
    // The search goes on after a match, so a key bound to two game keys drives both.
    for (const auto& [bound, flagSlot] : table_) {
        if (bound != key) continue;
        // Undoes flag * 2 + slot: 7 is flag 3, slot 1, whose bit is 2. With both slots down the
        // value is 3; letting slot 1 go leaves 1, so the game key stays held.
        const int flag = flagSlot / 2;
        const auto bit = static_cast<uint8_t>(1u << (flagSlot % 2));
        heldSlots_[flag] = down ? (heldSlots_[flag] | bit) : (heldSlots_[flag] & ~bit);
        held_.SetKeyboardKey(flag, heldSlots_[flag] != 0);
    }
}

void KeyTable::ReleaseAll() {
    heldSlots_ = {};
    held_.ReleaseAll();
}

}  // namespace krast
