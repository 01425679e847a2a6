// The Linux desktop's side of DesktopIntegration: the XDG file association.
#include "gui/DesktopIntegration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace lx40 {

namespace {

constexpr const char* kMimePackageFile = "lx40led.xml";

QString homeSubfolder(const char* sub) {
    return QDir::homePath() + QLatin1Char('/') + sub;
}

// Writes `data` to `path` through a temporary file; on failure appends the reason.
bool writeFileAtomically(const QString& path, const QByteArray& data, DesktopResult& result) {
    // The folder may not exist yet in a fresh profile; mkpath creates each missing level and also
    // succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.ok = false;
        result.failures << QStringLiteral("%1: cannot create the folder").arg(path);
        return false;
    }
    QSaveFile file(path);
    // The target is replaced only by commit(), so a failed open or a short write leaves the
    // previous file untouched and the temporary one is discarded with `file`.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        result.ok = false;
        result.failures << QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The HTML escapes for <, >, & and the double quote are also predefined in XML, so the result fits
// both element text and double-quoted attributes.
QString xmlEscape(const QString& text) {
    return text.toHtmlEscaped();
}

bool isSectionHeader(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

// Index range [begin, end) of the lines of `section` (without its header); -1 when absent.
qsizetype findSection(const QStringList& lines, const QString& section) {
    // Returns the index of the header line itself, which setKey needs to find the section's end;
    // the first match wins if the section occurs twice.
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == header)
            return i;
    return -1;
}

// Returns the index just past the section's last non-blank line, which is where setKey inserts a
// new key. For "[A]", "x=1", "", "[B]" with header 0, the scan stops at 3 and steps back to 2, so
// the new key lands under x=1 and the blank line still precedes [B]. An empty section gives
// headerIndex + 1.
qsizetype sectionEnd(const QStringList& lines, qsizetype headerIndex) {
    qsizetype i = headerIndex + 1;
    while (i < lines.size() && !isSectionHeader(lines[i]))
        ++i;
    // Keep blank lines that separate sections outside the section.
    while (i > headerIndex + 1 && lines[i - 1].trimmed().isEmpty())
        --i;
    return i;
}

// Sets `key` in `section` to what `makeValue` returns for the current value (empty if none).
void setKey(QStringList& lines, const QString& section, const QString& key,
            const std::function<QString(const QString&)>& makeValue) {
    // Edits `lines` in place in one of three ways: append a missing section with the key, rewrite
    // the first line that has the key, or insert the key at the section's end. `makeValue` runs
    // exactly once on each path.
    qsizetype header = findSection(lines, section);
    if (header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        lines << key + QLatin1Char('=') + makeValue(QString());
        return;
    }
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        // Requiring eq > 0 skips lines without "=" and lines with an empty key. Blanks around the
        // key are ignored in the comparison and dropped from the rewritten line.
        if (eq > 0 && lines[i].left(eq).trimmed() == key) {
            lines[i] = key + QLatin1Char('=') + makeValue(lines[i].mid(eq + 1).trimmed());
            return;
        }
    }
    // `end` is still valid here because the loop changes `lines` only right before returning.
    lines.insert(end, key + QLatin1Char('=') + makeValue(QString()));
}

} // namespace

XdgLocations XdgLocations::fromEnvironment() {
    XdgLocations where;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values are invalid by the base directory rules and are ignored.
    where.dataHome =
        (!data.isEmpty() && QDir::isAbsolutePath(data)) ? data : homeSubfolder(".local/share");
    where.configHome =
        (!config.isEmpty() && QDir::isAbsolutePath(config)) ? config : homeSubfolder(".config");
    return where;
}

// Works in two passes whose order matters: the first quotes for Exec, the second escapes that
// result as a string value. So a$b becomes "a\$b" and then "a\\$b", and a single backslash ends up
// as four. The surrounding double quotes are part of the returned text.
QString desktopExecArgument(const QString& argument) {
    QString quoted;
    quoted.reserve(argument.size() + 8);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A lone % would be read as the start of a field code such as %f, so 50% is written as
        // 50%%.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');

    // The Exec value is also a string value: its own escapes apply on top of the quoting.
    QString escaped;
    escaped.reserve(quoted.size() + 8);
    for (const QChar c : quoted) {
        // Backslashes added by the quoting pass are doubled here too, so that one level is left
        // after the string value has been unescaped.
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

QString settingsMimePackageXml() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>%2</comment>\n"
               "    <icon name=\"%3\"/>\n"
               "    <glob pattern=\"*.lx4\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(xmlEscape(QString::fromLatin1(kSettingsMimeType)),
             xmlEscape(QString::fromLatin1(kSettingsMimeComment)),
             xmlEscape(QString::fromLatin1(kSettingsIconName)));
}

QString settingsDesktopEntry(const QString& executable) {
    // The three-argument arg() replaces all markers in one pass, so a "%2" inside the executable's
    // path is not substituted in turn. "%f" is no arg() marker and stays for the desktop to fill
    // with the opened file.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=LX40LED\n"
                          "GenericName=LX40 LED kijelző beállításai\n"
                          "Comment=LX40 LED kijelző beállításainak szerkesztése és feltöltése\n"
                          "Exec=%1 %f\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "MimeType=%3;\n"
                          "Categories=Utility;\n")
        .arg(desktopExecArgument(executable), QString::fromLatin1(kSettingsIconName),
             QString::fromLatin1(kSettingsMimeType));
}

