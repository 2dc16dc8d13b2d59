// Which keyboard keys hold each of the game's eight keys: one or two each, never shared, never the
// window's own. Keys are named as SDL names them ("Left", "Space", "Left Shift", "A", "Keypad 8").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/platform.h"

namespace krast {

// The game keys as the settings file and the screens name them, in key-flag order.
constexpr std::array<std::string_view, kKeyFlagCount> kGameKeyNames = {"left",  "right", "up",  "down",
                                                                       "space", "enter", "tab", "shift"};

struct KeyBindings {
    // keys[flag][0] is always a key; keys[flag][1] is a second key or "".
    std::array<std::array<std::string, 2>, kKeyFlagCount> keys;

    bool operator==(const KeyBindings&) const = default;
};

// The arrows, Space, Return (and the keypad's Enter), Tab and both Shift keys, as the original had them.
KeyBindings DefaultKeyBindings();

// Whether a key may hold a game key at all, and whether the window keeps it for itself
// (F1, F5, F10, F11, F12, the backquote, Escape, Ctrl and Alt).
bool IsBindableKey(std::string_view keyName);
bool IsWindowKey(std::string_view keyName);
// Why a key named in the settings cannot hold a game key ("\"F5\" is kept for the window"), or "".
std::string WhyNotAGameKey(std::string_view keyName);

// Why a key cannot go where it was asked to.
struct BindingRefusal {
    enum Reason { None, WindowKey, NotAGameKey, UsedByAnother } reason = None;
    int otherFlag = -1;  // UsedByAnother: the game key that has it
};

// Gives game key `flag` the key `keyName` as its first (slot 0) or second (slot 1) key. Refused, with
// `bindings` unchanged, when the key is the window's, not usable, or held by another game key; a key
// the same game key already has in its other slot moves to this one (the two slots swap).
BindingRefusal BindKey(KeyBindings& bindings, int flag, int slot, std::string_view keyName);

// Takes the second key away from game key `flag` (the first always stays).
void ClearSecondKey(KeyBindings& bindings, int flag);

// A problem with a whole set (from a file): an empty first key, an unusable or window key, a key used
// twice; "" when the set is sound.
std::string CheckKeyBindings(const KeyBindings& bindings);

// How many keys can hold a game key, and each of them, for tests and for the help.
constexpr size_t kBindableKeyCount = 79;
const std::array<std::string_view, kBindableKeyCount>& BindableKeyNames();

}  // namespace krast
