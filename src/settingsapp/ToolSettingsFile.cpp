/*
 * Chooses the tool settings file's path and reads and writes the window's place, the dialog
 * folders and the last settings in it. Values are not cached: a read loads the file afresh, so it
 * sees what was written before. Both ways of writing make the file's folder first. The window's
 * place is stored as one text, and formatFormPos and parseFormPos must agree on the order of its
 * four numbers.
 */
#include "settingsapp/ToolSettingsFile.h"

#include "settings/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace lx40 {

namespace {

// Strict decimal integer: optional sign, digits only, within int.
std::optional<int> parseDecimal(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    // Checked by hand because toInt alone accepts blanks around the number: ` 12` is rejected
    // here, while `+12` gives 12.
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow: `99999999999` fails here and gives no value.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

// Stops at the first bad part and keeps those before it: `900;600;x;20` gives width and height,
// but neither top nor left. Parts after the fourth are ignored.
FormPos parseFormPos(const QString& value) {
    FormPos pos;
    const QStringList parts = value.split(QLatin1Char(';'));
    std::optional<int>* fields[] = {&pos.width, &pos.height, &pos.top, &pos.left};
    for (qsizetype i = 0; i < 4; ++i) {
        if (i >= parts.size())
            break;
        const std::optional<int> number = parseDecimal(parts[i]);
        if (!number)
            break;
        *fields[i] = number;
    }
    return pos;
}

// Top comes before left: a 981 x 605 window at x = 348, y = 157 becomes `981;605;157;348`.
QString formatFormPos(const QRect& outer) {
    return QStringLiteral("%1;%2;%3;%4")
        .arg(outer.width())
        .arg(outer.height())
        .arg(outer.top())
        .arg(outer.left());
}

QRect applyFormPos(const QRect& designed, const FormPos& pos) {
    QRect r = designed;
    if (pos.width)
        r.setWidth(*pos.width);
    if (pos.height)
        r.setHeight(*pos.height);
    // moveTop shifts the rectangle, whereas setTop would keep the bottom edge and so change the
    // height just applied.
    if (pos.top)
        r.moveTop(*pos.top);
    if (pos.left)
        r.moveLeft(*pos.left);
    return r;
}

ToolSettingsFile::ToolSettingsFile(QString path) : m_path(std::move(path)) {}

QString ToolSettingsFile::locate(const QString& executableFolder, const QStringList& installed) {
    // The environment variable wins over both folders; a relative path is made absolute at once,
    // so a later change of the working folder cannot redirect it.
    const QString override = qEnvironmentVariable("LX40LED_INI");
    if (!override.isEmpty())
        return QFileInfo(override).absoluteFilePath();

    const QString beside = QDir(executableFolder).filePath(QString::fromLatin1(kFileName));
    const QFileInfo besideInfo(beside);
    if (!isInFolders(executableFolder, installed) &&
        ((besideInfo.exists() && besideInfo.isWritable()) || folderTakesNewFiles(executableFolder)))
        return beside;

    // A program folder the user may not write: the user's own settings folder.
    return userSettingsFolder() + QStringLiteral("/lx40led/") + QString::fromLatin1(kFileName);
}

// A failed load, a missing key and an empty value all give nullopt, so callers need just one
// fallback.
std::optional<QString> ToolSettingsFile::read(const char* section, const char* key) const {
    const IniLoad loaded = IniFile::load(utf8(m_path));
    if (!loaded.status.ok())
        return std::nullopt;
    const std::optional<std::string> value = loaded.file.readString(section, key);
    if (!value || value->empty())
        return std::nullopt;
    return QString::fromStdString(*value);
}

IoResult ToolSettingsFile::write(const char* section, const char* key, const QString& value) {
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath also succeeds when the folder is already there; on a first write to the user's folder
    // it may not be.
    if (!QDir().mkpath(folder))
        return IoResult::invalid(IoRefusal::NoFolder, utf8(folder));
    // Read, change and write under the file's lock; an unreadable file is left alone.
    return IniFile::update(utf8(m_path), [&](IniFile& file, bool) {
        return file.writeString(section, key, utf8(value));
    });
}

std::optional<QString> ToolSettingsFile::formPos() const {
    return read(kFormPosSection, kWindowKey);
}

IoResult ToolSettingsFile::writeFormPos(const QRect& outer) {
    return write(kFormPosSection, kWindowKey, formatFormPos(outer));
}

QString ToolSettingsFile::dialogFolder(const char* key, const QString& fallback) const {
    return read(kOptSection, key).value_or(fallback);
}

IoResult ToolSettingsFile::writeDialogFolderOf(const char* key, const QString& filePath) {
    QString folder = QFileInfo(filePath).absolutePath();
    // A root folder already ends in a slash and gets no second one; `/data/a.ini` is stored as
    // `/data/`.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return write(kOptSection, key, folder);
}

IoResult ToolSettingsFile::saveSettings(const DisplaySettings& settings) {
    // savefile is called directly, not through write(), so the folder has to be made here too.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return IoResult::invalid(IoRefusal::NoFolder, utf8(folder));
    return savefile(utf8(m_path), settings);
}

DisplaySettings ToolSettingsFile::loadSettings(const PortList& ports) const {
    return loadfile(utf8(m_path), ports);
}

} // namespace lx40
