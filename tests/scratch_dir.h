// A folder of its own for each test, under the system's temporary folder, made empty and removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

namespace krast::test {

// Named after the process, the test and a count: tests that run at once (ctest runs each in a process of
// its own) and folders one test makes one after another never share one.
class ScratchDir {
  public:
    ScratchDir() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name)  // a parameterised test's name holds '/'
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        path_ = std::filesystem::temp_directory_path() /
                ("krast-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove_all(Home(), ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Beside the folder, for a program the test starts: its settings and session folders
    // (XDG_CONFIG_HOME, XDG_STATE_HOME), so that it reads and writes neither the player's own nor
    // another test's (tests/cli/krast_process.h).
    std::filesystem::path Home() const { return path_.string() + ".home"; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

    // The names of the entries in the folder.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.insert(entry.path().filename().string());
        return names;
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

}  // namespace krast::test
