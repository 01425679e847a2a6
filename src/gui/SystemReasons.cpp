/*
 * Turns the error records of the serial link, the settings files and the packet code into
 * sentences in the installed language. The functions read the kind in a record, choose a template
 * and fill its numbered places; an empty QString means there is nothing to report.
 * PortOpenReason() adds access advice for permission errors, and FileReason() combines the failed
 * step with either a refusal's words or ErrnoText(). Templates are marked where they stand and
 * looked up when used, and no state is kept between calls.
 */
#include "gui/SystemReasons.h"

#include "gui/ValueListTexts.h"

#include "portlist/PortDetect.h"
#include "seriallink/PortAccess.h"

#include "settings/PacketFields.h"
#include "settings/SettingsPacket.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace lx40 {

namespace {

// Must match the context literal in every QT_TRANSLATE_NOOP below, since that macro only marks a
// text for the translation tools and returns it unchanged. With a mismatch the lookup finds
// nothing and the Hungarian source is shown.
constexpr const char* kContext = "lx40::SystemReasons";

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// The length is passed on because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Holds the untranslated source text. The table is set up before any translator is installed, so
// the lookup has to wait until ErrnoText() is called.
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
    {ENOSYS, QT_TRANSLATE_NOOP("lx40::SystemReasons", "ezen a rendszeren nem érhető el")},
};

// The settings tool's notice for a refusal of the packet builder with no arguments.
QString packetErrorText(PacketError error) {
    // None and NotInList give an empty text here; PacketRefusalText() deals with both before it
    // calls this function. The switch has no default label, so a compiler that checks enum
    // switches can point out a new enumerator.
    switch (error) {
    case PacketError::None:
    case PacketError::NotInList:
        break;
    case PacketError::Comma:
        return translated(QT_TRANSLATE_NOOP(
            "lx40::SystemReasons", "A \",\" karakter nem használható a beállítások között."));
    case PacketError::ErrorText:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "A megjelenítendő szöveg nem tartalmazhat vesszőt, "
                                            "\"<\" és \">\" jelet, sem vezérlőkaraktert."));
    // Also used by refusalText() for a text read from or written to a file, so both messages name
    // the same limit, kHtMaxChars.
    case PacketError::ErrorTextLength:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "A megjelenítendő szöveg legfeljebb %1 karakter "
                                            "lehet."))
            .arg(kHtMaxChars);
    case PacketError::Unencodable:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "A megjelenítendő szöveg olyan karaktert tartalmaz, "
                                            "amely nem küldhető a kijelzőre."));
    }
    return {};
}

} // namespace

// A code missing from the table is worded by the C library, in its own language and the local
// 8-bit encoding. That text does not follow the installed translation, which is why
// PortOpenReason() adds the number to it.
QString ErrnoText(int code) {
    for (const ErrnoEntry& entry : kErrnoTexts)
        if (entry.code == code)
            return translated(entry.text);
    return QString::fromLocal8Bit(std::strerror(code));
}

