/*
 * Ranks and classifies single byte values with fixed comparisons, keeping no state.
 */
#include "scaleline/Terminators.h"

namespace lx40 {

int terminatorRank(int c) {
    switch (c) {
    case '\n': return 0;
    case '\r': return 1;
    case 0x03: return 2;
    case 0x04: return 3;
    // Offsets keep the groups apart: tab gives 13, 'A' 129, 0x80 640.
    default: return c < 0x20 ? 4 + c : c < 0x80 ? 64 + c : 512 + c;
    }
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

bool partOfNumber(int c) {
    return isDigit(c) || c == '+' || c == '-' || c == '.' || c == ',' || c == ' ';
}

} // namespace lx40
