// The player's settings: what they are, read from and written as TOML text (toml++). No SDL and no files
// here.
#include "shell/window/files/settings.h"

namespace krast::toml_checks {
// Set when one of toml++'s own checks of its parser fails on this thread.
inline thread_local bool failed = false;
inline void Fail() {
    failed = true;
}
}  // namespace krast::toml_checks

// toml++ checks its parser with assert(): a malformed file would abort a build without NDEBUG, and
// with NDEBUG some checks become promises to the optimiser. Here a failed check is only noted, toml++
// goes on as a release build does, and the text is then not read.
#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::krast::toml_checks::Fail())
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace krast {

namespace {

constexpr int kLargestWindowSide = 16384;
constexpr int kFarthestPosition = 65536;

// Reads one table's entries, noting each problem once with the entry's full name.
class EntryReader {
  public:
    // `unknown`: where entries this program does not know are kept.
    EntryReader(SettingsRead& read, std::string prefix, toml::table& unknown)
        : read_(read), problems_(read.problems), prefix_(std::move(prefix)), unknown_(unknown) {}

    void Problem(std::string_view key, const std::string& what) {
        problems_.push_back(prefix_ + std::string(key) + ": " + what);
        read_.valuesLost = true;
    }

    std::optional<int64_t> Integer(std::string_view key, const toml::node& node, int64_t low, int64_t high) {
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

    void Unknown(std::string_view key, const toml::node& value) {
        problems_.push_back("unknown entry " + prefix_ + std::string(key));
        unknown_.insert(key, value);
    }

    // Calls `read` with every entry of `node` as a table; a node that is no table is one problem.
    template <typename Read>
    void Table(std::string_view key, const toml::node& node, Read read) {
        const toml::table* table = node.as_table();
        if (!table) {
            Problem(key, "not a table");
            return;
        }
        toml::table unknownInside;
        EntryReader inner(read_, prefix_ + std::string(key) + ".", unknownInside);
        for (auto&& [name, value] : *table) read(inner, name.str(), value);
        if (!unknownInside.empty()) unknown_.insert(key, std::move(unknownInside));
    }

  private:
    SettingsRead& read_;
    std::vector<std::string>& problems_;
    std::string prefix_;
    toml::table& unknown_;
};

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
            if (*v == "fit") {
                s.scaling = ScaleMode::Fit;
            } else if (*v == "stretched") {
                s.scaling = ScaleMode::Stretch;
            } else if (*v == "sharp") {
                s.scaling = ScaleMode::Integer;
            } else {
                reader.Problem(key, "\"" + *v + "\" is none of \"fit\", \"sharp\" and \"stretched\"");
            }
        }
    } else if (key == "fullscreen") {
        if (auto v = reader.Boolean(key, value)) s.fullscreen = *v;
    } else {
        reader.Unknown(key, value);
    }
}

constexpr std::pair<SpeechAloud, const char*> kSpeechAloudNames[] = {
    {SpeechAloud::WithScreenReader, "screen-reader"},
    {SpeechAloud::Always, "always"},
    {SpeechAloud::Never, "never"},
};

const char* SpeechAloudName(SpeechAloud aloud) {
    for (const auto& [value, name] : kSpeechAloudNames) {
        if (value == aloud) return name;
    }
    return kSpeechAloudNames[0].second;
}

std::optional<SpeechAloud> SpeechAloudNamed(std::string_view name) {
    for (const auto& [value, named] : kSpeechAloudNames) {
        if (name == named) return value;
    }
    return std::nullopt;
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
            if (std::find(std::begin(kVolumeSteps), std::end(kVolumeSteps), *v) != std::end(kVolumeSteps)) {
                s.volumePercent = int(*v);
            } else {
                reader.Problem(key, std::to_string(*v) + " is not one of " + VolumeStepsText());
            }
        }
    } else {
        reader.Unknown(key, value);
    }
}

