/*
 * Runs the clock window from construction to send. The constructor sets up the serial component
 * and its pump, builds the controls, fills the port and minute lists in FormCreate and starts the
 * timer last. A tick moves the hour and minute lists to the current time while the check box is
 * on. A click passes the list indexes to uploadClock, and its result ends in the status line.
 */
#include "clockapp/TForm1.h"

#include "clockapp/ClockUploadHooks.h"
#include "clockapp/ErrorBoxProvider.h"
#include "gui/FontFaces.h"
#include "gui/HandOverPump.h"
#include "gui/LabelCaptions.h"
#include "gui/SendStatus.h"
#include "gui/SystemReasons.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "portlist/PortDetect.h"
#include "seriallink/TComPort.h"
#include "upload/ClockUpload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int kMargin = 24;
constexpr int kButtonWidth = 89;
constexpr int kButtonHeight = 33;
constexpr int kLabelWidth = TForm1::kClientWidth - 2 * kMargin; // 529
constexpr int kPortListWidth = 160;
constexpr int kTimeListWidth = 72;

} // namespace

TForm1::TForm1(TForm1Services services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(std::move(services)), m_ComPort1(std::make_unique<lx40::TComPort>()) {
    // From here on errorBox is not null, so Button1Click can dereference it without a test.
    if (!m_services.errorBox) {
        m_defaultErrorBox = std::make_unique<lx40::MessageBoxErrorProvider>();
        m_services.errorBox = m_defaultErrorBox.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("LX40Time"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The serial settings of the display's clock input; Port is set before each opening.
    m_ComPort1->Port = "COM1";
    m_ComPort1->Baud = 2400;
    m_ComPort1->DataBits = 8;
    m_ComPort1->Parity = lx40::ptNONE;
    m_ComPort1->StopBits = lx40::sbONE;
    m_ComPort1->WinQSizeIn = 8192;
    m_ComPort1->WinQSizeOut = 8192;
    m_ComPort1->ReceiveMode = lx40::rmTERM;
    m_ComPort1->SetTerminator("#13#10");
    // Serial events are handed over to this thread by the event loop.
    m_pump = std::make_unique<lx40::HandOverPump>(*m_ComPort1);

    // buildControls must come first: FormCreate adds items to the lists it creates, and the time
    // can be selected only once those items exist.
    buildControls();
    FormCreate();
    centreOnScreen();

    // F1 opens the user guide in the window's language, or says where it was looked for.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("helpShortcut"));
    connect(help, &QShortcut::activated, this, [this] { lx40::openUserGuide(this, opener()); });

    // A child of the window, so Qt deletes it. The first tick comes a full interval later, but
    // FormCreate has already selected the time.
    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(kTimerInterval);
    connect(m_Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    m_Timer1->start();
}

// Defaulted here, where the types behind the unique_ptr members are complete; the header only
// declares them, and deleting them there would not compile.
TForm1::~TForm1() = default;

std::function<bool(const QUrl&)> TForm1::opener() const {
    return m_services.openUrl;
}

QString TForm1::buttonCaption() {
    return lx40::ClockUploadButtonCaption();
}

QString TForm1::instructionCaption() {
    return lx40::ClockInstructionCaption(buttonCaption(),
                                         lx40::SupportLinkText(lx40::supportAddress()));
}

void TForm1::buildControls() {
    // Must precede the size hints below: the children take the window's font, and the layout is
    // measured from it.
    applyFonts();

    m_Label1 = new QLabel(tr("Soros (RS232) port:"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label2 = new QLabel(tr("Óra:"), this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label3 = new QLabel(tr("Perc:"), this);
    m_Label3->setObjectName(QStringLiteral("Label3"));

    m_sorosport = new QComboBox(this);
    m_sorosport->setObjectName(QStringLiteral("sorosport"));
    m_ora = new QComboBox(this);
    m_ora->setObjectName(QStringLiteral("ora"));
    // Items go in by value, 0 to 23, so an index is the hour itself; Button1Click and
    // selectCurrentTime rely on that.
    for (int hour = 0; hour < 24; ++hour)
        m_ora->addItem(QString::number(hour));
    m_ora->setCurrentIndex(0);
    m_perc = new QComboBox(this);
    m_perc->setObjectName(QStringLiteral("perc"));

    m_Button1 = new QPushButton(buttonCaption(), this);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Button1->setAutoDefault(false);
    connect(m_Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    m_MDLabel1 = new TMDLabel(this);
    m_MDLabel1->setObjectName(QStringLiteral("MDLabel1"));
    m_MDLabel1->setAutoSizeHeight(true);
    m_MDLabel1->setAutoSizeWidth(false);
    m_MDLabel1->setCompressSpaces(false);
    m_MDLabel1->setMaxWidth(0);
    m_MDLabel1->setTabWidth(8);
    m_MDLabel1->setTextAlignment(Qt::AlignLeft);
    m_MDLabel1->setCursor(Qt::ArrowCursor);
    QFont linkNormal(lx40::linkFace());
    linkNormal.setPixelSize(11); // 8 points at 96 dpi
    // Copied after the pixel size is set, so hovering adds the underline and the text keeps its
    // size.
    QFont linkHover = linkNormal;
    linkHover.setUnderline(true);
    m_MDLabel1->setLinkFontNormal(linkNormal);
    m_MDLabel1->setLinkColorNormal(Qt::blue);
    m_MDLabel1->setLinkFontHover(linkHover);
    m_MDLabel1->setLinkColorHover(Qt::red);
    connect(m_MDLabel1, &TMDLabel::linkClicked, this, &TForm1::MDLabel1LinkClicked);

    m_CheckBox1 = new QCheckBox(tr("Az időpont automatikus frissítése"), this);
    m_CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_CheckBox1->setChecked(true);

    // Top to bottom: port row with the button at its right end, hour row, minute row, the
    // instruction text across the window, the check box at the bottom.
    const int listHeight = m_sorosport->sizeHint().height();
    // The lists start to the right of the widest label, so a longer translation moves them instead
    // of being covered.
    int labelWidth = 0;
    for (QLabel* label : {m_Label1, m_Label2, m_Label3})
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    const int listX = kMargin + labelWidth + 12;

    m_Button1->setGeometry(kClientWidth - kMargin - kButtonWidth, kMargin - 4, kButtonWidth,
                           kButtonHeight);
    // Centres the lists on the button's height: a list 25 pixels high starts at 20 + (33 - 25) / 2
    // = 24.
    int y = kMargin - 4 + (kButtonHeight - listHeight) / 2;
    m_Label1->setGeometry(kMargin, y, labelWidth, listHeight);
    m_sorosport->setGeometry(listX, y, kPortListWidth, listHeight);
    y = kMargin - 4 + kButtonHeight + 12;
    m_Label2->setGeometry(kMargin, y, labelWidth, listHeight);
    m_ora->setGeometry(listX, y, kTimeListWidth, listHeight);
    y += listHeight + 10;
    m_Label3->setGeometry(kMargin, y, labelWidth, listHeight);
    m_perc->setGeometry(listX, y, kTimeListWidth, listHeight);
    y += listHeight + 24;

    m_MDLabel1->setGeometry(kMargin, y, kLabelWidth, 10);
    // The label lays out at the width it was last told of; a hidden widget gets its resize
    // event only when shown, so it is told now, before the caption wraps.
    QResizeEvent resized(m_MDLabel1->size(), QSize(0, 0));
    QCoreApplication::sendEvent(m_MDLabel1, &resized);
    m_MDLabel1->setCaption(instructionCaption());

    // Placed from the bottom edge upwards; the status line is then positioned from the same box
    // height.
    const int boxHeight = m_CheckBox1->sizeHint().height();
    m_CheckBox1->setGeometry(kMargin, kClientHeight - kMargin - boxHeight, kLabelWidth, boxHeight);

    // The status line of the last send, above the check box; empty until the first.
    m_StatusLine = new QLabel(this);
    m_StatusLine->setObjectName(QStringLiteral("StatusLine"));
    m_StatusLine->setWordWrap(true);
    m_StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_StatusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines of wrapped text and 4 spare pixels, measured in the font the label took
    // from the window.
    const int statusHeight = 2 * m_StatusLine->fontMetrics().lineSpacing() + 4;
    m_StatusLine->setGeometry(kMargin, kClientHeight - kMargin - boxHeight - 8 - statusHeight,
                              kLabelWidth, statusHeight);

    // The order is chained pair by pair and starts at the hour. Without it Qt would follow the
    // order of creation, in which the port list comes first.
    QWidget::setTabOrder(m_ora, m_perc);
    QWidget::setTabOrder(m_perc, m_sorosport);
    QWidget::setTabOrder(m_sorosport, m_Button1);
    QWidget::setTabOrder(m_Button1, m_CheckBox1);
    m_ora->setFocus();
}

void TForm1::applyFonts() {
    QFont face(lx40::windowFace());
    face.setPointSize(10);
    setFont(face);
}

void TForm1::FormCreate() {
    // The last entry is preselected afterwards, so the choice depends on the order ListPorts
    // gives. With no port the index becomes 0 - 1 = -1 and the selected name is empty.
    for (const lx40::PortListEntry& entry : lx40::ListPorts(lx40::SystemRoot())) {
        m_sorosport->addItem(QString::fromStdString(lx40::ComName(entry.number)));
        if (entry.port.Console) // the name stays the port's
            m_sorosport->setItemData(m_sorosport->count() - 1, lx40::ConsoleMark(),
                                     Qt::ToolTipRole);
    }
    // The highest-numbered port; none when the PC has none.
    m_sorosport->setCurrentIndex(m_sorosport->count() - 1);

    // Shown with two digits, "00" to "59", but the index is what gets sent, so the items must stay
    // in this order without gaps.
    for (int minute = 0; minute < 60; ++minute)
        m_perc->addItem(QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')));

    selectCurrentTime();
}

QTime TForm1::now() const {
    return m_services.clock ? m_services.clock() : QTime::currentTime();
}

// Indexes equal values in both lists, so 14:07 selects rows 14 and 7. The clock is read once, so
// hour and minute belong to the same moment even when the hour is just changing.
void TForm1::selectCurrentTime() {
    const QTime time = now();
    m_ora->setCurrentIndex(time.hour());
    m_perc->setCurrentIndex(time.minute());
}

void TForm1::centreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out taskbars and the like. Half the client size is taken off its
    // centre, 288 and 197 pixels; the window frame is not counted.
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
}

void TForm1::Timer1Timer() {
    // The timer keeps running while the box is unchecked, so checking it again takes effect at the
    // next tick, up to 5 seconds later.
    if (m_CheckBox1->isChecked())
        selectCurrentTime();
}

void TForm1::MDLabel1LinkClicked(int linkIndex, const QString& /*linkText*/) {
    if (linkIndex == 1)
        lx40::openSupport(this, opener());
}

void TForm1::Button1Click() {
    // A click that arrives while pending events are processed during an upload is dropped:
    // the running upload still owns the port.
    if (m_uploading)
        return;
    m_uploading = true;
    lx40::ClockUploadHooks hooks(this, *m_services.errorBox, m_services.sleep);
    // The selections are read once, before the upload starts; a timer tick during it may move the
    // lists but does not change the time being sent.
    const lx40::SendResult result =
        lx40::uploadClock(m_sorosport->currentText().toStdString(), m_ora->currentIndex(),
                          m_perc->currentIndex(), hooks, *m_ComPort1);
    m_uploading = false;
    // Confirmed in the window: the display answers nothing. Stays until the next send.
    m_StatusLine->setText(lx40::SendStatusText(lx40::SendKind::Clock, now(), result));
}

QString TForm1::statusLine() const {
    return m_StatusLine->text();
}
