// Runs the built lx40 as a separate process and catches what it printed and how it ended.
#pragma once

#include "support/ChildProcess.h"
#include "support/CleanEnvironment.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace lx40::test {

// A clean environment in which lx40 sees the fixture device tree, never this PC's ports;
// `more` entries are added after it.
struct FixtureEnvironment : CleanEnvironment {
    explicit FixtureEnvironment(const TempDir& dir, const std::vector<std::string>& more = {})
        : CleanEnvironment(dir, {"LX40_SYSROOT=" + fixture("tty/oldkernel")}, more) {}
};

struct ProgramRun {
    int status = -1; // ChildResult::Status(): the exit code, 128 + the signal number
    std::string out, err;
};

// Starts lx40 with `args` and the environment `envp` (null-terminated), standard input from
// `inputPath`; standard output and error go to files in `io`.
inline ChildProcess startLx40In(const TempDir& io, const std::vector<std::string>& args,
                                char* const envp[], const std::string& inputPath = "/dev/null") {
    ChildStreams streams;
    streams.input = inputPath;
    streams.output = io.file("out");
    streams.errors = io.file("err");
    return ChildProcess::Spawn(LX40_CLI_PATH, args, envp, streams);
}

// Waits for a started lx40 and reads back what it printed.
inline ProgramRun finishLx40In(const TempDir& io, ChildProcess& lx40) {
    ProgramRun r;
    r.status = lx40.Wait().Status();
    r.out = readAll(io.file("out"));
    r.err = readAll(io.file("err"));
    return r;
}

// Runs lx40 to its end.
inline ProgramRun runLx40In(const TempDir& io, const std::vector<std::string>& args,
                            char* const envp[], const std::string& inputPath = "/dev/null") {
    ChildProcess lx40 = startLx40In(io, args, envp, inputPath);
    return finishLx40In(io, lx40);
}

} // namespace lx40::test
