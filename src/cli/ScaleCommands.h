// The commands of lx40 for the scale's line: `scale` acts as a scale that sends weight records
// continuously (on a pseudo terminal, as a UART at the listener's settings would hand them over;
// or on a real port); `analyse` listens to a scale's line and proposes the display's line
// settings. Single-threaded.
#pragma once

#include "cli/Command.h"

namespace lx40::cli {

int cmdScale(const std::vector<std::string>& args, CommandIo io);
int cmdAnalyse(const std::vector<std::string>& args, CommandIo io);

inline constexpr std::string_view kScaleDetails =
    "Acts as a scale's indicator that sends its weight continuously: --pty creates a pseudo\n"
    "terminal and prints its path; --port P sends on a real port. --baud and --frame set the\n"
    "scale's line (9600 8N1 by default), --format the record format (--formats lists them),\n"
    "--weight the weights: steady:1.234, ramp:0:5:0.25, zero, error, cycle (the default).\n"
    "On a pseudo terminal the records reach the listener as a UART set like the listener's side\n"
    "would receive them: another baud rate or stop bits give wrong bytes and line errors (marked\n"
    "as the listener's input flags ask). Ends on Ctrl-C or SIGTERM and says how many records it\n"
    "sent and how many bytes arrived from the listener.";

inline constexpr std::string_view kAnalyseDetails =
    "Listens to a scale's line on --port P without ever writing to it, tries the baud rates and\n"
    "frames the display offers, and proposes the settings that read the scale's records: baud\n"
    "rate, frame, terminating and mandatory character, the weight field (characters cut from the\n"
    "front and back), decimal point, leading zeros and the error character when an error state\n"
    "is heard, each checked by the display's own reading of the records. Shows how sure it is\n"
    "(the share of weight records the proposal shows right), the records read and the frames a\n"
    "receiver cannot tell apart. --seconds N bounds the listening time (60 by default);\n"
    "--wait-error N then asks for an error state and listens up to N s more (Ctrl-C skips).\n"
    "--json prints one object whose keys are the settings file's (values as `lx40 set` takes\n"
    "them). A silent line, noise, a line that changes, or records no settings show (does not\n"
    "fit): exit status 1, nothing proposed, and the reason.";

} // namespace lx40::cli
