#include "gui/SystemReasons.h"

#ifndef _WIN32
#include "seriallink/PortAccess.h"
#endif
#include "portlist/PortDetect.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace lx40 {

namespace {

constexpr const char* kContext = "lx40::SystemReasons";

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct ErrnoEntry {
    int code;
    const char* text;
};

// The errno values a user meets with files and serial ports.
const ErrnoEntry kErrnoTexts[] = {
    {ENOENT, QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs ilyen fájl vagy könyvtár")},
    {EACCES, QT_TRANSLATE_NOOP("lx40::SystemReasons", "hozzáférés megtagadva")},
    {EPERM, QT_TRANSLATE_NOOP("lx40::SystemReasons", "a művelet nem engedélyezett")},
    {EBUSY, QT_TRANSLATE_NOOP("lx40::SystemReasons", "az eszköz foglalt")},
    {EIO, QT_TRANSLATE_NOOP("lx40::SystemReasons", "ki- vagy bemeneti hiba")},
    {ENXIO, QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs ilyen eszköz vagy cím")},
    {ENODEV, QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs ilyen eszköz")},
    {ENOTTY, QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem soros port")},
    {ENOSPC, QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs több hely az eszközön")},
    {EROFS, QT_TRANSLATE_NOOP("lx40::SystemReasons", "csak olvasható fájlrendszer")},
    {EISDIR, QT_TRANSLATE_NOOP("lx40::SystemReasons", "ez egy könyvtár")},
    {ENOTDIR, QT_TRANSLATE_NOOP("lx40::SystemReasons", "az útvonal egy része nem könyvtár")},
    {EEXIST, QT_TRANSLATE_NOOP("lx40::SystemReasons", "a fájl már létezik")},
#ifdef EDQUOT // not on Windows
    {EDQUOT, QT_TRANSLATE_NOOP("lx40::SystemReasons", "elfogyott a lemezkvóta")},
#endif
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("lx40::SystemReasons", "túl hosszú fájlnév")},
    {ELOOP, QT_TRANSLATE_NOOP("lx40::SystemReasons", "túl sok szimbolikus hivatkozás")},
    {EFBIG, QT_TRANSLATE_NOOP("lx40::SystemReasons", "túl nagy fájl")},
    {EAGAIN, QT_TRANSLATE_NOOP("lx40::SystemReasons", "az erőforrás átmenetileg nem érhető el")},
    {EINVAL, QT_TRANSLATE_NOOP("lx40::SystemReasons", "érvénytelen paraméter")},
};

// A core text pattern and its translation; %1... stand for the captures, those listed in
// `nested` are translated themselves first.
struct Rule {
    const char* pattern;
    const char* translation;
    std::vector<int> nested;
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> list = {
        {R"re(^(.+) \(the file was left unchanged\)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 (a fájl nem változott)"),
         {1}},
        {R"re(^cannot open (.+): (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem nyitható meg: %2"),
         {2}},
        {R"re(^cannot read (.+): (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem olvasható: %2"),
         {2}},
        {R"re(^cannot write (.+): (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem írható: %2"),
         {2}},
        {R"re(^cannot replace (.+): (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem cserélhető le: %2"),
         {2}},
        {R"re(^cannot save (.+): (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem menthető: %2"),
         {2}},
        {R"re(^cannot create a temporary file beside (.+): (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons",
                           "%1 mellett nem hozható létre ideiglenes fájl: %2"),
         {2}},
        {R"re(^cannot store (.+): it holds a line break$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem menthető: sortörést tartalmaz"),
         {}},
        {R"re(^the file is larger than (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "a fájl nagyobb, mint %1"),
         {}},
        {R"re(^the file has more than (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "a fájl túl hosszú (több mint %1)"),
         {}},
        {R"re(^the file has too many sections$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "a fájlban túl sok szakasz van"),
         {}},
        {R"re(^not a regular file$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem közönséges fájl"),
         {}},
        {R"re(^no file name given$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs megadva fájlnév"),
         {}},
        {R"re(^no device node (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs %1 eszközfájl"),
         {}},
        {R"re(^no permission: the port belongs to group (\S+) \(.*\)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons",
                           "nincs jogosultság: a port a(z) %1 csoporté (sudo usermod -aG %1 "
                           "$USER, majd újra bejelentkezés)"),
         {}},
        {R"re(^no permission: (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs jogosultság: %1"),
         {1}},
        {R"re(^in use by (.+) \(pid (\d+)\), which probes new serial adapters .*$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons",
                           "használja: %1 (PID %2), amely az új soros átalakítókat vizsgálja "
                           "(várjon egy kicsit, vagy távolítsa el)"),
         {}},
        {R"re(^in use by (.+) \(pid (\d+)\)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "használja: %1 (PID %2)"),
         {}},
        {R"re(^ModemManager may probe this port for a few seconds after it appears$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons",
                           "a ModemManager a megjelenése után néhány másodpercig vizsgálhatja "
                           "ezt a portot"),
         {}},
        {R"re(^alias from (.+)$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "álnév innen: %1"),
         {}},
        {R"re(^the character "(.+)" \((U\+[0-9A-F]+)\) cannot be stored in code page 1250$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons",
                           "a(z) \"%1\" (%2) karakter nem tárolható az 1250-es kódlapon"),
         {}},
        {R"re(^no port selected$)re",
         QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs kiválasztott soros port"),
         {}},
    };
    return list;
}

