// The player's settings as the window applies them: the language, the sound and its volume, the
// scaling, the view size and fullscreen, the keys; saved whenever one changes.
#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "screen/message_language.h"
#include "shell/window/files/settings.h"
#include "shell/window/overlay/menu_bar.h"
#include "shell/window/sdl_key_table.h"
#include "shell/window/sdl_window_view.h"
#include "shell/window/sound/sdl_sound_output.h"
#include "shell/window/sound/sound_bank.h"
#include "shell/window/window_layout.h"

namespace krast {

// How the window starts: the saved settings, and this run's own choices.
struct WindowStart {
    Settings settings;
    std::optional<MessageLanguage> languageThisRun;  // --language: kept unless changed in the menu
    MessageLanguage systemLanguage =
        MessageLanguage::Japanese;  // when neither the run nor a setting names one
    bool sayHelpKey =
        false;  // the title says once at the start that F1 shows the keys (a player's first start)
    bool speechThisRun = false;  // --speech: aloud this run, unless changed in the menu
};

// Window thread only, but for the getters marked any thread.
class WindowSettings {
  public:
    WindowSettings(WindowView& view, MenuBar& menu, SoundBank& sounds, SdlSoundOutput& output, KeyTable& keys)
        : view_(view), menu_(menu), sounds_(sounds), output_(output), keys_(keys) {}

    // Before the loop runs: called with the settings whenever one changes (Save), and at the end.
    void SetObserver(std::function<void(const Settings&)> observer) { observer_ = std::move(observer); }
    const std::function<void(const Settings&)>& Observer() const { return observer_; }

    // Once the window exists: the saved place is kept only when it is on a display; a saved size no
    // larger than the display; without one, the first size (FirstWindowSize).
    void Apply(const WindowStart& start);
    // The settings as they stand, the window's place and size included.
    Settings Current() const;
    void Save() const;

    void ToggleScaling();  // the next of fit, sharp and stretched
    void SetScaling(ScaleMode mode);
    void ToggleFullscreen();  // borderless on the whole display the window is on; back to the size it had
    void SetViewSize(ViewSize size);  // choosing the size the window already has applies it again
    void SetLanguage(MessageLanguage language);
    void SetVolume(int percent);
    // Chosen in the menu: the player's from now on (a --speech of this run gives way).
    void SetSpeechAloud(SpeechAloud aloud);

    // The keys, which the key binding screen changes; KeysChanged applies and saves them.
    KeyBindings& Keys() { return settings_.keys; }
    const KeyBindings& Keys() const { return settings_.keys; }
    void KeysChanged();
    // True the first time only: the title is to say that F1 shows the keys (kept in the settings).
    bool TellAboutHelp();

    // Any thread.
    MessageLanguage Language() const { return language_.load(); }
    int VolumePercent() const { return volumePercent_.load(); }
    ScaleMode Scaling() const { return scaleMode_.load(); }
    bool Fullscreen() const { return fullscreen_.load(); }
    SpeechAloud Speech() const { return speech_.load(); }

  private:
    WindowView& view_;
    MenuBar& menu_;
    SoundBank& sounds_;
    SdlSoundOutput& output_;
    KeyTable& keys_;
    std::function<void(const Settings&)> observer_;

    Settings settings_;
    std::optional<MessageLanguage> languageThisRun_;
    std::atomic<MessageLanguage> language_{MessageLanguage::Japanese};
    std::atomic<int> volumePercent_{100};
    std::atomic<ScaleMode> scaleMode_{ScaleMode::Fit};
    std::atomic<bool> fullscreen_{false};
    std::atomic<SpeechAloud> speech_{SpeechAloud::WithScreenReader};
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the window's size before fullscreen
    int windowedX_ = 0, windowedY_ = 0;           // and its place (PlaceToCreateAt)
};

}  // namespace krast
