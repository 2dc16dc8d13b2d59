// The games kept when another takes the session's place, the note the title reads of the session, and the
// words and key of the title's note: named by day and deepest floor, bounded, and honest when unsure.
#include "shell/window/files/kept_games.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/window/files/session_note.h"
#include "shell/window/files/session_recording.h"
#include "shell/window/overlay/continue_note.h"
#include "shell/window/overlay/menu_glyphs.h"
#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

class KeptGamesTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    SessionRecording Session() {
        return SessionRecording(session_, [this](const std::string& line) { reports_.push_back(line); });
    }
    static void Play(SessionRecording& session, int reads, int floor) {
        for (int i = 0; i < reads; ++i) session.Record(static_cast<uint8_t>(i % 3), true, floor);
    }
    std::vector<std::string> KeptNames() const {
        std::vector<std::string> names;
        for (const KeptGame& game : ListKeptGames(kept_)) names.push_back(game.path.filename().string());
        return names;
    }

    fs::path folder_ = fs::temp_directory_path() / ("krast-kept-" + std::to_string(::getpid()));
    fs::path session_ = folder_ / "session.kdemo";
    fs::path kept_ = folder_ / "kept";
    std::vector<std::string> reports_;
};

TEST_F(KeptGamesTest, ANewGameKeepsTheOldOneNamedByItsDeepestFloor) {
    std::string error;
    {
        SessionRecording first = Session();
        ASSERT_TRUE(first.Claim());
        Play(first, 5, 1);
        Play(first, 5, 4);
        Play(first, 5, 2);
        ASSERT_TRUE(first.Finish(&error)) << error;
    }
    const std::string firstGame = test::ReadFile(session_.string());
    const std::optional<SessionNote> note = ReadSessionNote(session_, 15);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->floor, 2);
    EXPECT_EQ(note->deepest, 4);
    EXPECT_FALSE(fs::exists(kept_));
    {
        SessionRecording second = Session();
        ASSERT_TRUE(second.Claim());
        Play(second, 3, 1);
        ASSERT_TRUE(second.Finish(&error)) << error;
    }
    const std::vector<KeptGame> games = ListKeptGames(kept_);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_NE(games[0].path.filename().string().find("-floor-4.kdemo"), std::string::npos) << games[0].path;
    EXPECT_EQ(games[0].deepest, 4);
    EXPECT_EQ(test::ReadFile(games[0].path.string()), firstGame);
    EXPECT_EQ(ReadSessionNote(session_, 3)->deepest, 1);  // the new game's note
    EXPECT_TRUE(reports_.empty());
}

TEST_F(KeptGamesTest, ContinuingTheSessionKeepsNoCopyAndCarriesItsDeepestFloor) {
    std::string error;
    {
        SessionRecording first = Session();
        ASSERT_TRUE(first.Claim());
        Play(first, 5, 6);
        ASSERT_TRUE(first.Finish(&error)) << error;
    }
    auto saved = std::make_shared<const Demo>(*LoadSession(session_, &error));
    SessionRecording second = Session();
    ASSERT_TRUE(second.Claim());
    second.RecordContinued(saved);
    Play(second, 2, 3);
    ASSERT_TRUE(second.Finish(&error)) << error;
    EXPECT_FALSE(fs::exists(kept_));
    const std::optional<SessionNote> note = ReadSessionNote(session_, 7);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->floor, 3);
    EXPECT_EQ(note->deepest, 6);
}

TEST_F(KeptGamesTest, NothingWorthKeepingIsNotKept) {
    std::ofstream(session_) << "KRAST-DEMO 1\n";  // a game killed before its first write
    std::string error;
    EXPECT_TRUE(KeepReplacedSession(session_, kept_, &error)) << error;
    EXPECT_TRUE(KeepReplacedSession(folder_ / "none.kdemo", kept_, &error)) << error;
    EXPECT_TRUE(KeptNames().empty());
}

TEST_F(KeptGamesTest, TheOldestGoBeyondTheBoundsButTheLastTenStay) {
    const std::string big(kKeptGamesBytes / 8, '0');
    const auto now = fs::file_time_type::clock::now();
    fs::create_directories(kept_);
    // Sixteen games an hour apart, the first twelve large: the eight newest and the two small ones before
    // them are the last ten; of the older large ones only those within the bytes stay.
    for (int i = 0; i < 16; ++i) {
        const fs::path path = kept_ / ("game-" + std::to_string(100 + i) + ".kdemo");
        std::ofstream(path) << "KRAST-DEMO 1\n" << (i < 12 ? big : "0 1\n");
        fs::last_write_time(path, now - std::chrono::hours(16 - i));
    }
    PruneKeptGames(kept_);
    const std::vector<std::string> names = KeptNames();
    ASSERT_GE(names.size(), kFewestKeptGames);
    EXPECT_EQ(names.front(), "game-115.kdemo");
    uintmax_t bytes = 0;
    for (const KeptGame& game : ListKeptGames(kept_)) bytes += game.bytes;
    // The ten newest hold 6 large games (6/8 of the bound): one older large one fits beside them.
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(names.back(), "game-105.kdemo");
    EXPECT_LE(bytes, kKeptGamesBytes + kKeptGamesBytes / 8);
}

