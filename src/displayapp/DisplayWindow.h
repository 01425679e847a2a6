// The virtual display window "LX40 kijelző": the LED face of the display model, the port the
// tools should write to (its own pseudo terminal, or a real port), a restart button that opens
// the 6-second window, a field for a scale record, a second port for a live scale line at the
// settings' own baud rate and frame, and a log of every packet decoded. Everything runs on the
// GUI thread; the serial ports hand their data over through HandOverPump. Time comes from a
// replaceable clock so that tests step it.
#pragma once

#include "display/DisplaySession.h"
#include "virtualport/PseudoTerminal.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QTimer;

namespace lx40 {

class HandOverPump;
class LedFaceView;
class TComPort;

class DisplayWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString port;                  // a port to listen on; empty: an own pseudo terminal
        QString scalePort;             // the scale's port, opened at the start; empty: none
        bool old = false;              // the old display listens at 2400 baud, the new at 9600
        DisplaySettings stored;        // the settings the display starts with
        std::function<Millis()> clock; // monotonic milliseconds; empty: the steady clock
    };

    explicit DisplayWindow(Options options, QWidget* parent = nullptr);
    ~DisplayWindow() override;

    // The path the tools write to ("" when the port did not open) and why it did not open.
    QString portPath() const { return m_portPath; }
    QString portError() const { return m_portError; }
    const LedDisplay& display() const { return m_session.Display(); }
    LedFaceView* faceView() const { return m_face; }

    // Bytes that came on the display's input (the port's data goes here).
    void takeLineBytes(const std::string& bytes);

public slots:
    // The display restarts: test pattern, and the 6-second window opens.
    void restart();
    // Shows the record typed in the field, as if the scale had sent it with its terminator.
    void sendRecord();
    // Opens (or closes) the scale line named in the field at the settings' baud rate and frame.
    void toggleScalePort();
    // Finishes a packet left unfinished on a quiet line and shows the face for now.
    void refresh();

private:
    Millis now() const;
    void logPackets(const std::vector<PacketReport>& reports);
    void log(const QString& line);
    bool openScalePort();
    void closeScalePort();

    Options m_options;
    DisplaySession m_session;
    PseudoTerminal m_pty;
    std::unique_ptr<TComPort> m_port;
    std::unique_ptr<HandOverPump> m_portPump;
    std::unique_ptr<TComPort> m_scale;
    std::unique_ptr<HandOverPump> m_scalePump;
    QSocketNotifier* m_ptyNotifier = nullptr;
    QString m_portPath;
    QString m_portError;

    LedFaceView* m_face = nullptr;
    QLabel* m_portLabel = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_restart = nullptr;
    QLineEdit* m_record = nullptr;
    QPushButton* m_recordButton = nullptr;
    QLineEdit* m_scalePort = nullptr;
    QPushButton* m_scaleButton = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QTimer* m_tick = nullptr;
};

} // namespace lx40
