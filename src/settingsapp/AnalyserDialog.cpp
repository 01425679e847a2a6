/*
 * Runs a listen-only analysis of a serial line from a dialog and turns its outcome into a verdict,
 * a table of proposed settings and the records heard. startClicked hands the chosen port to the
 * runner, whose signals lead through showProgress and showErrorStep to showOutcome, which picks
 * the display for the verdict. m_proposal holds a decided analysis from then until the next start,
 * and the fill button depends on it. The settings pages are read for the comparison, but their
 * settings are written only by fillClicked.
 */
#include "settingsapp/AnalyserDialog.h"

#include "gui/BusyCursor.h"
#include "gui/SystemReasons.h"
#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"
#include "settingsapp/SettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lx40 {

namespace {

// The progress bar counts in whole numbers, so showProgress scales the elapsed share of the time
// to this range.
constexpr int kProgressSteps = 1000;
// How long the error-state step listens at most.
constexpr double kErrorStepSeconds = 60;

// The caption the page shows beside a control (the label whose buddy it is), without its colon.
QString captionOf(const SettingsPages& pages, const QWidget* control) {
    for (const QLabel* label : pages.findChildren<QLabel*>())
        if (label->buddy() == control) {
            QString text = label->text().trimmed();
            if (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            return text.trimmed();
        }
    // With no label tied to the control, its object name stands in as the caption.
    return control->objectName();
}

// A record as it came, control characters named as the character list names them ("<CR>").
QString recordText(const std::string& record) {
    // The order matters: control codes are named on the raw code page 1250 bytes, the result
    // becomes UTF-8, and terminalSafe then escapes what is left. CR thus reads "<CR>", while DEL,
    // which withControlNames leaves alone, reads "\x7F".
    return QString::fromStdString(terminalSafe(cp1250ToUtf8(withControlNames(record))));
}

QString seconds(double value) {
    return QLocale().toString(value, 'f', 1);
}

} // namespace

// Builds the widgets, connects them and ends in the idle state. m_bound is the default time limit
// of AnalysisOptions; the introduction and showProgress both use it, and startClicked leaves that
// limit at its default, so the time announced is the time the analysis is given.
AnalyserDialog::AnalyserDialog(SettingsPages& pages, LineListenerFactory factory, QWidget* parent)
    : QDialog(parent), m_pages(pages),
      m_runner(new LineAnalysisRunner(std::move(factory), this)),
      m_bound(AnalysisOptions{}.maxSeconds) {
    setObjectName(QStringLiteral("AnalyserDialog"));
    // A window of its own inherits no font: it takes the window's face (FontFaces) as every
    // control of the window does, and keeps its own colours.
    if (parent)
        setFont(parent->font());
    setWindowTitle(tr("A mérleg vonalának elemzése"));
    setSizeGripEnabled(true);
    resize(660, 680);

    auto* intro = new QLabel(
        tr("A program a kiválasztott soros porton hallgatja a mérleg vonalát, és nem küld rá "
           "semmit. Végigpróbálja a sebességeket és a formátumokat, majd a kapott rekordokból "
           "javaslatot tesz az adatkapcsolat beállításaira. Legfeljebb %1 másodpercig tart.")
            .arg(QLocale().toString(static_cast<int>(std::ceil(m_bound)))),
        this);
    intro->setObjectName(QStringLiteral("analyserIntro"));
    intro->setWordWrap(true);

    // The window's port list as the Upload page shows it, console marks and a settings file's
    // port this PC lacks included, with the upload port chosen (none where the window has none).
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("analyserPort"));
    pages.showPortList(m_port);
    // Connected only after showPortList has filled the list: the handler calls setRunning and
    // showPortChoice, which use buttons and a status label created further down. It passes on the
    // runner's present state, so a new choice only re-evaluates the Start button.
    connect(m_port, &QComboBox::currentIndexChanged, this, [this] {
        setRunning(m_runner->running());
        showPortChoice();
    });
    m_port->setMinimumWidth(150);
    auto* portCaption = new QLabel(tr("Soros port:"), this);
    portCaption->setBuddy(m_port);

