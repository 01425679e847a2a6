// The clock upload: the clock packet written once at kClockBaud, then a pause, close and the
// wait until closed, driven through UploadHooks (the Alt key and the buttons play no part
// here). Runs on the thread that owns the TComPort; a port that does not open is shown
// (ShowOpenFailure) with the operating system's reason and nothing is sent.
#pragma once

#include "upload/UploadSequence.h"

#include <string_view>

namespace lx40 {

// Busy cursor, open port at 2400 baud, clock packet, 100 ms, close, wait until closed.
SendResult uploadClock(std::string_view port, int hour, int minute, UploadHooks& hooks,
                       TComPort& comPort);

} // namespace lx40
