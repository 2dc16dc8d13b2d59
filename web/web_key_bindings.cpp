// What the page calls for its key settings: the desktop's rules for binding keys. Bindings go both ways as
// eight lines in key-flag order (left, right, up, down, space, enter, tab, shift), each one key name or
// two split by a tab, keys named as the desktop names them ("Left", "Return", "Keypad Enter", "A").
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "shell/window/key_bindings.h"

namespace {

std::string lastText;  // keeps a returned string alive until the next call

const char* Returned(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

std::string ToLines(const krast::KeyBindings& bindings) {
    std::string lines;
    for (const auto& keys : bindings.keys) {
        lines += keys[0];
        if (!keys[1].empty()) lines += "\t" + keys[1];
        lines += "\n";
    }
    return lines;
}

// The page's lines as bindings; a game key without a line, or with more than two keys, has none.
krast::KeyBindings FromLines(std::string_view text) {
    krast::KeyBindings bindings;
    for (int flag = 0; flag < krast::kKeyFlagCount && !text.empty(); ++flag) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t tab = line.find('\t');
        bindings.keys[flag][0] = std::string(line.substr(0, tab));
        if (tab == std::string_view::npos) continue;
        const std::string_view second = line.substr(tab + 1);
        bindings.keys[flag][1] = second.find('\t') == std::string_view::npos ? std::string(second) : "";
        if (bindings.keys[flag][1].empty()) bindings.keys[flag][0].clear();
    }
    return bindings;
}

const char* RefusalName(krast::BindingRefusal::Reason reason) {
    switch (reason) {
        case krast::BindingRefusal::WindowKey:
            return "windowKey";
        case krast::BindingRefusal::NotAGameKey:
            return "notAGameKey";
        case krast::BindingRefusal::UsedByAnother:
            return "usedByAnother";
        case krast::BindingRefusal::None:
            break;
    }
    return "";
}

}  // namespace

extern "C" {

// The original's keys: the arrows, Space, Return and the keypad's Enter, Tab and both Shift keys.
EMSCRIPTEN_KEEPALIVE const char* krast_default_key_bindings() {
    return Returned(ToLines(krast::DefaultKeyBindings()));
}

// "" when the bindings may be used, else what is wrong with them (one line).
EMSCRIPTEN_KEEPALIVE const char* krast_check_key_bindings(const char* lines) {
    return Returned(krast::CheckKeyBindings(FromLines(lines)));
}

// Gives game key `flag` (0 to 7) the key `keyName` in `slot` (0 or 1). Returns "bound" and the new
// bindings' lines, or "refused REASON [GAME KEY]" (REASON windowKey, notAGameKey or usedByAnother, with
// the game key that has the key).
EMSCRIPTEN_KEEPALIVE const char* krast_bind_key(const char* lines, int flag, int slot, const char* keyName) {
    krast::KeyBindings bindings = FromLines(lines);
    if (flag < 0 || flag >= krast::kKeyFlagCount || slot < 0 || slot > 1) {
        return Returned("refused notAGameKey");
    }
    const krast::BindingRefusal refusal = krast::BindKey(bindings, flag, slot, keyName);
    if (refusal.reason == krast::BindingRefusal::None) return Returned("bound\n" + ToLines(bindings));
    std::string refused = std::string("refused ") + RefusalName(refusal.reason);
    if (refusal.otherFlag >= 0) refused += " " + std::string(krast::kGameKeyNames[refusal.otherFlag]);
    return Returned(refused);
}
}
