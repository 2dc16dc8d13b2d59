// The sound bank's slot rules: load order, silent slots, the play calls and the sound switch.
#include "shell/window/sound/sound_bank.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>

#include "tests/scratch_dir.h"
#include "tests/window/fake_sound_output.h"

namespace krast {
namespace {

// The names the game loads, in its order.
std::vector<std::string> GameSoundNames() {
    std::vector<std::string> names;
    // The numbers run from 0 to 13, so T000 to T013 take places 0 to 13 of the list.
    for (int n = 0; n <= 13; ++n) {
        char name[32];
        // Three digits with leading zeros: n = 7 gives "SOUND/T007.wav", 14 characters and the
        // terminator, well inside the 32 bytes.
        std::snprintf(name, sizeof name, "SOUND/T%03d.wav", n);
        names.push_back(name);
    }
    // Pushed last, so it has index 14, the slot that the loop tests play.
    names.push_back("SOUND/TEND.WAV");
    return names;
}

// Each test gets its own folder of small fake sound files and a bank whose names are looked up
// there. The bank starts empty; a test fills it through LoadAll or its own calls to Load.
class SoundBankTest : public ::testing::Test {
  protected:
    void SetUp() override {  // again for each case of a table
        // The whole folder goes first, because a case may have left a directory where T003.wav
        // belongs, and a file could not be written over it.
        std::filesystem::remove_all(folder_ / "SOUND");
        std::filesystem::create_directories(folder_ / "SOUND");
        // Each file holds its own name, so a slot's content tells which file landed there.
        for (const std::string& name : GameSoundNames()) WriteFile(name, "sound " + name);
    }

