/*
 * Builds the main window, routes the signals of its pages, title bar and shortcuts to slots, and
 * tracks which set of fields counts as settled. Construction makes the controls and restores the
 * place; the first show posts the start-up work, which lists the ports, reads the settings and
 * takes the comparison copy `m_kept`. Later a successful load, save or upload renews that copy,
 * while closing, opening a file and the defaults button ask before differences from it are lost.
 * Both senders share `m_sending`, because messages are processed during a burst and a slot can be
 * entered again.
 */
#include "settingsapp/Tlxform.h"

#include "gui/AfterFirstPaint.h"
#include "gui/BusyCursor.h"
#include "gui/DesktopIntegration.h"
#include "gui/DialogProvider.h"
#include "gui/FontFaces.h"
#include "gui/HandOverPump.h"
#include "gui/HitTest.h"
#include "gui/Notices.h"
#include "gui/PortDetailsView.h"
#include "gui/QtUploadHooks.h"
#include "gui/SendStatus.h"
#include "gui/SystemReasons.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "seriallink/TComPort.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPacket.h"
#include "settings/ValueLists.h"
#include "settingsapp/AnalyserDialog.h"
#include "settingsapp/AppArtwork.h"
#include "settingsapp/FirstDialogFolder.h"
#include "settingsapp/NavigationTree.h"
#include "settingsapp/PortLists.h"
#include "settingsapp/RadioGroup.h"
#include "settingsapp/SettingsPages.h"
#include "settingsapp/TitleBar.h"
#include "settingsapp/WindowPlacement.h"
#include "upload/UploadSequence.h"

#include <QDir>
#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace lx40 {

namespace {

// Why a file operation of the settings core failed, in the installed language.
QString reason(const IoResult& result) {
    return FileReason(result);
}

} // namespace

