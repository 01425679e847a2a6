// `lx40 monitor` (or another command that runs until ended, `lx40 scale`) as a child process for
// end-to-end tests: standard output on a pipe read line
// by line with bounded waits, and always ended (SIGTERM, then SIGKILL) and reaped.
#pragma once

#include "support/ChildProcess.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lx40::test {

class MonitorProcess {
public:
    // Runs `program <command> <args>` with the environment `envp`, standard input from /dev/null.
    MonitorProcess(const std::string& program, const std::vector<std::string>& args,
                   char* const envp[], const std::string& command = "monitor") {
        std::vector<std::string> all{command};
        all.insert(all.end(), args.begin(), args.end());
        ChildStreams streams;
        streams.outputToPipe = true;
        m_child = ChildProcess::Spawn(program, all, envp, streams);
    }
    ~MonitorProcess() { m_child.Stop(); }
    MonitorProcess(const MonitorProcess&) = delete;
    MonitorProcess& operator=(const MonitorProcess&) = delete;

    bool Running() const { return m_child.Started(); }
    void Signal(int sig) const { m_child.Signal(sig); }
    // The next line of output (without its newline), or "" when none came within timeoutMs.
    std::string ReadLine(int timeoutMs = 10000) { return m_child.ReadLine(timeoutMs); }
    // Ends the monitor and returns its exit status (128 + signal when a signal ended it).
    int Stop() { return m_child.Stop().Status(); }

private:
    ChildProcess m_child;
};

// The value of "key" in one JSON line of lx40 ("" when the line is no JSON object or has no such
// member): a string as text, anything else as JSON ("1", "true", "null", ["8N1"]).
inline std::string jsonField(const std::string& line, const std::string& key) {
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object() || !object.contains(key))
        return "";
    const nlohmann::json& value = object[key];
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace lx40::test
