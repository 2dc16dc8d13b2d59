// Stands between the game and `inner`, passing every call on, and has the narrator look at the game before
// each frame and key read; what it says goes to `say`. Changes nothing the game sees.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "game/platform.h"
#include "speech/narrator.h"

namespace krast {

// The questions a player may ask at any time ("where am I").
enum class Question : uint8_t { None, Around, InView, Landmarks, Status };

class SpeakingHost : public Platform {
  public:
    using Say = std::function<void(const std::string& text)>;
    SpeakingHost(Platform& inner, Say say) : inner_(inner), say_(std::move(say)) {}
    void Follow(const Game& game) { game_ = &game; }

    // Any thread: answered at the game's next look, on the game thread (a host wakes a rest to have it
    // come soon).
    void Ask(Question question) { question_.store(question, std::memory_order_relaxed); }

    void WaitFrame(const BackBuffer& frame) override {
        Look();
        inner_.WaitFrame(frame);
    }
    uint8_t ReadKeys(bool polling) override {
        Look();
        const uint8_t mask = inner_.ReadKeys(polling);
        narrator_.KeysRead(mask);
        return mask;
    }
    void LoadSound(const char* fileName) override { inner_.LoadSound(fileName); }
    void PlaySound(int32_t slot, SoundMode mode) override { inner_.PlaySound(slot, mode); }
    void StopSound() override { inner_.StopSound(); }
    bool FramesUnseen() override { return inner_.FramesUnseen(); }
    uint32_t RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) override {
        return inner_.RestUntilKeysChange(mask, mostTicks);
    }
    uint32_t LongestRest() override { return inner_.LongestRest(); }

  private:
    void Look() {
        if (!game_) return;
        for (const std::string& text : narrator_.Look(*game_)) say_(text);
        switch (question_.exchange(Question::None, std::memory_order_relaxed)) {
            case Question::None:
                break;
            case Question::Around:
                say_(narrator_.Around(*game_));
                break;
            case Question::InView:
                say_(narrator_.InView(*game_));
                break;
            case Question::Landmarks:
                say_(narrator_.Landmarks(*game_));
                break;
            case Question::Status:
                say_(narrator_.Status(*game_));
                break;
        }
    }

    Platform& inner_;
    Say say_;
    const Game* game_ = nullptr;
    Narrator narrator_;
    std::atomic<Question> question_{Question::None};
};

}  // namespace krast
