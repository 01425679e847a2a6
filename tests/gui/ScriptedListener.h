// A line listener for the windows' tests: each listen answers what a script says, after an
// optional wait in real time (so that a run lasts long enough to be cancelled or closed) that
// interrupt() ends at once, and the listeners alive are counted, so a test sees that none
// outlives its run. Thread-safe.
#pragma once

#include "gui/LineAnalysisRunner.h"
#include "scaleline/LineAnalyser.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace lx40::test {

class ScriptedListener : public LineListener {
public:
    using Script = std::function<Heard(const LineSetting&, double)>;

    ScriptedListener(Script script, std::chrono::milliseconds wait,
                     std::shared_ptr<std::atomic<int>> alive)
        : m_script(std::move(script)), m_wait(wait), m_alive(std::move(alive)) {
        ++*m_alive;
    }
    ~ScriptedListener() override { --*m_alive; }

    Heard listen(const LineSetting& setting, double seconds) override {
        std::unique_lock lock(m_lock);
        m_wake.wait_for(lock, m_wait, [this] { return m_interrupted; });
        return m_script(setting, seconds);
    }

    void interrupt() {
        const std::lock_guard lock(m_lock);
        m_interrupted = true;
        m_wake.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_interrupted = false;
    Script m_script;
    std::chrono::milliseconds m_wait;
    std::shared_ptr<std::atomic<int>> m_alive;
};

// Nothing arrives, whatever the setting.
inline LineListener::Heard silence(const LineSetting&, double seconds) {
    LineListener::Heard heard;
    heard.seconds = seconds;
    return heard;
}

// A factory of scripted listeners that also keeps the port names it was asked for.
struct ScriptedFactory {
    ScriptedListener::Script script = silence;
    std::chrono::milliseconds wait{0};
    std::shared_ptr<std::atomic<int>> alive = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::string> lastPort = std::make_shared<std::string>();

    LineListenerFactory factory() const {
        return [script = script, wait = wait, alive = alive,
                lastPort = lastPort](const std::string& port) {
            *lastPort = port;
            LineListenerOpening opening;
            auto listener = std::make_unique<ScriptedListener>(script, wait, alive);
            opening.interrupt = [l = listener.get()] { l->interrupt(); };
            opening.listener = std::move(listener);
            return opening;
        };
    }
};

} // namespace lx40::test