namespace {

// The administrator's way for a node no group a user should join may read and write.
QString adminRuleText(const AccessAdvice& a) {
    // The six values go in with one arg() call. Places are then replaced in a single pass, so a
    // percent sign in the udev rule or in a path is left as it is; with chained calls it could be
    // taken for a place. %5, the group the rule names, occurs twice and both are filled.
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

// A bound of bytes: whole MiB as MiB.
QString boundText(std::size_t bytes) {
    // 1u << 20 is 1048576. A bound of 4194304 is an exact multiple and reads "4 MiB", while
    // 1500000 is not and stays in bytes. The lower limit matters for 0, which is also a multiple
    // but should read "0 bájt".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 MiB"))
            .arg(static_cast<qulonglong>(bytes >> 20));
    return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 bájt"))
        .arg(static_cast<qulonglong>(bytes));
}

// The words of a refusal of the settings core (IoRefusal and its arguments).
QString refusalText(const IoResult& r) {
    // The three arguments are prepared for every refusal, but what they stand for depends on the
    // kind: `name` may be a key or a folder, `text` a rejected value, a section name or an
    // encoding. Each case uses just those its sentence needs.
    const QString name = fromUtf8(r.name);
    const QString text = fromUtf8(r.text);
    const QString limit = QString::number(static_cast<qulonglong>(r.limit));
    switch (r.refusal) {
    case IoRefusal::None:
        return {};
    case IoRefusal::NotRegular:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem közönséges fájl"));
    case IoRefusal::NoFileName:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs megadva fájlnév"));
    case IoRefusal::FileBytes:
        // The same limit is worded in two ways. When saving, the file does not exist in that size
        // yet, so the sentence is conditional ("would be larger"); when loading, it states what
        // was found. FileLines and FileSections follow the same pattern.
        return (r.saving ? translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                        "a fájl nagyobb lenne, mint %1"))
                         : translated(
                               QT_TRANSLATE_NOOP("lx40::SystemReasons", "a fájl nagyobb, mint %1")))
            .arg(boundText(r.limit));
    case IoRefusal::FileLines:
        return (r.saving ? translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                        "a fájl több mint %1 sorból állna"))
                         : translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                        "a fájl több mint %1 sorból áll")))
            .arg(limit);
    case IoRefusal::Encoding:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "a fájl %1 kódolású (ezzel a bájtsorrend-jellel "
                                            "kezdődik), nem 1250-es kódlapú; mentse 1250-es "
                                            "kódlappal (Windows-1250)"))
            .arg(text);
    case IoRefusal::FileSections:
        return (r.saving ? translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                        "a fájlban több mint %1 szakasz lenne"))
                         : translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                        "a fájlban több mint %1 szakasz van")))
            .arg(limit);
    case IoRefusal::NoJournal:
        // Two attempts to keep a journal lie behind this refusal, each with its own error: err2
        // belongs to the attribute stored with the file, err to the journal file in its folder. If
        // the attribute was merely too large for the file system, its size limit is named instead
        // of err2, since the bare error text would suggest a full disk.
        if (AttributeTooSmall(r.err2))
            return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                "a fájl nem írható át biztonságosan a helyén: "
                                                "nem vezethető napló (a fájlrendszer nem tárol %1 "
                                                "méretű attribútumot a fájllal, bár a lemez nem "
                                                "telt meg; a mappájában nem hozható létre "
                                                "naplófájl: %2)"))
                .arg(boundText(r.limit), ErrnoText(r.err));
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "a fájl nem írható át biztonságosan a helyén: nem "
                                            "vezethető napló (%1; %2)"))
            .arg(ErrnoText(r.err2), ErrnoText(r.err));
    case IoRefusal::SectionName:
        return translated(
                   QT_TRANSLATE_NOOP("lx40::SystemReasons", "érvénytelen szakasznév: \"%1\""))
            .arg(text);
    case IoRefusal::KeyName:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "érvénytelen kulcsnév: \"%1\""))
            .arg(text);
    case IoRefusal::LineBreak:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1 nem tárolható: sortörést tartalmaz"))
            .arg(name);
    // The cause, a bad UTF-8 byte or a character outside the code page, is worded by
    // EncodingText().
    case IoRefusal::Unencodable:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem tárolható: %2"))
            .arg(name, EncodingText(r.encoding));
    case IoRefusal::UnknownKey:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "ismeretlen kulcs: \"%1\""))
            .arg(name);
    case IoRefusal::NotAValue:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "\"%1\" nem értéke a(z) %2 kulcsnak (megengedett: "
                                            "0-tól %3-ig)"))
            .arg(text, name, limit);
    case IoRefusal::NotAFlag:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "\"%1\" nem értéke a(z) %2 kulcsnak (megengedett: "
                                            "0 vagy 1)"))
            .arg(text, name);
    case IoRefusal::TextLength:
        // The sentence from packetErrorText() already has its own %1 filled with the length limit.
        // This outer pattern only adds the offending text in quotes; it contains no words, so it
        // needs no translation.
        return QStringLiteral("%1 (\"%2\")")
            .arg(packetErrorText(PacketError::ErrorTextLength), text);
    case IoRefusal::NoFolder:
        return translated(
                   QT_TRANSLATE_NOOP("lx40::SystemReasons", "a(z) %1 mappa nem hozható létre"))
            .arg(name);
    }
    return {};
}

