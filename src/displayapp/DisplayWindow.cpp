/*
 * Turns bytes from a serial line into an LED picture and a log. Input from the pseudo terminal or
 * the real port meets in takeLineBytes, goes to the session with a time and a line baud, and comes
 * back as packet reports for logPackets; refresh then draws the face. Records of the scale go
 * straight to the display model. Both paths share m_session, whose settings also set the rate and
 * frame of the scale port, so a settings packet that is taken reopens an open scale line.
 */
#include "displayapp/DisplayWindow.h"

#include "displayapp/LedFaceView.h"
#include "gui/HandOverPump.h"
#include "gui/SystemReasons.h"
#include "gui/ValueListTexts.h"
#include "seriallink/TComPort.h"
#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/ValueLists.h"
#include "system/RootedFs.h"
#include "virtualport/VirtualPortAliases.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace lx40 {

namespace {

// Without incoming bytes this tick alone moves the picture on, so the end of a phase or of a quiet
// packet shows within roughly a tenth of a second.
constexpr int kTickMs = 100;

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The remainder is padded to three digits: 6050 ms gives "+6.050 s", where an unpadded 50 would
// read as half a second.
QString seconds(Millis ms) {
    return QStringLiteral("+%1.%2 s").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString statusText(const DisplayFace& f, Millis sinceRestart) {
    using Mode = DisplayFace::Mode;
    switch (f.mode) {
    case Mode::TestPattern:
        // Adding 999 rounds up, so the count does not reach 0 while time is left: in a window of
        // 6000 ms, 5001 ms after the restart give 1998 / 1000 = 1.
        return DisplayWindow::tr("Tesztkép – beállítás, kijelzőteszt és óra még %1 s-ig fogadható")
            .arg((kUploadWindowMs - sinceRestart + 999) / 1000);
    case Mode::LedTest:
        return DisplayWindow::tr("Kijelzőteszt – minden LED világít");
    case Mode::Ok:
    case Mode::Save:
        return DisplayWindow::tr("Beállítások elmentve");
    case Mode::Weight:
        return DisplayWindow::tr("Mért tömeg");
    case Mode::ErrorText:
        return DisplayWindow::tr("Hibajelzés (hibát jelző karakter a mérleg adatában)");
    case Mode::Clock:
        return DisplayWindow::tr("Óra");
    case Mode::Dark:
        break;
    }
    return DisplayWindow::tr("Sötét – nincs megjeleníthető érvényes adat");
}

} // namespace

// The session is built from m_options, as the parameter has been moved from by then; this needs
// m_options to stay declared ahead of m_session in the class.
DisplayWindow::DisplayWindow(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_session(m_options.stored,
                UploadBaud(m_options.old ? kOldDisplayVersion : kNewDisplayVersion)) {
    setWindowTitle(tr("LX40 kijelző"));
    setObjectName(QStringLiteral("DisplayWindow"));

    m_face = new LedFaceView(this);
    m_portLabel = new QLabel(this);
    m_portLabel->setObjectName(QStringLiteral("portLabel"));
    m_portLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_portLabel->setWordWrap(true); // the aliases of every port can be long
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_restart = new QPushButton(tr("Újraindítás"), this);
    m_restart->setObjectName(QStringLiteral("restartButton"));
    m_record = new QLineEdit(this);
    m_record->setObjectName(QStringLiteral("record"));
    m_record->setPlaceholderText(tr("a mérleg adata, pl. 001234"));
    m_recordButton = new QPushButton(tr("Küldés"), this);
    m_recordButton->setObjectName(QStringLiteral("recordButton"));
    m_scalePort = new QLineEdit(this);
    m_scalePort->setObjectName(QStringLiteral("scalePort"));
    m_scalePort->setPlaceholderText(tr("COMn vagy eszköz útvonala"));
    m_scaleButton = new QPushButton(tr("Megnyitás"), this);
    m_scaleButton->setObjectName(QStringLiteral("scalePortButton"));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(2000);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* top = new QHBoxLayout;
    top->addWidget(m_status, 1);
    top->addWidget(m_restart);
    auto* recordRow = new QHBoxLayout;
    recordRow->addWidget(new QLabel(tr("Mérleg adata:"), this));
    recordRow->addWidget(m_record, 1);
    recordRow->addWidget(m_recordButton);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(tr("Mérleg soros portja:"), this));
    scaleRow->addWidget(m_scalePort, 1);
    scaleRow->addWidget(m_scaleButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_face, 3);
    layout->addWidget(m_portLabel);
    layout->addLayout(top);
    layout->addLayout(recordRow);
    layout->addLayout(scaleRow);
    layout->addWidget(m_log, 2);
    resize(760, 520);

    connect(m_restart, &QPushButton::clicked, this, &DisplayWindow::restart);
    connect(m_recordButton, &QPushButton::clicked, this, &DisplayWindow::sendRecord);
    connect(m_record, &QLineEdit::returnPressed, this, &DisplayWindow::sendRecord);
    connect(m_scaleButton, &QPushButton::clicked, this, &DisplayWindow::toggleScalePort);

    const std::uint32_t baud = m_session.Display().ListenBaud();
    if (m_options.port.isEmpty()) {
        if (m_pty.Open()) {
            m_portPath = QString::fromStdString(m_pty.SlavePath());
            m_ptyNotifier = new QSocketNotifier(m_pty.MasterFd(), QSocketNotifier::Read, this);
            connect(m_ptyNotifier, &QSocketNotifier::activated, this, [this] {
                // The terminal is read until a chunk comes back empty, and all of it goes on in
                // one call, so the whole burst gets one time stamp.
                std::string bytes;
                for (std::string chunk = m_pty.ReadAvailable(); !chunk.empty();
                     chunk = m_pty.ReadAvailable())
                    bytes += chunk;
                takeLineBytes(bytes);
            });
        } else {
            m_portError =
                tr("nem hozható létre pszeudoterminál: %1").arg(ErrnoText(m_pty.LastError().code));
        }
    } else {
        m_port = std::make_unique<TComPort>();
        m_port->Port = m_options.port.toStdString();
        m_port->Baud = baud;
        m_port->ReceiveMode = rmRAW;
        m_port->ReceiveCallBack = [this](const std::string& data) { takeLineBytes(data); };
        m_portPump = std::make_unique<HandOverPump>(*m_port);
        m_port->Open();
        if (m_port->Connected())
            m_portPath = QString::fromStdString(m_port->DevicePath());
        else
            m_portError = PortOpenReason(m_port->LastError());
    }
    if (!m_portPath.isEmpty())
        m_portLabel->setText(
            m_options.port.isEmpty()
                ? tr("Port: %1  %2 baud   (a programoknak: LX40_PORTS='%3')")
                      .arg(m_portPath)
                      .arg(baud)
                      .arg(QString::fromStdString(virtualPortAliases(
                          m_portPath.toStdString(), SystemRoot(), kVirtualDisplayComNumber)))
                : QStringLiteral("Port: %1  %2 baud").arg(m_portPath).arg(baud));
    else
        m_portLabel->setText(tr("A port nem nyitható meg: %1").arg(m_portError));

    m_tick = new QTimer(this);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &DisplayWindow::refresh);
    m_tick->start();
    // Needs the widgets, since it writes to the log and the face. The socket notifier fires from
    // the event loop, so no bytes of the terminal come in ahead of it.
    restart();
    if (!m_options.scalePort.isEmpty()) {
        m_scalePort->setText(m_options.scalePort);
        openScalePort();
    }
}

