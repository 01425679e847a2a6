// Starting a program for the end-to-end tests: argument vector, standard streams set up by the
// caller's file actions, and the exit status read from a wait status.
#pragma once

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace lx40::test {

// Starts `program` (also its argv[0]) with `args` and the environment `envp` (null-terminated);
// `fa` sets up its standard streams. The process id, or -1.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const posix_spawn_file_actions_t& fa, char* const envp[]) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp) == 0 ? pid : -1;
}

// The exit status of a wait status; 128 + the signal number when a signal ended the program.
inline int exitStatusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

} // namespace lx40::test
