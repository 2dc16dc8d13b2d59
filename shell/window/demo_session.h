// The windowed game's demos: watching one, recording one, and the state dump when the game quits.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "demo/demo_file.h"
#include "demo/demo_recorder.h"
#include "game/game.h"
#include "game/platform.h"
#include "shell/launch_options.h"

namespace krast {

// What the session needs from the window, called on the game thread.
struct WindowDemoControls {
    std::function<bool()> fastForwardHeld;                 // the fast-forward key is held
    std::function<void(const std::string&)> setTitleNote;  // shown after the window's title; "" for none
};

// Stands between the window's Platform and the game. While a demo is watched its masks replace the
// keyboard's, read by read; at the first read past its end the keyboard takes over. Every mask the
// game gets can be recorded. When the program quits, the game runs on without waits or sound to its
// next key read and stops there, as a headless run of the recording stops at the same read, so the
// two state dumps agree.
class DemoSessionHost : public Platform {
  public:
    DemoSessionHost(Platform& window, std::optional<Demo> watched, DemoRecorder* recorder,
                    WindowDemoControls controls, std::string watchedName);

    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;

  private:
    bool FastForwarding() const {
        return watching_ && controls_.fastForwardHeld && controls_.fastForwardHeld();
    }
    template <typename Call>
    void UnlessStopping(Call call);

    Platform& window_;
    std::optional<DemoPlayer> watched_;
    bool watching_ = false;
    DemoRecorder* recorder_;
    WindowDemoControls controls_;
    bool stopping_ = false;  // the program quits: run on to the next key read
    uint32_t skippedFrames_ = 0;
};

// A session of the windowed game: prepared before the window opens, so that a bad demo or a
// recording that may not be written is refused first; played on the game thread; finished after.
class DemoSession {
  public:
    // Loads the demo to watch and creates the recording. Nothing, with `error` set, on refusal.
    static std::unique_ptr<DemoSession> Prepare(const LaunchOptions& options, std::string* error);

    // The game thread's body: the whole game over `window`, until the program quits.
    void PlayGame(Platform& window, WindowDemoControls controls);

    // After the game thread has ended: completes the recording and writes the state dump.
    // Returns the exit status: `status`, or 1 when an output cannot be written.
    int Finish(int status);

    // The window never opened: a recording file it created is removed; a file it was to overwrite stays.
    void Abandon();

  private:
    explicit DemoSession(const LaunchOptions& options) : options_(options) {}

    LaunchOptions options_;
    std::optional<Demo> watched_;
    std::unique_ptr<DemoRecorder> recorder_;
    std::unique_ptr<DemoSessionHost> host_;
    std::unique_ptr<Game> game_;
};

}  // namespace krast
