// Stands between the game and `inner`, passing every call on, and has the narrator look at the game before
// each frame and key read; what it says goes to `say`. Changes nothing the game sees.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "demo/forwarding_platform.h"
#include "speech/narrator.h"

namespace krast {

// The questions a player may ask at any time ("where am I").
enum class Question : uint8_t { None, Around, InView, Landmarks, Status };

// The question asked last and not yet answered: asked from any thread, answered at the game's next look,
// on the game thread (a host wakes a rest to have it come soon).
class SpokenQuestions {
  public:
    void Ask(Question question) { next_.store(question, std::memory_order_relaxed); }
    Question Take() { return next_.exchange(Question::None, std::memory_order_relaxed); }

  private:
    std::atomic<Question> next_{Question::None};
};

class SpeakingHost : public ForwardingPlatform {
  public:
    // What one look says, in order (never empty); `unseen`: the frames of the moment are not shown (a quick
    // replay), so a voice may keep still.
    using Say = std::function<void(const std::vector<std::string>& texts, bool unseen)>;
    SpeakingHost(Platform& inner, Say say, SpokenQuestions* questions = nullptr)
        : ForwardingPlatform(inner), say_(std::move(say)), questions_(questions) {}
    void Follow(const Game& game) { game_ = &game; }

    void WaitFrame(const BackBuffer& frame) override {
        Look();
        ForwardingPlatform::WaitFrame(frame);
    }
    uint8_t ReadKeys(bool polling) override {
        Look();
        const uint8_t mask = ForwardingPlatform::ReadKeys(polling);
        narrator_.KeysRead(mask);
        return mask;
    }

  private:
    void Look() {
        if (!game_) return;
        std::vector<std::string> texts = narrator_.Look(*game_);
        switch (questions_ ? questions_->Take() : Question::None) {
            case Question::None:
                break;
            case Question::Around:
                texts.push_back(narrator_.Around(*game_));
                break;
            case Question::InView:
                texts.push_back(narrator_.InView(*game_));
                break;
            case Question::Landmarks:
                texts.push_back(narrator_.Landmarks(*game_));
                break;
            case Question::Status:
                texts.push_back(narrator_.Status(*game_));
                break;
        }
        if (!texts.empty()) say_(texts, FramesUnseen());
    }

    Say say_;
    const Game* game_ = nullptr;
    SpokenQuestions* questions_;
    Narrator narrator_;
};

}  // namespace krast
