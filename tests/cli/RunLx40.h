// Runs the built lx40 as a separate process and catches what it printed and how it ended.
#pragma once

#include "Spawn.h"
#include "settings/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lx40::test {

struct ProgramRun {
    int status = -1; // the exit status, 128 + the signal number when a signal ended it
    std::string out, err;
};

// Starts lx40 with `args` and the environment `envp` (null-terminated), standard input from
// `inputPath`; standard output and error go to files in `io`. The process id, or -1.
inline pid_t startLx40In(const TempDir& io, const std::vector<std::string>& args,
                         char* const envp[], const std::string& inputPath = "/dev/null") {
    const std::string outPath = io.file("out"), errPath = io.file("err");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = spawnProgram(LX40_CLI_PATH, args, fa, envp);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits for a started lx40 and reads back what it printed.
inline ProgramRun finishLx40In(const TempDir& io, pid_t pid) {
    ProgramRun r;
    if (pid > 0) {
        int ws = 0;
        while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
        }
        r.status = exitStatusOf(ws);
    }
    r.out = readAll(io.file("out"));
    r.err = readAll(io.file("err"));
    return r;
}

// Runs lx40 to its end.
inline ProgramRun runLx40In(const TempDir& io, const std::vector<std::string>& args,
                            char* const envp[], const std::string& inputPath = "/dev/null") {
    return finishLx40In(io, startLx40In(io, args, envp, inputPath));
}

} // namespace lx40::test