    m_start = new QPushButton(tr("Indítás"), this);
    m_start->setObjectName(QStringLiteral("analyserStart"));
    m_start->setDefault(true); // Enter starts
    m_cancel = new QPushButton(tr("Megszakítás"), this);
    m_cancel->setObjectName(QStringLiteral("analyserCancel"));
    m_skip = new QPushButton(tr("Kihagyás"), this);
    m_skip->setObjectName(QStringLiteral("analyserSkip"));
    m_skip->hide();
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(portCaption);
    portRow->addWidget(m_port);
    portRow->addWidget(m_start);
    portRow->addWidget(m_cancel);
    portRow->addWidget(m_skip);
    portRow->addStretch(1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("analyserProgress"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("analyserStatus"));
    m_status->setWordWrap(true);

    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("analyserVerdict"));
    m_verdict->setWordWrap(true);
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("analyserReason"));
    m_reason->setWordWrap(true);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_table = new QTableWidget;
    m_table->setObjectName(QStringLiteral("analyserProposal"));
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Beállítás"), tr("Jelenleg"), tr("Javasolt")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // Rows of one text line, so that the nine fields show without scrolling.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    // Height for ten lines, the header and nine rows. With a font 16 pixels high that is 10 * 24 +
    // 4 = 244.
    m_table->setMinimumHeight(10 * (m_table->fontMetrics().height() + 8) + 4);

    m_sameFrames = new QLabel;
    m_sameFrames->setObjectName(QStringLiteral("analyserSameFrames"));
    m_sameFrames->setWordWrap(true);

    m_recordsCaption = new QLabel(tr("A beolvasott rekordok:"));
    m_records = new QPlainTextEdit;
    m_records->setObjectName(QStringLiteral("analyserRecords"));
    m_records->setReadOnly(true);
    m_records->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_recordsCaption->setBuddy(m_records);

    m_fill = new QPushButton(tr("Beállítások kitöltése"), this);
    m_fill->setObjectName(QStringLiteral("analyserFill"));
    m_close = new QPushButton(tr("Bezárás"), this);
    m_close->setObjectName(QStringLiteral("analyserClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_fill);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(portRow);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_verdict);
    layout->addWidget(m_reason);
    // The proposal takes the dialog's height; without one the space stays below the texts.
    m_result = new QWidget(this);
    m_result->setObjectName(QStringLiteral("analyserResult"));
    // The table, the labels and the record box were created without a parent. Adding them to this
    // layout makes m_result their parent, so hiding it hides them together and they are destroyed
    // with it.
    auto* result = new QVBoxLayout(m_result);
    result->setContentsMargins(0, 0, 0, 0);
    result->addWidget(m_table, 3);
    result->addWidget(m_sameFrames);
    result->addWidget(m_recordsCaption);
    result->addWidget(m_records, 2);
    layout->addWidget(m_result, 1);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Index of the stretch item just added above the buttons: the layout holds nine items here, so
    // 9 - 2 = 7. showResultArea changes the stretch at this index, so an item inserted between the
    // stretch and the buttons would make it point at the wrong one.
    m_space = layout->count() - 2;

    connect(m_start, &QPushButton::clicked, this, &AnalyserDialog::startClicked);
    connect(m_cancel, &QPushButton::clicked, this, &AnalyserDialog::cancelClicked);
    connect(m_fill, &QPushButton::clicked, this, &AnalyserDialog::fillClicked);
    connect(m_skip, &QPushButton::clicked, this, &AnalyserDialog::skipClicked);
    connect(m_runner, &LineAnalysisRunner::errorStepStarted, this, &AnalyserDialog::showErrorStep);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_runner, &LineAnalysisRunner::progress, this, &AnalyserDialog::showProgress);
    connect(m_runner, &LineAnalysisRunner::finished, this, &AnalyserDialog::showOutcome);

    clearResult();
    setRunning(false);
    showPortChoice();
}

