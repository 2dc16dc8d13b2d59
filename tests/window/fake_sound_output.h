// A sound output for tests: records what the bank asks of it and plays nothing.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "shell/window/sound/sound_output.h"

namespace krast::test {

// Clips carry the file's bytes; a file starting with "BAD" does not decode.
class FakeSoundOutput : public SoundOutput {
  public:
    std::shared_ptr<const SoundClip> Decode(std::span<const uint8_t> file, std::string* why) override {
        // The size test comes first so that a file of fewer than three bytes is not read past its
        // end; an empty file decodes to an empty clip.
        if (file.size() >= 3 && std::string(file.begin(), file.begin() + 3) == "BAD") {
            *why = "not a sound";
            return nullptr;
        }
        return std::make_shared<SoundClip>(SoundClip{{file.begin(), file.end()}});
    }
    void Start(std::shared_ptr<const SoundClip> clip, bool loop) override {
        std::lock_guard lock(mutex_);
        playing_ = std::string(clip->samples.begin(), clip->samples.end());
        calls_.push_back((loop ? "loop " : "start ") + playing_);
    }
    // Returns at once, even during a loop, and leaves Playing() as it was: of waiting, stopping
    // and closing, only Stop() empties it.
    void WaitUntilSilent() override { Record("wait"); }
    void Stop() override {
        std::lock_guard lock(mutex_);
        playing_.clear();
        calls_.push_back("stop");
    }
    void Close() override { Record("close"); }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::string Playing() const {
        std::lock_guard lock(mutex_);
        return playing_;
    }
    void ClearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

  private:
    // Takes the mutex itself, and std::mutex is not recursive, so it must not be called with the
    // lock held; Start() and Stop() push their entries directly for that reason.
    void Record(const std::string& call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::string playing_;
};

}  // namespace krast::test