// One game key's keys: a name, or a list of one or two names. "" with `keys` set, else the problem.
std::string ReadGameKeys(const toml::node& value, std::array<std::string, 2>& keys) {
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

// The keys table. A name that is no key the game can use is left out, and the game key keeps its other
// name (or its default keys when none is left); a table that cannot be read, or keys given twice, give
// the default keys, which never conflict.
void ReadKeys(SettingsRead& read, const toml::node& node, Settings& s) {
    std::vector<std::string>& problems = read.problems;
    const toml::table* table = node.as_table();
    if (!table) {
        problems.push_back("keys: not a table; the default keys are used");
        read.valuesLost = true;
        return;
    }
    KeyBindings bindings = DefaultKeyBindings();
    std::string problem;
    for (auto&& [name, value] : *table) {
        const auto flag = std::find(kGameKeyNames.begin(), kGameKeyNames.end(), name.str());
        if (flag == kGameKeyNames.end()) {
            problem = "unknown game key \"" + std::string(name.str()) + "\"";
            break;
        }
        const std::string game(name.str());
        std::array<std::string, 2>& keys = bindings.keys[flag - kGameKeyNames.begin()];
        if (auto what = ReadGameKeys(value, keys); !what.empty()) {
            problem = game + ": " + what;
            break;
        }
        std::array<std::string, 2> kept{"", ""};
        for (const std::string& key : keys) {
            if (key.empty()) continue;
            if (const std::string why = WhyNotAGameKey(key); !why.empty()) {
                problems.push_back("keys." + game + ": " + why + "; it is left out");
                read.valuesLost = true;
            } else {
                (kept[0].empty() ? kept[0] : kept[1]) = key;
            }
        }
        keys = kept[0].empty() ? DefaultKeyBindings().keys[flag - kGameKeyNames.begin()] : kept;
    }
    if (problem.empty()) problem = CheckKeyBindings(bindings);
    if (problem.empty()) {
        s.keys = bindings;
    } else {
        problems.push_back("keys." + problem + "; the default keys are used");
        read.valuesLost = true;
    }
}

// What the player reads for what toml++ says of a mistake in the text, in English and in Japanese
// (toml++'s own words, and no Japanese, when none fits).
std::pair<std::string, std::string> InPlayersWords(std::string_view description) {
    struct Mistake {
        std::string_view says, english, japanese;
    };
    static constexpr Mistake kMistakes[] = {
        {"control characters other than TAB", "a quoted text is not closed on its line",
         "引用符で囲んだ文字が行の中で閉じていません"},
        {"cannot redefine existing table", "a [section] is named twice", "同じ [見出し] が二度あります"},
        {"cannot redefine existing", "a setting is given twice", "同じ設定が二度あります"},
        {"table header: expected ']'", "a [section] name is not closed with ]",
         "[見出し] が ] で閉じていません"},
        {"expected value", "a setting has no value after its =", "= の後に値がありません"},
        {"expected '='", "a setting's name is not followed by =", "設定の名前の後に = がありません"},
        {"could not determine value type",
         "a value is neither a number, true or false, nor a text in quotes (write \"en\", not en)",
         "値が数でも true や false でも引用符で囲んだ文字でもありません (en ではなく \"en\")"},
        {"array: encountered end-of-file", "a list [ ... ] is not closed with ]",
         "[ ... ] の並びが ] で閉じていません"},
        {"expected comma or closing ']'", "the names in a list [ ... ] are not separated by commas",
         "[ ... ] の中の名前がコンマで区切られていません"},
        {"parsing boolean", "true and false are written in small letters",
         "true と false は小文字で書きます"},
        {"unknown escape sequence", "a text in quotes holds an unknown \\ sequence (write \\\\ for \\)",
         "引用符の中に知らない \\ の組み合わせがあります (\\ は \\\\ と書きます)"},
        {"parsing decimal integer", "a number holds something other than digits",
         "数に数字以外の文字があります"},
        {"expected keys, tables, whitespace or comments",
         "a line begins with something that is no setting's name", "行が設定の名前で始まっていません"},
        {"expected a comment or whitespace", "something follows the value on its line",
         "値の後に余計な文字があります"},
        {"encountered end-of-file", "the text ends in the middle of a setting",
         "設定の途中でファイルが終わっています"},
    };
    for (const Mistake& mistake : kMistakes) {
        if (description.find(mistake.says) != std::string_view::npos)
            return {std::string(mistake.english), std::string(mistake.japanese)};
    }
    return {std::string(description), ""};
}

// What toml++ is given: characters beyond ASCII only in comments (no setting needs them, and toml++ 3.3
// misreads some outside comments), and no nesting of brackets and braces, nor dots on one line (each dot
// of a key is one level more), beyond kMaxSettingsNesting; strings and comments are skipped. Returns
// "line N: ..." for the first thing refused, "" when the text may be parsed.
std::string CheckShape(std::string_view text) {
    int line = 1, depth = 0, dotsOnLine = 0;
    const auto refused = [&line](const std::string& what) {
        return "line " + std::to_string(line) + ": " + what;
    };
    const auto tooDeep = [&refused] {
        return refused("nested deeper than a settings file goes (" + std::to_string(kMaxSettingsNesting) +
                       " levels)");
    };
    const std::string beyondAscii = "a character beyond ASCII outside a comment";
    size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // the byte order mark some editors write
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\'') {  // a string, to its end (a one-line string also ends with its line)
            const size_t quotes = text.substr(i, 3) == std::string(3, c) ? 3 : 1;
            const std::string_view end = text.substr(i, quotes);
            for (i += quotes; i < text.size() && !text.substr(i).starts_with(end); ++i) {
                if (quotes == 1 && text[i] == '\n') break;
                if (c == '"' && text[i] == '\\' && i + 1 < text.size()) ++i;  // an escaped character
                if (static_cast<unsigned char>(text[i]) >= 0x80) return refused(beyondAscii);
                if (text[i] == '\n') ++line;
            }
            if (i < text.size() && text[i] != '\n') i += quotes;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) return refused(beyondAscii);
        if (c == '\n') {
            ++line;
            dotsOnLine = 0;
        } else if (c == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxSettingsNesting) return tooDeep();
        } else if (c == ']' || c == '}') {
            depth = std::max(0, depth - 1);
        } else if (c == '.') {
            if (++dotsOnLine > kMaxSettingsNesting) return tooDeep();
        }
        ++i;
    }
    return "";
}

