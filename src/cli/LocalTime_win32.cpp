/*
 * Reads the clock once, so hour and minute belong to the same instant.
 */
#include "cli/LocalTime.h"

#include <ctime>

namespace lx40::cli {

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return {local.tm_hour, local.tm_min};
}

} // namespace lx40::cli
