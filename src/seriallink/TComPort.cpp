#include "seriallink/TComPort.h"

#include "seriallink/PortNames.h"
#include "seriallink/SystemConsole.h"
#include "seriallink/TCommThread.h"
#include "system/ParseInteger.h"

#include <cerrno>
#include <system_error>

namespace lx40 {

namespace {
const char kTerminatorMessage[] = "Illegal terminator string.\r"
                                  "format : #<asciicode>#<asciicode>#<...>\r"
                                  "example: #13#10";
} // namespace

TComPort::TComPort() : TComPort(CommBackendFactory(MakeSystemCommBackend)) {}

TComPort::TComPort(CommBackendFactory factory) : m_factory(std::move(factory)) {}

TComPort::~TComPort() {
    if (m_connected)
        Close();
    m_handOverDepth = 0;
    JoinRetired();
}

void TComPort::JoinRetired() {
    if (m_handOverDepth == 0)
        m_retired.clear();
}

std::string TComPort::Terminator() const {
    std::string text;
    for (const char c : m_terminator)
        text += '#' + std::to_string(static_cast<unsigned char>(c));
    return text;
}

void TComPort::SetTerminator(std::string_view text) {
    m_terminator.clear();
    if (!text.empty())
        text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t hash = text.find('#');
        const std::string_view token = text.substr(0, hash);
        text = hash == std::string_view::npos ? std::string_view{} : text.substr(hash + 1);
        const auto value = ParseInteger(token);
        if (!value) {
            m_terminator = "\r\n";
            throw EComError(kTerminatorMessage);
        }
        m_terminator += static_cast<char>(static_cast<unsigned char>(*value & 0xFF));
    }
    if (m_terminator.empty())
        m_terminator = "\r\n";
}

void TComPort::Open() {
    if (m_connected)
        return;
    JoinRetired();
    m_lastError = {};
    m_lastIoError = {};
    m_closeError = {};
    const auto fail = [&](CommError error) {
        m_lastError = std::move(error);
        if (OnError)
            OnError(*this);
    };
    const ResolvedPort resolved = ResolvePort(Port, PortAliases::FromEnvironment());
    m_devicePath = resolved.path;
    if (!resolved.error.ok())
        return fail(resolved.error);
    if (CommError console = CheckConsoleClaim(resolved.path, AllowConsole); !console.ok())
        return fail(std::move(console));

    std::unique_ptr<CommBackend> backend = m_factory ? m_factory() : nullptr;
    if (!backend)
        return fail(CommError::FromErrno(ENODEV, "open", resolved.path));
    if (CommError e = backend->Open(resolved.path); !e.ok())
        return fail(std::move(e));
    // A line the device will not carry is no opening: bytes would leave at other settings.
    // Closing gives back what the open claimed (lock file, exclusive use).
    if (CommError e = backend->SetLine({Baud, DataBits, Parity, StopBits}); !e.ok()) {
        backend->Close();
        return fail(std::move(e));
    }
    // Queue sizes are a request the driver may ignore.
    backend->SetQueueSizes(WinQSizeIn, WinQSizeOut);
    backend->PurgeInput();

    auto thread = std::make_unique<TCommThread>(
        std::move(backend), m_handOver,
        [this](std::uint32_t mask, std::uint32_t status) { HandleLineEvents(mask, status); });
    try {
        thread->Start();
    } catch (const std::system_error& e) {
        const int err = e.code().value();
        thread.reset(); // closes the device
        return fail(CommError::FromErrno(err, "thread", resolved.path));
    }
    m_thread = std::move(thread);
    m_closing = false;
    m_connected = true;
    if (OnPortOpen)
        OnPortOpen(*this);
}