// Child widgets outlive this body, because QWidget deletes them after the members are gone; that
// is why closeScalePort can still set the button's text here.
DisplayWindow::~DisplayWindow() {
    delete m_ptyNotifier; // before the pseudo terminal closes its descriptor
    closeScalePort();
    if (m_port)
        m_port->Close();
    m_portPump.reset();
}

// The times given to the session are measured against each other, so they must come from one
// clock; the steady clock does not jump when the system time is set.
Millis DisplayWindow::now() const {
    if (m_options.clock)
        return m_options.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void DisplayWindow::log(const QString& line) {
    m_log->appendPlainText(line);
}

// Reports that Restart hands back are logged above the restart line, and refresh shows the new
// state at once instead of at the next tick.
void DisplayWindow::restart() {
    logPackets(m_session.Restart(now(), m_pty.LineBaud()));
    log(tr("-- újraindítás: 6 másodpercig fogad beállítást, kijelzőtesztet és órát"));
    refresh();
}

void DisplayWindow::takeLineBytes(const std::string& bytes) {
    if (bytes.empty())
        return;
    logPackets(m_session.TakeBytes(bytes, now(), m_pty.LineBaud()));
    refresh();
}

void DisplayWindow::logPackets(const std::vector<PacketReport>& reports) {
    // Noted up front so that a line which was open is opened again, while a closed one stays
    // closed when settings arrive.
    const bool hadScale = m_scale && m_scale->Connected();
    bool newSettings = false;
    for (const PacketReport& r : reports) {
        const ReceivedPacket& p = r.packet;
        const PacketVerdict v = r.verdict;
        QString head = seconds(r.sinceRestart) + QStringLiteral("  ");
        switch (p.kind) {
        case PacketKind::Empty:
            head += tr("üres csomag");
            break;
        case PacketKind::Settings:
            head += tr("beállítások");
            break;
        case PacketKind::DisplayTest:
            head += tr("kijelzőteszt");
            break;
        case PacketKind::Clock:
            head += tr("óra %1:%2").arg(p.hour).arg(p.minute, 2, 10, QLatin1Char('0'));
            break;
        case PacketKind::Malformed:
            head += tr("HIBÁS csomag (%1)").arg(PacketFaultText(p.fault));
            break;
        }
        log(head + QStringLiteral(": ") + fromUtf8(cp1250ToUtf8(p.raw)));
        // Settings are spelled out whatever the verdict, so a packet the display ignores can be
        // read too.
        if (p.kind == PacketKind::Settings)
            for (const auto& [label, text] : SettingsInWords(p.settings))
                log(QStringLiteral("    %1: %2").arg(label, text));
        if (v == PacketVerdict::WrongBaud)
            log(tr("  ! %1 baud sebességgel küldve; ez a kijelző %2 baudon figyel: "
                   "olvashatatlan, a kijelző nem veszi figyelembe")
                    .arg(*r.lineBaud)
                    .arg(m_session.Display().ListenBaud()));
        else if (v == PacketVerdict::OutsideWindow)
            log(tr("  ! a 6 másodperces ablakon kívül érkezett: a kijelző nem "
                   "veszi figyelembe"));
        // Ignored settings leave the scale line alone; two settings packets taken in one batch
        // still cause a single reopening after the loop.
        newSettings = newSettings || (p.kind == PacketKind::Settings && v == PacketVerdict::Taken);
    }
    if (newSettings && hadScale) {
        closeScalePort(); // the scale line follows the new baud rate and frame
        openScalePort();
    }
}

void DisplayWindow::sendRecord() {
    const DisplaySettings& s = m_session.Display().Settings();
    // A negative tm has no byte that could end the record, so nothing is sent.
    if (s.tm < 0)
        return;
    const std::string text = m_record->text().toStdString();
    const Cp1250Encoded e = utf8ToCp1250(text);
    // Text that code page 1250 cannot hold goes on as its UTF-8 bytes. With tm 13, "001234"
    // becomes 7 bytes, the last one 13.
    const std::string record = (e.ok() ? e.bytes : text) + static_cast<char>(s.tm);
    const RecordReading r = m_session.Display().TakeRecord(record, now());
    // Both values go in by one arg call, so a "%2" typed into the field is shown as typed and is
    // not replaced.
    log(tr("mérleg: %1 -> %2")
            .arg(m_record->text(),
                 r.valid ? QStringLiteral("[%1]").arg(fromUtf8(cp1250ToUtf8(r.shown())))
                         : tr("nem érvényes: %1").arg(RecordFaultText(r.fault))));
    refresh();
}

// Called with no scale port open, and on failure leaves none behind, so outside this method a set
// m_scale means that an opening succeeded.
bool DisplayWindow::openScalePort() {
    const DisplaySettings& s = m_session.Display().Settings();
    const auto baud = baudRate(s.bd);
    const auto frame = frameFormat(s.pr);
    if (!baud || !frame)
        return false;
    m_scale = std::make_unique<TComPort>();
    m_scale->Port = m_scalePort->text().trimmed().toStdString();
    m_scale->Baud = *baud;
    m_scale->DataBits = static_cast<std::uint8_t>(frame->dataBits);
    // For the frame 7E1 this sets 7 data bits, one stop bit and the parity of the letter E; a
    // count other than 2 gives one stop bit.
    m_scale->StopBits = frame->stopBits == 2 ? sbTWO : sbONE;
    m_scale->Parity = parityFromLetter(frame->parity);
    m_scale->ReceiveMode = rmRAW;
    m_scale->ReceiveCallBack = [this](const std::string& data) {
        // One delivery can yield several readings or none. The valid ones reach the viewer through
        // refresh, the others get a line with the reason.
        for (const RecordReading& r : m_session.Display().TakeScaleBytes(data, now()))
            if (!r.valid)
                log(tr("mérleg: nem érvényes adat: %1").arg(RecordFaultText(r.fault)));
        refresh();
    };
    m_scalePump = std::make_unique<HandOverPump>(*m_scale);
    m_scale->Open();
    if (!m_scale->Connected()) {
        log(tr("A mérleg portja nem nyitható meg: %1").arg(PortOpenReason(m_scale->LastError())));
        closeScalePort();
        return false;
    }
    // The frame as the port was set, in the list's form ("7E1").
    log(tr("mérleg port: %1, %2 baud, %3%4%5")
            .arg(QString::fromStdString(m_scale->DevicePath()))
            .arg(m_scale->Baud)
            .arg(frame->dataBits)
            .arg(QChar::fromLatin1(frame->parity))
            .arg(frame->stopBits));
    m_scaleButton->setText(tr("Bezárás"));
    return true;
}

// Also works with nothing open, which the destructor relies on. The port is closed first, then the
// pump made on it goes, and the port object last.
void DisplayWindow::closeScalePort() {
    if (m_scale)
        m_scale->Close();
    m_scalePump.reset();
    m_scale.reset();
    m_scaleButton->setText(tr("Megnyitás"));
}

void DisplayWindow::toggleScalePort() {
    if (m_scale)
        closeScalePort();
    else
        openScalePort();
}

void DisplayWindow::refresh() {
    // One time serves the tick, the face and the countdown, so they agree within a refresh. Tick
    // comes before Face, so a packet it finishes already shows in this picture.
    const Millis t = now();
    logPackets(m_session.Tick(t, m_pty.LineBaud()));
    const LedDisplay& display = m_session.Display();
    const DisplayFace f = display.Face(t);
    m_face->setFace(f, display.Settings().bt);
    m_status->setText(statusText(f, display.SinceRestart(t)));
}

} // namespace lx40