QString mergeMimeAppsList(const QString& existing, const QString& mimeType,
                          const QString& desktopId) {
    // An empty text splits into one empty string, which the next step removes, so a new list
    // starts without a blank line. The same step drops the empty piece after a final newline,
    // which the return adds back.
    QStringList lines = existing.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Lines ending in CR LF lose the CR, since a value rewritten by setKey would otherwise sit
    // among mixed endings; the merged text uses LF throughout.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    // The current value is ignored, so any earlier default handlers for this type are replaced
    // rather than kept as fallbacks.
    setKey(lines, QStringLiteral("Default Applications"), mimeType,
           [&](const QString&) { return desktopId + QLatin1Char(';'); });
    setKey(lines, QStringLiteral("Added Associations"), mimeType, [&](const QString& current) {
        // Starting with our id and skipping it in the old list moves it to the front without a
        // duplicate: "a.desktop;lx40led.desktop;" becomes "lx40led.desktop;a.desktop;". Repeated
        // registration therefore leaves the value unchanged.
        QStringList ids{desktopId};
        for (const QString& id : current.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (id.trimmed() != desktopId)
                ids << id.trimmed();
        return ids.join(QLatin1Char(';')) + QLatin1Char(';');
    });
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

DesktopIntegration::DesktopIntegration(XdgLocations locations, ToolRunner runner, ToolFinder finder)
    : m_locations(std::move(locations)), m_runner(std::move(runner)), m_finder(std::move(finder)) {
    // Callers may pass their own functions to keep real tools from running; an empty one gets the
    // default, so both members can be called without a check later. QProcess::execute blocks until
    // the tool has finished.
    if (!m_runner)
        m_runner = [](const QString& program, const QStringList& arguments) {
            return QProcess::execute(program, arguments);
        };
    if (!m_finder)
        m_finder = [](const QString& name) { return QStandardPaths::findExecutable(name); };
}

// Runs every step even when an earlier one failed and collects the reasons in `result`, which is
// why the return values of writeFileAtomically are not looked at. The files come before the
// database tools because those build their caches from the folders written here.
DesktopResult DesktopIntegration::registerSettingsFileType(const QString& executable,
                                                           const QImage& icon) {
    DesktopResult result;
    const QString mimeRoot = m_locations.dataHome + QStringLiteral("/mime");
    const QString applications = m_locations.dataHome + QStringLiteral("/applications");

    writeFileAtomically(mimeRoot + QStringLiteral("/packages/") +
                            QString::fromLatin1(kMimePackageFile),
                        settingsMimePackageXml().toUtf8(), result);
    writeFileAtomically(applications + QLatin1Char('/') + QString::fromLatin1(kSettingsDesktopId),
                        settingsDesktopEntry(executable).toUtf8(), result);

    if (!icon.isNull()) {
        // The size folder is derived from the width alone, for both dimensions: an icon 48 pixels
        // wide goes to icons/hicolor/48x48/apps/.
        const QString iconPath = m_locations.dataHome +
                                 QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(icon.width()) +
                                 QString::fromLatin1(kSettingsIconName) + QStringLiteral(".png");
        // The PNG is encoded in memory first so that the icon goes through the same atomic write
        // as the text files.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            icon.save(&buffer, "PNG");
        }
        writeFileAtomically(iconPath, png, result);
    }

    const QString mimeApps = m_locations.configHome + QStringLiteral("/mimeapps.list");
    // A list that exists but cannot be read is left alone rather than replaced.
    QString existing;
    // Stays true when the list does not exist: `existing` is then empty and the merge produces a
    // new list with both sections.
    bool readable = true;
    QFile current(mimeApps);
    if (current.exists()) {
        if (current.open(QIODevice::ReadOnly)) {
            existing = QString::fromUtf8(current.readAll());
            current.close();
        } else {
            readable = false;
            result.ok = false;
            result.failures << QStringLiteral("%1: %2").arg(mimeApps, current.errorString());
        }
    }
    if (readable)
        writeFileAtomically(mimeApps,
                            mergeMimeAppsList(existing, QString::fromLatin1(kSettingsMimeType),
                                              QString::fromLatin1(kSettingsDesktopId))
                                .toUtf8(),
                            result);

    // The tool takes the mime folder itself, not the packages folder below it. A failed refresh is
    // listed in `failures` but leaves `ok` true, since `ok` speaks only for the files.
    const QString updateMime = m_finder(QStringLiteral("update-mime-database"));
    if (!updateMime.isEmpty() && m_runner(updateMime, {mimeRoot}) != 0)
        result.failures << QStringLiteral("update-mime-database %1 failed").arg(mimeRoot);
    const QString updateDesktop = m_finder(QStringLiteral("update-desktop-database"));
    if (!updateDesktop.isEmpty() && m_runner(updateDesktop, {applications}) != 0)
        result.failures << QStringLiteral("update-desktop-database %1 failed").arg(applications);
    return result;
}

bool DesktopIntegration::startSystemDeviceManager() {
    return false; // the Linux desktops have no common one; the caller shows its own port details
}

} // namespace lx40
