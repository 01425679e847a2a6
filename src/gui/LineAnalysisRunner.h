// LineAnalysisRunner: runs the analysis of a scale's line (analyseLine) on a thread of its own,
// so that the window stays live while the listener waits out its listen times. The listener
// comes from a replaceable factory (the port's listener, or a model of the line in tests) and is
// made, used and closed on that thread. Progress and the one result reach the GUI thread as
// signals. cancel() stops the analysis (within the listen under way); the destructor cancels and
// joins, so neither the thread nor the listener (with its port) outlives the runner. GUI thread
// only.
#pragma once

#include "scaleline/LineAnalyser.h"
#include "seriallink/CommError.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lx40 {

// What a factory gives for a port: a listener, or why there is none.
struct LineListenerOpening {
    std::unique_ptr<LineListener> listener;
    CommError error; // no listener: why the port did not open
    // Ends the listen under way at once; may be empty (the run then stops after that listen).
    // Called from the GUI thread while the listener exists.
    std::function<void()> interrupt;
};

// Makes the listener of a port; called on the runner's thread.
using LineListenerFactory = std::function<LineListenerOpening(const std::string& port)>;

// The listeners of the PC's serial ports and pseudo terminals (PortListener: the port named as
// the windows name it, opened as every tool opens it, never written to).
LineListenerFactory portListenerFactory();

// How a run ended: the port did not open (`openError` says why), or the analysis ran (its
// verdict may still be Silent, Noise, Cancelled, ...).
struct LineAnalysisOutcome {
    bool opened = false;
    CommError openError;
    LineAnalysis analysis;
};

class LineAnalysisRunner : public QObject {
    Q_OBJECT
public:
    explicit LineAnalysisRunner(LineListenerFactory factory, QObject* parent = nullptr);
    ~LineAnalysisRunner() override;
    LineAnalysisRunner(const LineAnalysisRunner&) = delete;
    LineAnalysisRunner& operator=(const LineAnalysisRunner&) = delete;

    // Starts analysing `port` within `options.maxSeconds` (its cancelled and progress are the
    // runner's own). False, and nothing started, while a run goes on.
    bool start(const std::string& port, AnalysisOptions options = {});
    // A run has started and its result has not been handed over yet.
    bool running() const { return m_thread.joinable(); }
    // Asks the run to stop: the listen under way ends at once where the listener can be
    // interrupted, else at its end; finished() then reports it (verdict Cancelled).
    void cancel();
    // Cancels and waits for the thread to end; the result of that run is never reported.
    void stop();
    // Ends the error-state step (errorStepStarted) under way: the listen ends where the listener
    // can be interrupted, and the proposal stands without an error character.
    void skipErrorStep();

signals:
    // The setting being tried ("9600 8N1") and the line time listened so far.
    void progress(const QString& setting, double secondsSoFar);
    // The analysis has found the record settings and listens for an error state
    // (AnalysisOptions::errorSeconds): the user may cause one or skip.
    void errorStepStarted();
    // Once a run, after its thread has ended.
    void finished(const lx40::LineAnalysisOutcome& outcome);

private:
    void deliver(unsigned run, LineAnalysisOutcome outcome);

    LineListenerFactory m_factory;
    unsigned m_run = 0; // the current run; GUI thread only
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_skip{false};
    std::mutex m_interruptLock;           // guards m_interrupt against the listener's end
    std::function<void()> m_interrupt;    // set while the run's listener exists
    std::thread m_thread;
};

} // namespace lx40
