// The Win32 comm backend: a serial device handle opened for overlapped I/O, line settings through
// the device control block, line events through WaitCommEvent. Every wait on the device is
// bounded except the receive thread's line-event wait, which the stop event ends.
#include "seriallink/CommBackend.h"
#include "seriallink/Win32Error.h"
#include "system/WideText.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

namespace lx40 {

namespace {

// The line events the receive thread waits for: bytes received, CTS, DSR and carrier detect
// changed, line error, ring. Break and transmit-empty are not asked for.
constexpr DWORD kEventMask = EV_RXCHAR | EV_CTS | EV_DSR | EV_RLSD | EV_ERR | EV_RING;
static_assert(kEventMask == 441);
static_assert(EV_RXCHAR == ev::RxChar && EV_CTS == ev::Cts && EV_DSR == ev::Dsr &&
              EV_RLSD == ev::Rlsd && EV_ERR == ev::Err && EV_RING == ev::Ring);
static_assert(MS_CTS_ON == ms::CtsOn && MS_DSR_ON == ms::DsrOn && MS_RING_ON == ms::RingOn &&
              MS_RLSD_ON == ms::RlsdOn);

constexpr DWORD kOpenQueueBytes = 512;

// Binary transfer alone: no parity check on input, no flow control of any kind, DTR and RTS
// under program control only, no character replacement, null bytes kept, no abort on error.
void BinaryTransferAlone(DCB& dcb) {
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
}

// An event for an overlapped operation: manual reset.
HANDLE NewEvent(bool signalled) {
    return CreateEventW(nullptr, TRUE, signalled ? TRUE : FALSE, nullptr);
}

class Win32CommBackend final : public CommBackend {
public:
    Win32CommBackend() = default;
    ~Win32CommBackend() override { Close(); }

    CommError Open(const std::string& path) override {
        m_path = path;
        m_handle = CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            return Fail("open");
        // A device without a control block is no serial port (a file, a printer queue).
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!GetCommState(m_handle, &dcb))
            return FailClose(ERROR_NOT_SUPPORTED, "open");
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = EVENPARITY;
        dcb.StopBits = ONESTOPBIT;
        BinaryTransferAlone(dcb);
        SetupComm(m_handle, kOpenQueueBytes, kOpenQueueBytes);
        SetCommState(m_handle, &dcb);
        SetCommMask(m_handle, kEventMask);
        // A read returns at once with what is waiting; writes are bounded by our own wait.
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        SetCommTimeouts(m_handle, &timeouts);
        PurgeComm(m_handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        EscapeCommFunction(m_handle, CLRDTR);
        EscapeCommFunction(m_handle, CLRRTS);

        m_stopEvent = NewEvent(false);
        m_waitOv.hEvent = NewEvent(true);
        m_readOv.hEvent = NewEvent(false);
        m_writeOv.hEvent = NewEvent(false);
        if (!m_stopEvent || !m_waitOv.hEvent || !m_readOv.hEvent || !m_writeOv.hEvent)
            return FailClose(GetLastError(), "open");
        return {};
    }

    CommError SetLine(const LineSettings& s) override {
        m_line = s;
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!GetCommState(m_handle, &dcb))
            return Fail("getcommstate");
        dcb.BaudRate = s.baud;
        dcb.ByteSize = s.dataBits;
        dcb.Parity = static_cast<BYTE>(s.parity);     // none 0, odd 1, even 2, mark 3, space 4
        dcb.StopBits = static_cast<BYTE>(s.stopBits); // one 0, one and a half 1, two 2
        BinaryTransferAlone(dcb);
        if (!SetCommState(m_handle, &dcb))
            return Fail("setcommstate");
        return {};
    }

    void SetQueueSizes(std::uint32_t in, std::uint32_t out) override {
        SetupComm(m_handle, in, out); // a request; a driver may keep its own sizes
    }

    CommError PurgeInput() override {
        if (!PurgeComm(m_handle, PURGE_RXABORT | PURGE_RXCLEAR))
            return Fail("purgecomm");
        return {};
    }

    CommError SetDTR(bool on) override { return Escape(on ? SETDTR : CLRDTR, "escapecomm"); }
    CommError SetRTS(bool on) override { return Escape(on ? SETRTS : CLRRTS, "escapecomm"); }

