// Which keyboard keys hold each of the game's eight keys: one or two each, never shared, never the window's
// own.
#include "shell/window/key_bindings.h"

#include <algorithm>

namespace krast {

namespace {

// Looks key names up in two fixed tables, one of names that may be bound and one of names the
// window keeps, to edit and check a caller's KeyBindings. BindKey changes one game key and refuses
// before it writes anything, while CheckKeyBindings goes through a complete set and words the
// first problem it meets. Both ask FindKey where a name already sits, and both hold to the rule
// that a second slot may be empty but a first may not.
constexpr std::array<std::string_view, kBindableKeyCount> kBindableKeys = {
    "Left",     "Right",     "Up",         "Down",        "Space",
    "Return",   "Tab",       "Left Shift", "Right Shift", "Keypad Enter",
    "Keypad 0", "Keypad 1",  "Keypad 2",   "Keypad 3",    "Keypad 4",
    "Keypad 5", "Keypad 6",  "Keypad 7",   "Keypad 8",    "Keypad 9",
    "Keypad +", "Keypad -",  "Keypad *",   "Keypad /",    "Keypad .",
    "A",        "B",         "C",          "D",           "E",
    "F",        "G",         "H",          "I",           "J",
    "K",        "L",         "M",          "N",           "O",
    "P",        "Q",         "R",          "S",           "T",
    "U",        "V",         "W",          "X",           "Y",
    "Z",        "0",         "1",          "2",           "3",
    "4",        "5",         "6",          "7",           "8",
    "9",        "Backspace", "Insert",     "Delete",      "Home",
    "End",      "PageUp",    "PageDown",   ",",           ".",
    "/",        ";",         "'",          "[",           "]",
    "\\",       "-",         "=",          "F2",
};
// A count above the names would fill the rest with "", which IsBindableKey would then accept.
static_assert(std::find(kBindableKeys.begin(), kBindableKeys.end(), std::string_view{}) ==
                  kBindableKeys.end(),
              "kBindableKeyCount is more than the names listed");

// None of these names is in kBindableKeys, so testing this table first only makes the refusal more
// exact.
constexpr std::string_view kWindowKeys[] = {"F1",     "F5",        "F10",        "F11",      "F12",      "`",
                                            "Escape", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt"};

// Where a key is bound, or {-1, -1}.
std::pair<int, int> FindKey(const KeyBindings& bindings, std::string_view keyName) {
    // Goes by flag, then slot, so a name held twice gives its earliest place; CheckKeyBindings
    // relies on that. An empty name would match the first empty slot, so callers rule it out
    // beforehand.
    for (int flag = 0; flag < kKeyFlagCount; ++flag) {
        for (int slot = 0; slot < 2; ++slot) {
            if (bindings.keys[flag][slot] == keyName) return {flag, slot};
        }
    }
    return {-1, -1};
}

}  // namespace

KeyBindings DefaultKeyBindings() {
    KeyBindings bindings;
    bindings.keys[kFlagLeft] = {"Left", ""};
    bindings.keys[kFlagRight] = {"Right", ""};
    bindings.keys[kFlagUp] = {"Up", ""};
    bindings.keys[kFlagDown] = {"Down", ""};
    bindings.keys[kFlagSpace] = {"Space", ""};
    bindings.keys[kFlagEnter] = {"Return", "Keypad Enter"};
    bindings.keys[kFlagTab] = {"Tab", ""};
    bindings.keys[kFlagShift] = {"Left Shift", "Right Shift"};
    return bindings;
}

const std::array<std::string_view, kBindableKeyCount>& BindableKeyNames() {
    return kBindableKeys;
}

// The match is exact, case included: "A" is found, "a" is not.
bool IsBindableKey(std::string_view keyName) {
    return std::find(kBindableKeys.begin(), kBindableKeys.end(), keyName) != kBindableKeys.end();
}

bool IsWindowKey(std::string_view keyName) {
    return std::find(std::begin(kWindowKeys), std::end(kWindowKeys), keyName) != std::end(kWindowKeys);
}

// `flag` and `slot` index the arrays unchecked: `flag` must be below kKeyFlagCount and `slot` 0 or
// 1.
BindingRefusal BindKey(KeyBindings& bindings, int flag, int slot, std::string_view keyName) {
    if (IsWindowKey(keyName)) return {BindingRefusal::WindowKey};
    if (!IsBindableKey(keyName)) return {BindingRefusal::NotAGameKey};
    const auto [otherFlag, otherSlot] = FindKey(bindings, keyName);
    if (otherFlag >= 0 && otherFlag != flag) return {BindingRefusal::UsedByAnother, otherFlag};
    auto& keys = bindings.keys[flag];
    if (otherFlag == flag) {
        std::swap(keys[0], keys[1]);  // the key moves to the asked slot, the other goes where it was
        // The key was already in the asked slot, so a second swap undoes the first and nothing
        // changes.
        if (otherSlot == slot) std::swap(keys[0], keys[1]);
    } else {
        keys[slot] = std::string(keyName);
    }
    // Needed when a lone key is asked into slot 1: {"Left", ""} became {"", "Left"} above and
    // turns back into {"Left", ""} here.
    if (keys[0].empty()) std::swap(keys[0], keys[1]);  // the first slot is never the empty one
    return {};
}

void ClearSecondKey(KeyBindings& bindings, int flag) {
    bindings.keys[flag][1].clear();
}

std::string WhyNotAGameKey(std::string_view key) {
    // Appended piece by piece: "\"" + std::string(key) trips GCC 12's -Wrestrict at -O3 (a false alarm).
    std::string quoted = "\"";
    quoted.append(key).append("\"");
    if (IsWindowKey(key)) return quoted + " is kept for the window";
    if (!IsBindableKey(key)) return quoted + " is not a key the game can use";
    return "";
}

std::string CheckKeyBindings(const KeyBindings& bindings) {
    for (int flag = 0; flag < kKeyFlagCount; ++flag) {
        const std::string game(kGameKeyNames[flag]);
        const auto& keys = bindings.keys[flag];
        // A set with only its second slot filled is refused too, not shifted as BindKey would do.
        if (keys[0].empty()) return game + " has no key";
        for (const std::string& key : keys) {
            if (key.empty()) continue;
            if (const std::string why = WhyNotAGameKey(key); !why.empty()) return game + ": " + why;
            const auto [firstFlag, firstSlot] = FindKey(bindings, key);
            // Compares addresses, not text, so `key` must stay a reference into `bindings`. With
            // "A" under both left and right, left passes as the first holder and right is
            // reported; "A" in both slots of left is caught at slot 1.
            if (firstFlag != flag || &bindings.keys[firstFlag][firstSlot] != &key)
                return game + ": \"" + key + "\" is also given to " + std::string(kGameKeyNames[firstFlag]);
        }
    }
    return "";
}

}  // namespace krast