    void WriteFile(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // a load reads them.
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    void LoadAll() {
        for (const std::string& name : GameSoundNames()) bank_.Load(name);
        // The lists of calls compared later then begin after the loading.
        output_.ClearCalls();
    }
    // The fake output's clips hold the file's bytes.
    std::string SlotContent(int slot) const {
        const auto& clip = bank_.Slot(slot).clip;
        // A silent slot has a null clip and reads as "".
        return clip ? std::string(clip->samples.begin(), clip->samples.end()) : "";
    }

    // The order of these members matters: folder_ is made from scratch_, and bank_ from output_
    // with a lambda that reads folder_.
    test::ScratchDir scratch_;
    std::filesystem::path folder_ = scratch_.Path();
    test::FakeSoundOutput output_;
    SoundBank bank_{output_, [this](const std::string& name) { return folder_ / name; }};
};

TEST_F(SoundBankTest, FilesLandInSlotsInLoadOrderAndAFullBankRefuses) {
    const auto names = GameSoundNames();
    for (int n = 0; n < kSoundSlots; ++n) EXPECT_EQ(bank_.Load(names[n]), n);
    // Checked after all the loads, so a later load that overwrote an earlier slot would show.
    for (int n = 0; n < kSoundSlots; ++n) {
        EXPECT_EQ(SlotContent(n), "sound " + names[n]) << "slot " << n;
        EXPECT_NE(bank_.Slot(n).clip, nullptr) << "slot " << n;
    }
    // Even a name already loaded gets -1 from a full bank, not its old slot 0.
    EXPECT_EQ(bank_.Load(names[0]), -1);
}

// A file that is missing, empty, not a sound or too large uses up its slot and leaves it silent; the
// rest keep their places. A file that is there but cannot be played says why, in one line.
TEST_F(SoundBankTest, ABrokenFileLeavesItsSlotSilentAndTheRestInPlace) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& t003)> breakFile;
        std::string problem;  // "" for none
    };
    const Case cases[] = {
        {"missing", [](const auto& t003) { std::filesystem::remove(t003); }, ""},
        {"malformed", [](const auto& t003) { std::ofstream(t003, std::ios::binary) << "BAD wave"; },
         "not a sound"},
        {"empty", [](const auto& t003) { std::ofstream(t003, std::ios::binary).flush(); }, ""},
        {"a folder",
         [](const auto& t003) {
             // A directory cannot be made while a file has its name.
             std::filesystem::remove(t003);
             std::filesystem::create_directory(t003);
         },
         "not a regular file"},
        // Never read: the size alone refuses it (a sparse file, so no disk is used).
        {"200 MB", [](const auto& t003) { std::filesystem::resize_file(t003, 200000000); },
         "too large for a sound: 200000000 bytes (16 MiB at most)"},
        {"16 MiB and one byte", [](const auto& t003) { std::filesystem::resize_file(t003, (16 << 20) + 1); },
         "too large for a sound: 16777217 bytes (16 MiB at most)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A new bank for each case, since a full one takes no more files.
        test::FakeSoundOutput output;
        SoundBank bank(output, [this](const std::string& name) { return folder_ / name; });
        c.breakFile(folder_ / "SOUND/T003.wav");
        const auto names = GameSoundNames();
        testing::internal::CaptureStderr();
        // The broken file too returns its own number, 3, so T004 still lands in slot 4.
        for (int n = 0; n < kSoundSlots; ++n) EXPECT_EQ(bank.Load(names[n]), n);
        const std::string said = testing::internal::GetCapturedStderr();
        // Used but without a clip: this tells a silent slot from one never loaded.
        EXPECT_TRUE(bank.Slot(3).used);
        EXPECT_EQ(bank.Slot(3).clip, nullptr);
        EXPECT_EQ(bank.Slot(3).problem, c.problem);
        // All of the captured text is compared, so a second line, or one about another file, fails
        // as well.
        EXPECT_EQ(said, c.problem.empty() ? ""
                                          : "krast: " + (folder_ / "SOUND/T003.wav").string() + ": " +
                                                c.problem + "; its sound stays silent\n");
        for (int n = 4; n < kSoundSlots; ++n) {
            const auto& clip = bank.Slot(n).clip;
            // ASSERT, because the next check dereferences the clip.
            ASSERT_NE(clip, nullptr) << "slot " << n;
            EXPECT_EQ(std::string(clip->samples.begin(), clip->samples.end()), "sound " + names[n])
                << "slot " << n;
        }
        output.ClearCalls();
        // ToEnd is the mode that waits, so an empty list rules out both a start and a wait.
        bank.Play(3, SoundMode::ToEnd);
        EXPECT_TRUE(output.Calls().empty()) << "a silent slot plays nothing and does not wait";
    }
}

TEST_F(SoundBankTest, EachModeStartsTheSlotAndOnlyToEndWaits) {
    LoadAll();
    bank_.Play(0, SoundMode::Background);
    bank_.Play(2, SoundMode::ToEnd);
    bank_.Play(14, SoundMode::Loop);
    bank_.Stop();
    // Four calls leave five entries: ToEnd records its start and then "wait".
    EXPECT_EQ(output_.Calls(),
              (std::vector<std::string>{"start sound SOUND/T000.wav", "start sound SOUND/T002.wav", "wait",
                                        "loop sound SOUND/TEND.WAV", "stop"}));
}

TEST_F(SoundBankTest, ANumberOutsideTheSlotsPlaysNothing) {
    LoadAll();
    // 15 is the first number past the last slot, 14; the extremes would show a range check that
    // overflows.
    for (int32_t slot : {-1, 15, 16, 1000, INT32_MIN, INT32_MAX}) {
        for (SoundMode mode : {SoundMode::Background, SoundMode::ToEnd, SoundMode::Loop}) {
            bank_.Play(slot, mode);
        }
    }
    EXPECT_TRUE(output_.Calls().empty());
}

TEST_F(SoundBankTest, WithSoundOffNothingPlaysAndNothingWaits) {
    LoadAll();
    bank_.SetSoundOn(false);
    // Switching off can itself record a "stop", which must not count against the plays below.
    output_.ClearCalls();
    for (SoundMode mode : {SoundMode::Background, SoundMode::ToEnd, SoundMode::Loop}) bank_.Play(2, mode);
    EXPECT_TRUE(output_.Calls().empty());
    bank_.Stop();  // the stop does not look at the switch
    EXPECT_EQ(output_.Calls(), std::vector<std::string>{"stop"});
}

TEST_F(SoundBankTest, SwitchingOffStopsTheEndingMusicAndSwitchingOnStartsNothing) {
    LoadAll();
    bank_.Play(14, SoundMode::Loop);
    EXPECT_EQ(output_.Playing(), "sound SOUND/TEND.WAV");
    bank_.SetSoundOn(false);
    EXPECT_EQ(output_.Playing(), "");
    bank_.SetSoundOn(true);
    EXPECT_EQ(output_.Playing(), "");
    // One "stop", from switching off; switching on added no call.
    EXPECT_EQ(output_.Calls(), (std::vector<std::string>{"loop sound SOUND/TEND.WAV", "stop"}));
    bank_.Play(5, SoundMode::Background);  // the next sound plays as usual
    EXPECT_EQ(output_.Playing(), "sound SOUND/T005.wav");
}

}  // namespace
}  // namespace krast