    LineEvents WaitEvent() override {
        LineEvents out;
        if (!m_prioritySet) {
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
            m_prioritySet = true;
        }
        if (m_cancelled.load(std::memory_order_acquire)) {
            out.stopped = true;
            return out;
        }
        if (m_waitDead) {
            // The device refused to wait: only the stop request is left to wait for.
            WaitForSingleObject(m_stopEvent, INFINITE);
            out.stopped = true;
            return out;
        }
        m_eventMask = 0;
        ResetEvent(m_waitOv.hEvent);
        bool done = WaitCommEvent(m_handle, &m_eventMask, &m_waitOv) != FALSE;
        if (!done && GetLastError() != ERROR_IO_PENDING) {
            const DWORD err = GetLastError();
            m_waitDead = true;
            // A driver without line-event waits (Wine on a pseudo terminal) has no events to
            // report; any other refusal is reported once as a line error.
            if (err != ERROR_NOT_SUPPORTED && err != ERROR_INVALID_FUNCTION)
                out.mask = ev::Err;
            return out;
        }
        // Sampled as the wait starts, that is before the change that will end it.
        DWORD status = 0;
        if (GetCommModemStatus(m_handle, &status))
            out.status = status & (ms::CtsOn | ms::DsrOn | ms::RingOn | ms::RlsdOn);
        if (!done) {
            const HANDLE handles[2] = {m_stopEvent, m_waitOv.hEvent};
            // Both signalled: the lower index, the stop event, wins.
            const DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            if (r != WAIT_OBJECT_0 + 1) {
                SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
                EndPendingWait();
                out.stopped = true;
                return out;
            }
            DWORD ignored = 0;
            if (!GetOverlappedResult(m_handle, &m_waitOv, &ignored, FALSE)) {
                const DWORD err = GetLastError();
                if (err == ERROR_OPERATION_ABORTED)
                    return out; // mask 0: the caller waits again
                m_waitDead = true;
                out.mask = ev::Err;
                return out;
            }
        }
        out.mask = m_eventMask & kEventMask;
        return out;
    }

    void CancelWait() override {
        m_cancelled.store(true, std::memory_order_release);
        if (m_stopEvent)
            SetEvent(m_stopEvent);
    }

    std::size_t ClearErrors() override {
        DWORD errors = 0;
        COMSTAT stat{};
        if (m_handle == INVALID_HANDLE_VALUE || !ClearCommError(m_handle, &errors, &stat))
            return 0;
        return stat.cbInQue;
    }

    CommError Read(std::string& out, std::size_t max) override {
        out.clear();
        if (max == 0)
            return {};
        out.resize(max);
        DWORD got = 0;
        const CommError e = Transfer(
            [&](DWORD* n) {
                return ReadFile(m_handle, out.data(), static_cast<DWORD>(max), n, &m_readOv);
            },
            m_readOv, std::chrono::milliseconds(200), "read", got);
        out.resize(got);
        return e;
    }

    CommError Write(std::string_view bytes) override {
        if (m_handle == INVALID_HANDLE_VALUE)
            return CommErrorFromWin32(ERROR_INVALID_HANDLE, "write", m_path);
        // The buffer belongs to the backend until the write has completed or been cancelled.
        m_writeBuffer.assign(bytes.data(), bytes.size());
        // Room in the driver's queue comes back at line speed; give it twice that and 2 s.
        const auto bound =
            std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::microseconds(bytes.size() * CharacterMicros(m_line) * 2)) +
            std::chrono::seconds(2);
        DWORD written = 0;
        const CommError e = Transfer(
            [&](DWORD* n) {
                return WriteFile(m_handle, m_writeBuffer.data(),
                                 static_cast<DWORD>(m_writeBuffer.size()), n, &m_writeOv);
            },
            m_writeOv, bound, "write", written);
        if (written > 0)
            m_wrote = true;
        if (!e.ok())
            return e;
        if (written != m_writeBuffer.size())
            return CommErrorFromWin32(ERROR_WRITE_FAULT, "write", m_path);
        return {};
    }