// Why a port name names no device (CommError kind BadName).
QString portNameReason(const CommError& e) {
    const QString port = fromUtf8(e.path);
    // None and NoPort leave the switch and share the closing sentence about no port being chosen.
    // PortOpenReason() also comes here for an empty path whatever the error's kind, and then
    // nameFault may well be None.
    switch (e.nameFault) {
    case PortNameFault::None:
    case PortNameFault::NoPort:
        break;
    case PortNameFault::NotPortName:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1: ez nem portnév (COM1..COM256 vagy egy eszköz "
                                            "útvonala)."))
            .arg(port);
    case PortNameFault::NotDevicePath:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1: ez nem eszköz útvonala (vezérlőkaraktert "
                                            "tartalmaz)."))
            .arg(port);
    case PortNameFault::BadAlias:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1: a port álneve hibás, ezért a program nem "
                                            "nyitotta meg: %2"))
            .arg(port, AliasProblemText(e.alias));
    case PortNameFault::Unmapped:
        // The number is passed apart from the name so that the advice shows an entry the user can
        // copy: for port COM9 with comNumber 9 it reads "COM9=/dev/...".
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1: ennek a portszámnak nincs eszköze (adjon meg "
                                            "álnevet: COM%2=/dev/... az LX40_PORTS változóban)."))
            .arg(port, QString::number(e.comNumber));
    }
    return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "Nincs kiválasztott soros port."));
}

} // namespace

QString AccessText(const AccessAdvice& a) {
    // These are fragments without a full stop, because PortDetailsView::refresh() puts them after
    // "igen: " or "nem: " in a table cell. akNone gives an empty text, and the cell then shows the
    // bare answer.
    switch (a.kind) {
    case AccessKind::akNone:
        return {};
    case AccessKind::akNoNode:
        return QCoreApplication::translate("lx40::SystemReasons", "nincs %1 eszközfájl").arg(QString::fromStdString(a.path));
    case AccessKind::akJoinGroup:
        // %1 stands in the sentence and in the command, and one arg() fills both: the group
        // "dialout" gives "sudo usermod -aG dialout $USER". The new login is part of the advice
        // because a running session keeps the groups it started with.
        return QCoreApplication::translate("lx40::SystemReasons", "nincs jogosultság: a port a(z) %1 csoporté (sudo usermod -aG %1 $USER, majd "
                  "újra bejelentkezés)")
            .arg(QString::fromStdString(a.group));
    case AccessKind::akAdminRule:
        // The long advice is inserted as a finished, already translated text, so its wording is
        // the same here and in PortOpenReason().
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
        // Unlike the cases above, this is a note about something that may happen, not a reason for
        // refusal.
        return QCoreApplication::translate("lx40::SystemReasons", "a ModemManager a megjelenése után néhány másodpercig vizsgálhatja ezt a "
                  "portot");
    }
    return {};
}

// Looks up advice about the device node only for a permission error; other errors go on with a
// default-built advice, which the other overload does not read for them. A caller that already
// holds the advice can call that overload directly and spare the lookup.
QString PortOpenReason(const CommError& error) {
    AccessAdvice advice;
    if (error.kind == CommErrorKind::Permission)
        advice = AdviseNodeAccess(error.path, error.path);
    return PortOpenReason(error, advice);
}

