// The player's settings: what they are, read from and written as TOML text (toml++). No SDL and no files
// here.
#include "shell/window/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <sstream>

namespace krast {

namespace {

// Upper bound for both sides of a saved window. Integers from the file are 64-bit, but every range
// checked here fits an int, so the int casts below lose nothing.
constexpr int kLargestWindowSide = 16384;
// Positions may be negative, since a screen left of or above the main one has negative
// coordinates; the range runs from -65536 to 65536.
constexpr int kFarthestPosition = 65536;

// Reads one table's entries, noting each problem once with the entry's full name.
class EntryReader {
  public:
    // Keeps a reference, not a copy: readers for nested tables add to the same list, which must
    // outlive them.
    EntryReader(std::vector<std::string>& problems, std::string prefix)
        : problems_(problems), prefix_(std::move(prefix)) {}

    // At the top level the prefix is empty; inside the window table it is "window.", so a bad
    // width reads "window.width: not a whole number".
    void Problem(std::string_view key, const std::string& what) {
        problems_.push_back(prefix_ + std::string(key) + ": " + what);
    }

    // Gives the value only when it is a whole number from low to high, both included; otherwise
    // notes one problem and returns nothing, so the caller leaves the setting as it was.
    std::optional<int64_t> Integer(std::string_view key, const toml::node& node, int64_t low, int64_t high) {
        // value_exact takes the TOML type as written and converts nothing: 800.0 or "800" is
        // refused where 800 is taken.
        const auto value = node.value_exact<int64_t>();
        if (!value) {
            Problem(key, "not a whole number");
        } else if (*value < low || *value > high) {
            Problem(key, std::to_string(*value) + " is out of range (" + std::to_string(low) + " to " +
                             std::to_string(high) + ")");
        } else {
            return value;
        }
        return std::nullopt;
    }

    std::optional<bool> Boolean(std::string_view key, const toml::node& node) {
        const auto value = node.value_exact<bool>();
        if (!value) Problem(key, "not true or false");
        return value;
    }

    std::optional<std::string> String(std::string_view key, const toml::node& node) {
        const auto value = node.value_exact<std::string>();
        if (!value) Problem(key, "not a text in quotes");
        return value;
    }

    void Unknown(std::string_view key) { problems_.push_back("unknown entry " + prefix_ + std::string(key)); }

    // Calls `read` with every entry of `node` as a table; a node that is no table is one problem.
    template <typename Read>
    void Table(std::string_view key, const toml::node& node, Read read) {
        const toml::table* table = node.as_table();
        if (!table) {
            Problem(key, "not a table");
            return;
        }
        EntryReader inner(problems_, prefix_ + std::string(key) + ".");
        for (auto&& [name, value] : *table) read(inner, name.str(), value);
    }

  private:
    std::vector<std::string>& problems_;
    std::string prefix_;
};

// Each entry stands alone: a bad one is reported and its field keeps the value it already has,
// while the others still count. A key outside this list is reported as unknown and changes
// nothing.
void ReadWindow(EntryReader& reader, std::string_view key, const toml::node& value, Settings& s) {
    if (key == "width") {
        if (auto v = reader.Integer(key, value, kMinWindowWidth, kLargestWindowSide)) s.windowWidth = int(*v);
    } else if (key == "height") {
        if (auto v = reader.Integer(key, value, kMinWindowHeight, kLargestWindowSide))
            s.windowHeight = int(*v);
    } else if (key == "x") {
        if (auto v = reader.Integer(key, value, -kFarthestPosition, kFarthestPosition)) s.windowX = int(*v);
    } else if (key == "y") {
        if (auto v = reader.Integer(key, value, -kFarthestPosition, kFarthestPosition)) s.windowY = int(*v);
    } else if (key == "scaling") {
        if (auto v = reader.String(key, value)) {
            if (*v == "stretched") {
                s.scaling = ScaleMode::Stretch;
            } else if (*v == "sharp") {
                s.scaling = ScaleMode::Integer;
            } else {
                reader.Problem(key, "\"" + *v + "\" is neither \"stretched\" nor \"sharp\"");
            }
        }
    } else if (key == "fullscreen") {
        if (auto v = reader.Boolean(key, value)) s.fullscreen = *v;
    } else {
        reader.Unknown(key);
    }
}

// "25, 50, 75 and 100": the volume steps, as a sentence names them.
std::string VolumeStepsText() {
    std::string text;
    const size_t count = std::size(kVolumeSteps);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += i + 1 == count ? " and " : ", ";
        text += std::to_string(kVolumeSteps[i]);
    }
    return text;
}

void ReadSound(EntryReader& reader, std::string_view key, const toml::node& value, Settings& s) {
    if (key == "on") {
        if (auto v = reader.Boolean(key, value)) s.soundOn = *v;
    } else if (key == "volume") {
        if (auto v = reader.Integer(key, value, 0, 100)) {
            // The range check comes first, so 150 is reported as out of range, while 60 passes it
            // and is refused here because it is not a step.
            if (std::find(std::begin(kVolumeSteps), std::end(kVolumeSteps), *v) != std::end(kVolumeSteps)) {
                s.volumePercent = int(*v);
            } else {
                reader.Problem(key, std::to_string(*v) + " is not one of " + VolumeStepsText());
            }
        }
    } else {
        reader.Unknown(key);
    }
}

// One game key's keys: a name, or a list of one or two names. "" with `keys` set, else the problem.
std::string ReadGameKeys(const toml::node& value, std::array<std::string, 2>& keys) {
    // Clears the defaults the caller put there; otherwise a single name would leave the default
    // second key in place beside it.
    keys = {"", ""};
    if (auto single = value.value_exact<std::string>()) {
        keys[0] = *single;
        return "";
    }
    const toml::array* list = value.as_array();
    if (!list || list->empty() || list->size() > 2) return "not one or two key names";
    for (size_t i = 0; i < list->size(); ++i) {
        auto name = (*list)[i].value_exact<std::string>();
        if (!name || name->empty()) return "not one or two key names";
        keys[i] = *name;
    }
    return "";
}

// The keys table as a whole: any problem in it gives the default keys, which never conflict.
void ReadKeys(std::vector<std::string>& problems, const toml::node& node, Settings& s) {
    const toml::table* table = node.as_table();
    if (!table) {
        problems.push_back("keys: not a table; the default keys are used");
        return;
    }
    // Starts from the defaults, so a game key the table leaves out keeps its own. The table is
    // read into this copy, and s.keys is set only once everything has passed, so a problem halfway
    // leaves no mix of old and new keys.
    KeyBindings bindings = DefaultKeyBindings();
    std::string problem;
    for (auto&& [name, value] : *table) {
        // The position in kGameKeyNames is also the index into bindings.keys, so the two must keep
        // the same order; FormatSettings relies on it too.
        const auto flag = std::find(kGameKeyNames.begin(), kGameKeyNames.end(), name.str());
        if (flag == kGameKeyNames.end()) {
            problem = "unknown game key \"" + std::string(name.str()) + "\"";
        } else if (auto what = ReadGameKeys(value, bindings.keys[flag - kGameKeyNames.begin()]);
                   !what.empty()) {
            problem = std::string(name.str()) + ": " + what;
        }
        if (!problem.empty()) break;
    }
    // CheckKeyBindings gets the finished set, defaults included, and only if reading found no
    // problem, since its answer overwrites the text in problem.
    if (problem.empty()) problem = CheckKeyBindings(bindings);
    if (problem.empty()) {
        s.keys = bindings;
    } else {
        problems.push_back("keys." + problem + "; the default keys are used");
    }
}

}  // namespace