bool AnalyserDialog::chosenPortMissing() const {
    return SettingsPages::listedPortMissing(m_port, m_port->currentIndex());
}

// Explains in the status line why Start is disabled for the present choice, or empties the line
// when the port can be used. It rests on the same chosenPortMissing test as setRunning, so text
// and button agree.
void AnalyserDialog::showPortChoice() {
    if (m_port->count() == 0)
        m_status->setText(tr("Nem található soros port."));
    else if (chosenPortMissing())
        // Its number may lead to another device on this PC: it is not listened to.
        m_status->setText(tr("%1 nincs ebben a gépben: a beállításfájl egy másik gépről való. "
                             "Válassza ki a mérleg portját.")
                              .arg(SettingsPages::listedPortName(m_port, m_port->currentIndex())));
    else
        m_status->clear();
}

AnalyserDialog::~AnalyserDialog() {
    // The runner goes with the dialog's children; stopping it first keeps the thread from
    // running while the widgets it reports to are taken down.
    m_runner->stop();
}

// Both accept and reject end here, so closing the dialog either way first stops a running
// analysis. The wait happens on the window's thread, hence the busy cursor.
void AnalyserDialog::done(int result) {
    if (m_runner->running()) {
        BusyCursor busy; // at most one listen of the line
        m_runner->stop();
    }
    QDialog::done(result);
}