QString PortOpenReason(const CommError& error, const AccessAdvice& advice) {
    if (error.ok())
        return {};
    const QString path = QString::fromStdString(error.path);
    // The order of the checks matters. A bad name or an empty path leaves no device to speak of,
    // and a console port is refused by rule, so both are settled by kind before the errno value in
    // `code` is consulted.
    if (error.kind == CommErrorKind::BadName || path.isEmpty())
        return portNameReason(error);
    if (error.kind == CommErrorKind::Console)
        return QCoreApplication::translate(
                   "lx40::SystemReasons",
                   "%1: ezen a porton fut a rendszer konzolja, ezért a program nem nyitja meg.")
            .arg(path);
    // ENODEV and ENXIO can come from a node that exists without hardware behind it, ENOENT from a
    // missing node. For the user the remedy is the same, so they share one sentence.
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
        // The advice only selects a more helpful sentence. Any other kind, including that of a
        // default-built advice, falls through to the plain statement that permission is missing,
        // so passing no real advice is allowed.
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
        // Goes from the case where the holder cannot be determined to the one where it is known. A
        // lock file that is unreadable or of unknown form names no program, so the message gives
        // the file's path instead, for the user to delete if nothing uses the port. Only then is
        // holderProgram looked at, and without it the sentence stays general.
        if (error.lockFault == LockFault::Unreadable)
            return QCoreApplication::translate(
                       "lx40::SystemReasons",
                       "%1: a port zárolófájlja (%2) nem olvasható, így nem tudni, melyik "
                       "program használja. Ha egyik sem, törölje a fájlt.")
                .arg(path, QString::fromStdString(error.lockFile));
        if (error.lockFault == LockFault::UnknownForm)
            return QCoreApplication::translate(
                       "lx40::SystemReasons",
                       "%1: a port zárolófájlja (%2) nem ismert formában áll, így nem tudni, "
                       "melyik program használja. Ha egyik sem, törölje a fájlt.")
                .arg(path, QString::fromStdString(error.lockFile));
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
        // The number follows the words because the words may come from the C library in another
        // language. For /dev/ttyS0 and EINVAL the result is "/dev/ttyS0: érvénytelen paraméter
        // (hibakód 22)".
        return QCoreApplication::translate("lx40::SystemReasons", "%1: %2 (hibakód %3)")
            .arg(path, ErrnoText(error.code), QString::number(error.code));
    }
}

QString FileReason(const IoResult& result) {
    if (result.ok())
        return {};
    const QString path = fromUtf8(result.path);
    // A refusal by the settings core outranks the system error, since it describes the cause more
    // exactly; err is worded when there is no refusal. The sentence is then built outwards: cause,
    // failed step with the path, and the remark that the file is unchanged.
    QString why = result.refusal != IoRefusal::None ? refusalText(result) : ErrnoText(result.err);
    // Without a path there is no file to name, so the bare cause is returned, as for a missing
    // file name.
    if (!path.isEmpty()) {
        // The default for errors that arise while reading; the cases listed at the end of the
        // switch keep it. Every candidate uses %1 for the path and %2 for the cause, which lets
        // one arg() call below serve them all.
        const char* step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem olvasható: %2");
        switch (result.error) {
        case IoError::Open:
            step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem nyitható meg: %2");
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
        case IoError::None:
        case IoError::Read:
        case IoError::NotRegular:
        case IoError::TooLarge:
        case IoError::Invalid:
            break;
        }
        // Comes after the switch on purpose: while saving, the user cares that the file was not
        // saved, so this replaces whichever step was chosen. The cause in %2 still tells what went
        // wrong.
        if (result.saving)
            step = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 nem menthető: %2");
        why = translated(step).arg(path, why);
    }
    // Wraps the finished sentence. A failed open with EACCES and `unchanged` set ends as "... nem
    // nyitható meg: hozzáférés megtagadva (a fájl nem változott)".
    if (result.unchanged)
        why = translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1 (a fájl nem változott)"))
                  .arg(why);
    return why;
}

QString EncodingText(const Cp1250Encoded& encoding) {
    switch (encoding.refusal) {
    case Cp1250Refusal::None:
        return {};
    case Cp1250Refusal::NotUtf8:
        return translated(
                   QT_TRANSLATE_NOOP("lx40::SystemReasons", "érvénytelen UTF-8 a(z) %1. bájtnál"))
            .arg(static_cast<qulonglong>(encoding.errorOffset));
    case Cp1250Refusal::NotInCodePage: {
        // A local copy, so that fromUcs4() can be given an address and a length of 1. The
        // conversion also handles characters above U+FFFF, which take two UTF-16 units in a
        // QString. The code point name beside it helps where the character itself is not visible.
        const char32_t ch = encoding.character;
        return translated(
                   QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                     "a(z) \"%1\" (%2) karakter nem tárolható az 1250-es kódlapon"))
            .arg(QString::fromUcs4(&ch, 1), QString::fromStdString(codePointName(ch)));
    }
    }
    return {};
}

QString PortDisplayName(const TDetectedPort& port) {
    // For an alias the useful information is where it was defined, so its source is shown in place
    // of the port's Name.
    if (port.Source == PortSource::Alias)
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "álnév innen: %1"))
            .arg(fromUtf8(port.AliasSource));
    return fromUtf8(port.Name);
}

