// The clock upload: the clock packet "<,H,<hour>,<minute>,>" (hour without a leading zero,
// minute always two digits) written once at 2400 baud, then a pause, close and the wait until
// closed, driven through UploadHooks (the Alt key and the buttons play no part here). Runs on
// the thread that owns the TComPort; a port that does not open shows kClockPortFailedMessage
// with the operating system's reason and sends nothing.
#pragma once

#include "settings/UploadSequence.h"

#include <string>
#include <string_view>

namespace lx40 {

// Shown in the clock tool's box titled "Hiba" when the port does not open.
inline constexpr std::string_view kClockPortFailedMessage = "A port megnyitása nem sikerült.";
inline constexpr std::uint32_t kClockBaud = 2400;

// «<,H,7,05,>» for 7:05, «<,H,23,59,>» for 23:59. Empty for an hour outside 0..23 or a minute
// outside 0..59 (nothing is sent then).
std::string clockPacket(int hour, int minute);

// Busy cursor, open port at 2400 baud, clock packet, 100 ms, close, wait until closed.
SendResult uploadClock(std::string_view port, int hour, int minute, UploadHooks& hooks,
                       TComPort& comPort);

} // namespace lx40