Tlxform::Tlxform(const QStringList& arguments, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_tool(ToolSettingsFile::locate(QCoreApplication::applicationDirPath())),
      m_listenerFactory(portListenerFactory()) {
    setObjectName(QStringLiteral("lxform"));
    setWindowTitle(QStringLiteral("LX40Set"));
    // Arguments after the first are ignored. With none, `m_commandLineFile` stays empty and
    // deferredStartup reads the tool file's settings instead.
    if (!arguments.isEmpty())
        m_commandLineFile = arguments.first();

    // The window's face first, so that every control is built with it.
    applyFontFace();
    buildWindow();                             // chrome, tree (node 0 expanded), pages
    // Comes after buildWindow, which has connected pageSelected to showPage by then; a selection
    // made earlier could not bring up its page.
    m_tree->setCurrentItem(m_tree->nodeAt(0)); // page 0
    restorePlace();                            // size and place from the tool file
}

Tlxform::~Tlxform() {
    // The window's place survives the program; a file that cannot be written is left as is.
    m_tool.writeFormPos(geometry());
}

void Tlxform::applyFontFace() {
    QFont f(windowFace());
    // A size in pixels, not points, keeps the text height independent of the screen's logical DPI.
    f.setPixelSize(13);
    setFont(f);
}

// QFontInfo reports the family that was really matched; `font().family()` would only repeat the
// requested name, even where that face is not installed.
QString Tlxform::fontFace() const {
    return QFontInfo(font()).family();
}

void Tlxform::buildWindow() {
    setMinimumSize(kMinimumSize);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not show the resize cursor when the mouse merely passes over the margin.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette blue = palette();
    blue.setColor(QPalette::Window, kWindowBlue);
    setPalette(blue);

    auto* outer = new QVBoxLayout(this);
    // The layout leaves a strip of `kMargin` pixels on each side that no child covers. It shows
    // the window's own blue, and mouse presses there reach the window itself, which is what the
    // edge resizing depends on.
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->setSpacing(0);

    auto* scrollBox = new QWidget(this);
    scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox->setAutoFillBackground(true);
    // The window's palette is already blue here and children inherit it, so the box gets a copy
    // with white Window and Base colours. What is built inside the box then inherits white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    scrollBox->setPalette(white);
    outer->addWidget(scrollBox);

    auto* body = new QVBoxLayout(scrollBox);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    m_titleBar = new TitleBar(tr("LX40LED beállítások"), scrollBox);
    body->addWidget(m_titleBar);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the row all the height that the title bar leaves over.
    body->addLayout(row, 1);

    m_tree = new NavigationTree(scrollBox);
    row->addWidget(m_tree);

    auto* panel1 = new QWidget(scrollBox);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The pages are handed the family name, so applyFontFace must have run before this.
    m_pages = new SettingsPages(font().family(), panel1);
    panelLayout->addWidget(m_pages, 1);
    // The status line of the last send; hidden until the first, so the pages keep their room.
    m_status = new QLabel(panel1);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setWordWrap(true);
    m_status->setContentsMargins(8, 4, 8, 4);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();
    panelLayout->addWidget(m_status);
    row->addWidget(panel1, 1);

    // A page's controls are made when it is first shown.
    connect(m_tree, &NavigationTree::pageSelected, m_pages, &SettingsPages::showPage);
    connect(m_titleBar, &TitleBar::minimizeClicked, this, &Tlxform::MinimizeButtonClick);
    connect(m_titleBar, &TitleBar::maximizeClicked, this, &Tlxform::MaximizeButtonClick);
    connect(m_titleBar, &TitleBar::closeClicked, this, &Tlxform::CloseButtonClick);

    connect(m_pages, &SettingsPages::uploadClicked, this, &Tlxform::FeltoltesButtonClick);
    connect(m_pages, &SettingsPages::displayTestClicked, this, &Tlxform::KijelzotesztButtonClick);
    connect(m_pages, &SettingsPages::defaultsClicked, this, &Tlxform::alapbuttonClick);
    connect(m_pages, &SettingsPages::copyTerminatorClicked, this, &Tlxform::Button1Click);
    connect(m_pages, &SettingsPages::analyseClicked, this, &Tlxform::ElemzesButtonClick);
    connect(m_pages, &SettingsPages::openClicked, this, &Tlxform::megnyitbuttonClick);
    connect(m_pages, &SettingsPages::saveClicked, this, &Tlxform::mentbuttonClick);
    connect(m_pages, &SettingsPages::portListLinkClicked, this, [this] { refreshPortLists(); });
    connect(m_pages, &SettingsPages::infoLinkClicked, this, &Tlxform::MDLabel4LinkClicked);
    connect(m_pages, &SettingsPages::supportLinkClicked, this, &Tlxform::MDLabel1LinkClicked);

    // F9 uploads from every page, whichever control has the focus; the same item is the
    // window's context menu.
    m_uploadAction = new QAction(tr("Feltöltés !"), this);
    m_uploadAction->setObjectName(QStringLiteral("valami1"));
    m_uploadAction->setShortcut(QKeySequence(Qt::Key_F9));
    m_uploadAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_uploadAction, &QAction::triggered, this, &Tlxform::FeltoltesButtonClick);
    addAction(m_uploadAction);
    // F1 opens the user guide in the window's language (not an item of the context menu), or
    // says where it was looked for.
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("helpAction"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { openUserGuide(this); });
    addAction(help);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(m_uploadAction);
    // An open drop-down list, a window of its own, hands F9 to the window (DropDownList).
}

// Starts from the designed place and lets the stored value override it part by part. The text
// `900;400;10;20` gives a width of 900, a height of 400, top 10 and left 20. A value that cannot
// be parsed at all leaves the designed place, but still takes the path for stored places below.
void Tlxform::restorePlace() {
    QRect place = kDesignedPlace;
    const std::optional<QString> stored = m_tool.formPos();
    if (stored)
        place = applyFormPos(kDesignedPlace, parseFormPos(*stored));
    // The larger value is taken for width and height separately and the top-left corner stays: a
    // stored 900 x 400 becomes 900 x 550.
    place.setSize(place.size().expandedTo(kMinimumSize));
    // An unreadable tool file, a missing key and an empty value all arrive here as no value, so
    // each of them counts as a first start.
    if (!stored || stored->isEmpty()) {
        // First start: the designed place, moved into the screen's free area where it does
        // not fit there.
        if (QScreen* primary = QGuiApplication::primaryScreen())
            place = fitIntoArea(place, primary->availableGeometry(), kMinimumSize);
        setGeometry(place);
        return;
    }
    // The primary screen goes to the head of the list and is skipped in the loop, so it is not
    // entered twice.
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    // The last argument is 5 + 49 = 54 pixels, the height of the top margin and the title bar
    // together, which is the part the user needs for moving the window.
    place = keepOnScreens(place, screens, kMargin + TitleBar::kHeight);
    // keepOnScreens is not told the minimum size, so the limit is applied again to its result.
    place.setSize(place.size().expandedTo(kMinimumSize));
    setGeometry(place);
}