TEST_F(KeptGamesTest, TwoGamesOfOneMinuteGetTwoNames) {
    std::string error;
    for (int i = 0; i < 2; ++i) {
        std::ofstream(session_) << "KRAST-DEMO 1\n0 " << i + 1 << "\n";
        ASSERT_TRUE(KeepReplacedSession(session_, kept_, &error)) << error;
    }
    const std::vector<std::string> names = KeptNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
}

TEST(SessionNoteTest, ANoteIsBelievedOnlyOfASessionAsLongAsItSays) {
    struct Case {
        const char* text;
        uint64_t sessionReads;
        std::optional<int> floor;
    };
    const Case cases[] = {
        {"KRAST-SESSION-NOTE 1\nfloor 3\ndeepest 5\nreads 100\n", 100, 3},
        {"KRAST-SESSION-NOTE 1\nfloor 3\ndeepest 5\nreads 100\n", 5000, 3},
        {"KRAST-SESSION-NOTE 1\nfloor 3\ndeepest 5\nreads 100\n", 99, std::nullopt},  // another game's
        {"KRAST-SESSION-NOTE 1\nfloor 6\ndeepest 5\nreads 1\n", 10, std::nullopt},    // deeper than deepest
        {"KRAST-SESSION-NOTE 1\nfloor 3\n", 10, std::nullopt},                        // cut short
        {"KRAST-DEMO 1\n0 5\n", 10, std::nullopt},                                    // no note
    };
    const fs::path folder = fs::temp_directory_path() / ("krast-note-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const Case& c : cases) {
        std::ofstream(SessionNotePath(folder / "session.kdemo")) << c.text;
        const std::optional<SessionNote> note = ReadSessionNote(folder / "session.kdemo", c.sessionReads);
        EXPECT_EQ(note ? std::optional<int>(note->floor) : std::nullopt, c.floor) << c.text;
    }
    EXPECT_EQ(ParseSessionNote(FormatSessionNote({2, 7, 123}))->reads, 123u);
    fs::remove_all(folder);
}

TEST(ContinueNoteTest, TheKeyOfferedIsNeverOneThePlayerBound) {
    KeyBindings keys = DefaultKeyBindings();
    EXPECT_EQ(ContinueKeyFor(keys), "F3");
    EXPECT_EQ(BindKey(keys, 4, 1, "F3").reason, BindingRefusal::NotAGameKey);  // F3 is never a game key
    // Were the keys offered bound (from a settings file of a later version), the next free one is offered.
    keys.keys[4][1] = "F3";
    EXPECT_EQ(ContinueKeyFor(keys), "F2");
    const char* rest[] = {"F2", "F4", "F7", "F8", "F9"};
    for (int i = 0; i < 5; ++i) keys.keys[i < 4 ? i : 5][1] = rest[i];  // all but space, which has F3
    EXPECT_EQ(ContinueKeyFor(keys), "");
}

TEST(ContinueNoteTest, TheNoteSaysWhatItKnowsInEitherLanguage) {
    const std::time_t when = 1'800'000'000;
    const KeptGameNote known{when, 3, 5}, unknown{when, std::nullopt, std::nullopt};
    const auto english = ContinueNoteLines(known, "F3", MessageLanguage::English);
    EXPECT_NE(english[0].find("floor 3, deepest 5"), std::string::npos) << english[0];
    EXPECT_EQ(english[1], "F3 or File > Continue plays on from there");
    const auto japanese = ContinueNoteLines(known, "F3", MessageLanguage::Japanese);
    EXPECT_NE(japanese[0].find("B3F"), std::string::npos) << japanese[0];
    EXPECT_EQ(ContinueNoteLines(unknown, "", MessageLanguage::English)[0].find("floor"), std::string::npos);
    EXPECT_EQ(ContinueNoteLines(unknown, "", MessageLanguage::English)[1],
              "File > Continue plays on from there");
    // Every character has a glyph of the window's (a missing one would be drawn as nothing).
    for (const auto& lines : {english, japanese, ContinueNoteLines(unknown, "", MessageLanguage::Japanese)})
        for (const std::string& line : lines)
            for (char32_t c : DecodeUtf8(line))
                EXPECT_TRUE(MenuGlyphs::Get().Find(c))
                    << line << " U+" << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
}  // namespace krast
