#pragma once

// Runs the companion as its own process for the tests that drive the real program.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/settings_guard.h"

extern char** environ;

namespace fen {

struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts fennimore-cli as its own process with the test's environment (and so its store), and
// with no terminal on standard input, whatever the test runs under.
inline pid_t Start(const std::vector<std::string>& args, const std::string& outPath,
                   const std::string& errPath) {
    std::vector<std::string> all{FENNIMORE_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline Outcome Finish(pid_t pid, const std::string& outPath, const std::string& errPath) {
    Outcome outcome;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.Code = WEXITSTATUS(status);
    }
    outcome.Out = FileText(outPath);
    outcome.Err = FileText(errPath);
    return outcome;
}

inline Outcome RunCli(const platform::SettingsGuard& settings, const std::vector<std::string>& args) {
    const std::string out = settings.FolderPath() + "/out.txt";
    const std::string err = settings.FolderPath() + "/err.txt";
    return Finish(Start(args, out, err), out, err);
}

}  // namespace fen