// The rules with their expressions, compiled once (the first call pays for all of them).
struct CompiledRule {
    const Rule* rule;
    QRegularExpression re;
};

const std::vector<CompiledRule>& compiledRules() {
    static const std::vector<CompiledRule> compiled = [] {
        std::vector<CompiledRule> list;
        for (const Rule& rule : rules())
            list.push_back({&rule, QRegularExpression(QString::fromLatin1(rule.pattern))});
        return list;
    }();
    return compiled;
}

// The fixed texts of the core that CoreText and ListText translate: notices and list items.
const char* const kCoreTexts[] = {
    // notices
    QT_TRANSLATE_NOOP("lx40::CoreText", "A soros port nem nyitaható meg !"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "A port megnyitása nem sikerült."),
    QT_TRANSLATE_NOOP("lx40::CoreText", "A \",\" karakter nem használható a beállítások között."),
    QT_TRANSLATE_NOOP("lx40::CoreText",
                      "A megjelenítendő szöveg olyan karaktert tartalmaz, amely nem küldhető "
                      "a kijelzőre."),
    QT_TRANSLATE_NOOP("lx40::CoreText", "A megjelenítendő szöveg legfeljebb 6 karakter lehet."),
    // value lists
    QT_TRANSLATE_NOOP("lx40::CoreText", "0 (nincs levágás)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Széles (5 karakter)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Vékony (5 karakter)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Keskeny (6 karakter)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Automatikus (sötét)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Automatikus (közepes)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Automatikus (világos)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "0 - Nincs"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Ne jelenítse meg az órát"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Megjelenítés, ha a mért tömeg 0"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Megjelenítés, ha a mérleg ki van kapcsolva"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "Megjelenítés 0 tömegnél, és kikapcsolt állapotban is"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "1. régi verzió (~2020-2024)"),
    QT_TRANSLATE_NOOP("lx40::CoreText", "2. új verzió (~2024-) és az összes rádiós"),
};

// The fixed text equal to `text`, or nullptr.
const char* knownCoreText(std::string_view text) {
    for (const char* known : kCoreTexts)
        if (text == known)
            return known;
    return nullptr;
}

// The errno text of the C library, compared against to find an errno in a core text.
QString systemErrnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString ErrnoText(int code) {
    for (const ErrnoEntry& entry : kErrnoTexts)
        if (entry.code == code)
            return translated(entry.text);
    return systemErrnoText(code);
}

