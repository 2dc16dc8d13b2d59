// The desktop's speech through speech-dispatcher (libspeechd), and GNOME's screen reader setting.
#include <gio/gio.h>
#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/window/voice/desktop_voice.h"

namespace krast {

namespace {

// Speaks on a thread of its own: the game thread hands over what to say and goes on, so neither the game nor
// the quit (which joins the game thread) waits for the service, which answers each call before the next one
// and may take seconds to (a quit once waited 32 s for it). What is handed over while the speaker is busy
// replaces what it has not yet begun to say, which it would have cut off anyway. The speaker connects too:
// a service that takes the connection and never answers holds it, not the window.
class SpeechdVoice : public DesktopVoice {
  public:
    struct Words {
        std::string text;
        MessageLanguage language;
    };
    enum class Link { Connecting, Connected, Failed };
    // Between the voice and its speaker, which may outlive it.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<Words> next;
        Link link = Link::Connecting;
        std::string failure;  // why the connection failed
        bool ending = false;  // also set when nobody waits for the connection any more
        bool closed = false;
    };

    explicit SpeechdVoice(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    // The service is told goodbye if it answers soon; otherwise the speaker is left to end with the program.
    ~SpeechdVoice() override {
        std::unique_lock lock(shared_->mutex);
        shared_->ending = true;
        shared_->changed.notify_all();
        shared_->changed.wait_for(lock, kLongestGoodbye, [this] { return shared_->closed; });
    }

    void Say(const std::vector<std::string>& texts, MessageLanguage language) override {
        std::string words;
        for (const std::string& text : texts) words += (words.empty() ? "" : " ") + text;
        std::lock_guard lock(shared_->mutex);
        shared_->next = Words{std::move(words), language};
        shared_->changed.notify_all();
    }

    static void Speak(Shared& shared) {
        char* error = nullptr;
        SPDConnection* connection =
            spd_open2("krast", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        std::unique_lock lock(shared.mutex);
        if (!connection) {
            shared.link = Link::Failed;
            shared.failure = error ? error : "no reason given";
            free(error);
            shared.changed.notify_all();
            return;
        }
        shared.link = Link::Connected;
        shared.changed.notify_all();
        std::optional<MessageLanguage> language;
        while (true) {
            shared.changed.wait(lock, [&] { return shared.ending || shared.next; });
            if (shared.ending) break;
            const Words words = std::move(*shared.next);
            shared.next.reset();
            lock.unlock();
            if (language != words.language) {
                spd_set_language(connection, words.language == MessageLanguage::English ? "en" : "ja");
                language = words.language;
            }
            spd_cancel(connection);
            spd_say(connection, SPD_TEXT, words.text.c_str());
            lock.lock();
        }
        lock.unlock();
        spd_close(connection);
        lock.lock();
        shared.closed = true;
        shared.changed.notify_all();
    }

  private:
    static constexpr std::chrono::milliseconds kLongestGoodbye{200};

    std::shared_ptr<Shared> shared_;
};

// How long the window waits for the service to take it on: a running service answers in milliseconds, one
// started for the program in well under a second.
constexpr std::chrono::seconds kLongestConnect{3};

}  // namespace

std::unique_ptr<DesktopVoice> DesktopVoice::Open(std::string* why) {
    auto shared = std::make_shared<SpeechdVoice::Shared>();
    std::thread([shared] { SpeechdVoice::Speak(*shared); }).detach();
    std::unique_lock lock(shared->mutex);
    if (!shared->changed.wait_for(lock, kLongestConnect,
                                  [&] { return shared->link != SpeechdVoice::Link::Connecting; })) {
        shared->ending = true;  // a connection that comes after all is closed at once
        *why = "the speech service does not answer";
        return nullptr;
    }
    if (shared->link == SpeechdVoice::Link::Failed) {
        *why = "the speech service cannot be reached: " + shared->failure;
        return nullptr;
    }
    lock.unlock();
    return std::make_unique<SpeechdVoice>(std::move(shared));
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
