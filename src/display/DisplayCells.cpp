/*
 * Sets text into a fixed row of cells and then writes the decimal point between them as an extra
 * character.
 */
#include "display/DisplayCells.h"

#include <algorithm>

namespace lx40 {

std::string rightAligned(std::string_view text, int places) {
    std::string cells(static_cast<std::size_t>(places), ' ');
    // "OK" in five places: n is 2, so the last two cells are replaced and three spaces stay before
    // them.
    const std::size_t n = std::min(text.size(), cells.size());
    cells.replace(cells.size() - n, n, text.substr(0, n));
    return cells;
}

std::string withDecimalPoint(std::string_view cells, int dotAfter) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += cells[i];
        if (static_cast<int>(i) == dotAfter)
            out += '.';
    }
    return out;
}

} // namespace lx40
