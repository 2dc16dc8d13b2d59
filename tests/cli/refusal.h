// The program's refusals as tables: a case's row, and the one check of what a refusal is.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "krast_process.h"

namespace krast::test {

// A short demo of 8 reads, for the folder a refusal runs in.
inline const std::string kShortDemo = "KRAST-DEMO 1\n0 5\n16 2\n0 1\n";

struct Refusal {
    const char* name;  // the case's part of the test's name
    std::vector<std::string> args;
    std::string reason;  // standard error's one line, after "krast: "
    friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

// A table's case named after its row.
inline std::string RefusalName(const testing::TestParamInfo<Refusal>& info) {
    return info.param.name;
}

// What the folder holds: each entry's name with, for a file that can be read, what it holds.
inline std::map<std::string, std::string> FolderContents(const ScratchDir& dir) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : dir.Entries()) {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(dir / name, error);
        const bool file = std::filesystem::is_regular_file(status);
        contents[name] = file ? ReadFile(dir / name) : "";
    }
    return contents;
}

// Runs the program with `args` in `dir`: it refuses with status 2, "krast: `reason`" as the one line of
// standard error and nothing on standard output, and leaves the folder as it was (nothing made, removed or
// changed).
inline void ExpectRefused(const ScratchDir& dir, const std::vector<std::string>& args,
                          const std::string& reason, const Launch& launch = {}) {
    const auto before = FolderContents(dir);
    const ProcessResult result = RunKrast(args, dir, launch);
    EXPECT_EQ(result.status, 2) << reason;
    EXPECT_EQ(result.err, "krast: " + reason + "\n");
    EXPECT_EQ(result.out, "") << reason;
    EXPECT_TRUE(FolderContents(dir) == before) << reason << ": the folder changed";
}

}  // namespace krast::test
