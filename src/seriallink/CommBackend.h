// The comm interface TComPort speaks to: one open serial device. The owning thread calls
// everything except WaitEvent, which only the receive thread calls, and CancelWait, which any
// thread may call. Failures come back as CommError (errno and the operating system's text).
#pragma once

#include "seriallink/ComTypes.h"
#include "seriallink/CommError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lx40 {

class CommBackend {
public:
    virtual ~CommBackend() = default;

    // Opens the device for exclusive use (a port held by another program fails with EBUSY);
    // DTR and RTS are low when it returns.
    virtual CommError Open(const std::string& path) = 0;
    // Raw 8-bit line with these settings: no flow control, no input parity check (but for
    // markErrors).
    virtual CommError SetLine(const LineSettings& settings) = 0;
    // Driver queue sizes: a request only; a driver may ignore it.
    virtual void SetQueueSizes(std::uint32_t in, std::uint32_t out) = 0;
    // Discards unread input (never pending output).
    virtual CommError PurgeInput() = 0;
    virtual CommError SetDTR(bool on) = 0;
    virtual CommError SetRTS(bool on) = 0;

    // Receive thread: blocks until a line event or CancelWait.
    virtual LineEvents WaitEvent() = 0;
    // Any thread: ends the current and every later WaitEvent with stopped = true.
    virtual void CancelWait() = 0;

    // Whether the line has hung up (adapter unplugged, far end of a pseudo terminal closed); it
    // stays so. Asked in the hand-over of the event that reported it. Backends that cannot
    // tell answer false.
    virtual bool LineHungUp() const { return false; }
    // Clears the line-error state and returns the number of bytes waiting to be read.
    virtual std::size_t ClearErrors() = 0;
    // Reads up to max bytes that are waiting; never blocks.
    virtual CommError Read(std::string& out, std::size_t max) = 0;
    // Hands every byte to the driver, in order; waits for room when the driver's queue is full
    // (bounded by the time the bytes need on the line).
    virtual CommError Write(std::string_view bytes) = 0;
    // Waits, bounded, until written bytes have left the line; past the bound the unsent rest is
    // discarded and ETIMEDOUT returned, so that closing cannot hang.
    virtual CommError Drain() = 0;
    // Closes the device (DTR and RTS end low). Safe to call twice.
    virtual void Close() = 0;
};

using CommBackendFactory = std::function<std::unique_ptr<CommBackend>()>;

// The backend of this platform (termios on Linux), chosen by the build.
std::unique_ptr<CommBackend> MakeSystemCommBackend();

} // namespace lx40
