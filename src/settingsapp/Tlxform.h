// Tlxform (`lxform`): the main window of LX40LED. A frameless window with its own blue margin
// and title bar, the page tree and the twelve setting pages. It holds no protocol logic: it
// converts the controls to and from DisplaySettings and calls the settings core (packet, files,
// upload sequence). GUI thread only. Failures the user must act on are shown with ShowNotice.
#pragma once

#include "gui/LineAnalysisRunner.h"
#include "gui/SendStatus.h"
#include "settings/DisplaySettings.h"
#include "settingsapp/ToolSettingsFile.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace lx40 {

class AnalyserDialog;
class NavigationTree;
class SettingsPages;
class TitleBar;
class TComPort;
class PortDetailsView;
class HandOverPump;

class Tlxform : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 5;
    static constexpr QRect kDesignedPlace{348, 157, 981, 605};
    static constexpr QSize kMinimumSize{750, 550};

    // `arguments` are the command-line arguments after the program name; the first one, when
    // given, names the settings file to load at start-up.
    explicit Tlxform(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~Tlxform() override;

    SettingsPages* pages() const { return m_pages; }
    NavigationTree* tree() const { return m_tree; }
    const ToolSettingsFile& toolSettings() const { return m_tool; }
    // The deferred start-up (port lists, settings load) has run.
    bool startupDone() const { return m_startupDone; }
    // The face the window's font resolved to.
    QString fontFace() const;
    // What the scale line's analyser listens through (the serial ports by default); tests put
    // a model of the line here. Takes effect at the next opening of the analyser.
    void setLineListenerFactory(LineListenerFactory factory);
    // The fields differ from the set last loaded, saved or uploaded (the analyser's filled-in
    // proposal and the defaults button count as changes).
    bool hasUnsavedChanges() const;
    // The status line of the last send (empty before the first).
    QString statusLine() const;
    // What the title bar shows: the title and the open settings file's name.
    QString titleBarText() const;

public slots:
    void FeltoltesButtonClick();
    void KijelzotesztButtonClick();
    void alapbuttonClick();
    void Button1Click();
    // Opens the scale line's analyser (window-modal), or brings the open one forward.
    void ElemzesButtonClick();
    void megnyitbuttonClick();
    void mentbuttonClick();
    void MaximizeButtonClick();
    void MinimizeButtonClick();
    void CloseButtonClick();
    // Refills the upload port list and the Info page's port memo (MDLabel2's link).
    void refreshPortLists();
    void MDLabel4LinkClicked(int linkIndex);
    void MDLabel1LinkClicked(int linkIndex);

protected:
    // Closing (the title bar's button, Alt+F4, close()) asks first when there are unsaved
    // changes; "Mégse", or a save that did not happen, keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildWindow();
    void restorePlace();
    void applyFontFace();
    void deferredStartup();
    // The serial component of the uploads, made at the first use.
    TComPort& uploadPort();
    // The dialogs' folder when the tool settings file names none (FirstDialogFolder).
    QString programFolder() const;
    // The port names this PC offers, as the settings reader matches them.
    std::vector<std::string> portList() const;
    // Shows the settings of `path` when it holds some; otherwise a notice names the file and
    // why, and the fields stay as they are. True when loaded.
    bool loadSettingsFrom(const QString& path);
    // The fields as they are now become the set to compare with.
    void keepShownSettings();
    // Unsaved changes: asks whether to save them; false when the caller must stop ("Mégse",
    // or the save did not happen). True at once when there are none.
    bool settleUnsavedChanges();
    // The save dialog and savefile; true when the file was written.
    bool saveToChosenFile();
    // The open settings file, shown in the titles (empty: none).
    void setOpenFile(const QString& path);
    void setStatusLine(const QString& text);
    // F9 or the display test with a port this PC lacks: the notice and the status line name it.
    void refuseMissingPort(SendKind kind);

    ToolSettingsFile m_tool;
    std::optional<QString> m_commandLineFile;
    TitleBar* m_titleBar = nullptr;
    NavigationTree* m_tree = nullptr;
    SettingsPages* m_pages = nullptr;
    QMenu* m_popup = nullptr;          // PopupMenu1
    QAction* m_uploadAction = nullptr; // valami1, F9
    PortDetailsView* m_portDetails = nullptr;
    LineListenerFactory m_listenerFactory;
    QPointer<AnalyserDialog> m_analyser; // deletes itself when closed
    std::unique_ptr<TComPort> m_comPort;
    // Hands the port's line events to the GUI thread; goes before the port.
    std::unique_ptr<HandOverPump> m_pump;
    bool m_startupPosted = false;
    bool m_startupDone = false;
    bool m_sending = false; // a sendpacket burst is running (its message processing included)
    // The set last loaded, saved or uploaded, as the fields showed it; none before start-up.
    std::optional<DisplaySettings> m_kept;
    QString m_openFile;            // the settings file last opened or saved
    QLabel* m_status = nullptr;    // the status line of the last send, hidden before it

    // Resizing by our own means where the window system offers no resize loop.
    Qt::Edges m_resizeEdges;
    QRect m_resizeStart;
    QPoint m_resizeMouse;
};

} // namespace lx40
