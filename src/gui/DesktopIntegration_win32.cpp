// The Windows desktop's side of DesktopIntegration: the association in the registry under
// HKEY_CURRENT_USER, the shell's notice that associations changed, the device manager console.
#include "gui/DesktopIntegration.h"
#include "gui/WindowsFileAssociation.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace lx40 {

namespace {

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

QString systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0,
                                   nullptr);
    QString text = n != 0 ? QString::fromWCharArray(buffer, static_cast<qsizetype>(n)).trimmed()
                          : QStringLiteral("error %1").arg(code);
    LocalFree(buffer);
    return text;
}

// Creates or opens `key` under HKEY_CURRENT_USER and sets its default value; the system's reason
// when it could not.
QString writeDefault(const RegistryDefault& entry) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, wide(entry.key).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return systemText(static_cast<DWORD>(rc));
    const std::wstring value = wide(entry.value);
    rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? QString() : systemText(static_cast<DWORD>(rc));
}

} // namespace

DesktopIntegration::DesktopIntegration(XdgLocations locations, ToolRunner runner, ToolFinder finder)
    : m_locations(std::move(locations)), m_runner(std::move(runner)), m_finder(std::move(finder)) {}

XdgLocations XdgLocations::fromEnvironment() {
    return {};
}

DesktopResult DesktopIntegration::registerSettingsFileType(const QString& executable,
                                                           const QImage&) {
    DesktopResult result;
    // A key that cannot be written does not stop the ones after it.
    for (const RegistryDefault& entry : windowsFileAssociation(executable)) {
        const QString reason = writeDefault(entry);
        if (!reason.isEmpty()) {
            result.ok = false;
            result.failures << QStringLiteral("HKEY_CURRENT_USER\\%1: %2").arg(entry.key, reason);
        }
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return result;
}

bool DesktopIntegration::startSystemDeviceManager() {
    ShellExecuteW(nullptr, L"open", L"mmc.exe", L"devmgmt.msc", nullptr, SW_SHOWNORMAL);
    return true;
}

} // namespace lx40
