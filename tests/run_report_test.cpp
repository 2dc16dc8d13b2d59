// The report of a replay and the verdict on it: the floors it names are where a replay stopped at their reads
// shows them, its games are those the reference demos were made with, and the verdict's fingerprint is the
// state dump's.
#include "demo/run_report.h"

#include <gtest/gtest.h>

#include <regex>

#include "base/sha256.h"
#include "demo/replay_host.h"
#include "demo/run_verdict.h"
#include "shell/silent_host.h"
#include "test_support.h"

namespace krast {
namespace {

struct Reported {
    explicit Reported(Demo demo) : host(std::move(demo)), reporting(host), game(reporting, GamePictures()) {
        reporting.Follow(game);
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
        report = reporting.Finish();
    }
    HeadlessHost host;
    ReportingHost reporting;
    Game game;
    RunReport report;
};

// The game as a headless run with --stop-at `reads` leaves it: the quick replay of the first reads.
struct StoppedAt {
    StoppedAt(const std::shared_ptr<const Demo>& demo, uint64_t reads)
        : host(silence, DemoPlan{demo, UINT64_MAX, AfterDemo::EndGame, reads}), game(host, GamePictures()) {
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
    }
    NoKeysHost silence;
    ReplayHost host;
    Game game;
};

Demo FixtureDemo(const std::string& path) {
    std::string error;
    auto demo = LoadDemo(path, &error);
    EXPECT_TRUE(demo) << error;
    return demo ? std::move(*demo) : Demo{};
}

class ReportOfReferenceDemo : public testing::TestWithParam<std::string> {};

// Each floor begins between the read before its first and its first: a replay stopped at its first read has
// built it, with the hero as the report says; one stopped a read earlier has not drawn it yet.
TEST_P(ReportOfReferenceDemo, NamesTheReadsWhereEachFloorBegins) {
    const auto demo = std::make_shared<const Demo>(FixtureDemo(GetParam()));
    const Reported whole(*demo);
    ASSERT_FALSE(whole.report.games.empty());
    for (const GameReport& game : whole.report.games) {
        ASSERT_FALSE(game.floors.empty());
        EXPECT_EQ(game.floors.front().firstRead, game.firstRead);
        for (const FloorReport& floor : game.floors) {
            SCOPED_TRACE("floor " + std::to_string(floor.floorNo) + " from read " +
                         std::to_string(floor.firstRead));
            const StoppedAt at(demo, floor.firstRead);
            EXPECT_EQ(at.game.state.floorNo, floor.floorNo);
            EXPECT_EQ(at.game.state.life, floor.arrival.life);
            EXPECT_EQ(at.game.state.maxLife, floor.arrival.maxLife);
            EXPECT_EQ(at.game.state.food, floor.arrival.food);
            EXPECT_EQ(at.game.state.exp, floor.arrival.exp);
            EXPECT_GT(at.game.log.waitFrames, floor.firstTick);
            ASSERT_GT(floor.firstRead, 0u);
            const StoppedAt before(demo, floor.firstRead - 1);
            EXPECT_LE(before.game.log.waitFrames, floor.firstTick);
        }
    }
    EXPECT_EQ(whole.report.reads, DemoReads(*demo));
    EXPECT_EQ(whole.report.ticks, whole.game.log.waitFrames);
}

// The reference demos' notes say what the independent model saw: "model: games G, max floor F, game overs O,
// endings E".
TEST(ReportOfDemo, CountsTheGamesTheModelCounted) {
    const Demo demo = FixtureDemo(test::FixturePath("demos/guided-6.kdemo"));
    const std::regex model(R"(# model: games (\d+), max floor (\d+), game overs (\d+), endings (\d+))");
    std::smatch figures;
    bool found = false;
    for (const std::string& note : demo.notes) found = found || std::regex_match(note, figures, model);
    ASSERT_TRUE(found) << "the model's figures are among its notes";
    const Reported whole(demo);
    int gameOvers = 0, endings = 0, deepest = 0;
    for (const GameReport& game : whole.report.games) {
        gameOvers += game.end == GameEnd::GameOver;
        endings += game.end == GameEnd::Ending;
        deepest = std::max<int>(deepest, game.deepestFloor);
    }
    EXPECT_EQ(whole.report.games.size(), std::stoul(figures[1]));
    EXPECT_EQ(deepest, std::stoi(figures[2]));
    EXPECT_EQ(gameOvers, std::stoi(figures[3]));
    EXPECT_EQ(endings, std::stoi(figures[4]));
}

class VerdictOfReferenceDemo : public testing::TestWithParam<std::string> {};

// The verdict's fingerprint is that of the independently computed dump, read and written compact.
TEST_P(VerdictOfReferenceDemo, FingerprintsTheReferenceDump) {
    const Demo demo = FixtureDemo(test::FixturePath("demos/" + GetParam() + ".kdemo"));
    const Reported whole(demo);
    const std::string expected = test::ReadFile(test::FixturePath("demos/" + GetParam() + ".state.json"));
    ASSERT_FALSE(expected.empty());
    const std::string verdict = RunVerdict("krast test", whole.report, demo.notes, whole.game);
    EXPECT_NE(verdict.find("final state: sha256 " + Sha256Hex(nlohmann::json::parse(expected).dump()) + "\n"),
              std::string::npos)
        << verdict;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReportOfReferenceDemo,
                         testing::Values(test::FixturePath("demos/play-5.kdemo"),
                                         test::FixturePath("demos/mash-2.kdemo"),
                                         test::FixturePath("demos/guided-6.kdemo"), KRAST_ENDING_DEMO),
                         [](const auto& info) {
                             const std::string path = info.param;
                             const size_t slash = path.rfind('/') + 1;
                             std::string name = path.substr(slash, path.rfind('.') - slash);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(Fixtures, VerdictOfReferenceDemo, testing::Values("play-5", "mash-2", "guided-6"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(ReportOfDemo, TheEndingIsTheLastFloorsExitAndTheGamesEnd) {
    const Reported whole(FixtureDemo(KRAST_ENDING_DEMO));
    ASSERT_EQ(whole.report.games.size(), 1u);
    const GameReport& game = whole.report.games.front();
    EXPECT_EQ(game.end, GameEnd::Ending);
    EXPECT_EQ(game.deepestFloor, 16);
    EXPECT_EQ(game.floors.back().floorNo, 16);
    EXPECT_EQ(game.floors.back().exit, FloorExit::Ending);
    const nlohmann::json json = ReportJson(whole.report);
    EXPECT_EQ(json["format"], "krast-report 1");
    EXPECT_EQ(json["totals"]["endings"], 1);
    EXPECT_EQ(json["games"][0]["end"], "ending");
    EXPECT_EQ(json["games"][0]["floors"].back()["left"], "ending");
}

// A demo that stops at the title has no game; one that stops in play leaves its game playing.
TEST(ReportOfDemo, ADemoEndingAtTheTitleOrInPlay) {
    const Reported title(Demo{{{0, 3}}});
    EXPECT_TRUE(title.report.games.empty());
    EXPECT_EQ(ReportJson(title.report)["totals"]["games"], 0);
    const Reported playing(DemoPrefix(FixtureDemo(test::FixturePath("demos/play-5.kdemo")), 200));
    ASSERT_EQ(playing.report.games.size(), 1u);
    EXPECT_EQ(playing.report.games[0].end, GameEnd::Playing);
    EXPECT_EQ(playing.report.games[0].floors.back().exit, FloorExit::DemoEnd);
    EXPECT_EQ(playing.report.games[0].firstRead + playing.report.games[0].reads, 200u);
}

TEST(ReportOfDemo, GameTimeIsTicksOf55Milliseconds) {
    struct Case {
        uint64_t ticks;
        const char* time;
    };
    for (const Case c : {Case{0, "0:00.00"}, Case{1, "0:00.05"}, Case{2, "0:00.11"}, Case{1091, "1:00.00"},
                         Case{65454, "59:59.97"}, Case{65456, "1:00:00.08"}, Case{1571000, "24:00:05.00"}}) {
        EXPECT_EQ(GameTime(c.ticks), c.time) << c.ticks;
    }
}

TEST(Sha256, KnownDigestsAcrossTheBlockBoundaries) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.text), c.digest) << c.text.size() << " bytes";
}

}  // namespace
}  // namespace krast
