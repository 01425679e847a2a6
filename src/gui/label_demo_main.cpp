// lx40-label-demo: both programs' instruction captions and a sampler of every tag, so a
// person can look at the label. Link clicks show in the status line at the bottom.
#include "gui/LabelCaptions.h"
#include "gui/Language.h"
#include "gui/ProgramInfo.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "gui/WindowSystem.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The visible words say what each tag should show, so the label can be judged by eye. In the tab
// line, $12C is hexadecimal for 256 + 32 + 12 = 300, and the following stop at 250 lies behind it,
// hence "(250 skipped)". The last line holds text that should appear as typed.
const char* const kSampler =
    "<b>Bold</b> <i>italic</i> <u>underline</u> <s>strike-out</s> <b><i><u>all "
    "three</u></i></b> <B>upper-case tag</B><br>"
    "Colours: <c:clRed>clRed</c> <c:clGreen>clGreen</c> <c:clBlue>clBlue</c> "
    "<c:clOrange>clOrange</c> <fc:clPurple>fc:clPurple</fc> <c:$0080FF>$0080FF</c> "
    "<c:255>255</c> <c:clnope>unknown name</c><br>"
    "Backgrounds: <bc:clYellow>clYellow</bc> <bc:clAqua><c:clNavy>navy on aqua</c></bc> "
    "<bc:clSilver>silver with space </bc> plain<br>"
    "Sizes: <fs:6>6 pt</fs> <fs:8>8 pt</fs> <fs:12>12 pt</fs> <fs:16>16 pt</fs> "
    "<fs:24>24 pt</fs> <fs:1000>(1000 ignored)</fs> one baseline<br>"
    "Tabs:<t>50<t>100<t:200>200<t:$12C>$12C = 300<t:250>(250 skipped)<br>"
    "<tf:120>Indent 120: this line is long enough to wrap, and every wrapped line starts at "
    "pixel 120 until the next break, like a hanging paragraph.<br>"
    "Digit spaces: [1<dsp>2<dsp><dsp>3] [1 2  3]<br>"
    "Entities: &lt;b&gt; &amp; &euro; &copy; &reg; &trade; &bull; &ndash; &cent; a&nbsp;b "
    "AT&T &Foo; (&;)<br>"
    "Links: <a>first link</a>, <a:page-two>second with a target</a> and <a><b>third</b></a>.<br>"
    "Shown literally: <x> <bx> </y> 5 < 6 <tF:40>";

// Returns the frame for the caller to place in a layout and hands the label out through `label`.
// The frame owns the label, so that pointer is valid only as long as the frame lives.
QFrame* whitePanel(QWidget* parent, TMDLabel*& label) {
    auto* frame = new QFrame(parent);
    // A plain child widget does not fill its own background; without this the white set in the
    // palette below would not show.
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    label = new TMDLabel(frame);
    // The layout, not the caption, is to set the width here, so long lines wrap within the panel.
    label->setAutoSizeWidth(false);
    label->setColor(Qt::white);
    label->useStandardLinkFonts(11);
    layout->addWidget(label);
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    const lx40::ProgramUsage usage{
        "lx40-label-demo",
        "[--lang en]",
        "Shows the instruction captions of LX40LED and LX40Time and a sampler of every tag of\n"
        "the rich-text label; a link click shows in the status line.",
        {{"--lang en", "show the captions in English"}}};
    // An option answered here ends the program with its own exit code, before a display is needed
    // or QApplication is built.
    if (const std::optional<int> answered = lx40::AnswerInformationOption(argc, argv, usage))
        return *answered;
    // Has to come before QApplication, which ends the process itself when no platform can be
    // loaded; this way the user gets a readable message and exit code 1.
    if (!lx40::WindowSystemAvailable()) {
        std::fputs(lx40::NoWindowSystemMessage("lx40-label-demo").c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // `--lang en` shows the captions in English.
    lx40::setUpProgram(QStringLiteral("lx40-label-demo"), QString());

    // Declared after `app`, so it is destroyed first, as widgets must be. It takes its child
    // widgets with it.
    QWidget window;
    window.setWindowTitle("TMDLabel");
    auto* outer = new QVBoxLayout(&window);
    auto* status = new QLabel("Click a link.", &window);
    // Captures the pointer by value, so each connection below can keep its own copy; the status
    // label belongs to `window` and lives as long as the labels that report to it.
    auto report = [status](int index, const QString& text) {
        // The index goes in first and the text last, so a "%1" inside a link's text is not
        // replaced. Index 2 with the text "second with a target" gives "Link 2 clicked: second
        // with a target".
        status->setText(QString("Link %1 clicked: %2").arg(index).arg(text));
    };

    outer->addWidget(new QLabel("<b>LX40LED, upload page (MDLabel3)</b>", &window));
    TMDLabel* upload = nullptr;
    outer->addWidget(whitePanel(&window, upload));
    upload->setCaption(lx40::UploadInstructionCaption());

    outer->addWidget(new QLabel("<b>LX40Time (MDLabel1)</b>", &window));
    TMDLabel* clock = nullptr;
    outer->addWidget(whitePanel(&window, clock));
    // font() returns a copy, so the new size takes effect only through setFont; the family and
    // other attributes stay as they were.
    QFont clockFont = clock->font();
    clockFont.setPointSize(10);
    clock->setFont(clockFont);
    clock->setCaption(lx40::ClockInstructionCaption(lx40::ClockUploadButtonCaption(),
                                                    lx40::SupportLinkText(lx40::supportAddress())));
    QObject::connect(clock, &TMDLabel::linkClicked, report);

    outer->addWidget(new QLabel("<b>Every tag</b>", &window));
    TMDLabel* sampler = nullptr;
    outer->addWidget(whitePanel(&window, sampler));
    sampler->setCaptionUTF8(kSampler);
    QObject::connect(sampler, &TMDLabel::linkClicked, report);

    outer->addWidget(
        new QLabel("<b>Autosized, centred, MaxWidth 260, compressed spaces</b>", &window));
    // Made without whitePanel, because that turns width autosizing off and this sample is meant to
    // show it, bounded by the maximum width of 260.
    auto* centred = new TMDLabel(&window);
    centred->setTextAlignment(Qt::AlignHCenter);
    centred->setMaxWidth(260);
    centred->setCompressSpaces(true);
    centred->useStandardLinkFonts(11);
    centred->setColor(QColor(255, 251, 240));
    centred->setCaptionUTF8(
        QByteArray("Centred    lines\t\twith   compressed spaces<br><fs:12>short</fs><br>"
                   "Averyveryverylongwordthatcannotfitwithinthemaximumwidth<br><a>a link</a>"));
    QObject::connect(centred, &TMDLabel::linkClicked, report);
    // The alignment keeps the layout from stretching the label across the window, which would hide
    // the width it chose for itself.
    outer->addWidget(centred, 0, Qt::AlignLeft);

    // Takes up the spare height, so the status line stays at the bottom when the window grows.
    outer->addStretch(1);
    outer->addWidget(status);
    window.resize(680, 860);
    window.show();
    return QApplication::exec();
}
