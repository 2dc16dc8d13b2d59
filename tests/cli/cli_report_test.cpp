// A demo's report and verdict from the program: the report as JSON or text, the verdict the same for the same
// reads however the file is written or read, its fingerprint that of the state dump the program writes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/sha256.h"
#include "refusal.h"

namespace krast::test {
namespace {

const std::string kGuided = FixturePath("demos/guided-6.kdemo");

TEST(CliReport, JsonForAFileTextForTxtAndStandardOutput) {
    ScratchDir dir;
    const auto json = RunKrast({"--headless", "--play", kGuided, "--report", dir / "report.json"}, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "");
    const nlohmann::json report = nlohmann::json::parse(ReadFile(dir / "report.json"));
    EXPECT_EQ(report["format"], "krast-report 1");
    EXPECT_EQ(report["reads"], 60000);
    EXPECT_EQ(report["totals"]["games"], 26);
    EXPECT_EQ(report["totals"]["deepestFloor"], 14);
    EXPECT_EQ(report["games"][0]["floors"][0]["floor"], 1);

    const auto text = RunKrast({"--headless", "--play", kGuided, "--report", dir / "report.txt"}, dir);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string written = ReadFile(dir / "report.txt");
    EXPECT_EQ(written.rfind("The demo: 60000 key reads, ", 0), 0u) << written;
    const auto shown = RunKrast({"--headless", "--play", kGuided, "--report", "-"}, dir);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, written);
}

TEST(CliVerify, TheSameBlockForTheSameReadsAndTheDumpsFingerprint) {
    ScratchDir dir;
    const auto verdict = RunKrast({"--verify", kGuided}, dir);
    ASSERT_EQ(verdict.status, 0) << verdict.err;
    EXPECT_EQ(verdict.err, "");
    EXPECT_EQ(verdict.out.rfind("krast verdict 1\nchecked by: krast ", 0), 0u) << verdict.out;
    EXPECT_NE(verdict.out.find("\ngames: 26\n"), std::string::npos);
    EXPECT_NE(verdict.out.find("\ndeepest floor: 14\n"), std::string::npos);
    EXPECT_NE(verdict.out.find("\n  # a goal-seeking player, 60000 key reads"), std::string::npos) << "notes";

    const auto dumped = RunKrast({"--headless", "--play", kGuided, "--dump-state", dir / "end.json"}, dir);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    std::string dump = ReadFile(dir / "end.json");
    ASSERT_FALSE(dump.empty());
    dump.pop_back();  // the file's last newline
    EXPECT_NE(verdict.out.find("\nfinal state: sha256 " + Sha256Hex(dump) + "\n"), std::string::npos);

    // Another line end, other blanks and the reads split into other runs: the same reads, the same block.
    std::string crlf;
    for (char c : ReadFile(kGuided)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteText(dir / "crlf.kdemo", crlf);
    const auto again = RunKrast({"--verify", dir / "crlf.kdemo"}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, verdict.out);
    Launch fromStandardInput;
    fromStandardInput.stdinPath = kGuided;
    const auto piped = RunKrast({"--verify", "-"}, dir, fromStandardInput);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, verdict.out);
}

TEST(CliVerify, ADemoThatIsNotOneIsRefused) {
    ScratchDir dir;
    WriteText(dir / "bad.kdemo", "KRAST-DEMO 1\n0 0\n");
    ExpectRefused(dir, {"--verify", "bad.kdemo"}, "bad.kdemo: line 2: count is 0 (1 to 2147483647)");
}

}  // namespace
}  // namespace krast::test
