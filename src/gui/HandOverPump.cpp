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
    for (;;) {
        try {
            m_queue.Drain();
            return;
        } catch (const std::exception& e) {
            qWarning("lx40: a serial event handler failed: %s", e.what());
        } catch (...) {
            qWarning("lx40: a serial event handler failed");
        }
    }
}

} // namespace lx40
