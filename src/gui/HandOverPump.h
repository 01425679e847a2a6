// Runs a serial hand-over queue on the Qt event loop: every job a receive thread posts wakes the
// loop with a queued call, which drains the queue on the GUI thread. Create and destroy it on the
// GUI thread (the thread that owns the TComPort); after destruction the queue is no longer woken.
// A job that throws is caught here and reported with qWarning, so no exception reaches Qt.
#pragma once

#include <QObject>

namespace lx40 {

class HandOver;
class TComPort;

class HandOverPump : public QObject {
    Q_OBJECT
public:
    explicit HandOverPump(HandOver& queue, QObject* parent = nullptr);
    explicit HandOverPump(TComPort& port, QObject* parent = nullptr);
    ~HandOverPump() override;

public slots:
    // Runs every pending job now.
    void drain();

private:
    HandOver& m_queue;
};

} // namespace lx40
