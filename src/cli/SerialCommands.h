// The serial commands of lx40 (ports, upload, test, time) and what they share: the terminal's
// upload hooks and the --port option. Single-threaded: the command's thread owns the port and
// drains its hand-over queue whenever the sequence processes messages.
#pragma once

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "upload/UploadSequence.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lx40 {
class TComPort;
}

namespace lx40::cli {

int cmdPorts(const std::vector<std::string>& args, CommandIo io);
int cmdUpload(const std::vector<std::string>& args, CommandIo io);
int cmdTest(const std::vector<std::string>& args, CommandIo io);
int cmdTime(const std::vector<std::string>& args, CommandIo io);

// Upload hooks for a terminal: no cursor or buttons, real pauses, serial events handed over at
// each "process messages", failures to err in English with the serial link's reason. The Alt
// key is the --dtr-pulse option.
class TerminalHooks : public UploadHooks {
public:
    TerminalHooks(TComPort& port, std::ostream& err, bool dtrPulse);
    void SetBusyCursor(bool) override {}
    void SetButtonsEnabled(bool) override {}
    void ProcessMessages() override;
    bool IsAltHeld() override { return m_dtrPulse; }
    void Sleep(int ms) override;
    void ShowOpenFailure(const CommError& reason) override;
    void ShowRefusal(const PacketResult& refusal) override;

private:
    TComPort& m_port;
    std::ostream& m_err;
    bool m_dtrPulse;
};

// --port P and --allow-console DEVICE (the console port may open), as every command that opens
// a port takes them.
void portOptions(CommandLine& line, std::optional<std::string>& port,
                 std::optional<std::string>& allowConsole);

// One line on out after a sequence that sent: what went where.
void reportSent(CommandIo io, const TComPort& port, std::size_t bytes);
// After a sequence: the exit status. A write failure, a hang-up or discarded bytes at the close
// ("not sent") and a DTR pulse that could not be given are reported on err and give
// kExitFailure; "sent ..." is printed only when the bytes went out.
int finishSend(CommandIo io, const SendResult& result, const TComPort& port, std::size_t bytes);

} // namespace lx40::cli
