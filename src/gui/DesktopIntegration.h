// Ties of the settings tool to the desktop: the file association of settings files, the system's
// device manager and opening web addresses. On Linux the association is the XDG one (MIME type,
// .desktop entry, default handler, icon; DesktopIntegration_xdg.cpp), on Windows the registry's
// under HKEY_CURRENT_USER (DesktopIntegration_win32.cpp, keys from WindowsFileAssociation).
// GUI thread only. Nothing here goes through a command shell: helper tools get an argument list,
// and the program's path is quoted for the Exec key, so paths with blanks and quotes work.
// Errors come back as a result listing each step that failed with the system's reason.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace lx40 {

inline constexpr const char* kSettingsMimeType = "application/x-lx40-settings";
inline constexpr const char* kSettingsMimeComment = "LX40 Settings file";
inline constexpr const char* kSettingsDesktopId = "lx40led.desktop";
inline constexpr const char* kSettingsIconName = "lx40led";

// The XDG helpers below serve the Linux association; Windows builds do not define them.

// The user's XDG base folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME with their defaults).
struct XdgLocations {
    QString dataHome;
    QString configHome;
    static XdgLocations fromEnvironment();
};

// One argument of a .desktop Exec key: quoted as the Desktop Entry rules ask (double quotes,
// backslash before " ` $ \), "%" doubled, then escaped as a string value (\\, \n, \t, \r).
QString desktopExecArgument(const QString& argument);

// The shared-mime-info package that declares the settings file type (*.lx4).
QString settingsMimePackageXml();

// The .desktop entry that starts `executable` with the opened file as its first argument.
QString settingsDesktopEntry(const QString& executable);

// `existing` mimeapps.list text with `desktopId` made the default handler of `mimeType` and
// first among its added associations; every other line stays as it was.
QString mergeMimeAppsList(const QString& existing, const QString& mimeType,
                          const QString& desktopId);

// Outcome of the association: ok when every file was written; `failures` names each failed
// step with the system's reason. Missing refresh tools are not failures.
struct DesktopResult {
    bool ok = true;
    QStringList failures;
};

class DesktopIntegration {
public:
    // Runs `program` with `arguments` and returns its exit code (-1 when it did not start).
    using ToolRunner = std::function<int(const QString& program, const QStringList& arguments)>;
    // Finds a tool by name; empty when it is not installed.
    using ToolFinder = std::function<QString(const QString& name)>;

    explicit DesktopIntegration(XdgLocations locations = XdgLocations::fromEnvironment(),
                                ToolRunner runner = {}, ToolFinder finder = {});

    // Registers the settings file type for the current user. Linux: MIME package, .desktop
    // entry for `executable`, the icon (when not null), the default handler, then refreshes the
    // MIME and desktop databases with update-mime-database / update-desktop-database where
    // installed. Windows: the four keys of WindowsFileAssociation, each written even when one
    // before it failed, then the shell is told that associations changed (the icon is the
    // executable's own).
    DesktopResult registerSettingsFileType(const QString& executable, const QImage& icon);

    // Opens a web address or a local file in the desktop's browser or viewer (the shell's
    // "open" on Windows); false when the desktop could not.
    static bool openUrl(const QUrl& url);

    // Starts the system's device manager (Windows: mmc.exe devmgmt.msc, shown normally; a
    // failure is not reported). False where the system has none to start (Linux): the caller
    // shows the ports' details itself.
    static bool startSystemDeviceManager();

private:
    XdgLocations m_locations;
    ToolRunner m_runner;
    ToolFinder m_finder;
};

} // namespace lx40
