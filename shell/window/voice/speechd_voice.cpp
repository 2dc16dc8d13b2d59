// The desktop's speech through speech-dispatcher (libspeechd), and GNOME's screen reader setting.
#include <gio/gio.h>
#include <libspeechd.h>

#include <cstdlib>
#include <optional>

#include "shell/window/voice/desktop_voice.h"

namespace krast {

namespace {

class SpeechdVoice : public DesktopVoice {
  public:
    explicit SpeechdVoice(SPDConnection* connection) : connection_(connection) {}
    ~SpeechdVoice() override { spd_close(connection_); }

    void Say(const std::vector<std::string>& texts, MessageLanguage language) override {
        if (!language_ || *language_ != language) {
            spd_set_language(connection_, language == MessageLanguage::English ? "en" : "ja");
            language_ = language;
        }
        std::string words;
        for (const std::string& text : texts) words += (words.empty() ? "" : " ") + text;
        spd_cancel(connection_);
        spd_say(connection_, SPD_TEXT, words.c_str());
    }

  private:
    SPDConnection* connection_;
    std::optional<MessageLanguage> language_;
};

}  // namespace

std::unique_ptr<DesktopVoice> DesktopVoice::Open(std::string* why) {
    char* error = nullptr;
    SPDConnection* connection = spd_open2("krast", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection) {
        *why = std::string("the speech service cannot be reached: ") + (error ? error : "no reason given");
        free(error);
        return nullptr;
    }
    return std::make_unique<SpeechdVoice>(connection);
}

bool DesktopScreenReaderOn() {
    // Looked up first: asking GSettings for a schema that is not installed ends the program.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return false;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE);
    if (!schema) return false;
    const bool known = g_settings_schema_has_key(schema, "screen-reader-enabled");
    g_settings_schema_unref(schema);
    if (!known) return false;
    GSettings* settings = g_settings_new("org.gnome.desktop.a11y.applications");
    const bool on = g_settings_get_boolean(settings, "screen-reader-enabled");
    g_object_unref(settings);
    return on;
}

}  // namespace krast