QString Tlxform::programFolder() const {
    // The program's folder, or the documents folder where the program's cannot be written.
    return firstDialogFolder(QCoreApplication::applicationDirPath());
}

void Tlxform::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_startupPosted)
        return;
    // Show events come again whenever the window reappears. The flag is set before the work is
    // posted, so that a second show ahead of the first paint cannot queue the start-up twice.
    m_startupPosted = true;
    // Runs from the event queue once the window has appeared (painted), never during creation:
    // the window shows before the ports are listed and the settings read. The icon, drawn at
    // every size the desktop may ask for, waits as well.
    afterFirstPaint(this, [this] {
        setWindowIcon(AppArtwork::windowIcon());
        deferredStartup();
    });
}

void Tlxform::deferredStartup() {
    if (m_startupDone)
        return;
    BusyCursor busy;
    // The ports must be listed before any settings are read: both loading paths below pass
    // portList(), which takes its names from the pages.
    refreshPortLists();
    if (!m_commandLineFile)
        m_pages->setSettings(m_tool.loadSettings(portList()));
    // Released before the command-line file is loaded, because that may put up a notice, and the
    // user should not meet it with a busy cursor.
    busy.release();
    // A command-line file without settings (missing, unreadable, no text, no section [LX4])
    // is named in a notice and the controls stay as created; a typo must not pass for a set.
    if (m_commandLineFile)
        loadSettingsFrom(*m_commandLineFile);
    // Also needed when the command-line file was refused: the controls as created then become the
    // comparison set, and closing an untouched window asks nothing.
    keepShownSettings();
    m_startupDone = true;
}

std::vector<std::string> Tlxform::portList() const {
    std::vector<std::string> names;
    for (const QString& name : m_pages->portNames())
        names.push_back(name.toStdString());
    return names;
}

bool Tlxform::loadSettingsFrom(const QString& path) {
    const SettingsLoad loaded = loadSettingsFile(path.toStdString(), portList());
    // Returning from this branch leaves the fields, `m_kept` and the titles as they were, so
    // earlier unsaved changes still count as unsaved.
    if (loaded.absence() != SettingsAbsence::None) {
        ShowNotice(tr("A file nem olvasható be !"),
                   SettingsAbsenceReason(loaded, QDir::toNativeSeparators(path)) +
                       QLatin1Char('\n') + tr("A mezők nem változtak."),
                   this);
        return false;
    }
    m_pages->setSettings(loaded.settings);
    // A port of another PC stays the file's, marked; F9 refuses it.
    if (!loaded.missingPort.empty())
        m_pages->showMissingPort(QString::fromStdString(loaded.missingPort));
    // The set is read back from the controls after both calls above instead of being copied from
    // `loaded.settings`. Should a control show a value differently from the file, that difference
    // would otherwise pass for a change by the user.
    keepShownSettings();
    setOpenFile(path);
    return true;
}

void Tlxform::keepShownSettings() {
    m_kept = m_pages->settings();
}

bool Tlxform::hasUnsavedChanges() const {
    // Before start-up has taken its first copy there is nothing to compare with, and the answer is
    // false; a window closed that early does not ask.
    return m_kept && settingsChanged(m_pages->settings(), *m_kept);
}