QString AliasProblemText(const AliasProblem& problem) {
    const char* why = nullptr;
    switch (problem.fault) {
    case AliasFault::NotAssignment:
        why = QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem COMn=/útvonal alakú");
        break;
    case AliasFault::NotPortName:
        why = QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem COM1..COM256 portnév");
        break;
    case AliasFault::NotAbsolutePath:
        why = QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem abszolút eszközútvonal");
        break;
    }
    // The order is source, reason, rejected entry. The entry "COM5" from the source "LX40_PORTS",
    // refused as NotAssignment, would read "LX40_PORTS: nem COMn=/útvonal alakú: COM5".
    return QStringLiteral("%1: %2: %3")
        .arg(fromUtf8(problem.source), translated(why), fromUtf8(problem.entry));
}

QString PacketFaultText(const PacketFault& f) {
    const QString text = fromUtf8(f.text);
    // Puts the field's number and key in front of a fault that is already worded. With field 3,
    // key "X" and text "abc", NotANumber gives "3. mező (X): \"abc\" nem szám". Faults of the
    // packet as a whole return without it. The lambda captures by reference and must not outlive
    // this call.
    const auto inField = [&](const QString& what) {
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1. mező (%2): %3"))
            .arg(QString::number(static_cast<qulonglong>(f.field)), fromUtf8(f.key), what);
    };
    switch (f.kind) {
    case PacketFaultKind::None:
        return {};
    case PacketFaultKind::OutsidePacket:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "bájtok csomagon kívül"));
    case PacketFaultKind::TooLong:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "hosszabb bármely csomagnál"));
    case PacketFaultKind::Unfinished:
        return translated(
            QT_TRANSLATE_NOOP("lx40::SystemReasons", "befejezetlen csomag (nincs záró '>')"));
    case PacketFaultKind::BadOpening:
        return translated(
            QT_TRANSLATE_NOOP("lx40::SystemReasons", "a '<' után sem ',', sem '>' nem áll"));
    case PacketFaultKind::LastFieldOpen:
        return translated(
            QT_TRANSLATE_NOOP("lx40::SystemReasons", "az utolsó mező után nem áll ','"));
    case PacketFaultKind::NoFields:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "mezők nélküli csomag"));
    // `count` holds the number of fields found and `limit` the number expected. Chained arg()
    // calls are harmless here, because a number cannot bring in a new place to fill.
    case PacketFaultKind::FieldCount:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "beállításcsomag %1 mezővel, %2 a várt"))
            .arg(f.count)
            .arg(f.limit);
    case PacketFaultKind::ClockFieldCount:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "óracsomag %1 mezővel, 3 a várt (H, óra, perc)"))
            .arg(f.count);
    // The two clock fields are worded for different forms: the hour has no leading zero, so "7"
    // and not "07", while the minute has two digits, so "05" and not "5".
    case PacketFaultKind::ClockHour:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "az óra (\"%1\") nem 0..23 vezető nulla nélkül"))
            .arg(text);
    case PacketFaultKind::ClockMinute:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "a perc (\"%1\") nem 00..59"))
            .arg(text);
    case PacketFaultKind::CutShort:
        return translated(
            QT_TRANSLATE_NOOP("lx40::SystemReasons", "a következő csomag félbevágta"));
    case PacketFaultKind::NotABaud:
        return inField(translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                    "\"%1\" nem szerepel a baudértékek listájában"))
                           .arg(text));
    case PacketFaultKind::NotANumber:
        return inField(
            translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "\"%1\" nem szám")).arg(text));
    case PacketFaultKind::OutsideList:
        // For this kind `count` carries the rejected value, not a number of fields, and `limit`
        // the highest index allowed: 7 and 4 give "7 kívül esik a 0..4 tartományon".
        return inField(translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                                    "%1 kívül esik a 0..%2 tartományon"))
                           .arg(f.count)
                           .arg(f.limit));
    case PacketFaultKind::TextTooLong:
        return inField(
            translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "\"%1\" hosszabb %2 karakternél"))
                .arg(text, QString::number(f.limit)));
    case PacketFaultKind::ControlCharacter:
        return inField(
            translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "vezérlőkaraktert tartalmaz")));
    case PacketFaultKind::NotAFlag:
        return inField(
            translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "\"%1\" sem 0, sem 1")).arg(text));
    }
    return {};
}