// toml++ sizes an array's elements before it writes the array, with arithmetic that goes wrong for a
// fraction, an infinity or NaN (a negative logarithm cast to a size) and the most negative integer
// (negated): whether `node` holds none of them in an array (`inArray`: it is in one).
bool SizedSafelyByToml(const toml::node& node, bool inArray) {
    if (const toml::table* table = node.as_table()) {
        return std::all_of(table->begin(), table->end(),
                           [&](auto&& entry) { return SizedSafelyByToml(entry.second, inArray); });
    }
    if (const toml::array* array = node.as_array()) {
        return std::all_of(array->begin(), array->end(),
                           [](const toml::node& element) { return SizedSafelyByToml(element, true); });
    }
    if (!inArray) return true;
    if (const auto* number = node.as_floating_point()) {
        const double v = number->get();
        return v == 0.0 || (std::isfinite(v) && std::fabs(v) >= 1.0);
    }
    if (const auto* number = node.as_integer()) return number->get() != std::numeric_limits<int64_t>::min();
    return true;
}

}  // namespace

SettingsRead ParseSettings(std::string_view text) {
    SettingsRead read;
    Settings& s = read.settings;
    const auto unreadable = [&read](const std::string& what) {
        read.problems.push_back(what + "; every setting is at its default");
        read.unreadable = true;
        return read;
    };
    if (text.size() > kMaxSettingsBytes) {
        return unreadable("larger than a settings file (" + std::to_string(kMaxSettingsBytes) + " bytes)");
    }
    if (std::string refused = CheckShape(text); !refused.empty()) return unreadable(refused);
    toml::table root;
    toml_checks::failed = false;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        const auto [english, japanese] = InPlayersWords(error.description());
        const int line = static_cast<int>(error.source().begin.line);
        if (!japanese.empty()) read.mistake = SettingsMistake{line, japanese};
        return unreadable("line " + std::to_string(line) + ": " + english);
    }
    if (toml_checks::failed) return unreadable("not TOML that can be read");
    toml::table unknown;
    EntryReader reader(read, "", unknown);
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
            ReadKeys(read, value, s);
        } else if (key == "speech") {
            reader.Table(key, value, [&](EntryReader& r, std::string_view k, const toml::node& v) {
                if (k != "aloud") return r.Unknown(k, v);
                if (auto aloud = r.String(k, v)) {
                    if (auto named = SpeechAloudNamed(*aloud)) {
                        s.speechAloud = *named;
                    } else {
                        r.Problem(
                            k, "\"" + *aloud + "\" is none of \"screen-reader\", \"always\" and \"never\"");
                    }
                }
            });
        } else if (key == "help") {
            reader.Table(key, value, [&](EntryReader& r, std::string_view k, const toml::node& v) {
                if (k != "told") return r.Unknown(k, v);
                if (auto told = r.Boolean(k, v)) s.toldAboutHelp = *told;
            });
        } else {
            reader.Unknown(key, value);
        }
    }
    if (!unknown.empty() && !SizedSafelyByToml(unknown, false)) {
        read.valuesLost = true;  // not written at all: the player's file is kept aside instead
    } else if (!unknown.empty()) {
        std::ostringstream out;
        out << unknown;
        // toml++ writes some texts as TOML it cannot read back (one holding three quotes and a line
        // break), or as this reader refuses (an escaped character beyond ASCII, written as it is): such
        // entries cannot be carried over, and the player's file is kept aside instead.
        toml::table back;
        toml_checks::failed = false;
        try {
            back = toml::parse(out.str());
        } catch (const toml::parse_error&) {
        }
        if (!toml_checks::failed && back == unknown && CheckShape(out.str()).empty()) {
            read.unknownEntries = out.str();
        } else {
            read.valuesLost = true;
        }
    }
    return read;
}

