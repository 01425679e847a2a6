#include "gui/LineAnalysisRunner.h"

#include "scaleport/PortListener.h"

#include <QMetaObject>

#include <cerrno>
#include <exception>
#include <new>
#include <utility>

namespace lx40 {

namespace {

// What was thrown on the runner's thread, as a failed listen on `port`: out of memory, or a
// failure of the system with the exception's words as its detail.
CommError thrownFailure(const std::exception& e, const std::string& port) {
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    CommError failure = CommError::FromErrno(memory ? ENOMEM : EIO, "listen", port);
    failure.detail = e.what();
    return failure;
}

} // namespace

LineAnalysisRunner::LineAnalysisRunner(LineListenerFactory factory, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)) {}

LineAnalysisRunner::~LineAnalysisRunner() {
    stop();
}

bool LineAnalysisRunner::start(const std::string& port, AnalysisOptions options) {
    if (m_thread.joinable())
        return false;
    m_cancel = false;
    m_skip = false;
    const unsigned run = ++m_run;
    options.cancelled = [this] { return m_cancel.load(); };
    options.skipErrorStep = [this] { return m_skip.load(); };
    options.errorStep = [this, run] {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run == m_run)
                    emit errorStepStarted();
            },
            Qt::QueuedConnection);
    };
    // Progress is posted to this object: a report still queued when the runner goes is dropped
    // with it, never delivered to a runner that no longer exists.
    options.progress = [this, run](const LineSetting& trying, double secondsSoFar) {
        const QString setting = QString::fromStdString(describeLine(trying));
        QMetaObject::invokeMethod(
            this,
            [this, run, setting, secondsSoFar] {
                if (run == m_run)
                    emit progress(setting, secondsSoFar);
            },
            Qt::QueuedConnection);
    };
    m_thread = std::thread([this, run, port, options = std::move(options)] {
        LineAnalysisOutcome outcome;
        // Nothing thrown here crosses to the GUI thread: it ends the run as a failed listen.
        try {
            LineListenerOpening opening = m_factory ? m_factory(port) : LineListenerOpening{};
            outcome.opened = opening.listener != nullptr;
            if (opening.listener) {
                {
                    const std::lock_guard lock(m_interruptLock);
                    m_interrupt = std::move(opening.interrupt);
                    if (m_cancel && m_interrupt)
                        m_interrupt();
                }
                try {
                    outcome.analysis = analyseLine(*opening.listener, options);
                } catch (const std::exception& e) {
                    outcome.analysis.verdict = AnalysisVerdict::ListenFailed;
                    outcome.analysis.failure = thrownFailure(e, port);
                }
                {
                    const std::lock_guard lock(m_interruptLock);
                    m_interrupt = nullptr;
                }
                opening.listener.reset(); // the port is closed here, on this thread
            } else {
                outcome.openError = std::move(opening.error);
            }
        } catch (const std::exception& e) {
            outcome.opened = true;
            outcome.analysis = LineAnalysis{};
            outcome.analysis.verdict = AnalysisVerdict::ListenFailed;
            outcome.analysis.failure = thrownFailure(e, port);
        }
        QMetaObject::invokeMethod(
            this,
            [this, run, outcome = std::move(outcome)]() mutable { deliver(run, std::move(outcome)); },
            Qt::QueuedConnection);
    });
    return true;
}

void LineAnalysisRunner::cancel() {
    m_cancel = true;
    const std::lock_guard lock(m_interruptLock);
    if (m_interrupt)
        m_interrupt();
}

void LineAnalysisRunner::skipErrorStep() {
    m_skip = true;
    const std::lock_guard lock(m_interruptLock);
    if (m_interrupt)
        m_interrupt();
}

void LineAnalysisRunner::stop() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
    ++m_run; // what that run still posted is not reported
}

LineListenerFactory portListenerFactory() {
    return [](const std::string& port) {
        LineListenerOpening opening;
        auto listener = std::make_unique<PortListener>(port);
        if (CommError error = listener->open(); !error.ok()) {
            opening.error = std::move(error);
            return opening;
        }
        opening.interrupt = [l = listener.get()] { l->cancel(); };
        opening.listener = std::move(listener);
        return opening;
    };
}

void LineAnalysisRunner::deliver(unsigned run, LineAnalysisOutcome outcome) {
    // The thread posted this as its last act. After a stop() the run is no longer current and
    // its result is not reported.
    if (run != m_run || !m_thread.joinable())
        return;
    m_thread.join();
    emit finished(outcome);
}

} // namespace lx40
