// The upload burst of the settings window: the selected port, the baud rate of the selected
// display version, then the empty packet and `packet`, run by the settings core's sequence
// with the Qt hooks (busy cursor, upload buttons disabled, pending events processed between
// the pauses). GUI thread only. A port that does not open is reported with ShowNotice
// "A soros port nem nyitaható meg !" and the operating system's reason.
#pragma once

#include <memory>
#include <string_view>

class QWidget;

namespace lx40 {

class SettingsPages;
class TComPort;

// The serial component the window owns for its uploads.
std::unique_ptr<TComPort> makeUploadPort();

void runUpload(TComPort& port, SettingsPages& pages, std::string_view packet, QWidget* window);

} // namespace lx40