bool Tlxform::settleUnsavedChanges() {
    if (!hasUnsavedChanges())
        return true;
    switch (AskToSaveChanges(this)) {
    case SaveChoice::Save:
        // Choosing to save is not enough to go on: a cancelled file dialog or a failed write
        // returns false, and the caller stops with the fields intact.
        return saveToChosenFile();
    // Neither the fields nor `m_kept` change here. If the caller then stops by itself, as when the
    // open dialog is cancelled, the changes are still shown and still count as unsaved.
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void Tlxform::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Updates both titles together. For `/sets/scale.ini` the window title becomes `scale.ini -
// LX40Set`, and the title bar gets the same name after its fixed text; a path without a file name
// brings both back to their plain form.
void Tlxform::setOpenFile(const QString& path) {
    m_openFile = path;
    const QString name = QFileInfo(path).fileName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("LX40Set")
                                  : QStringLiteral("%1 - LX40Set").arg(name));
    m_titleBar->setTitle(name.isEmpty() ? tr("LX40LED beállítások")
                                        : tr("LX40LED beállítások") +
                                              QStringLiteral(" - ") + name);
}

QString Tlxform::titleBarText() const {
    return m_titleBar->title();
}

void Tlxform::setStatusLine(const QString& text) {
    m_status->setText(text);
    // An empty text hides the label, which gives its room back to the pages.
    m_status->setVisible(!text.isEmpty());
}

QString Tlxform::statusLine() const {
    return m_status->text();
}

void Tlxform::refreshPortLists() {
    BusyCursor busy;
    m_pages->setPortLists(listSerialPorts());
}

void Tlxform::FeltoltesButtonClick() {
    if (m_sending)
        return; // F9 during a running burst: that burst's buttons are already disabled
    // One copy is taken before the burst and used for both sending and saving. Messages are
    // processed meanwhile, so reading the fields again for the save could store something other
    // than what was sent.
    const DisplaySettings settings = m_pages->settings();
    if (m_pages->selectedPortMissing()) {
        // A settings file's port that this PC lacks: refused by name, never opened (its number
        // may map to another device here). As for a port that does not open, the set is kept.
        refuseMissingPort(SendKind::Settings);
        m_tool.saveSettings(settings);
        return;
    }
    QtUploadHooks hooks(this, m_pages->sendButtons());
    // Set only around the blocking call. The early return for a missing port above comes before
    // it, so the flag cannot stay on after a refusal.
    m_sending = true;
    const UploadResult result = uploadSettings(settings, hooks, uploadPort());
    m_sending = false;
    // A refused set has no send result worth reporting, so it gets its own text; otherwise
    // `result.send` tells how the burst ended.
    setStatusLine(result.refused
                      ? SendRefusedText(SendKind::Settings, QTime::currentTime())
                      : SendStatusText(SendKind::Settings, QTime::currentTime(), result.send));
    // The last uploaded set is what the next start shows, also when the port did not open.
    if (result.ShouldSave())
        m_tool.saveSettings(settings);
    // Storing and settling are separate. A set whose port did not open is stored for the next
    // start, yet it still counts as unsaved, because only a successful send renews `m_kept`.
    if (result.send.ok())
        keepShownSettings();
}

// The status line is written before the notice, so it already names the port while the notice is
// up and keeps doing so afterwards.
void Tlxform::refuseMissingPort(SendKind kind) {
    const QString port = m_pages->selectedPort();
    setStatusLine(SendRefusedText(kind, QTime::currentTime(), port));
    ShowNotice(QtUploadHooks::OpenFailureText(),
               tr("%1 nincs ebben a gépben: a beállításfájl egy másik gépről való. Válassza ki "
                  "a kijelző portját a \"Soros port\" listában.")
                   .arg(port),
               this);
}

// Shares the `m_sending` guard with the upload, so neither can start inside the other. The test
// takes only the port and `verziogroup` from the fields; it stores nothing and leaves `m_kept`
// alone, so unsaved changes remain unsaved.
void Tlxform::KijelzotesztButtonClick() {
    if (m_sending)
        return;
    if (m_pages->selectedPortMissing()) {
        refuseMissingPort(SendKind::DisplayTest);
        return;
    }
    QtUploadHooks hooks(this, m_pages->sendButtons());
    m_sending = true;
    const SendResult result = displayTest(m_pages->selectedPort().toStdString(),
                                          m_pages->settings().verziogroup, hooks, uploadPort());
    m_sending = false;
    setStatusLine(SendStatusText(SendKind::DisplayTest, QTime::currentTime(), result));
}

// The port is made before the pump, which is built on a reference to it. Both are kept for later
// sends, so the returned reference holds as long as the window does.
TComPort& Tlxform::uploadPort() {
    if (!m_comPort) {
        m_comPort = std::make_unique<TComPort>();
        m_pump = std::make_unique<HandOverPump>(*m_comPort);
    }
    return *m_comPort;
}

void Tlxform::alapbuttonClick() {
    if (!settleUnsavedChanges())
        return;
    // The defaults are applied over the set now shown, so a field that applyDefaults does not
    // touch keeps its value. `m_kept` is not renewed, which makes the result count as a change.
    DisplaySettings settings = m_pages->settings();
    applyDefaults(settings);
    m_pages->setSettings(settings);
}

// Goes through a whole DisplaySettings and back to the fields. Unlike the defaults button it does
// not ask first, and a copied value that differs from `m_kept` counts as unsaved.
void Tlxform::Button1Click() {
    DisplaySettings settings = m_pages->settings();
    copyTerminatorToMandatory(settings);
    m_pages->setSettings(settings);
}

void Tlxform::setLineListenerFactory(LineListenerFactory factory) {
    m_listenerFactory = std::move(factory);
}

void Tlxform::ElemzesButtonClick() {
    // The dialog deletes itself on closing and the QPointer then turns null, so the next click
    // builds a new one with the factory set at that time. While it is open, the same dialog is
    // only brought forward.
    if (!m_analyser) {
        m_analyser = new AnalyserDialog(*m_pages, m_listenerFactory, this);
        m_analyser->setAttribute(Qt::WA_DeleteOnClose);
        // Modality has to be set before show(); on a visible window it would take no effect until
        // the window is hidden and shown again.
        m_analyser->setWindowModality(Qt::WindowModal);
    }
    m_analyser->show();
    m_analyser->raise();
    m_analyser->activateWindow();
}

void Tlxform::megnyitbuttonClick() {
    // Asked before the file dialog opens, so that a cancelled question ends the command without a
    // file having been picked in vain.
    if (!settleUnsavedChanges())
        return;
    const QString folder = m_tool.dialogFolder(ToolSettingsFile::kLastOpenDir, programFolder());
    const QString path = dialogProvider().openFileName(this, folder);
    if (path.isEmpty())
        return;
    // A file without settings must not pass for a file of defaults: it is named and refused.
    loadSettingsFrom(path);
    // Runs whether or not the file could be loaded, so the next open dialog starts in the folder
    // the user last picked from.
    if (const IoResult stored = m_tool.writeDialogFolderOf(ToolSettingsFile::kLastOpenDir, path);
        !stored.ok())
        ShowNotice(tr("A fájl nem írható: %1").arg(QDir::toNativeSeparators(m_tool.path())),
                   reason(stored), this);
}

void Tlxform::mentbuttonClick() {
    saveToChosenFile();
}

bool Tlxform::saveToChosenFile() {
    const QString folder = m_tool.dialogFolder(ToolSettingsFile::kLastSaveDir, programFolder());
    const QString path = dialogProvider().saveFileName(this, folder);
    if (path.isEmpty())
        return false;
    // The same copy is written to the file and then becomes `m_kept`, so the comparison set is
    // exactly what was saved.
    const DisplaySettings settings = m_pages->settings();
    const IoResult saved = savefile(path.toStdString(), settings);
    // A failed write leaves `m_kept` and the titles alone. The changes stay unsaved, and a close
    // that led here keeps the window open.
    if (!saved.ok()) {
        ShowNotice(tr("A beállítások mentése nem sikerült !"), reason(saved), this);
    } else {
        m_kept = settings;
        setOpenFile(path);
    }
    if (const IoResult stored = m_tool.writeDialogFolderOf(ToolSettingsFile::kLastSaveDir, path);
        !stored.ok())
        ShowNotice(tr("A fájl nem írható: %1").arg(QDir::toNativeSeparators(m_tool.path())),
                   reason(stored), this);
    // Answers for the settings file alone. If just the folder could not be remembered, a notice
    // says so, but the caller still goes on.
    return saved.ok();
}

void Tlxform::MaximizeButtonClick() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void Tlxform::MinimizeButtonClick() {
    showMinimized();
}

void Tlxform::CloseButtonClick() {
    close();
}

void Tlxform::MDLabel4LinkClicked(int linkIndex) {
    if (linkIndex == 1) {
        // The system's own device manager comes first; the built-in view is the fallback where
        // that does not start.
        if (DesktopIntegration::startSystemDeviceManager())
            return;
        if (!m_portDetails)
            m_portDetails = new PortDetailsView(this);
        // The view is made once and reused, so its contents are renewed at every click.
        m_portDetails->refresh();
        m_portDetails->show();
        m_portDetails->raise();
        m_portDetails->activateWindow();
    } else if (linkIndex == 2) {
        DesktopIntegration desktop;
        desktop.registerSettingsFileType(QCoreApplication::applicationFilePath(),
                                         AppArtwork::logo(QSize(128, 128)));
    }
}

void Tlxform::MDLabel1LinkClicked(int linkIndex) {
    if (linkIndex == 1)
        openSupport(this);
}

void Tlxform::changeEvent(QEvent* event) {
    // Following the state change rather than the button's click keeps the glyph right when the
    // window system maximises or restores the window. The type test matters too: font and palette
    // changes arrive during construction, before `m_titleBar` exists.
    if (event->type() == QEvent::WindowStateChange)
        m_titleBar->setMaximizedLook(isMaximized());
    QWidget::changeEvent(event);
}

void Tlxform::contextMenuEvent(QContextMenuEvent* event) {
    m_popup->popup(event->globalPos());
    event->accept();
}

void Tlxform::mousePressEvent(QMouseEvent* event) {
    // Anything but a left press on the edge of a window that is not maximised goes to the base
    // class.
    const HitZone zone = hitTestZone(event->position().toPoint(), rect());
    if (event->button() != Qt::LeftButton || zone == HitZone::hzClient || isMaximized()) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const Qt::Edges edges = edgesForZone(zone);
    // When the window system takes the resize over, `m_resizeEdges` stays empty, and
    // mouseMoveEvent does no resizing of its own beside it.
    if (QWindow* handle = windowHandle(); handle && handle->startSystemResize(edges))
        return;
    m_resizeEdges = edges;
    m_resizeStart = geometry();
    m_resizeMouse = event->globalPosition().toPoint();
}

void Tlxform::mouseMoveEvent(QMouseEvent* event) {
    // The button is tested as well as the edges: if a release never arrived, edges left set would
    // otherwise resize the window under a mouse that is only passing.
    if (m_resizeEdges && (event->buttons() & Qt::LeftButton)) {
        // The offset is counted from the press, not from the last move: pressed at x = 1329 and
        // now at 1359, it is 30 pixels, applied to the rectangle of the press. Rounding cannot add
        // up, and a window held at its minimum size meets the mouse again on the way back.
        setGeometry(resizedRect(m_resizeStart, m_resizeEdges,
                                event->globalPosition().toPoint() - m_resizeMouse, minimumSize()));
        event->accept();
        return;
    }
    const HitZone zone =
        isMaximized() ? HitZone::hzClient : hitTestZone(event->position().toPoint(), rect());
    setCursor(cursorForZone(zone));
    QWidget::mouseMoveEvent(event);
}

void Tlxform::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_resizeEdges = {};
    QWidget::mouseReleaseEvent(event);
}

void Tlxform::leaveEvent(QEvent* event) {
    // A cursor set on the window stays until it is undone, so the resize arrow is dropped when the
    // mouse leaves.
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace lx40
