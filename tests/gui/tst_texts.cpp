// The texts of the Qt layer: the language choice, the reasons under the failure notices in
// Hungarian and English (each from the fields of the core's result), and the one source of the
// label captions.
#include "display/PacketReceiver.h"
#include "display/ScaleRecord.h"
#include "gui/LabelCaptions.h"
#include "gui/Language.h"
#include "gui/QtUploadHooks.h"
#include "gui/SystemReasons.h"
#include "gui/ValueListTexts.h"
#include "portlist/PortDetect.h"
#include "seriallink/CommError.h"
#include "seriallink/PortNames.h"
#include "settings/IniFile.h"
#include "settings/PacketFields.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPacket.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

using namespace lx40;

namespace {

// A reason as a window words it, from a result the core gave (dir: a scratch folder).
struct ReasonCase {
    // Becomes the name of the data row in reasonsFromFields_data. The table is static, so the
    // pointer stays valid for the whole run.
    const char* name;
    // Called twice by reasonsFromFields, first under Hungarian and then under English, with the
    // same folder both times. The wording has to be made inside the call, and a case that writes
    // files must give the same result the second time.
    std::function<QString(const std::string& dir)> reason;
    // Both expected texts are UTF-8. Each "DIR" in them is replaced by the scratch folder's path
    // before the comparison, so those three capitals can't be used for anything else here.
    const char* hungarian;
    const char* english;
};

// Short form for a CommError whose trouble is the name itself, with no errno from a system call.
// Rows that need an alias or a COM number fill those fields afterwards.
CommError badName(const char* port, PortNameFault fault) {
    return CommError::BadPortName(port, fault);
}

// Fills the same fields for each kind, and the wording picks what it needs: the node's path for
// akNoNode, the errno for akDenied, the holder and its PID for the two in-use kinds. Only
// akInUseProbe gets ModemManager as the holder, because its text goes on to explain the probing.
AccessAdvice advice(AccessKind kind) {
    AccessAdvice a;
    a.kind = kind;
    a.path = "/dev/ttyUSB3";
    a.err = EACCES;
    a.holderProgram = kind == AccessKind::akInUseProbe ? "ModemManager" : "minicom";
    a.holderPid = 4711;
    return a;
}

// Runs a frame through the real parser and words whatever fault it reports, so these rows check
// the parser's verdict as well as the text. A frame joined from temporary strings is fine as an
// argument: it lives until the call has returned a QString of its own.
QString packetFault(std::string_view frame) {
    return PacketFaultText(parsePacket(frame).fault);
}

// Builds a fault of a single field without the parser. Field 3 and key "tm" are fixed, which is
// why each of these expected texts starts with "3. mező (tm)" or "field 3 (tm)". The count and
// limit matter just to the kinds that print numbers: 200 and 126 give "200 is outside 0..126".
PacketFault fieldFault(PacketFaultKind kind, const char* text, int count = 0, int limit = 0) {
    PacketFault f;
    f.kind = kind;
    f.field = 3;
    f.key = "tm";
    f.text = text;
    f.count = count;
    f.limit = limit;
    return f;
}

// One set of values serves all the record faults, and each text takes its own part: 2 and 1 for
// the cut ends, 7 and 5 for the width, 7 again for the bytes searched. The numbers are not derived
// from the text, which has five characters, so a wording that counted for itself instead of
// reading the field would fail. The "%2" must come out literally.
RecordFault recordFault(RecordFaultKind kind) {
    RecordFault f;
    f.kind = kind;
    f.front = 2;
    f.back = 1;
    f.count = 7;
    f.places = 5;
    f.text = "%2 áé";
    return f;
}

// A file just over the bound of bytes, in memory.
IniFile tooLargeFile() {
    // The value alone takes up kMaxFileBytes, so the section line and the key carry the file over
    // the bound. The result of writeString is dropped because the row compares the reason that
    // save returns.
    IniFile f;
    (void)f.writeString("LX4", "leiras", std::string(IniFile::kMaxFileBytes, 'x'));
    return f;
}

// Built once at the first call and returned by reference. The data function and the test both
// index into it, so a row's number means the same case in both. To add a reason, add an entry
// here; the loop in reasonsFromFields_data picks it up.
const std::vector<ReasonCase>& reasonCases() {
    static const std::vector<ReasonCase> cases = {
        // Settings files: the system's reason at a step.
        {"missing file",
         [](const std::string&) {
             // The step chooses the verb and the errno chooses the part after the colon: Open with
             // ENOENT gives "cannot open ...: no such file or directory". The next two rows vary
             // both, with Create and EACCES, then Write and ENOSPC.
             return FileReason(IoResult::fromErrno(IoError::Open, "/m/b.lx4", ENOENT));
         },
         "/m/b.lx4 nem nyitható meg: nincs ilyen fájl vagy könyvtár",
         "cannot open /m/b.lx4: no such file or directory"},
        {"read-only folder",
         [](const std::string&) {
             return FileReason(IoResult::fromErrno(IoError::Create, "/m/b.lx4", EACCES));
         },
         "/m/b.lx4 nem hozható létre: hozzáférés megtagadva",
         "cannot create /m/b.lx4: permission denied"},
        {"disk full, a place holder in the name stays literal",
         [](const std::string&) {
             // QString::arg replaces place markers wherever they stand in the string. If the path
             // went in by one call and the reason by a second, the "%2" of the file name would be
             // overwritten by the reason.
             return FileReason(IoResult::fromErrno(IoError::Write, "/m/%2.lx4", ENOSPC));
         },
         "/m/%2.lx4 nem írható: nincs több hely az eszközön",
         "cannot write /m/%2.lx4: no space left on the device"},
        // Settings files: refusals of our own.
        {"a folder", [](const std::string& dir) { return FileReason(IniFile::load(dir).status); },
         "DIR nem olvasható: nem közönséges fájl", "cannot read DIR: not a regular file"},
        {"no file name", [](const std::string&) { return FileReason(IniFile::update("", {})); },
         "nincs megadva fájlnév", "no file name given"},
        {"file too large to read",
         [](const std::string&) {
             // The limit travels in the result as a number of bytes and is worded as "4 MiB". The
             // row with a limit of 1000 shows the other form, where the number is no whole count
             // of MiB and stays in bytes.
             return FileReason(IoResult::refused(IoError::TooLarge, "/m/b.lx4",
                                                 IoRefusal::FileBytes, IniFile::kMaxFileBytes));
         },
         "/m/b.lx4 nem olvasható: a fájl nagyobb, mint 4 MiB",
         "cannot read /m/b.lx4: the file is larger than 4 MiB"},
        {"too many lines",
         [](const std::string&) {
             // One line break more than kMaxLines is enough to be refused. The limit printed,
             // 200000, is the bound itself and not the number of lines found.
             IoResult r = IniFile::parse(std::string(IniFile::kMaxLines + 1, '\n')).status;
             // parse works on bytes in memory and is given no file name, so the path is set here;
             // the text needs it for its "cannot read /m/b.lx4" part.
             r.path = "/m/b.lx4";
             return FileReason(r);
         },
         "/m/b.lx4 nem olvasható: a fájl több mint 200000 sorból áll",
         "cannot read /m/b.lx4: the file has more than 200000 lines"},
        {"a bound of bytes in memory",
         [](const std::string&) {
             // With an empty path the "cannot read ..." part falls away and the reason stands
             // alone, without a stray colon in front.
             return FileReason(
                 IoResult::refused(IoError::TooLarge, "", IoRefusal::FileBytes, 1000));
         },
         "a fájl nagyobb, mint 1000 bájt", "the file is larger than 1000 bytes"},
        // The file IniFile refuses to write: the save says so, in the window's language.
        {"refused file: would be too large",
         [](const std::string& dir) { return FileReason(tooLargeFile().save(dir + "/a.lx4")); },
         "DIR/a.lx4 nem menthető: a fájl nagyobb lenne, mint 4 MiB",
         "cannot save DIR/a.lx4: the file would be larger than 4 MiB"},
        {"refused file: would be too large, file kept",
         [](const std::string& dir) {
             // A file of its own, apart from the a.lx4 of the row before, because this case needs
             // one that already exists.
             const std::string path = dir + "/kept.lx4";
             (void)IniFile().save(path);
             // An empty file is saved first, so that update has something to keep when the change
             // is refused. That is what adds "(the file was left unchanged)" to the text; the
             // plain save in the row before has no such ending. The second call, for English,
             // starts from a fresh empty file again.
             return FileReason(IniFile::update(path, [](IniFile& f, bool) {
                 // The callback hands back the result of writeString, so a refusal met while
                 // changing the file reaches update and from there the text. The flag passed as
                 // second argument makes no difference to this case.
                 return f.writeString("LX4", "leiras", std::string(IniFile::kMaxFileBytes, 'x'));
             }));
         },
         "DIR/kept.lx4 nem menthető: a fájl nagyobb lenne, mint 4 MiB (a fájl nem változott)",
         "cannot save DIR/kept.lx4: the file would be larger than 4 MiB (the file was left "
         "unchanged)"},
        {"refused file: too many sections",
         [](const std::string&) {
             // savingTo turns the refusal from reading into saving. The text then says "cannot
             // save" and "would have more than 10000 sections", where the row with too many lines
             // says "cannot read" and "has more than".
             return FileReason(IoResult::refused(IoError::TooLarge, "/m/b.lx4",
                                                 IoRefusal::FileSections, IniFile::kMaxSections)
                                   .savingTo("/m/b.lx4"));
         },
         "/m/b.lx4 nem menthető: a fájlban több mint 10000 szakasz lenne",
         "cannot save /m/b.lx4: the file would have more than 10000 sections"},
        {"no journal for an in-place rewrite",
         [](const std::string&) {
             // Two attempts at a journal failed, each with its own errno, and both are named. The
             // text puts err2 first: EPERM gives "operation not permitted", then err gives "no
             // space left on the device".
             IoResult r = IoResult::refused(IoError::Write, "/m/b.lx4", IoRefusal::NoJournal);
             r.err = ENOSPC;
             r.err2 = EPERM;
             return FileReason(r);
         },
         "/m/b.lx4 nem írható: a fájl nem írható át biztonságosan a helyén: nem vezethető napló "
         "(a művelet nem engedélyezett; nincs több hely az eszközön)",
         "cannot write /m/b.lx4: the file cannot be rewritten safely in place: no journal can be "
         "kept (operation not permitted; no space left on the device)"},
        {"no journal: the attribute is too small, the folder not writable",
         [](const std::string&) {
             // This row shows which errno belongs to which attempt: err2 is that of the attribute
             // kept with the file, err that of the journal file in the folder. With a size given
             // (5000) and ENOSPC in err2, the text speaks of an attribute the file system can't
             // keep and says outright that the disk is not full, as the plain words for ENOSPC
             // would mislead.
             IoResult r = IoResult::refused(IoError::Write, "/m/b.lx4", IoRefusal::NoJournal, 5000);
             r.err = EACCES;
             r.err2 = ENOSPC;
             return FileReason(r);
         },
         "/m/b.lx4 nem írható: a fájl nem írható át biztonságosan a helyén: nem vezethető napló "
         "(a fájlrendszer nem tárol 5000 bájt méretű attribútumot a fájllal, bár a lemez nem "
         "telt meg; a mappájában nem hozható létre naplófájl: hozzáférés megtagadva)",
         "cannot write /m/b.lx4: the file cannot be rewritten safely in place: no journal can be "
         "kept (the file system keeps no attribute of 5000 bytes with the file, though the disk "
         "is not full; no journal file can be made in its folder: permission denied)"},
        {"a UTF-16 file",
         [](const std::string&) {
             // The length 6 has to be given because the literal holds zero bytes; without it the
             // string would end after "[". The bytes are FF FE, the UTF-16LE byte-order mark, then
             // "[" and "L" with a zero byte after each.
             IoResult r = IniFile::parse(std::string("\xFF\xFE[\0L\0", 6)).status;
             r.path = "/m/w.lx4";
             return FileReason(r);
         },
         "/m/w.lx4 nem olvasható: a fájl UTF-16LE kódolású (ezzel a bájtsorrend-jellel "
         "kezdődik), nem 1250-es kódlapú; mentse 1250-es kódlappal (Windows-1250)",
         "cannot read /m/w.lx4: the file is written in UTF-16LE (it begins with that byte-order "
         "mark), not in code page 1250; save it in code page 1250 (Windows-1250)"},
        {"invalid key name",
         [](const std::string&) { return FileReason(IniFile().writeString("LX4", "a=b", "1")); },
         "érvénytelen kulcsnév: \"a=b\"", "invalid key name \"a=b\""},
        {"invalid section name",
         [](const std::string&) { return FileReason(IniFile().writeString("LX]", "a", "1")); },
         "érvénytelen szakasznév: \"LX]\"", "invalid section name \"LX]\""},
        {"line break in a value",
         [](const std::string&) {
             // In an INI file a line break ends the entry, so the rest of such a value would be
             // read as a line of its own. The text names the key and leaves the value out.
             return FileReason(IniFile().writeString("LX4", "leiras", "a\nb"));
         },
         "leiras nem tárolható: sortörést tartalmaz", "cannot store leiras: it holds a line break"},
        // The code page's refusal, in a save.
        {"character outside code page 1250",
         [](const std::string& dir) {
             // Goes the whole way from the settings to the reason of a failed save. The member
             // merlegnev is stored under the key nev, and that key is the one named. None of the
             // four Cyrillic letters exists in code page 1250; the text names the first, with its
             // code point U+0412.
             DisplaySettings s;
             s.merlegnev = "Весы";
             return FileReason(savefile(dir + "/c.lx4", s));
         },
         "DIR/c.lx4 nem menthető: nev nem tárolható: a(z) \"В\" (U+0412) karakter nem tárolható "
         "az 1250-es kódlapon",
         "cannot save DIR/c.lx4: cannot store nev: the character \"В\" (U+0412) cannot be stored "
         "in code page 1250"},
        {"not UTF-8",
         [](const std::string&) {
             // Byte positions count from 0: "a" is byte 0, "b" is byte 1 and the invalid 0xFF is
             // byte 2, as the text says.
             return FileReason(IniFile().writeString("LX4", "nev", "ab\xff"));
         },
         "nev nem tárolható: érvénytelen UTF-8 a(z) 2. bájtnál",
         "cannot store nev: invalid UTF-8 at byte 2"},
        // A key and its value, as lx40 set checks them.
        {"unknown key",
         [](const std::string&) { return FileReason(checkSettingsValue("zz", "1")); },
         "ismeretlen kulcs: \"zz\"", "unknown key \"zz\""},
        {"value outside its list",
         [](const std::string&) { return FileReason(checkSettingsValue("bd", "99")); },
         "\"99\" nem értéke a(z) bd kulcsnak (megengedett: 0-tól 10-ig)",
         "\"99\" is not a value of bd (allowed: 0 to 10)"},
        {"flag neither 0 nor 1",
         [](const std::string&) { return FileReason(checkSettingsValue("au", "yes")); },
         "\"yes\" nem értéke a(z) au kulcsnak (megengedett: 0 vagy 1)",
         "\"yes\" is not a value of au (allowed: 0 or 1)"},
        {"error text too long",
         [](const std::string&) { return FileReason(checkSettingsValue("ht", "1234567")); },
         "A megjelenítendő szöveg legfeljebb 6 karakter lehet. (\"1234567\")",
         "The text to show may have at most 6 characters. (\"1234567\")"},
        {"folder cannot be created",
         [](const std::string&) {
             // The folder is already part of the sentence, so no "cannot create ...:" comes before
             // it as in the rows with an errno.
             return FileReason(IoResult::invalid(IoRefusal::NoFolder, "/ro/lx40"));
         },
         "a(z) /ro/lx40 mappa nem hozható létre", "the folder /ro/lx40 cannot be created"},
        // Port names and aliases that name no device.
        {"no port selected",
         [](const std::string&) { return PortOpenReason(badName("", PortNameFault::NoPort)); },
         "Nincs kiválasztott soros port.", "No serial port is selected."},
        {"not a port name",
         [](const std::string&) {
             // 999 lies above COM256, the highest number the text allows, so this is treated as no
             // port name at all. COM200 further down is within the range and gets a different
             // reason: it has no device.
             return PortOpenReason(badName("COM999", PortNameFault::NotPortName));
         },
         "COM999: ez nem portnév (COM1..COM256 vagy egy eszköz útvonala).",
         "COM999: this is not a port name (COM1..COM256 or a device path)."},
        {"not a device path",
         [](const std::string&) {
             // The tab is what makes the path unacceptable. It comes back unchanged in the text,
             // so the expected strings hold a real tab too.
             return PortOpenReason(badName("/dev/a\tb", PortNameFault::NotDevicePath));
         },
         "/dev/a\tb: ez nem eszköz útvonala (vezérlőkaraktert tartalmaz).",
         "/dev/a\tb: this is not a device path (it holds a control character)."},
        {"malformed alias",
         [](const std::string&) {
             // The broken entry comes from the real alias parser. Its source (LX40_PORTS), the
             // complaint and the entry itself are all joined to the text after the port's name.
             PortAliases aliases;
             aliases.Parse("COM5=relative/x", "LX40_PORTS");
             CommError e = badName("COM5", PortNameFault::BadAlias);
             // Broken(5) is dereferenced without a check. The string parsed above must therefore
             // hold a malformed entry for COM5, or this line has nothing to read.
             e.alias = *aliases.Broken(5);
             return PortOpenReason(e);
         },
         "COM5: a port álneve hibás, ezért a program nem nyitotta meg: LX40_PORTS: nem abszolút "
         "eszközútvonal: COM5=relative/x",
         "COM5: the port's alias is malformed, so it was not opened: LX40_PORTS: not an absolute "
         "device path: COM5=relative/x"},
        {"alias entry without =",
         [](const std::string&) {
             // The source can be a settings file as well as the variable, and the text starts with
             // whichever was handed to Parse. The entry lacks "=", so it is found among the listed
             // problems and not asked for by port number.
             PortAliases aliases;
             aliases.Parse("COM8", "/home/u/.config/lx40/ports");
             return AliasProblemText(aliases.Problems().at(0));
         },
         "/home/u/.config/lx40/ports: nem COMn=/útvonal alakú: COM8",
         "/home/u/.config/lx40/ports: not COMn=/path: COM8"},
        {"alias entry naming no port",
         [](const std::string&) {
             // The path is in order here and the number is not: COM0 lies just below the range
             // COM1..COM256.
             PortAliases aliases;
             aliases.Parse("COM0=/dev/x", "LX40_PORTS");
             return AliasProblemText(aliases.Problems().at(0));
         },
         "LX40_PORTS: nem COM1..COM256 portnév: COM0=/dev/x",
         "LX40_PORTS: not a port name COM1..COM256: COM0=/dev/x"},
        {"lock file of no known form",
         [](const std::string&) {
             // The errno is the one of a busy port, but the unreadable lock file changes the
             // advice: no holder can be named, so the user is told which file to delete if no
             // program uses the port. The empty AccessAdvice adds nothing to the text.
             CommError e = CommError::FromErrno(EBUSY, "lock", "/dev/ttyUSB0");
             e.lockFile = "/run/lock/LCK..ttyUSB0";
             e.lockFault = LockFault::UnknownForm;
             return PortOpenReason(e, AccessAdvice{});
         },
         "/dev/ttyUSB0: a port zárolófájlja (/run/lock/LCK..ttyUSB0) nem ismert formában áll, így "
         "nem tudni, melyik program használja. Ha egyik sem, törölje a fájlt.",
         "/dev/ttyUSB0: the port's lock file (/run/lock/LCK..ttyUSB0) is in no known form, so it "
         "is not known which program uses the port. If none does, delete the file."},
        {"list field without a selection",
         [](const std::string&) {
             // A list field of -1 has no item selected. The refusal names the field twice: by its
             // caption, which is translated, and by its key bd, which is the same in both
             // languages.
             DisplaySettings s;
             s.bd = -1;
             return PacketRefusalText(buildSettingsPacket(s));
         },
         "Nincs kiválasztott elem ebben a beállításban: \"Baudrate\" (bd). A kijelző ilyen "
         "csomagot nem fogad el: válasszon egy elemet a listából.",
         "No item is selected in this setting: \"Baud rate\" (bd). The display takes no such "
         "packet: choose an item of the list."},
        {"list field beyond its list",
         [](const std::string&) {
             // A value past the end of the list is worded differently from -1: the text gives the
             // value and the permitted range, here 9 against 0..3.
             DisplaySettings s;
             s.ora = 9;
             return PacketRefusalText(buildSettingsPacket(s));
         },
         "Ennek a beállításnak az értéke (9) nincs a lista elemei (0..3) között: "
         "\"Órakijelzés\" (ora). A kijelző ilyen csomagot nem fogad el: válasszon egy elemet a "
         "listából.",
         "The value of this setting (9) is no item of its list (0..3): \"Clock display\" (ora). "
         "The display takes no such packet: choose an item of the list."},
        {"the comma refusal through the packet's refusal",
         [](const std::string&) {
             // Commas separate the fields of a packet, as in "<,1,2,>", so a comma can't be a
             // setting's value. The field takes the character's code, 44, and the text explains
             // the character instead of complaining about a range.
             DisplaySettings s;
             s.tm = ',';
             return PacketRefusalText(buildSettingsPacket(s));
         },
         "A \",\" karakter nem használható a beállítások között.",
         "The \",\" character cannot be used in the settings."},
        {"an error text that would break the packet",
         [](const std::string&) {
             // "<" opens a packet, so inside the text it would look like the start of a new one.
             // The string is short enough, which leaves that character as the reason for the
             // refusal.
             DisplaySettings s;
             s.ht = "E<1";
             return PacketRefusalText(buildSettingsPacket(s));
         },
         "A megjelenítendő szöveg nem tartalmazhat vesszőt, \"<\" és \">\" jelet, sem "
         "vezérlőkaraktert.",
         "The text to show may not hold a comma, \"<\" or \">\", or a control character."},
        {"an error text longer than the display's places",
         [](const std::string&) {
             // Eight characters against the six allowed. "Á" exists in code page 1250, so the
             // length is what is refused, not the letter.
             DisplaySettings s;
             s.ht = "HIBA-ÁLL";
             return PacketRefusalText(buildSettingsPacket(s));
         },
         "A megjelenítendő szöveg legfeljebb 6 karakter lehet.",
         "The text to show may have at most 6 characters."},
        {"an error text the code page cannot carry",
         [](const std::string&) {
             // Two characters, well within the six places, and neither breaks the packet. What
             // remains is that the second one does not exist in code page 1250.
             DisplaySettings s;
             s.ht = "E中";
             return PacketRefusalText(buildSettingsPacket(s));
         },
         "A megjelenítendő szöveg olyan karaktert tartalmaz, amely nem küldhető a kijelzőre.",
         "The text to show holds a character that cannot be sent to the display."},
        {"port number without a device",
         [](const std::string&) {
             // COM200 is a proper port name, so the text can offer a way out: an alias for this
             // very number. Of the rows built with badName, this is the one that fills comNumber
             // as well.
             CommError e = badName("COM200", PortNameFault::Unmapped);
             e.comNumber = 200;
             return PortOpenReason(e);
         },
         "COM200: ennek a portszámnak nincs eszköze (adjon meg álnevet: COM200=/dev/... az "
         "LX40_PORTS változóban).",
         "COM200: this port number has no device (set an alias COM200=/dev/... in LX40_PORTS)."},
        {"an alias in the port list",
         [](const std::string&) {
             // Name already holds the English words. The Hungarian text can't come from it, so
             // PortDisplayName has to word the entry anew from Source and AliasSource.
             TDetectedPort p;
             p.Name = "alias from LX40_PORTS";
             p.Source = lx40::PortSource::Alias;
             p.AliasSource = "LX40_PORTS";
             return PortDisplayName(p);
         },
         "álnév innen: LX40_PORTS", "alias from LX40_PORTS"},
        // What the virtual display took: frames that are no packet.
        {"bytes outside a packet", [](const std::string&) { return packetFault("xy"); },
         "bájtok csomagon kívül", "bytes outside a packet"},
        {"longer than any packet",
         [](const std::string&) { return packetFault("<," + std::string(70, '1') + ",>"); },
         "hosszabb bármely csomagnál", "longer than any packet"},
        {"unfinished packet", [](const std::string&) { return packetFault("<,1,"); },
         "befejezetlen csomag (nincs záró '>')", "unfinished packet (no closing '>')"},
        {"bad opening", [](const std::string&) { return packetFault("<x>"); },
         "a '<' után sem ',', sem '>' nem áll", "'<' is followed neither by ',' nor by '>'"},
        {"last field open", [](const std::string&) { return packetFault("<,1>"); },
         "az utolsó mező után nem áll ','", "the last field is not followed by ','"},
        {"no fields", [](const std::string&) { return packetFault("<,>"); }, "mezők nélküli csomag",
         "a packet without fields"},
        {"settings packet, field count", [](const std::string&) { return packetFault("<,1,2,>"); },
         "beállításcsomag 2 mezővel, 14 a várt", "settings packet with 2 fields, 14 expected"},
        {"clock packet, field count", [](const std::string&) { return packetFault("<,H,7,>"); },
         "óracsomag 2 mezővel, 3 a várt (H, óra, perc)",
         "clock packet with 2 fields, 3 expected (H, hour, minute)"},
        {"clock hour", [](const std::string&) { return packetFault("<,H,07,05,>"); },
         "az óra (\"07\") nem 0..23 vezető nulla nélkül",
         "hour \"07\" is not 0..23 without a leading zero"},
        {"clock minute", [](const std::string&) { return packetFault("<,H,7,5,>"); },
         "a perc (\"5\") nem 00..59", "minute \"5\" is not 00..59"},
        {"cut short",
         [](const std::string&) {
             // Being cut short depends on the packet that follows, which a single frame can't
             // show, so the fault is made without the parser. The text needs nothing but the kind.
             PacketFault f;
             f.kind = PacketFaultKind::CutShort;
             return PacketFaultText(f);
         },
         "a következő csomag félbevágta", "cut short by the next packet"},
        {"field not a baud rate",
         [](const std::string&) {
             // A number alone is not enough for this field kind: 1234 is numeric but is not in the
             // list of rates, and the text says so instead of "not a number".
             return PacketFaultText(fieldFault(PacketFaultKind::NotABaud, "1234"));
         },
         "3. mező (tm): \"1234\" nem szerepel a baudértékek listájában",
         "field 3 (tm) \"1234\" is not a baud rate of the list"},
        {"field not a number",
         [](const std::string&) {
             // The received text may hold anything, a "%2" included. It has to appear as it came
             // and must not be taken for a place marker of the message.
             return PacketFaultText(fieldFault(PacketFaultKind::NotANumber, "x%2"));
         },
         "3. mező (tm): \"x%2\" nem szám", "field 3 (tm) \"x%2\" is not a number"},
        {"field outside its list",
         [](const std::string&) {
             // The text prints the count and the limit, 200 and 126, and puts the lower end of the
             // range as 0.
             return PacketFaultText(fieldFault(PacketFaultKind::OutsideList, "200", 200, 126));
         },
         "3. mező (tm): 200 kívül esik a 0..126 tartományon", "field 3 (tm) 200 is outside 0..126"},
        {"field text too long",
         [](const std::string&) {
             // The count is 0 because this text prints only the limit, 6. QString::arg knows
             // markers of up to two digits, so the "%12" at the start of this value would count as
             // one if the text were filled in step by step.
             return PacketFaultText(fieldFault(PacketFaultKind::TextTooLong, "%1234567", 0, 6));
         },
         "3. mező (tm): \"%1234567\" hosszabb 6 karakternél",
         "field 3 (tm) \"%1234567\" is longer than 6 characters"},
        {"field with a control character",
         [](const std::string&) {
             // The character itself is left out of the text, since printing a tab or the like
             // would show nothing useful.
             return PacketFaultText(fieldFault(PacketFaultKind::ControlCharacter, "\t"));
         },
         "3. mező (tm): vezérlőkaraktert tartalmaz", "field 3 (tm) holds a control character"},
        {"flag neither 0 nor 1",
         [](const std::string&) {
             return PacketFaultText(fieldFault(PacketFaultKind::NotAFlag, "2"));
         },
         "3. mező (tm): \"2\" sem 0, sem 1", "field 3 (tm) \"2\" is neither 0 nor 1"},
        // Scale records that do not count.
        {"record not terminated",
         [](const std::string&) {
             return RecordFaultText(recordFault(RecordFaultKind::NoTerminator));
         },
         "nem a lezáró karakter zárja", "not ended by the terminating character"},
        {"record without the mandatory character",
         [](const std::string&) {
             return RecordFaultText(recordFault(RecordFaultKind::NoMandatory));
         },
         "nincs benne a kötelező karakter", "no mandatory character in the record"},
        {"record cut away",
         [](const std::string&) {
             // The numbers are the settings' cuts, 2 from the front and 1 from the back, so the
             // user can see which cut used up the record.
             return RecordFaultText(recordFault(RecordFaultKind::NothingLeft));
         },
         "elölről 2, hátulról 1 karakter levágása után semmi sem marad",
         "nothing is left after cutting 2 characters from the front and 1 from the back"},
        {"record of blanks",
         [](const std::string&) {
             return RecordFaultText(recordFault(RecordFaultKind::OnlyBlanks));
         },
         "a levágás után csak szóköz marad", "only blanks are left after cutting"},
        {"record too wide",
         [](const std::string&) { return RecordFaultText(recordFault(RecordFaultKind::TooWide)); },
         "7 karakter (\"%2 áé\") nem fér el 5 helyen",
         "7 characters (\"%2 áé\") do not fit in 5 places"},
        {"record without end",
         [](const std::string&) {
             // Here the count of 7 means bytes read without finding an end, while in the row
             // before it meant characters that do not fit.
             return RecordFaultText(recordFault(RecordFaultKind::NoEndInBytes));
         },
         "7 bájton belül nincs lezáró karakter", "no terminating character in 7 bytes"},
        // The port check's verdict.
        {"no device node",
         [](const std::string&) { return AccessText(advice(AccessKind::akNoNode)); },
         "nincs /dev/ttyUSB3 eszközfájl", "no device node /dev/ttyUSB3"},
        {"refused otherwise",
         [](const std::string&) { return AccessText(advice(AccessKind::akDenied)); },
         "nincs jogosultság: hozzáférés megtagadva", "no permission: permission denied"},
        {"in use", [](const std::string&) { return AccessText(advice(AccessKind::akInUse)); },
         "használja: minicom (PID 4711)", "in use by minicom (PID 4711)"},
        {"held by ModemManager",
         [](const std::string&) { return AccessText(advice(AccessKind::akInUseProbe)); },
         "használja: ModemManager (PID 4711), amely az új soros átalakítókat vizsgálja (várjon "
         "egy kicsit, vagy távolítsa el)",
         "in use by ModemManager (PID 4711), which probes new serial adapters (wait a moment, or "
         "remove it)"},
        {"may be probed",
         [](const std::string&) { return AccessText(advice(AccessKind::akMayBeProbed)); },
         "a ModemManager a megjelenése után néhány másodpercig vizsgálhatja ezt a portot",
         "ModemManager may probe this port for a few seconds after it appears"},
    };
    return cases;
}

} // namespace