void TComPort::Close() {
    if (!m_connected)
        return;
    m_connected = false;
    m_closing = true; // hand-overs served from here on fire nothing
    std::unique_ptr<TCommThread> thread = std::move(m_thread);
    if (m_handOverDepth > 0) {
        // Called by an event handler: this thread is waiting for that very hand-over, so it
        // cannot be joined here. Its device is drained and closed now; it is joined later.
        m_closeError = thread->CloseDeviceNow();
        m_retired.push_back(std::move(thread));
    } else {
        // Stops the thread (serving its pending hand-overs), drains the written bytes within a
        // bound, and closes the device.
        m_closeError = thread->Finish();
        thread.reset();
        JoinRetired();
    }
    if (OnPortClose)
        OnPortClose(*this);
}

bool TComPort::SendString(std::string_view bytes) {
    if (!m_connected) {
        m_lastIoError = CommError::FromErrno(EBADF, "write", m_devicePath);
        return false;
    }
    if (bytes.empty())
        return true;
    if (CommError e = m_thread->Backend().Write(bytes); !e.ok()) {
        m_lastIoError = std::move(e);
        return false;
    }
    return true;
}

bool TComPort::SetDTR(bool on) {
    return SetModemLine(&CommBackend::SetDTR, on, "dtr");
}

bool TComPort::SetRTS(bool on) {
    return SetModemLine(&CommBackend::SetRTS, on, "rts");
}

bool TComPort::SetModemLine(CommError (CommBackend::*set)(bool), bool on, const char* call) {
    if (!m_connected) {
        m_lastIoError = CommError::FromErrno(EBADF, call, m_devicePath);
        return false;
    }
    if (CommError e = (m_thread->Backend().*set)(on); !e.ok()) {
        m_lastIoError = std::move(e);
        return false;
    }
    return true;
}

void TComPort::HandleLineEvents(std::uint32_t mask, std::uint32_t status) {
    if (!m_thread)
        return;
    const std::size_t waiting = m_thread->Backend().ClearErrors();
    if (m_closing)
        return;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_handOverDepth);
    if (mask & ev::RxChar) {
        ReceiveData(waiting);
        mask &= ~ev::RxChar;
    }
    // After the last read (which a hung-up line may refuse), so that the hang-up is what stays.
    if ((mask & ev::Err) && !m_closing && m_thread && m_thread->Backend().LineHungUp() &&
        m_lastIoError.kind != CommErrorKind::HungUp) {
        m_lastIoError = CommError::FromErrno(EIO, "read", m_devicePath);
        m_lastIoError.kind = CommErrorKind::HungUp;
    }
    if (mask != 0 && !m_closing)
        StatusChanged(mask, status);
}

void TComPort::ReceiveData(std::size_t waiting) {
    std::string data;
    if (waiting > 0) {
        if (CommError e = m_thread->Backend().Read(data, waiting); !e.ok())
            m_lastIoError = std::move(e);
    }
    if (!m_connected || !ReceiveCallBack)
        return; // read and dropped
    if (ReceiveMode == rmRAW) {
        ReceiveCallBack(data);
        return;
    }
    m_accumulator += data;
    const std::size_t at = m_accumulator.find(m_terminator);
    if (at == std::string::npos)
        return;
    // One message per hand-over; a second one waits for the next.
    const std::string message = m_accumulator.substr(0, at + m_terminator.size());
    m_accumulator.erase(0, message.size());
    ReceiveCallBack(message);
}

void TComPort::StatusChanged(std::uint32_t mask, std::uint32_t status) {
    // The status was sampled before the change, so its complement is the line's new state.
    const auto fire = [&](std::uint32_t bit, std::uint32_t on, const TStatusChanged& event) {
        if ((mask & bit) && event && !m_closing)
            event((status & on) == 0);
    };
    fire(ev::Cts, ms::CtsOn, OnCTSChanged);
    fire(ev::Dsr, ms::DsrOn, OnDSRChanged);
    fire(ev::Rlsd, ms::RlsdOn, OnRLSDChanged);
    fire(ev::Ring, ms::RingOn, OnRingChanged);
    if ((mask & ev::Err) && OnError && !m_closing)
        OnError(*this);
}

} // namespace lx40
