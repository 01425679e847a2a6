#include "gui/HandOverPump.h"

#include "seriallink/HandOver.h"
#include "seriallink/TComPort.h"

#include <QMetaObject>
#include <QtGlobal>

#include <exception>

namespace lx40 {

HandOverPump::HandOverPump(HandOver& queue, QObject* parent) : QObject(parent), m_queue(queue) {
    m_queue.SetWaker([this] {
        // Called on the receive thread: only post; the GUI thread drains.
        QMetaObject::invokeMethod(this, &HandOverPump::drain, Qt::QueuedConnection);
    });
}

HandOverPump::HandOverPump(TComPort& port, QObject* parent)
    : HandOverPump(port.HandOverQueue(), parent) {}

HandOverPump::~HandOverPump() {
    m_queue.SetWaker({});
}

void HandOverPump::drain() {
    // One job a call: every post queues a call of its own, and the window's events (paints,
    // input) come between them. Draining until nothing is queued would hold the GUI thread for
    // as long as a line floods the port, its receive thread posting again at once.
    try {
        m_queue.Drain(1);
    } catch (const std::exception& e) {
        qWarning("lx40: a serial event handler failed: %s", e.what());
    } catch (...) {
        qWarning("lx40: a serial event handler failed");
    }
    // A job queued before this pump woke anybody still gets its turn.
    if (m_queue.Pending() > 0)
        QMetaObject::invokeMethod(this, &HandOverPump::drain, Qt::QueuedConnection);
}

} // namespace lx40
