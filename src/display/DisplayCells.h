// The display's character places as a string of cells: text set into them from the right, and
// the cells as shown with the decimal point. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace lx40 {

// Exactly `places` cells: the first `places` characters of `text` at the right end, spaces
// (dark places) before them.
std::string rightAligned(std::string_view text, int places);

// The cells with a '.' after cell `dotAfter` (0-based); -1 or a cell past the end: none.
std::string withDecimalPoint(std::string_view cells, int dotAfter);

} // namespace lx40
