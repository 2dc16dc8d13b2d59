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

    // The answer to `question` from the game as it stands: asked on the game's thread, or while the game
    // waits in one of its calls (the page, whose game is suspended there).
    std::string Answer(Question question) const {
        if (!game_) return "";
        switch (question) {
            case Question::None:
                break;
            case Question::Around:
                return narrator_.Around(*game_);
            case Question::InView:
                return narrator_.InView(*game_);
            case Question::Landmarks:
                return narrator_.Landmarks(*game_);
            case Question::Status:
                return narrator_.Status(*game_);
        }
        return "";
    }

  private:
    void Look() {
        if (!game_) return;
        std::vector<std::string> texts = narrator_.Look(*game_);
        if (const Question question = questions_ ? questions_->Take() : Question::None;
            question != Question::None)
            texts.push_back(Answer(question));
        if (!texts.empty()) say_(texts, FramesUnseen());
    }

    Say say_;
    const Game* game_ = nullptr;
    SpokenQuestions* questions_;
    Narrator narrator_;
};

}  // namespace krast
