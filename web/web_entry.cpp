// What the page calls: load a demo, run a game (live or from a demo), read its state dump and recording.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_file.h"
#include "demo/demo_map.h"
#include "demo/run_report.h"
#include "demo/run_verdict.h"
#include "demo/theatre.h"
#include "game/game.h"
#include "game/game_calls.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "screen/message_language.h"
#include "speech/speaking_host.h"
#include "web/web_host.h"

namespace {

struct Run {
    std::unique_ptr<krast::WebHost> host;
    std::unique_ptr<krast::SpeakingHost> speaking;  // the narrator, between the game and the host
    std::unique_ptr<krast::Game> game;
};

// What the narrator has said in the current game, for the page's live regions: the last texts.
constexpr size_t kSpokenKept = 64;
std::deque<std::string> spoken;
uint64_t spokenBefore = 0;  // texts said before the first one kept

void Say(const std::vector<std::string>& texts, bool) {
    spoken.insert(spoken.end(), texts.begin(), texts.end());
    while (spoken.size() > kSpokenKept) {
        spoken.pop_front();
        ++spokenBefore;
    }
}

Run currentRun;
krast::Theatre theatre;  // the demo watched now, across the games its seeks start
std::optional<krast::Demo> loadedDemo;
uint64_t watchFrom = 0;           // where the next demo watched starts (krast_watch_from)
std::string demoName = "a demo";  // how the next demo's notes name it (krast_name_demo)
bool watchPaused = false;         // and whether it waits there, paused
krast::MessageLanguage messageLanguage = krast::MessageLanguage::Japanese;
std::string lastText;  // keeps a returned string alive until the next call

const char* Returned(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

// A host without waits, sounds or keys of its own: the warm-up's.
struct OutOfSight : krast::Platform {
    void WaitFrame(const krast::BackBuffer&) override {}
    uint8_t ReadKeys(bool) override { return 0; }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, krast::SoundMode) override {}
    void StopSound() override {}
};

// A demo replayed out of sight to its end, looked at as a report does.
struct LookedAt {
    explicit LookedAt(std::shared_ptr<const krast::Demo> demo)
        : replay(host, krast::DemoPlan{std::move(demo), UINT64_MAX, krast::AfterDemo::EndGame}),
          reporting(replay),
          game(reporting, krast::GamePictures()) {
        reporting.Follow(game);
        try {
            krast::GameThread(game);
        } catch (const krast::GameStopped&) {
        }
        report = reporting.Finish();
    }
    OutOfSight host;
    krast::ReplayHost replay;
    krast::ReportingHost reporting;
    krast::Game game;
    krast::RunReport report;
};

// How many reads of the first demo watched the warm-up replays.
constexpr uint64_t kWarmUpReads = 20000;
bool warmedUp = false;

// The header of the current game's recording and its notes (which program wrote it, where it goes on from).
std::string RecordingStart() {
    std::string text = std::string(krast::kDemoHeader) + "\n";
    for (const std::string& note : currentRun.host->Notes()) text += krast::DemoNoteLine(note);
    return text;
}

}  // namespace

// A seek starts the demo's game again, quickly up to `target` (0: watched from its start).
EM_JS(void, JsSeekStarted, (double target), { Module.krastPage.seekStarted(target); });

// 1 when the page has asked the game to stop (Quit, a new demo, a restart): no seek starts it again.
EM_JS(int, JsQuitRequested, (), { return Module.krastPage.quitRequested ? 1 : 0; });

