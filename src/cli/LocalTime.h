// The time of day on this PC's clock, in its time zone: what `lx40 time` sends without H:MM.
// The system call differs (LocalTime_posix.cpp, LocalTime_win32.cpp).
#pragma once

namespace lx40::cli {

struct TimeOfDay {
    int hour = 0;   // 0-23
    int minute = 0; // 0-59
};

TimeOfDay localTimeOfDay();

} // namespace lx40::cli
