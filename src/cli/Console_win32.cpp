// The arguments come from the UTF-16 command line (argv holds them in the ANSI code page, which
// turns "Pécs" into bytes that are no UTF-8 and "Győr" into "Gy?r" on a Western system). A
// console is written with WriteConsoleW, so the text shows whatever its code page (852 on a
// Hungarian console); a redirected stream is no console and keeps the UTF-8 bytes.
#include "cli/Console.h"
#include "system/WideText.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <iostream>
#include <streambuf>

namespace lx40::cli {

namespace {

// Length of the UTF-8 sequence a lead byte opens (1 for anything else, so no byte waits forever).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

// A stream buffer that writes to a console window as UTF-16; a UTF-8 sequence cut by a flush
// waits for its end.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            m_pending.push_back(static_cast<char>(c));
            if (m_pending.size() >= 4096)
                writeComplete();
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        m_pending.append(s, static_cast<std::size_t>(n));
        if (m_pending.size() >= 4096)
            writeComplete();
        return n;
    }
    int sync() override { return writeComplete() ? 0 : -1; }

private:
    // Writes all but a trailing incomplete sequence.
    bool writeComplete() {
        std::size_t end = m_pending.size();
        for (std::size_t back = 1; back <= 3 && back <= m_pending.size(); ++back) {
            const auto byte = static_cast<unsigned char>(m_pending[m_pending.size() - back]);
            if ((byte & 0xC0) != 0x80) {
                if (sequenceLength(byte) > back)
                    end = m_pending.size() - back;
                break;
            }
        }
        const std::wstring text = Utf16FromUtf8(std::string_view(m_pending).substr(0, end));
        m_pending.erase(0, end);
        std::size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
            if (!WriteConsoleW(m_console, text.data() + done, chunk, &written, nullptr) ||
                written == 0)
                return false;
            done += written;
        }
        return true;
    }

    HANDLE m_console;
    std::string m_pending;
};

// The console behind a standard handle, or null when it leads to a file, a pipe or nothing.
HANDLE consoleOf(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) ? h : nullptr;
}

} // namespace

std::vector<std::string> commandLineArguments(int, char**) {
    std::vector<std::string> out;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return out;
    for (int i = 1; i < count; ++i)
        out.push_back(Utf8FromUtf16(wide[i]));
    LocalFree(wide);
    return out;
}

void setUpConsole() {
    // The buffers live as long as the program: the streams are flushed through them at exit.
    if (const HANDLE h = consoleOf(STD_OUTPUT_HANDLE))
        std::cout.rdbuf(new ConsoleBuffer(h));
    if (const HANDLE h = consoleOf(STD_ERROR_HANDLE))
        std::cerr.rdbuf(new ConsoleBuffer(h));
}

} // namespace lx40::cli