QString PacketRefusalText(const PacketResult& refusal) {
    if (refusal.ok())
        return {};
    // NotInList is handled below because its sentence needs the field, the value and the last
    // index; the other errors have fixed wordings in packetErrorText().
    if (refusal.error != PacketError::NotInList)
        return packetErrorText(refusal.error);
    const QString label = FieldLabel(refusal.field);
    const QString key = fromUtf8(refusal.field);
    // A negative value means that nothing is selected in the list, so naming it as a number would
    // only confuse; the sentence asks for a choice instead.
    if (refusal.value < 0)
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "Nincs kiválasztott elem ebben a beállításban: "
                                            "\"%1\" (%2). A kijelző ilyen csomagot nem fogad "
                                            "el: válasszon egy elemet a listából."))
            .arg(label, key);
    // Places are filled by number, not by position: %3, the value, comes first in the sentence. A
    // value of 7 with `last` 4 reads "(7) nincs a lista elemei (0..4) között".
    return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                        "Ennek a beállításnak az értéke (%3) nincs a lista "
                                        "elemei (0..%4) között: \"%1\" (%2). A kijelző ilyen "
                                        "csomagot nem fogad el: válasszon egy elemet a "
                                        "listából."))
        .arg(label, key, QString::number(refusal.value), QString::number(refusal.last));
}

QString RecordFaultText(const RecordFault& f) {
    // Each kind uses its own members of the fault: `front` and `back` for the characters cut off,
    // `count`, `text` and `places` for a record that is too wide. A record of 12 characters for 8
    // places reads "12 karakter (...) nem fér el 8 helyen".
    switch (f.kind) {
    case RecordFaultKind::None:
        return {};
    case RecordFaultKind::NoTerminator:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons", "nem a lezáró karakter zárja"));
    case RecordFaultKind::NoMandatory:
        return translated(
            QT_TRANSLATE_NOOP("lx40::SystemReasons", "nincs benne a kötelező karakter"));
    case RecordFaultKind::NothingLeft:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "elölről %1, hátulról %2 karakter levágása után "
                                            "semmi sem marad"))
            .arg(f.front)
            .arg(f.back);
    case RecordFaultKind::OnlyBlanks:
        return translated(
            QT_TRANSLATE_NOOP("lx40::SystemReasons", "a levágás után csak szóköz marad"));
    case RecordFaultKind::TooWide:
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1 karakter (\"%2\") nem fér el %3 helyen"))
            .arg(QString::number(f.count), fromUtf8(f.text), QString::number(f.places));
    case RecordFaultKind::NoEndInBytes:
        // Here `count` is the number of bytes searched, not the length of a record.
        return translated(QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                            "%1 bájton belül nincs lezáró karakter"))
            .arg(f.count);
    }
    return {};
}

QString ConsoleMark() {
    // Looked up on every call, so the mark follows the language installed at that moment.
    return QCoreApplication::translate("lx40::SystemReasons", "[rendszerkonzol]");
}

QString SettingsAbsenceReason(const SettingsLoad& load, const QString& path) {
    const char* why = nullptr;
    switch (load.absence()) {
    case SettingsAbsence::None:
        return {};
    case SettingsAbsence::Unreadable:
        // FileReason() already names the file, from the path stored in the load status, so `path`
        // is not added again. The cases below have no such sentence: they choose a template, and
        // `path` is filled in after the switch.
        return FileReason(load.status);
    case SettingsAbsence::Missing:
        why = QT_TRANSLATE_NOOP("lx40::SystemReasons", "%1: nincs ilyen fájl");
        break;
    case SettingsAbsence::NotText:
        why = QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                "%1: nem szövegfájl, így beállításfájl sem lehet");
        break;
    case SettingsAbsence::NoSection:
        why = QT_TRANSLATE_NOOP("lx40::SystemReasons",
                                "%1: nincs benne [LX4] szakasz, így beállításokat sem tartalmaz");
        break;
    }
    return translated(why).arg(path);
}

} // namespace lx40