QString SystemText(const QString& text) {
    for (const ErrnoEntry& entry : kErrnoTexts)
        if (text == systemErrnoText(entry.code))
            return translated(entry.text);
    for (const CompiledRule& compiled : compiledRules()) {
        const Rule& rule = *compiled.rule;
        const QRegularExpression& re = compiled.re;
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            continue;
        QString out = translated(rule.translation);
        QStringList captures;
        for (int i = 1; i <= re.captureCount(); ++i) {
            QString part = m.captured(i);
            if (std::find(rule.nested.begin(), rule.nested.end(), i) != rule.nested.end())
                part = SystemText(part);
            captures << part;
        }
        // One pass over every place holder, so a capture holding "%2" stays literal.
        QString result;
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i] == QLatin1Char('%') && i + 1 < out.size() && out[i + 1].isDigit()) {
                const int n = out[i + 1].digitValue();
                if (n >= 1 && n <= captures.size()) {
                    result += captures[n - 1];
                    ++i;
                    continue;
                }
            }
            result += out[i];
        }
        return result;
    }
    return text;
}

QString SystemText(std::string_view text) {
    return SystemText(fromUtf8(text));
}

namespace {

// The administrator's way for a node no group a user should join may read and write.
QString adminRuleText(const AccessAdvice& a) {
    return QCoreApplication::translate(
               "lx40::SystemReasons",
               "a(z) %1 tulajdonosa %2:%3, módja %4, így nincs olyan csoport, amelyhez egy "
               "felhasználónak érdemes csatlakoznia és olvashatja-írhatja a portot. A "
               "rendszergazda egy udev-szabállyal a(z) %5 csoportnak adhatja "
               "(/etc/udev/rules.d/99-serial.rules: %6), majd a felhasználó csatlakozik a(z) %5 "
               "csoporthoz.")
        .arg(QString::fromStdString(a.path), QString::fromStdString(a.owner),
             QString::fromStdString(a.group), QString::fromStdString(a.ModeText()),
             QString::fromStdString(a.ruleGroup), QString::fromStdString(a.UdevRule()));
}

} // namespace

QString AccessText(const AccessAdvice& a) {
    switch (a.kind) {
    case AccessKind::akNone:
        return {};
    case AccessKind::akNoNode:
        return QCoreApplication::translate("lx40::SystemReasons", "nincs %1 eszközfájl").arg(QString::fromStdString(a.path));
    case AccessKind::akJoinGroup:
        return QCoreApplication::translate("lx40::SystemReasons", "nincs jogosultság: a port a(z) %1 csoporté (sudo usermod -aG %1 $USER, majd "
                  "újra bejelentkezés)")
            .arg(QString::fromStdString(a.group));
    case AccessKind::akAdminRule:
        return QCoreApplication::translate("lx40::SystemReasons", "nincs jogosultság: %1").arg(adminRuleText(a));
    case AccessKind::akDenied:
        return QCoreApplication::translate("lx40::SystemReasons", "nincs jogosultság: %1").arg(ErrnoText(a.err));
    case AccessKind::akInUse:
        return QCoreApplication::translate("lx40::SystemReasons", "használja: %1 (PID %2)")
            .arg(QString::fromStdString(a.holderProgram), QString::number(a.holderPid));
    case AccessKind::akInUseProbe:
        return QCoreApplication::translate("lx40::SystemReasons", "használja: %1 (PID %2), amely az új soros átalakítókat vizsgálja (várjon egy "
                  "kicsit, vagy távolítsa el)")
            .arg(QString::fromStdString(a.holderProgram), QString::number(a.holderPid));
    case AccessKind::akMayBeProbed:
        return QCoreApplication::translate("lx40::SystemReasons", "a ModemManager a megjelenése után néhány másodpercig vizsgálhatja ezt a "
                  "portot");
    }
    return {};
}

QString PortOpenReason(const CommError& error) {
    AccessAdvice advice;
#ifndef _WIN32
    if (error.code == EACCES || error.code == EPERM)
        advice = AdviseNodeAccess(error.path, error.path);
#endif
    return PortOpenReason(error, advice);
}