// Sets what can be operated from the running state, the chosen port and m_proposal. It must be
// called again when one of these changes, as nothing here follows them by itself. Skip is only
// hidden here; showErrorStep is what brings it up.
void AnalyserDialog::setRunning(bool running) {
    m_port->setEnabled(!running);
    m_start->setEnabled(!running && m_port->currentIndex() >= 0 && !chosenPortMissing());
    m_cancel->setEnabled(running);
    if (!running)
        m_skip->hide();
    m_fill->setEnabled(!running && m_proposal.has_value());
    // Qt's busy cursor, unlike its wait cursor, signals that the dialog still takes clicks, which
    // Cancel and Skip need.
    if (running)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Drops the stored proposal together with its texts, so that fillClicked cannot apply a result
// that is no longer on view. The table is shown again because showRecords hides it for a line that
// does not fit; the area around it stays hidden until there are records.
void AnalyserDialog::clearResult() {
    m_proposal.reset();
    m_verdict->clear();
    m_reason->clear();
    m_reason->hide();
    m_table->setRowCount(0);
    m_table->show();
    m_sameFrames->clear();
    m_sameFrames->hide();
    m_records->clear();
    showResultArea(false);
}

void AnalyserDialog::showResultArea(bool shown) {
    m_result->setVisible(shown);
    // The spare height goes to exactly one place: to m_result, which has stretch 1, while it is
    // visible, otherwise to the empty space above the buttons, which keeps them at the bottom
    // edge.
    static_cast<QVBoxLayout*>(layout())->setStretch(m_space, shown ? 0 : 1);
}

// Checks the conditions of the Start button once more before the old result is thrown away. The
// running state is entered only when the runner accepts the start, and showOutcome leaves it.
void AnalyserDialog::startClicked() {
    if (m_runner->running() || m_port->currentIndex() < 0 || chosenPortMissing())
        return;
    clearResult();
    m_progress->setValue(0);
    m_status->setText(tr("Az elemzés elindult..."));
    AnalysisOptions options;
    // The only option that differs from the defaults; it limits the step in which the user is
    // asked to bring the scale into an error state.
    options.errorSeconds = kErrorStepSeconds;
    if (m_runner->start(SettingsPages::listedPortName(m_port, m_port->currentIndex()).toStdString(),
                        options))
        setRunning(true);
}

// Only requests the end. The dialog stays in its running state, with the port list locked, until
// the runner's finished signal reaches showOutcome; disabling the button keeps the request from
// being repeated meanwhile.
void AnalyserDialog::cancelClicked() {
    if (!m_runner->running())
        return;
    m_runner->cancel();
    m_cancel->setEnabled(false);
    m_status->setText(tr("Az elemzés leáll..."));
}

void AnalyserDialog::skipClicked() {
    if (!m_runner->running())
        return;
    m_runner->skipErrorStep();
    // Disabled rather than hidden: showProgress takes a visible Skip button as the sign that the
    // error step is still on.
    m_skip->setEnabled(false);
}

void AnalyserDialog::showErrorStep() {
    // A skip in an earlier run left the button disabled, so it has to be enabled again before it
    // is shown.
    m_skip->setEnabled(true);
    m_skip->show();
    m_status->setText(tr("Most terhelje túl a mérleget, vagy kapcsolja hibára (kihagyható)"));
}

void AnalyserDialog::showProgress(const QString& setting, double secondsSoFar) {
    if (m_skip->isVisible())
        return; // the error-state step's request stays in view
    // The clamp keeps the bar full once the time passes the bound. With a bound of 120 seconds, 30
    // seconds give 0.25 and so step 250.
    m_progress->setValue(static_cast<int>(
        std::lround(std::clamp(secondsSoFar / m_bound, 0.0, 1.0) * kProgressSteps)));
    m_status->setText(tr("Vizsgált beállítás: %1, eltelt: %2 / %3 másodperc")
                          .arg(setting, seconds(secondsSoFar),
                               QLocale().toString(static_cast<int>(std::ceil(m_bound)))));
}

void AnalyserDialog::showOutcome(const LineAnalysisOutcome& outcome) {
    // Comes first because it hides the Skip button and unlocks the port list for every outcome. No
    // proposal is stored at this point, so it leaves the fill button disabled; showProposal
    // enables it later.
    setRunning(false);
    m_progress->setValue(kProgressSteps);
    m_status->clear();
    // A port that did not open has its reason in openError; the analysis is looked at only after a
    // successful open.
    if (!outcome.opened) {
        showNoProposal(tr("A port nem nyitható meg, nincs javaslat."),
                       PortOpenReason(outcome.openError));
        return;
    }
    const LineAnalysis& a = outcome.analysis;
    // Only Decided leads to a proposal. The other verdicts end in showNoProposal, DoesNotFit by
    // way of showDoesNotFit, which also shows the records.
    switch (a.verdict) {
    case AnalysisVerdict::Decided:
        showProposal(a);
        break;
    case AnalysisVerdict::Silent:
        showNoProposal(tr("Nincs javaslat: a vonalon egyik sebességen és formátumban sem érkezett "
                          "adat. Ellenőrizze a kábelt, és hogy a mérleg folyamatosan küldi-e a "
                          "tömeget."),
                       QString());
        break;
    case AnalysisVerdict::Noise:
        showNoProposal(tr("Nincs javaslat: érkezett adat, de egyik beállításnál sem álltak össze "
                          "belőle ismétlődő rekordok (zaj, vagy nem folyamatos adatküldés)."),
                       QString());
        break;
    case AnalysisVerdict::Changing:
        showNoProposal(tr("Nincs javaslat: a vonal az elemzés közben megváltozott, két különböző "
                          "beállítás is jónak látszott egy ideig. Ismételje meg az elemzést, "
                          "amikor a mérleg egyenletesen küld."),
                       QString());
        break;
    case AnalysisVerdict::ListenFailed:
        showNoProposal(tr("Nincs javaslat: a port olvasása közben hiba történt."),
                       PortOpenReason(a.failure));
        break;
    case AnalysisVerdict::OutOfTime:
        showNoProposal(tr("Nincs javaslat: az elemzés ideje alatt egyik beállítás sem bizonyult "
                          "egyértelműen jobbnak a többinél. Ismételje meg az elemzést."),
                       QString());
        break;
    case AnalysisVerdict::Cancelled:
        showNoProposal(tr("Az elemzés megszakítva, nincs javaslat."), QString());
        break;
    case AnalysisVerdict::Overlong:
        showNoProposal(tr("Nincs javaslat: a rekordok hosszabbak, mint amit bármely mérleg küld "
                          "(%1 bájt zárókarakter nélkül). Ellenőrizze, hogy a port a mérleg "
                          "kimenetére csatlakozik-e.")
                           .arg(QLocale().toString(static_cast<qulonglong>(a.unendedBytes))),
                       QString());
        break;
    case AnalysisVerdict::DoesNotFit:
        showDoesNotFit(a);
        break;
    }
}

// Records were received, but no settings make the display show their weight. The reason is worded
// from noFit, and the records are shown as well so that the user can compare them with it.
void AnalyserDialog::showDoesNotFit(const LineAnalysis& a) {
    QString why;
    switch (a.noFit) {
    case NoFitReason::NoRecords:
        why = tr("Egyik karakter sem bontja rekordokra a vonalat, amelyet a kijelző "
                 "zárókarakternek vehetne.");
        break;
    case NoFitReason::NoDigits:
        why = tr("A rekordokban nincs számjegy: a mérleg nem szövegként küldi a tömeget.");
        break;
    case NoFitReason::ReversedDigits:
        why = tr("A tömeg számjegyei fordított sorrendben érkeznek (a kitöltő nullák a végén "
                 "állnak), ezt a kijelző nem tudja megfordítani.");
        break;
    case NoFitReason::TooWide:
        why = tr("A tömegnek több számjegye van, mint ahány helye a kijelzőnek.");
        break;
    // Without a more specific reason the text gives the counts, for example "3 / 20" when 3 of 20
    // weight records were read right.
    case NoFitReason::None:
    case NoFitReason::NotRead:
        why = tr("Egyik beállítással sem mutatja a kijelző a rekordok többségének tömegét "
                 "(%1 / %2).")
                  .arg(a.readRight)
                  .arg(a.weightRecords);
        break;
    }
    showNoProposal(tr("Nem illeszkedik: a vonalon %1 beállítással rekordok érkeztek, de egyik "
                      "beállítással sem jeleníti meg a kijelző a tömeget.")
                       .arg(QString::fromStdString(describeLine(a.line))),
                   why);
    // Has to open the result area itself, since showNoProposal leaves it hidden as clearResult set
    // it.
    showRecords(a);
}

void AnalyserDialog::showRecords(const LineAnalysis& a) {
    QStringList records;
    for (const std::string& record : a.records)
        records << recordText(record);
    m_records->setPlainText(records.join(QLatin1Char('\n')));
    // Without a decided verdict there are no rows to show, so the record box gets the table's
    // room.
    m_table->setVisible(a.verdict == AnalysisVerdict::Decided);
    showResultArea(true);
}

// Common end of the outcomes without a proposal. An empty reason hides its label, so that it takes
// no space in the layout.
void AnalyserDialog::showNoProposal(const QString& why, const QString& reason) {
    m_proposal.reset();
    m_verdict->setText(why);
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    m_fill->setEnabled(false);
}

// Finds the page's wording of a frame by comparing data bits, parity and stop bits with
// frameFormat at each index. This relies on the page's list having the order of frameFormat. A
// frame that is not listed gives an empty text.
QString AnalyserDialog::frameText(const LineFrame& frame) const {
    for (int i = 0; i < m_pages.pr()->count(); ++i)
        if (const std::optional<LineFrame> listed = frameFormat(i);
            listed && listed->dataBits == frame.dataBits && listed->parity == frame.parity &&
            listed->stopBits == frame.stopBits)
            return m_pages.pr()->itemText(i);
    return QString();
}

void AnalyserDialog::showProposal(const LineAnalysis& a) {
    // A copy is kept because fillClicked needs the analysis after this call has returned.
    m_proposal = a;
    // The confidence is a fraction: 0.87 is shown as 87%.
    m_verdict->setText(
        tr("Javaslat, bizonyosság: %1%").arg(QLocale().toString(std::lround(a.confidence * 100))));
    // Each arg call fills the lowest numbered place still open, so the calls must stay in this
    // order: records heard, records read right, seconds.
    m_reason->setText(tr("A kijelző %1 hallott tömegrekordból %2 tömegét mutatja. %3 másodperc "
                         "hallgatás alapján.")
                          .arg(a.weightRecords)
                          .arg(a.readRight)
                          .arg(seconds(a.secondsListened)));
    m_reason->show();

    // In the order of the pages, each shown as its control shows it.
    const DisplaySettings now = m_pages.settings();
    // Both columns come from one snapshot of the pages, so a difference between them is due to the
    // proposal alone.
    const DisplaySettings proposed = a.apply(now);
    const auto keys = proposedFieldKeys();
    m_table->setRowCount(static_cast<int>(keys.size()));
    int row = 0;
    for (const std::string_view key : keys) {
        // The packet field's member pointers tell where the value lives in DisplaySettings: flag
        // for a yes/no field, index for the rest. The code below uses whichever is set.
        const PacketField& field = packetFields()[packetFieldPosition(key)];
        // A string_view need not end in a NUL, so the key's length is passed along.
        auto* control =
            m_pages.fieldControl(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
        const auto shown = [&](const DisplaySettings& s) {
            if (field.flag)
                return s.*field.flag ? tr("igen") : tr("nem");
            // A combo box gives the item's own wording, and an empty text for an index of -1; for
            // another kind of control the bare number is shown.
            auto* list = qobject_cast<QComboBox*>(control);
            return list ? list->itemText(s.*field.index) : QString::number(s.*field.index);
        };
        QString after = shown(proposed);
        // The error state may never have occurred, for instance when its step was skipped. The row
        // then says that the setting stays instead of presenting the old value as a finding.
        if (!a.proposes(key))
            after = tr("marad (nem volt hibaállapot)");
        const QString before = shown(now);
        // Compares the stored values, not the texts, so the wording for a setting that stays does
        // not count as a change.
        const bool changes = field.flag ? now.*field.flag != proposed.*field.flag
                                        : now.*field.index != proposed.*field.index;
        QTableWidgetItem* cells[] = {
            new QTableWidgetItem(control ? captionOf(m_pages, control) : QString::fromLatin1(key.data(), static_cast<int>(key.size()))),
            new QTableWidgetItem(before), new QTableWidgetItem(after)};
        for (int column = 0; column < 3; ++column) {
            if (changes && column == 2) {
                QFont f = cells[column]->font();
                f.setBold(true);
                cells[column]->setFont(f);
            }
            // The table takes ownership of the item; clearResult deletes the items by setting the
            // row count to 0.
            m_table->setItem(row, column, cells[column]);
        }
        ++row;
    }
    m_table->resizeColumnsToContents();

    if (!a.sameAtReceiver.empty()) {
        // The list starts with the recommended frame, and the check below keeps a frame of the
        // same wording from being named twice.
        QStringList frames{frameText(a.line.frame)};
        for (const LineFrame& frame : a.sameAtReceiver)
            if (const QString text = frameText(frame); !frames.contains(text))
                frames << text;
        m_sameFrames->setText(
            tr("Ezeket a formátumokat a vevő nem tudja megkülönböztetni: %1. Ezt állítsa be: %2.")
                .arg(frames.join(QStringLiteral(", ")), frameText(a.line.frame)));
        m_sameFrames->show();
    }

    showRecords(a);
    // Needed here because setRunning ran in showOutcome before m_proposal was set.
    m_fill->setEnabled(true);
}

void AnalyserDialog::fillClicked() {
    if (!m_proposal || m_runner->running())
        return;
    // The window's own conversion both ways: its settings now, the proposal applied to them.
    m_pages.setSettings(m_proposal->apply(m_pages.settings()));
    // Applies the proposal to the settings the pages hold at this moment, not to the snapshot
    // behind the table, and then closes the dialog as accepted.
    accept();
}

} // namespace lx40
