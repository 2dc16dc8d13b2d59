// The windowed game's demos: watching one, recording one, and the state dump when the game quits.
#include "shell/window/demo_session.h"

#include <cstdio>
#include <filesystem>

#include "game/game_thread.h"
#include "game/state_dump.h"

namespace krast {

namespace {

// While fast-forwarding, one frame in this many is waited for and shown.
constexpr uint32_t kFastForwardFrames = 8;

}  // namespace

DemoSessionHost::DemoSessionHost(Platform& window, std::optional<Demo> watched, DemoRecorder* recorder,
                                 WindowDemoControls controls, std::string watchedName)
    : window_(window), recorder_(recorder), controls_(std::move(controls)) {
    if (watched) {
        watched_.emplace(std::move(*watched));
        watching_ = true;
        if (controls_.setTitleNote)
            controls_.setTitleNote(" - watching " + watchedName + " (hold F5 to speed up)");
    }
}

template <typename Call>
void DemoSessionHost::UnlessStopping(Call call) {
    if (stopping_) return;
    try {
        call();
    } catch (const GameStopped&) {
        stopping_ = true;
    }
}

void DemoSessionHost::WaitFrame(const BackBuffer& frame) {
    if (FastForwarding() && ++skippedFrames_ % kFastForwardFrames != 0) return;
    UnlessStopping([&] { window_.WaitFrame(frame); });
}

uint8_t DemoSessionHost::ReadKeys(bool polling) {
    if (stopping_) throw GameStopped{};
    const uint8_t keyboard = window_.ReadKeys(polling);  // throws GameStopped when quitting
    uint8_t mask = keyboard;
    if (watching_) {
        if (auto next = watched_->Next()) {
            mask = *next;
        } else {
            watching_ = false;  // the player takes over at this very read
            if (controls_.setTitleNote) controls_.setTitleNote("");
        }
    }
    if (recorder_) recorder_->Record(mask);
    return mask;
}

void DemoSessionHost::LoadSound(const char* fileName) {
    UnlessStopping([&] { window_.LoadSound(fileName); });
}

void DemoSessionHost::PlaySound(int32_t slot, SoundMode mode) {
    // Fast-forward does not stop for a sound to end.
    if (mode == SoundMode::ToEnd && FastForwarding()) mode = SoundMode::Background;
    UnlessStopping([&] { window_.PlaySound(slot, mode); });
}

void DemoSessionHost::StopSound() {
    UnlessStopping([&] { window_.StopSound(); });
}

std::unique_ptr<DemoSession> DemoSession::Prepare(const LaunchOptions& options, std::string* error) {
    std::unique_ptr<DemoSession> session(new DemoSession(options));
    if (!options.playPath.empty()) {
        session->watched_ = LoadDemo(options.playPath, error);
        if (!session->watched_) return nullptr;
    }
    if (!options.recordPath.empty()) {
        session->recorder_ = DemoRecorder::Create(options.recordPath, options.force, error);
        if (!session->recorder_) return nullptr;
    }
    return session;
}

void DemoSession::PlayGame(Platform& window, WindowDemoControls controls) {
    if (controls.setTitleNote && recorder_) controls.setTitleNote(" - recording " + options_.recordPath);
    host_ =
        std::make_unique<DemoSessionHost>(window, std::move(watched_), recorder_.get(), std::move(controls),
                                          std::filesystem::path(options_.playPath).filename().string());
    game_ = std::make_unique<Game>(*host_, GamePictures());
    GameThread(*game_);
}

int DemoSession::Finish(int status) {
    std::string error;
    if (recorder_ && !recorder_->Finish(&error)) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        status = 1;
    }
    if (game_ && !options_.dumpStatePath.empty() &&
        !WriteStateDump(game_->state, game_->log, options_.dumpStatePath, &error)) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        status = 1;
    }
    return status;
}

void DemoSession::Abandon() {
    if (recorder_) recorder_->Discard();
    recorder_.reset();
}

}  // namespace krast