SettingsRead ParseSettings(std::string_view text) {
    SettingsRead read;
    Settings& s = read.settings;
    toml::table root;
    try {
        // Parsing is all or nothing: a syntax error anywhere throws before root is assigned, so
        // even the entries above the faulty line are not used.
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        read.problems.push_back("line " + std::to_string(error.source().begin.line) + ": " +
                                std::string(error.description()) + "; every setting is at its default");
        return read;
    }
    EntryReader reader(read.problems, "");
    for (auto&& [name, value] : root) {
        const std::string_view key = name.str();
        if (key == "language") {
            if (auto v = reader.String(key, value)) {
                if (auto language = LanguageNamed(*v)) {
                    s.language = *language;
                } else {
                    reader.Problem(key, "\"" + *v + "\" is neither \"ja\" nor \"en\"");
                }
            }
        } else if (key == "window") {
            reader.Table(key, value, [&](EntryReader& r, std::string_view k, const toml::node& v) {
                ReadWindow(r, k, v, s);
            });
        } else if (key == "sound") {
            reader.Table(key, value, [&](EntryReader& r, std::string_view k, const toml::node& v) {
                ReadSound(r, k, v, s);
            });
        } else if (key == "keys") {
            ReadKeys(read.problems, value, s);
        } else if (key == "help") {
            reader.Table(key, value, [&](EntryReader& r, std::string_view k, const toml::node& v) {
                if (k != "told") return r.Unknown(k);
                if (auto told = r.Boolean(k, v)) s.toldAboutHelp = *told;
            });
        } else {
            reader.Unknown(key);
        }
    }
    return read;
}

std::string FormatSettings(const Settings& s) {
    toml::table window;
    // Width and height are written as a pair or not at all: a side of 0 leaves both out, and the
    // next read then keeps its defaults.
    if (s.windowWidth > 0 && s.windowHeight > 0) {
        window.insert("width", s.windowWidth);
        window.insert("height", s.windowHeight);
    }
    // A position needs both coordinates; zero and negative ones count, as the test is whether each
    // optional is set, not its value.
    if (s.windowX && s.windowY) {
        window.insert("x", *s.windowX);
        window.insert("y", *s.windowY);
    }
    window.insert("scaling", s.scaling == ScaleMode::Integer ? "sharp" : "stretched");
    window.insert("fullscreen", s.fullscreen);
    toml::table keys;
    for (int flag = 0; flag < kKeyFlagCount; ++flag) {
        toml::array names;
        for (const std::string& name : s.keys.keys[flag]) {
            // Unused slots are left out, since ReadGameKeys refuses an empty name in a list: one
            // name and an empty slot become a list of one.
            if (!name.empty()) names.push_back(name);
        }
        keys.insert(kGameKeyNames[flag], std::move(names));
    }
    // toml++ tables keep their keys sorted, so the same settings give the same text whatever the
    // order of the inserts; SettingsFile::Save compares texts to decide whether to write.
    toml::table root{
        {"language", LanguageName(s.language)},
        {"window", std::move(window)},
        {"sound", toml::table{{"on", s.soundOn}, {"volume", s.volumePercent}}},
        {"keys", std::move(keys)},
        {"help", toml::table{{"told", s.toldAboutHelp}}},
    };
    std::ostringstream out;
    out << "# The Krast of MORVEX: the player's settings, written by the game whenever one changes.\n"
        << root << "\n";
    return out.str();
}

}  // namespace krast
