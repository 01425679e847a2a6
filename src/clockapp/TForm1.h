// TForm1: the window of the clock tool. It lists the serial ports (the highest preselected),
// shows the PC's hour and minute and keeps them current every 5 seconds while CheckBox1 is
// checked, and sends the clock packet of the chosen time to the chosen port on Button1. F1 and
// the link open the user guide (the link the support address when one is built in); a guide
// that is not found is reported in the programs' notice (ShowNotice) with the places looked in.
// GUI thread only. A port that does not open is reported in the "Hiba" box with the operating
// system's reason; every send, sent or failed, is confirmed in the status line above the check
// box (the display answers nothing).
#pragma once

#include <QString>
#include <QTime>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class TMDLabel;

namespace lx40 {
class ErrorBoxProvider;
class HandOverPump;
class TComPort;
} // namespace lx40

// What the window takes from its surroundings; tests replace each part. An empty part means the
// real one: the PC's clock, the desktop's browser, the system's message box, real sleeps.
struct TForm1Services {
    std::function<QTime()> clock;
    std::function<bool(const QUrl&)> openUrl;
    lx40::ErrorBoxProvider* errorBox = nullptr; // not owned; must outlive the window
    std::function<void(int milliseconds)> sleep;
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(TForm1Services services = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Client size of the window, fixed.
    static constexpr int kClientWidth = 577;
    static constexpr int kClientHeight = 394;
    // Milliseconds between two clock refreshes.
    static constexpr int kTimerInterval = 5000;

    // The label caption: the instruction text and the support link.
    static QString instructionCaption();
    // The upload button's caption, which the instruction text names.
    static QString buttonCaption();

    // The serial component the uploads go through (Port, Baud and the line settings).
    lx40::TComPort& comPort() { return *m_ComPort1; }
    // The status line of the last send (empty before the first).
    QString statusLine() const;

public slots:
    // Sends the clock packet of the selected hour and minute to the selected port.
    void Button1Click();
    // Selects the PC's current hour and minute when CheckBox1 is checked.
    void Timer1Timer();
    // Link 1 opens the support address, else the user guide; other indexes do nothing.
    void MDLabel1LinkClicked(int linkIndex, const QString& linkText);

private:
    void FormCreate();
    void buildControls();
    void applyFonts();
    void selectCurrentTime();
    QTime now() const;
    void centreOnScreen();
    // What hands a URL to the browser: the services' openUrl (empty: the desktop's).
    std::function<bool(const QUrl&)> opener() const;

    TForm1Services m_services;
    std::unique_ptr<lx40::ErrorBoxProvider> m_defaultErrorBox;
    std::unique_ptr<lx40::TComPort> m_ComPort1;
    // Declared after the port: it stops waking the event loop before the port goes.
    std::unique_ptr<lx40::HandOverPump> m_pump;
    bool m_uploading = false;

    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QComboBox* m_sorosport = nullptr;
    QComboBox* m_ora = nullptr;
    QComboBox* m_perc = nullptr;
    QPushButton* m_Button1 = nullptr;
    TMDLabel* m_MDLabel1 = nullptr;
    QCheckBox* m_CheckBox1 = nullptr;
    QLabel* m_StatusLine = nullptr; // the last send, confirmed or failed
    QTimer* m_Timer1 = nullptr;
};