std::string FormatSettings(const Settings& s, std::string_view unknownEntries) {
    toml::table window;
    // Each as it was read, so that what is written reads back the same (the window uses a pair only whole).
    if (s.windowWidth > 0) window.insert("width", s.windowWidth);
    if (s.windowHeight > 0) window.insert("height", s.windowHeight);
    if (s.windowX) window.insert("x", *s.windowX);
    if (s.windowY) window.insert("y", *s.windowY);
    window.insert("scaling", s.scaling == ScaleMode::Integer ? "sharp"
                             : s.scaling == ScaleMode::Fit   ? "fit"
                                                             : "stretched");
    window.insert("fullscreen", s.fullscreen);
    toml::table keys;
    for (int flag = 0; flag < kKeyFlagCount; ++flag) {
        toml::array names;
        for (const std::string& name : s.keys.keys[flag]) {
            if (!name.empty()) names.push_back(name);
        }
        keys.insert(kGameKeyNames[flag], std::move(names));
    }
    toml::table root{
        {"window", std::move(window)},
        {"sound", toml::table{{"on", s.soundOn}, {"volume", s.volumePercent}}},
        {"keys", std::move(keys)},
        {"help", toml::table{{"told", s.toldAboutHelp}}},
        {"speech", toml::table{{"aloud", SpeechAloudName(s.speechAloud)}}},
    };
    if (s.language) root.insert("language", LanguageName(*s.language));  // else the system's, as it changes
    // Entries this program does not know stay as they were, beside its own.
    toml::table unknown;
    try {
        unknown = toml::parse(unknownEntries);
    } catch (const toml::parse_error&) {
    }
    for (auto&& [name, value] : unknown) {
        toml::table* ours = root[name].as_table();
        if (!ours) {
            root.insert(name, value);
        } else if (const toml::table* inside = value.as_table()) {
            for (auto&& [innerName, innerValue] : *inside) ours->insert(innerName, innerValue);
        }
    }
    std::ostringstream out;
    out << "# The Krast of MORVEX: the player's settings, written by the game whenever one changes.\n"
        << root << "\n";
    return out.str();
}

}  // namespace krast