// Tests of the texts share one pattern: compare in Hungarian, install English, compare again, and
// leave it to cleanup to go back. Functions ending in _data fill the table for the test of the
// same name, which then runs once for each row. The scratch folder belongs to the object, so all
// rows of reasonsFromFields write into the same one.
class TestTexts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this after each test function and each data row, also when a comparison failed
    // and the function returned early. Without it, a test that ended in English would make the
    // next Hungarian comparison fail.
    void cleanup() { installLanguage(UiLanguage::Hungarian); }

    // Each row gives the program's arguments and the value from the environment, then the language
    // expected and the arguments that should remain once the language option is taken out.
    void languageChoice_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("rest");
        // With no option and an empty environment the choice is Hungarian. The file name is no
        // language option and stays in the list.
        QTest::newRow("nothing chosen")
            << QStringList{"a.lx4"} << "" << false << QStringList{"a.lx4"};
        QTest::newRow("environment") << QStringList{} << "en" << true << QStringList{};
        // The language is recognised although a region and a character set follow it, the usual
        // form of a locale variable.
        QTest::newRow("environment with a region")
            << QStringList{} << "en_GB.UTF-8" << true << QStringList{};
        // The option and its value are two arguments here and both must go; a leftover "en" would
        // pass for a file name.
        QTest::newRow("command line")
            << QStringList{"--lang", "en", "a.lx4"} << "" << true << QStringList{"a.lx4"};
        // The same choice in a single argument, this time after the file name, so the option's
        // place in the list does not matter.
        QTest::newRow("command line with =")
            << QStringList{"a.lx4", "--lang=en"} << "" << true << QStringList{"a.lx4"};
        // The two sources disagree on purpose. With an empty environment Hungarian would be the
        // result anyway and the row would prove nothing.
        QTest::newRow("command line wins")
            << QStringList{"--lang", "hu"} << "en" << false << QStringList{};
        // A language that isn't known does not stop the program: the choice falls to Hungarian.
        // The option and its value are still removed.
        QTest::newRow("unknown language")
            << QStringList{"--lang", "xx"} << "" << false << QStringList{};
        // Without a value the option decides nothing, so the environment's "en" counts. The lone
        // "--lang" is removed all the same.
        QTest::newRow("option without value")
            << QStringList{"--lang"} << "en" << true << QStringList{};
    }
    // Both functions get the same untouched arguments: one reads the choice, the other returns the
    // list without it. Neither result depends on the language installed at the moment.
    void languageChoice() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(bool, english);
        QFETCH(QStringList, rest);
        QCOMPARE(chooseLanguage(arguments, environment) == UiLanguage::English, english);
        QCOMPARE(withoutLanguageOption(arguments), rest);
    }

    // An empty holder means that the program using the port is not known. The test then also sets
    // the PID to 0.
    void portOpenReason_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("hungarian");
        QTest::addColumn<QString>("english");
        // ENOENT with an empty path means that nothing was selected. The next row has the same
        // errno with a path and is worded as a missing device, so the path is what decides.
        QTest::newRow("no port selected") << ENOENT << ""
                                          << ""
                                          << "Nincs kiválasztott soros port."
                                          << "No serial port is selected.";
        QTest::newRow("missing device")
            << ENOENT << "/dev/ttyUSB0"
            << ""
            << "/dev/ttyUSB0: az eszköz nem létezik (a port nincs a gépben, vagy az átalakító "
               "nincs csatlakoztatva)."
            << "/dev/ttyUSB0: the device does not exist (the port is not in this computer, or "
               "the adapter is not plugged in).";
        // Without a node to judge, no group is advised (PermissionAdvice has the rest).
        QTest::newRow("no permission, node gone")
            << EACCES << "/nonexistent-lx40/ttyS0"
            << ""
            << "/nonexistent-lx40/ttyS0: nincs jogosultság a port megnyitásához."
            << "/nonexistent-lx40/ttyS0: no permission to open the port.";
        // The name comes from this column and the PID 4711 from the test itself, which sets it
        // whenever a holder is given.
        QTest::newRow("busy, holder known")
            << EBUSY << "/dev/ttyUSB1"
            << "minicom"
            << "/dev/ttyUSB1: a portot egy másik program használja: minicom (PID 4711)."
            << "/dev/ttyUSB1: another program holds the port: minicom (PID 4711).";
        // With no holder the sentence ends after the general statement, with no colon and no empty
        // name behind it.
        QTest::newRow("busy, holder unknown")
            << EBUSY << "/dev/ttyUSB1"
            << ""
            << "/dev/ttyUSB1: a portot egy másik program használja."
            << "/dev/ttyUSB1: another program holds the port.";
        QTest::newRow("i/o error")
            << EIO << "/dev/ttyACM0"
            << ""
            << "/dev/ttyACM0: ki- vagy bemeneti hiba (az átalakító hibás, vagy kihúzták)."
            << "/dev/ttyACM0: input/output error (the adapter is faulty or was unplugged).";
        // An errno without advice of its own falls back to the system's reason plus the number, 28
        // for ENOSPC on Linux. The "%2" in the path must survive the filling in of both.
        QTest::newRow("other errno") << ENOSPC << "/dev/x%2"
                                     << ""
                                     << "/dev/x%2: nincs több hely az eszközön (hibakód 28)"
                                     << "/dev/x%2: no space left on the device (error code 28)";
    }
    // Uses the form of PortOpenReason that takes the error alone; permissionAdvice below passes
    // the advice on the node as well.
    void portOpenReason() {
        QFETCH(int, code);
        QFETCH(QString, path);
        QFETCH(QString, holder);
        QFETCH(QString, hungarian);
        QFETCH(QString, english);
        // The error is made the way a failed open makes it, from the errno, the name of the call
        // and the path. The holder is added afterwards, as it can't be told from an errno.
        CommError error = CommError::FromErrno(code, "open", path.toStdString());
        error.holderProgram = holder.toStdString();
        // A PID goes together with a name: 0 when the holder is unknown, so that no number can
        // slip into that text.
        error.holderPid = holder.isEmpty() ? 0 : 4711;
        QCOMPARE(PortOpenReason(error), hungarian);
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(PortOpenReason(error), english);
        // An error that was never set must give no text in English either; successIsNoReason
        // checks the same in Hungarian.
        QCOMPARE(PortOpenReason(CommError{}), QString());
    }

    // Every kind of reason a window shows, worded from the core's fields with its arguments, in
    // Hungarian and in English. DIR stands for a scratch folder.
    void reasonsFromFields_data() {
        // Only the index goes through the table. A ReasonCase holds a std::function and can't be a
        // column without being registered as a type, so the test looks the case up again by its
        // number.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(reasonCases().size()); ++i)
            QTest::newRow(reasonCases()[std::size_t(i)].name) << i;
    }
    // One row is one case, worded twice from results made anew. The Hungarian comparison has to
    // come first, since the test never switches back itself.
    void reasonsFromFields() {
        QFETCH(int, index);
        const ReasonCase& c = reasonCases()[std::size_t(index)];
        // Without a valid folder path() is empty, and the cases that save would write to names
        // such as "/kept.lx4" in the root of the file system.
        QVERIFY(m_dir.isValid());
        const QString dir = m_dir.path();
        // Decodes the expected text and puts the real folder in place of DIR. Texts without DIR
        // pass through unchanged, so all rows can use it.
        const auto expected = [&](const char* text) {
            return QString::fromUtf8(text).replace(QStringLiteral("DIR"), dir);
        };
        QCOMPARE(c.reason(dir.toStdString()), expected(c.hungarian));
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(c.reason(dir.toStdString()), expected(c.english));
    }

    // A result that holds no failure gives an empty text from each of the wording functions, so a
    // caller can tell from the text alone whether there is something to show.
    void successIsNoReason() {
        QCOMPARE(FileReason(IoResult::success()), QString());
        QCOMPARE(PortOpenReason(CommError{}), QString());
        QCOMPARE(AccessText(AccessAdvice{}), QString());
        // "ő" and "ű" exist in code page 1250 but not in Latin-1, so this also shows that the
        // conversion uses the right table.
        QCOMPARE(EncodingText(utf8ToCp1250("őű")), QString());
    }

    // This is the headline of the notice; the text from PortOpenReason stands below it as the
    // reason. The comparison is letter for letter, including the blank before the Hungarian
    // exclamation mark, which the English text does not have.
    void openFailureInBothLanguages() {
        QCOMPARE(QtUploadHooks::OpenFailureText(),
                 QStringLiteral("A soros port nem nyitaható meg !"));
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(QtUploadHooks::OpenFailureText(),
                 QStringLiteral("The serial port cannot be opened!"));
    }

    // The advice follows the node: a group only where that group may read and write it.
    void permissionAdvice_data() {
        // The kind travels as an int and is cast back in the test, so the enum need not be
        // registered with Qt's type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("hungarian"); // the notice under a refused open
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("detailsHu"); // the details view's cell
        // The group named in the text and in the usermod command is the node's own, taken from the
        // "group" column.
        QTest::newRow("join dialout")
            << int(AccessKind::akJoinGroup) << "dialout"
            << "/dev/ttyUSB0: nincs jogosultság a port megnyitásához. A port a(z) \"dialout\" "
               "csoporté, amely olvashatja és írhatja: csatlakozzon hozzá (sudo usermod -aG "
               "dialout $USER, majd újra bejelentkezés)."
            << "/dev/ttyUSB0: no permission to open the port. The port belongs to the "
               "\"dialout\" group, which may read and write it: join it (sudo usermod -aG "
               "dialout $USER, then log in again)."
            << "nincs jogosultság: a port a(z) dialout csoporté (sudo usermod -aG dialout "
               "$USER, majd újra bejelentkezés)";
        // The node's group is root, which no user should join, so the text proposes a udev rule
        // that gives the port to ruleGroup instead. The last column is empty: the test then checks
        // just how the details cell begins and that it holds no advice to join root.
        QTest::newRow("root only, 0600")
            << int(AccessKind::akAdminRule) << "root"
            << "/dev/ttyUSB0: nincs jogosultság a port megnyitásához: a(z) /dev/ttyUSB0 "
               "tulajdonosa root:root, módja 0600, így nincs olyan csoport, amelyhez egy "
               "felhasználónak érdemes csatlakoznia és olvashatja-írhatja a portot. A "
               "rendszergazda egy udev-szabállyal a(z) dialout csoportnak adhatja "
               "(/etc/udev/rules.d/99-serial.rules: KERNEL==\"ttyUSB0\", GROUP=\"dialout\", "
               "MODE=\"0660\"), majd a felhasználó csatlakozik a(z) dialout csoporthoz."
            << "/dev/ttyUSB0: no permission to open the port: /dev/ttyUSB0 belongs to root:root "
               "with mode 0600, so no group a user should join may read and write it. An "
               "administrator can give it to the dialout group with a udev rule "
               "(/etc/udev/rules.d/99-serial.rules: KERNEL==\"ttyUSB0\", GROUP=\"dialout\", "
               "MODE=\"0660\"), then the user joins the dialout group."
            << "";
    }
    void permissionAdvice() {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(QString, hungarian);
        QFETCH(QString, english);
        QFETCH(QString, detailsHu);
        // The advice is put together from fixed values, so owner, group and mode are the same on
        // each machine the test runs on.
        AccessAdvice advice;
        advice.kind = AccessKind(kind);
        advice.path = "/dev/ttyUSB0";
        // The rule in the expected text matches on this name, KERNEL=="ttyUSB0", while the rest of
        // the text uses the full path.
        advice.kernelName = "ttyUSB0";
        advice.owner = "root";
        advice.group = group.toStdString();
        // Octal, and printed as 0600 in the text on the rule. It is the same in the row that
        // advises joining the group, so the wording follows the kind and does not judge the mode
        // again.
        advice.mode = 0600;
        advice.ruleGroup = "dialout";
        const CommError error = CommError::FromErrno(EACCES, "open", "/dev/ttyUSB0");
        // The notice and the details cell are worded from the same advice, the notice in full
        // sentences and the cell in short form.
        QCOMPARE(PortOpenReason(error, advice), hungarian);
        const QString cell = AccessText(advice);
        // An empty column means there is no exact text to compare. The two checks after it hold
        // for both rows.
        if (!detailsHu.isEmpty())
            QCOMPARE(cell, detailsHu);
        QVERIFY(cell.startsWith(QStringLiteral("nincs jogosultság: ")));
        // Joining the administrators' group is never advised.
        QVERIFY(!cell.contains(QStringLiteral("usermod -aG root")));
        // From here on the texts are English. The cell is asked for again, since the string kept
        // above was worded in Hungarian and does not change.
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(PortOpenReason(error, advice), english);
        QVERIFY(AccessText(advice).startsWith(QStringLiteral("no permission: ")));
    }

    // The items named in words are translated; every other item reads the same in both.
    void listItemsInBothLanguages_data() {
        // The list is passed as an int, like the kind in permissionAdvice, and the index counts
        // from 0.
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("hungarian");
        QTest::addColumn<QString>("english");
        // In this list the index is the number of characters cut. Only 0 gets words added; 7 in
        // the next row is the bare number.
        QTest::newRow("no cut") << int(ValueList::CutCount) << 0 << "0 (nincs levágás)"
                                << "0 (no cutting)";
        QTest::newRow("a cut") << int(ValueList::CutCount) << 7 << "7"
                               << "7";
        QTest::newRow("font") << int(ValueList::Font) << 0 << "Széles (5 karakter)"
                              << "Wide (5 characters)";
        // The brightness list mixes named items and shares: item 2 has words to translate, item 4
        // is "50%" in both languages. The index is a position in the list, not the percentage.
        QTest::newRow("brightness named")
            << int(ValueList::Brightness) << 2 << "Automatikus (világos)"
            << "Automatic (bright)";
        QTest::newRow("brightness share") << int(ValueList::Brightness) << 4 << "50%"
                                          << "50%";
        QTest::newRow("clock mode") << int(ValueList::ClockMode) << 3
                                    << "Megjelenítés 0 tömegnél, és kikapcsolt állapotban is"
                                    << "Show it at weight 0 and while switched off";
        // The "2." in the text is part of the item's words. The index counts from 0, so it is 1
        // for this item.
        QTest::newRow("display version")
            << int(ValueList::DisplayVersion) << 1 << "2. új verzió (~2024-) és az összes rádiós"
            << "2. new version (~2024-) and every radio-linked one";
        // Another list where the index is a position: item 5 reads 9600.
        QTest::newRow("baud rate") << int(ValueList::BaudRate) << 5 << "9600"
                                   << "9600";
        // In the character list the index is the character's code: 13 is the carriage return,
        // shown as its number with the short name behind it.
        QTest::newRow("character") << int(ValueList::Character) << 13 << "#13 (CR)"
                                   << "#13 (CR)";
        // Index 3 is past the end of the font list and gives an empty text, not a failure.
        // everyListItemIsWorded relies on this meaning when it looks for empty items.
        QTest::newRow("no item") << int(ValueList::Font) << 3 << ""
                                 << "";
    }
    void listItemsInBothLanguages() {
        QFETCH(int, list);
        QFETCH(int, index);
        QFETCH(QString, hungarian);
        QFETCH(QString, english);
        const auto valueList = static_cast<ValueList>(list);
        QCOMPARE(ListItemText(valueList, index), hungarian);
        // Checks that the list offered in the windows has as many items as the core accepts. An
        // extra or missing item would let an index be chosen that the core does not know, or hide
        // one that it does.
        QCOMPARE(ListItems(valueList).size(), listSize(valueList));
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(ListItemText(valueList, index), english);
    }

    // Every item of every list has words in both languages.
    void everyListItemIsWorded() {
        // The lists are named one by one, because an enum can't be walked through. A list added to
        // ValueList must be added here too, or its items go unchecked.
        for (const ValueList list :
             {ValueList::BaudRate, ValueList::FrameFormat, ValueList::Character,
              ValueList::CutCount, ValueList::Font, ValueList::Brightness, ValueList::DecimalPoint,
              ValueList::ClockMode, ValueList::DisplayVersion}) {
            // The language is switched inside the loop and the items are fetched anew after it, as
            // strings already made keep their language. The last turn leaves English installed and
            // cleanup takes it back.
            for (const UiLanguage language : {UiLanguage::Hungarian, UiLanguage::English}) {
                QVERIFY(installLanguage(language));
                const QStringList items = ListItems(list);
                QCOMPARE(items.size(), listSize(list));
                // A null QString equals an empty one, so this finds any item without words. The
                // joined list in the message shows where it is: two bars side by side.
                QVERIFY2(!items.contains(QString()), qPrintable(items.join(QLatin1Char('|'))));
            }
        }
    }

    // The settings in words are pairs of caption and value in the order of the packet's fields, so
    // a position here is a position in the packet.
    void settingsInWordsFollowThePacket() {
        DisplaySettings s;
        // Set so that the flag's value reads "igen" or "yes" below.
        s.au = true;
        const auto hu = SettingsInWords(s);
        // Has to come before the access to hu[11]: if the count is wrong the test ends here and
        // does not read past the end of the list.
        QCOMPARE(hu.size(), qsizetype(kPacketFieldCount));
        QCOMPARE(hu.front(), std::make_pair(QStringLiteral("Baudrate"), QStringLiteral("9600")));
        // Position 11 counted from 0, the twelfth field. Caption and value are both translated,
        // while the 9600 of the first pair is the same in both languages.
        QCOMPARE(hu[11],
                 std::make_pair(QStringLiteral("Automatikus kikapcsolás"), QStringLiteral("igen")));
        QVERIFY(installLanguage(UiLanguage::English));
        const auto en = SettingsInWords(s);
        QCOMPARE(en.front(), std::make_pair(QStringLiteral("Baud rate"), QStringLiteral("9600")));
        QCOMPARE(en[11],
                 std::make_pair(QStringLiteral("Automatic switch-off"), QStringLiteral("yes")));
        // Only the caption is compared; the value at this position is whatever text a default
        // DisplaySettings holds.
        QCOMPARE(en[10].first, QStringLiteral("Text to show"));
    }

    // The caption is rich text with the button's name and the link filled in. The link is text
    // from outside the sentence, so its special characters must be escaped, while the tags of the
    // sentence itself must stay tags.
    void clockCaptionIsOneTextWithTheLinkEscaped() {
        // The address holds each thing that could go wrong: "&", "<" and ">" for the markup, and
        // "%1" for the filling in of the places.
        const QString caption = ClockInstructionCaption(QStringLiteral("Feltöltés"),
                                                        QStringLiteral("https://x.hu/?a=1&b=<%1>"));
        QVERIFY(caption.contains(QStringLiteral("és kattintson a \"Feltöltés\" gombra a teszt")));
        // "b=<%1>" has become "b=&lt;%1&gt;": the brackets are escaped and the "%1" is still
        // there, not replaced by the button's name.
        QVERIFY(caption.endsWith(
            QStringLiteral("talál a <a>https://x.hu/?a=1&amp;b=&lt;%1&gt;</a> oldalon.")));
        // The "<b>" here belongs to the sentence and is not escaped, which shows that the escaping
        // touches the link alone.
        QVERIFY(caption.startsWith(
            QStringLiteral("Feltöltésre (az óra beállítására) csak a<b> kijelző indulása")));
        // One opening tag means that the address stands in the caption once and that nothing in it
        // was taken for a further link.
        QCOMPARE(caption.count(QStringLiteral("<a>")), 1);
    }
};

// Supplies main() with an application object and runs the slots of the class. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
