/*
 * Sends one packet from the settings window and blocks the GUI thread while doing so. Port name
 * and baud rate are read from the pages on each call; the port is then opened, written to twice
 * and closed again, so it is held for one burst only.
 */
#include "settingsapp/UploadAction.h"

#include "gui/BusyCursor.h"
#include "gui/Notices.h"
#include "seriallink/TComPort.h"
#include "settingsapp/RadioGroup.h"
#include "settingsapp/SettingsPages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QThread>

namespace lx40 {

std::unique_ptr<TComPort> makeUploadPort() {
    return std::make_unique<TComPort>();
}

// SEAM: a direct sequence until the settings core's upload sequence is available.
void runUpload(TComPort& port, SettingsPages& pages, std::string_view packet, QWidget* window) {
    port.Port = pages.selectedPort().toStdString();
    port.Baud = pages.m_verziogroup->itemIndex() == 0 ? 2400 : 9600;
    port.Open();
    if (!port.Connected()) {
        ShowNotice(QStringLiteral("A soros port nem nyitaható meg !"),
                   QString::fromStdString(port.LastError().Describe()), window);
        return;
    }
    // Disabled before the first processEvents(), which could otherwise deliver a click that starts
    // a second burst on the same port. The failed open returns earlier and leaves the buttons
    // alone.
    pages.m_FeltoltesButton->setEnabled(false);
    pages.m_KijelzotesztButton->setEnabled(false);
    {
        BusyCursor busy;
        port.SendString("<>");
        QThread::msleep(10);
        port.SendString(packet);
        QCoreApplication::processEvents();
        QThread::msleep(100);
        port.Close();
        QCoreApplication::processEvents();
    }
    pages.m_FeltoltesButton->setEnabled(true);
    pages.m_KijelzotesztButton->setEnabled(true);
}

} // namespace lx40