    CommError Drain() override {
        if (m_handle == INVALID_HANDLE_VALUE || !m_wrote)
            return {};
        const std::uint64_t charUs = CharacterMicros(m_line);
        DWORD queued = OutputQueued();
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::microseconds(queued * charUs * 3 / 2) +
                              std::chrono::milliseconds(500);
        const auto step = std::chrono::microseconds(std::clamp<std::uint64_t>(charUs, 1000, 5000));
        while (queued > 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // A stalled line: discard the rest so that closing cannot hang.
                PurgeComm(m_handle, PURGE_TXABORT | PURGE_TXCLEAR);
                return CommErrorFromWin32(ERROR_TIMEOUT, "drain", m_path);
            }
            std::this_thread::sleep_for(step);
            queued = OutputQueued();
        }
        // The driver's count leaves out the UART's FIFO and shift register and an adapter's
        // own buffer: two character times cover what is still on its way.
        std::this_thread::sleep_for(std::chrono::microseconds(2 * charUs));
        m_wrote = false;
        return {};
    }

    void Close() override {
        if (m_handle != INVALID_HANDLE_VALUE) {
            EscapeCommFunction(m_handle, CLRDTR);
            EscapeCommFunction(m_handle, CLRRTS);
            CloseHandle(m_handle);
            m_handle = INVALID_HANDLE_VALUE;
        }
        for (HANDLE* h : {&m_stopEvent, &m_waitOv.hEvent, &m_readOv.hEvent, &m_writeOv.hEvent}) {
            if (*h) {
                CloseHandle(*h);
                *h = nullptr;
            }
        }
    }

private:
    CommError Fail(const char* call) { return CommErrorFromWin32(GetLastError(), call, m_path); }

    CommError FailClose(DWORD err, const char* call) {
        Close();
        return CommErrorFromWin32(err, call, m_path);
    }

    CommError Escape(DWORD function, const char* call) {
        if (m_handle == INVALID_HANDLE_VALUE)
            return CommErrorFromWin32(ERROR_INVALID_HANDLE, call, m_path);
        if (!EscapeCommFunction(m_handle, function))
            return Fail(call);
        return {};
    }

    DWORD OutputQueued() {
        DWORD errors = 0;
        COMSTAT stat{};
        if (!ClearCommError(m_handle, &errors, &stat))
            return 0;
        return stat.cbOutQue;
    }

    // One overlapped read or write, waited for at most bound; past it the operation is
    // cancelled (and waited for, so that its buffer and control record are free again).
    template <class Start>
    CommError Transfer(Start start, OVERLAPPED& ov, std::chrono::milliseconds bound,
                       const char* call, DWORD& done) {
        done = 0;
        ov.Internal = ov.InternalHigh = 0;
        ov.Offset = ov.OffsetHigh = 0;
        ResetEvent(ov.hEvent);
        if (start(&done))
            return {};
        DWORD err = GetLastError();
        if (err != ERROR_IO_PENDING)
            return CommErrorFromWin32(err, call, m_path);
        const DWORD r = WaitForSingleObject(ov.hEvent, static_cast<DWORD>(bound.count()));
        if (r != WAIT_OBJECT_0) {
            CancelIoEx(m_handle, &ov);
            GetOverlappedResult(m_handle, &ov, &done, TRUE);
            return CommErrorFromWin32(ERROR_TIMEOUT, call, m_path);
        }
        if (!GetOverlappedResult(m_handle, &ov, &done, FALSE))
            return CommErrorFromWin32(GetLastError(), call, m_path);
        return {};
    }

    // Stop request during a pending line-event wait: mask 0 ends it; a driver that does not
    // end it that way has it cancelled. Either way it is over before the control record is
    // touched again.
    void EndPendingWait() {
        SetCommMask(m_handle, 0);
        if (WaitForSingleObject(m_waitOv.hEvent, 1000) != WAIT_OBJECT_0)
            CancelIoEx(m_handle, &m_waitOv);
        DWORD ignored = 0;
        GetOverlappedResult(m_handle, &m_waitOv, &ignored, TRUE);
    }

    std::string m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    HANDLE m_stopEvent = nullptr;
    LineSettings m_line;
    std::atomic<bool> m_cancelled{false};
    // Receive thread only:
    OVERLAPPED m_waitOv{};
    DWORD m_eventMask = 0;
    bool m_prioritySet = false;
    bool m_waitDead = false;
    // Owning thread only:
    OVERLAPPED m_readOv{};
    OVERLAPPED m_writeOv{};
    std::string m_writeBuffer;
    bool m_wrote = false;
};

} // namespace

std::unique_ptr<CommBackend> MakeSystemCommBackend() {
    return std::make_unique<Win32CommBackend>();
}

} // namespace lx40
