// PortDetailsView: a window that lists every serial port the PC has with what a technician
// needs to pick and reach it: device path, display name, driver, USB ids, by-id link, I/O and
// IRQ where known, and whether this user may open it (and why not, e.g. not in "dialout").
// GUI thread only. Detection failures show as fewer rows, never as errors.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QTableWidget;
class QLabel;

namespace lx40 {

// One line of the view.
struct PortDetailsRow {
    QString port;        // "COM3"
    QString devicePath;  // "/dev/ttyUSB0"
    QString displayName; // udev or driver name
    QString driver;
    QString usbIds;   // "0403:6001", empty when not USB
    QString byIdLink; // /dev/serial/by-id/... or empty
    QString io;       // "0x3F8-0x3FF" or empty
    QString irq;      // "4" or empty
    bool canOpen = false;
    QString reason; // why not (or a note), empty when nothing to say
};

// The ports the serial link detects now, under LX40_SYSROOT when set.
QList<PortDetailsRow> detectPortDetails();

class PortDetailsView : public QDialog {
    Q_OBJECT
public:
    using Source = std::function<QList<PortDetailsRow>()>;

    // `source` gives the rows; by default detectPortDetails.
    explicit PortDetailsView(QWidget* parent = nullptr, Source source = {});

    // Reads the ports again and shows them.
    void refresh();
    QTableWidget* table() const { return m_table; }

private:
    Source m_source;
    QTableWidget* m_table;
    QLabel* m_summary;
};

} // namespace lx40
