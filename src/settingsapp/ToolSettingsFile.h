// The tool settings file lx40led.ini of LX40LED: the window's place ("FormPos"), the folders of
// the open and save dialogs ("Opt") and the settings of the last upload (section "LX4").
// GUI thread (blocking file I/O). Every write goes to the file at once and atomically; reads of
// a missing or unreadable file give "absent". Writes return the system's reason on failure.
#pragma once

#include "settingsapp/ProgramFolder.h"

#include "settings/DisplaySettings.h"
#include "settings/IoResult.h"
#include "settings/SettingsFile.h"

#include <QRect>
#include <QString>

#include <optional>

namespace lx40 {

// The parts of a "FormPos" value that could be read, in the order width, height, top, left.
// Reading stops at the first part that is missing or not a decimal integer.
struct FormPos {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> top;
    std::optional<int> left;
};

// Splits at ";" (no blanks trimmed) and reads each part as a decimal integer with an optional
// sign; parts beyond the fourth are ignored.
FormPos parseFormPos(const QString& value);
// "width;height;top;left" of an outer window rectangle.
QString formatFormPos(const QRect& outer);
// `designed` with the parts of `pos` that were read put in place (width, height, top, left).
QRect applyFormPos(const QRect& designed, const FormPos& pos);

class ToolSettingsFile {
public:
    // Section and keys of the file.
    static constexpr const char* kFormPosSection = "FormPos";
    static constexpr const char* kWindowKey = "lxform";
    static constexpr const char* kOptSection = "Opt";
    static constexpr const char* kLastOpenDir = "lastopendir";
    static constexpr const char* kLastSaveDir = "lastsavedir";
    static constexpr const char* kFileName = "lx40led.ini";

    explicit ToolSettingsFile(QString path);

    // Where the file lives: $LX40LED_INI when set; else beside the executable when that folder
    // is no folder of installed programs (`installed`) and takes new files or holds the file
    // writable; else the user's own: $XDG_CONFIG_HOME/lx40led/lx40led.ini on Linux,
    // %LOCALAPPDATA%\lx40led\lx40led.ini on Windows. A file left beside a program under Program
    // Files is then not read.
    static QString locate(const QString& executableFolder,
                          const QStringList& installed = installedProgramsFolders());

    const QString& path() const { return m_path; }

    // The raw "FormPos" value; nullopt when missing or empty.
    std::optional<QString> formPos() const;
    IoResult writeFormPos(const QRect& outer);

    // A dialog folder ("lastopendir" / "lastsavedir"); `fallback` when missing or empty.
    QString dialogFolder(const char* key, const QString& fallback) const;
    // Stores the folder of `filePath`, ending with "/".
    IoResult writeDialogFolderOf(const char* key, const QString& filePath);

    // The settings section (the last uploaded settings).
    IoResult saveSettings(const DisplaySettings& settings);
    DisplaySettings loadSettings(const PortList& ports) const;

private:
    std::optional<QString> read(const char* section, const char* key) const;
    IoResult write(const char* section, const char* key, const QString& value);

    QString m_path;
};

} // namespace lx40