extern "C" {

// Parses demo text for the next krast_run. Returns "" when it is good, else "line N: what is wrong".
EMSCRIPTEN_KEEPALIVE const char* krast_load_demo(const char* bytes, int length) {
    std::string error;
    loadedDemo = krast::ParseDemo(std::string_view(bytes, static_cast<size_t>(length)), &error);
    return Returned(loadedDemo ? "" : error);
}

// The most bytes of demo text the page hands krast_load_demo: the desktop's limit.
EMSCRIPTEN_KEEPALIVE double krast_demo_byte_limit() {
    return static_cast<double>(krast::kMaxDemoBytes);
}

// Once a page: the first reads of the demo loaded last replayed quickly, out of sight, in a game of their
// own, before it is watched. The browser runs code first from a quick compile, and compiles what runs
// often fully meanwhile: so the first seek of a long demo does not wait for that. Nothing of it is kept.
EMSCRIPTEN_KEEPALIVE void krast_warm_up_replay() {
    if (warmedUp || !loadedDemo) return;
    warmedUp = true;
    auto demo = std::make_shared<const krast::Demo>(krast::DemoPrefix(*loadedDemo, kWarmUpReads));
    OutOfSight host;
    krast::ReplayHost replay(host, krast::DemoPlan{std::move(demo), UINT64_MAX, krast::AfterDemo::EndGame});
    krast::Game game(replay, krast::GamePictures());
    try {
        krast::GameThread(game);
    } catch (const krast::GameStopped&) {
    }
}

// The verdict on demo text, the same block `krast --verify` prints, or "error: " and the reason when it is
// not a demo. `asReport` 1: the report of its games and floors as text instead (`--report -`).
EMSCRIPTEN_KEEPALIVE const char* krast_verdict(const char* bytes, int length, int asReport) {
    std::string error;
    auto demo = krast::ParseDemo(std::string_view(bytes, static_cast<size_t>(length)), &error);
    if (!demo) return Returned("error: " + error);
    const std::vector<std::string> notes = demo->notes;
    const LookedAt looked(std::make_shared<const krast::Demo>(std::move(*demo)));
    if (asReport) return Returned(krast::ReportText(looked.report));
    return Returned(
        krast::RunVerdict(std::string("krast ") + KRAST_VERSION, looked.report, notes, looked.game));
}

// How many key reads the demo loaded last holds (0 when none is waiting for krast_run).
EMSCRIPTEN_KEEPALIVE double krast_loaded_demo_reads() {
    return loadedDemo ? static_cast<double>(krast::DemoReads(*loadedDemo)) : 0;
}

// The next demo watched (krast_run) starts at read `read`, replayed quickly up to there as a seek is, and
// paused there when `paused` is 1: the player's own game watched from a little back (Rewind).
EMSCRIPTEN_KEEPALIVE void krast_watch_from(double read, int paused) {
    watchFrom = read < 0 ? 0 : static_cast<uint64_t>(read);
    watchPaused = paused != 0;
}

// The name the next demo started (krast_run) goes by in the notes of a game that goes on from it: a file's
// name, "a shared link", "the game rewound".
EMSCRIPTEN_KEEPALIVE void krast_name_demo(const char* name) {
    demoName = name;
}

// How krast_run starts a game: with the page's keys, watching the demo loaded last, or continuing it.
enum RunKind { kLive = 0, kWatchDemo = 1, kContinueDemo = 2 };

// Starts a new game from a fresh state and returns when it has stopped. A watched demo follows the
// theatre (a seek back starts the game again, quickly up to the seek's read; at its end it waits paused;
// the player may take over); a continued one is replayed without waits or sound and the page's keys take over
// there.
EMSCRIPTEN_KEEPALIVE void krast_run(int kind) {
    std::shared_ptr<const krast::Demo> demo;
    if (kind != kLive && loadedDemo) {
        demo = std::make_shared<const krast::Demo>(std::move(*loadedDemo));
        loadedDemo.reset();
    }
    const krast::WebDemo demoKind =
        kind == kContinueDemo ? krast::WebDemo::Continued : krast::WebDemo::Watched;
    theatre.Stop();
    uint64_t quickReads = 0;
    if (demo && demoKind == krast::WebDemo::Watched) {
        quickReads = theatre.Watch(demo, watchFrom, watchPaused).quickReads;
        if (quickReads > 0) JsSeekStarted(static_cast<double>(quickReads));
    }
    watchFrom = 0;
    watchPaused = false;
    const std::string name = std::exchange(demoName, "a demo");
    for (;;) {
        currentRun.game.reset();
        currentRun.host = std::make_unique<krast::WebHost>(demo, demoKind, &theatre, quickReads, name);
        currentRun.speaking = std::make_unique<krast::SpeakingHost>(currentRun.host->Host(), Say);
        currentRun.game = std::make_unique<krast::Game>(*currentRun.speaking, krast::GamePictures());
        currentRun.game->screen.messageLanguage = messageLanguage;
        currentRun.host->Follow(currentRun.game->state);
        currentRun.speaking->Follow(*currentRun.game);
        spoken.clear();
        spokenBefore = 0;
        try {
            krast::GameThread(*currentRun.game);
        } catch (const krast::GameStopped&) {
        }
        const std::optional<krast::DemoPlan> again = theatre.AfterStop();
        if (!again || JsQuitRequested()) break;
        quickReads = again->quickReads;
        JsSeekStarted(static_cast<double>(quickReads));
    }
    theatre.Stop();
}

// The timeline's command that key `keyName` gives (named as the key settings name keys), as the page's
// script names it ("pauseResume"), or "" when the key gives none.
EMSCRIPTEN_KEEPALIVE const char* krast_timeline_command_of_key(const char* keyName) {
    const std::optional<krast::TimelineCommand> command = krast::TimelineCommandOfKey(keyName);
    if (!command) return "";
    for (const krast::TimelineCommandRule& rule : krast::TimelineCommandRules()) {
        if (rule.command == *command) return rule.name.data();
    }
    return "";
}

// Carries out the timeline's command named `name`, as the state of the demo watched allows: "done" when it
// was one now, else "" (nothing watched, or no use for it now: a step while the demo plays). A text, as the
// page calls the program's exports while the game waits (not through ccall).
EMSCRIPTEN_KEEPALIVE const char* krast_timeline_command(const char* name) {
    for (const krast::TimelineCommandRule& rule : krast::TimelineCommandRules()) {
        if (rule.name == name) return theatre.Command(rule.command) ? "done" : "";
    }
    return "";
}

// The timeline's keys and what they do, a line each: "KEYS<tab>WORDS" in the language asked for.
EMSCRIPTEN_KEEPALIVE const char* krast_timeline_help(int english) {
    std::string lines;
    for (const krast::TimelineCommandRule& rule : krast::TimelineCommandRules()) {
        lines +=
            std::string(rule.keysShown) + "\t" + std::string(english ? rule.english : rule.japanese) + "\n";
    }
    return Returned(std::move(lines));
}

// Where the demo watched is: 0 none, 1 playing, 2 paused, 3 paused at its end.
EMSCRIPTEN_KEEPALIVE int krast_timeline_state() {
    return static_cast<int>(theatre.State());
}

// The pointer on the seek bar: the demo watched now goes to read `read`, at the game's next key read.
EMSCRIPTEN_KEEPALIVE void krast_timeline_seek(double read) {
    theatre.Timeline().SeekTo(read < 0 ? 0 : static_cast<uint64_t>(read));
}

// Where the demo watched now is, in key reads: where a seek goes while one is under way, or -1 when no
// demo is watched.
EMSCRIPTEN_KEEPALIVE double krast_timeline_position() {
    const krast::DemoTimeline& timeline = theatre.Timeline();
    if (!timeline.Active()) return -1;
    if (const std::optional<uint64_t> target = timeline.SeekTarget()) return static_cast<double>(*target);
    return static_cast<double>(timeline.Position());
}

// The game time (ticks of 55 ms) before the read the demo watched now is at, or where a seek goes; -1 when
// it is not known (nothing watched, or a demo too long to look at first).
EMSCRIPTEN_KEEPALIVE double krast_timeline_ticks() {
    const std::shared_ptr<const krast::DemoMap> map = theatre.Map();
    const double position = krast_timeline_position();
    if (!map || position < 0 || map->Reads() != theatre.Timeline().Length()) return -1;
    return static_cast<double>(map->TicksAt(static_cast<uint64_t>(position)));
}

// The game time of the whole demo watched now, or -1 when it is not known.
EMSCRIPTEN_KEEPALIVE double krast_timeline_total_ticks() {
    const std::shared_ptr<const krast::DemoMap> map = theatre.Map();
    if (!map || map->Reads() != theatre.Timeline().Length()) return -1;
    return static_cast<double>(map->Ticks());
}

// `ticks` of game time as the timeline shows them: "m:ss", or "h:mm:ss" from an hour on.
EMSCRIPTEN_KEEPALIVE const char* krast_game_clock(double ticks) {
    return Returned(krast::GameClock(ticks < 0 ? 0 : static_cast<uint64_t>(ticks)));
}

// Where each floor of the demo watched now begins, a line each: "READ FLOOR GAME START" (START 1 where a
// game begins), or "" when it is not known.
EMSCRIPTEN_KEEPALIVE const char* krast_timeline_floors() {
    const std::shared_ptr<const krast::DemoMap> map = theatre.Map();
    std::string lines;
    if (map && map->Reads() == theatre.Timeline().Length()) {
        for (const krast::FloorMark& floor : map->Floors()) {
            lines += std::to_string(floor.read) + " " + std::to_string(floor.floorNo) + " " +
                     std::to_string(floor.game) + (floor.gameStart ? " 1\n" : " 0\n");
        }
    }
    return Returned(std::move(lines));
}

// The floor played at read `read` of the demo watched now, as "FLOOR GAME", or "" (the title, between
// games, or not known).
EMSCRIPTEN_KEEPALIVE const char* krast_timeline_floor_at(double read) {
    const std::shared_ptr<const krast::DemoMap> map = theatre.Map();
    const krast::FloorMark* floor = map && map->Reads() == theatre.Timeline().Length()
                                        ? map->FloorAt(read < 0 ? 0 : static_cast<uint64_t>(read))
                                        : nullptr;
    return Returned(floor ? std::to_string(floor->floorNo) + " " + std::to_string(floor->game) : "");
}

// The speeds a demo is watched at, slowest first, a space between: the game's ticks for each of the
// page's ("0.5 1 2 4 8"), and "end" for the fastest, as fast as the page goes.
EMSCRIPTEN_KEEPALIVE const char* krast_speed_ladder() {
    std::string ladder;
    for (int i = 0; i < krast::kReplaySpeeds; ++i) {
        const auto speed = static_cast<krast::ReplaySpeed>(i);
        const krast::FramePace pace = krast::PaceOf(speed);
        if (!ladder.empty()) ladder += " ";
        char ticks[16];
        std::snprintf(ticks, sizeof ticks, "%g", static_cast<double>(pace.stride) / pace.repeat);
        ladder += speed == krast::ReplaySpeed::Fastest ? "end" : ticks;
    }
    return Returned(std::move(ladder));
}

// How many key reads the demo watched now holds.
EMSCRIPTEN_KEEPALIVE double krast_timeline_length() {
    return static_cast<double>(theatre.Timeline().Length());
}

// 1 when the demo watched now is paused.
EMSCRIPTEN_KEEPALIVE int krast_timeline_paused() {
    return theatre.State() == krast::WatchState::Paused || theatre.State() == krast::WatchState::AtEnd ? 1
                                                                                                       : 0;
}

// Where a rewind of a game of `reads` key reads starts (paused, a jump back).
EMSCRIPTEN_KEEPALIVE double krast_rewind_start(double reads) {
    return static_cast<double>(krast::Theatre::RewindStart(reads < 0 ? 0 : static_cast<uint64_t>(reads)));
}

// 1 once the current game has read the page's keys inside a game: its recording is the session to keep.
EMSCRIPTEN_KEEPALIVE int krast_session_started() {
    return currentRun.host && currentRun.host->SessionStarted() ? 1 : 0;
}

// The floor the current or last game is on (0 before one starts), which the page notes beside its session.
EMSCRIPTEN_KEEPALIVE int krast_floor() {
    return currentRun.game ? currentRun.game->state.floorNo : 0;
}

// The language of the game's messages, for the current game (from its next message) and the next ones.
EMSCRIPTEN_KEEPALIVE void krast_set_language(int english) {
    messageLanguage = english ? krast::MessageLanguage::English : krast::MessageLanguage::Japanese;
    if (currentRun.game) currentRun.game->screen.messageLanguage = messageLanguage;
}

// The state dump (JSON) of the current or last game, or "" before the first.
EMSCRIPTEN_KEEPALIVE const char* krast_state_dump() {
    if (!currentRun.game) return "";
    return Returned(krast::StateDump(currentRun.game->state, currentRun.game->log).dump());
}

// How many keys the current or last game has read so far.
EMSCRIPTEN_KEEPALIVE double krast_key_reads() {
    return currentRun.game ? static_cast<double>(currentRun.game->log.keyReads) : 0;
}

// The current or last game's recording from its run (line) `first` on: the whole demo text for 0, else
// the lines only, for a page that keeps the earlier ones (a long session is written again and again).
EMSCRIPTEN_KEEPALIVE const char* krast_recorded_demo_from(double first) {
    if (!currentRun.host) return "";
    const std::vector<krast::DemoRun>& runs = currentRun.host->Recording().Runs().runs;
    std::string text = first == 0 ? RecordingStart() : "";
    for (size_t run = static_cast<size_t>(first); run < runs.size(); ++run)
        text += krast::FormatDemoRun(runs[run]);
    return Returned(std::move(text));
}

// Every key read of the current or last game so far, as demo text, after its notes.
EMSCRIPTEN_KEEPALIVE const char* krast_recorded_demo() {
    return krast_recorded_demo_from(0);
}

// How many runs (lines) the current or last game's recording has.
EMSCRIPTEN_KEEPALIVE double krast_recorded_runs() {
    return currentRun.host ? static_cast<double>(currentRun.host->Recording().Runs().runs.size()) : 0;
}

// How many texts the narrator has said in the current or last game (the page's live regions say them).
EMSCRIPTEN_KEEPALIVE double krast_spoken_count() {
    return static_cast<double>(spokenBefore + spoken.size());
}

// Text `index` (from 0) the narrator said, in the language of the game's messages; "" once no longer kept.
EMSCRIPTEN_KEEPALIVE const char* krast_spoken_text(double index) {
    if (index < static_cast<double>(spokenBefore) || index >= krast_spoken_count()) return "";
    return Returned(spoken[static_cast<size_t>(index - static_cast<double>(spokenBefore))]);
}

// The narrator's answer now (1: the cells around, 2: what is in view, 3: the stairway and key seen and the
// hero's place, 4: the status), in the language of the game's messages; "" before the first game. The game
// waits in one of its calls while the page runs, so its state is whole.
EMSCRIPTEN_KEEPALIVE const char* krast_answer(int question) {
    if (!currentRun.speaking || question < 1 || question > 4) return "";
    return Returned(currentRun.speaking->Answer(static_cast<krast::Question>(question)));
}

// The back buffer of the current or last game (0x00RRGGBB pixels, row by row), or 0 before the first.
EMSCRIPTEN_KEEPALIVE const void* krast_back_buffer() {
    return currentRun.game ? currentRun.game->screen.Buffer().Pixels().data() : nullptr;
}
}