QString PortOpenReason(const CommError& error, const AccessAdvice& advice) {
    if (error.ok())
        return {};
    const QString path = QString::fromStdString(error.path);
    if (path.isEmpty())
        return QCoreApplication::translate("lx40::SystemReasons", "Nincs kiválasztott soros port.");
    if (error.kind == CommErrorKind::Console)
        return QCoreApplication::translate(
                   "lx40::SystemReasons",
                   "%1: ezen a porton fut a rendszer konzolja, ezért a program nem nyitja meg.")
            .arg(path);
    switch (error.code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QCoreApplication::translate(
                   "lx40::SystemReasons",
                   "%1: az eszköz nem létezik (a port nincs a gépben, vagy az átalakító nincs "
                   "csatlakoztatva).")
            .arg(path);
    case EACCES:
    case EPERM:
        if (advice.kind == AccessKind::akJoinGroup)
            return QCoreApplication::translate(
                       "lx40::SystemReasons",
                       "%1: nincs jogosultság a port megnyitásához. A port a(z) \"%2\" csoporté, "
                       "amely olvashatja és írhatja: csatlakozzon hozzá (sudo usermod -aG %2 "
                       "$USER, majd újra bejelentkezés).")
                .arg(path, QString::fromStdString(advice.group));
        if (advice.kind == AccessKind::akAdminRule)
            return QCoreApplication::translate("lx40::SystemReasons",
                                               "%1: nincs jogosultság a port megnyitásához: %2")
                .arg(path, adminRuleText(advice));
        return QCoreApplication::translate("lx40::SystemReasons",
                                           "%1: nincs jogosultság a port megnyitásához.")
            .arg(path);
    case EBUSY:
        if (!error.holderProgram.empty())
            return QCoreApplication::translate(
                       "lx40::SystemReasons",
                       "%1: a portot egy másik program használja: %2 (PID %3).")
                .arg(path, QString::fromStdString(error.holderProgram),
                     QString::number(error.holderPid));
        return QCoreApplication::translate("lx40::SystemReasons",
                                           "%1: a portot egy másik program használja.")
            .arg(path);
    case EIO:
        return QCoreApplication::translate(
                   "lx40::SystemReasons",
                   "%1: ki- vagy bemeneti hiba (az átalakító hibás, vagy kihúzták).")
            .arg(path);
    case ENOTTY:
        return QCoreApplication::translate("lx40::SystemReasons", "%1: ez nem soros port.")
            .arg(path);
    default:
        return QCoreApplication::translate("lx40::SystemReasons", "%1: %2 (hibakód %3)")
            .arg(path, ErrnoText(error.code), QString::number(error.code));
    }
}

QString FileReason(const IoResult& result) {
    if (result.ok())
        return {};
    const QString path = QString::fromStdString(result.path);
    const QString why = result.err != 0 ? ErrnoText(result.err) : SystemText(result.detail);
    const char* step = nullptr;
    switch (result.error) {
    case IoError::Open:
        step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem nyitható meg: %2");
        break;
    case IoError::Read:
    case IoError::NotRegular:
    case IoError::TooLarge:
        step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem olvasható: %2");
        break;
    case IoError::Create:
        step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem hozható létre: %2");
        break;
    case IoError::Write:
        step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem írható: %2");
        break;
    case IoError::Replace:
        step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem cserélhető le: %2");
        break;
    case IoError::Lock:
        step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem zárolható: %2");
        break;
    case IoError::Invalid:
    case IoError::None:
        break;
    }
    if (!step || path.isEmpty()) // a refusal of a name or value, or of no particular file
        return why.isEmpty() ? SystemText(result.message) : why;
    return translated(step).arg(path, why);
}

QString ConsoleMark() {
    return QCoreApplication::translate("lx40::SystemReasons", "[rendszerkonzol]");
}

bool IsConsolePortName(const QString& portName) {
    const auto number = ComNumberOf(portName.toStdString());
    return number && DetectedPorts()[static_cast<std::size_t>(*number - 1)].Console;
}

QString CoreText(std::string_view text) {
    if (const char* known = knownCoreText(text))
        return QCoreApplication::translate("lx40::CoreText", known);
    // Texts with a part of their own (the error text's refusals name a character).
    return SystemText(text);
}

QString ListText(std::string_view text) {
    if (const char* known = knownCoreText(text))
        return QCoreApplication::translate("lx40::CoreText", known);
    return fromUtf8(text);
}

} // namespace lx40
