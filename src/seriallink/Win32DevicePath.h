// The Win32 path a port name opens: a port name COM1..COM9 as the reserved name "COMn", from
// COM10 up in the device namespace ("\\.\COM10"), which numbers above 9 need; any other text
// unchanged (the device open then refuses what is not a serial port). Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace lx40 {

std::string Win32DevicePath(std::string_view port);

} // namespace lx40
