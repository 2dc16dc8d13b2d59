// Running the krast program from a test: arguments in, exit status and both output streams out.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../scratch_dir.h"
#include "../test_support.h"

namespace krast::test {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// How a test starts the program, beyond its arguments.
struct Launch {
    std::vector<std::string> unsetEnv;   // names taken out of the environment
    std::vector<std::string> setEnv;     // "NAME=VALUE"
    std::string stdinPath;               // standard input read from this file ("": the test's own)
    std::vector<std::string> wrapper;    // a program that runs krast, with its arguments ("prlimit", ...)
    std::string program = KRAST_BINARY;  // another copy of the program
};

// Starts krast with `args` in the folder `dir`; standard output and error go to files there
// (named with a leading dot, so callers can tell them from the program's own outputs).
inline pid_t StartKrast(const std::vector<std::string>& args, const ScratchDir& dir,
                        const Launch& launch = {}) {
    std::vector<std::string> argv = launch.wrapper;
    argv.push_back(launch.program);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(launch.unsetEnv.begin(), launch.unsetEnv.end(), name) == launch.unsetEnv.end())
            environment.push_back(entry);
    }
    environment.insert(environment.end(), launch.setEnv.begin(), launch.setEnv.end());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const std::string name = std::string(folder) + "=";
        const bool given = std::any_of(launch.setEnv.begin(), launch.setEnv.end(),
                                       [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
        const bool unset =
            std::find(launch.unsetEnv.begin(), launch.unsetEnv.end(), folder) != launch.unsetEnv.end();
        if (given || unset) continue;
        std::erase_if(environment, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
        environment.push_back(name + (dir.Home() / folder).string());
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    if (!launch.stdinPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, launch.stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, ".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, ".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

inline ProcessResult WaitForKrast(pid_t pid, const ScratchDir& dir) {
    ProcessResult result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = ReadFile(dir / ".stdout");
    result.err = ReadFile(dir / ".stderr");
    std::filesystem::remove(dir / ".stdout");
    std::filesystem::remove(dir / ".stderr");
    return result;
}

inline ProcessResult RunKrast(const std::vector<std::string>& args, const ScratchDir& dir,
                              const Launch& launch = {}) {
    return WaitForKrast(StartKrast(args, dir, launch), dir);
}

}  // namespace krast::test
