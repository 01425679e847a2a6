/*
 * Failures are gathered here as plain fields and worded only when Describe() is called. The
 * factories start from a default, successful IoResult and fill in just the fields their kind of
 * failure needs. As the failure travels up through a save, savingTo() and leftUnchanged() return
 * marked copies of it and hand a success back unmarked. Describe() then joins step, path, reason
 * and the note on the unchanged file. The words of a refusal come from the fields its kind reads,
 * so whoever creates a refusal and its case in refusalText() must agree on them.
 */
#include "settings/IoResult.h"

#include <cerrno>
#include <cstring>

namespace lx40 {

namespace {

// The English words of a refusal of our own (the reason after "<step> <path>: ").
std::string refusalText(const IoResult& r) {
    const std::string bound = std::to_string(r.limit);
    switch (r.refusal) {
    case IoRefusal::None:
        return {};
    case IoRefusal::NotRegular:
        return "not a regular file";
    case IoRefusal::NoFileName:
        return "no file name given";
    case IoRefusal::FileBytes:
        // `saving` picks the wording: a load speaks of the file as it is, a save of the file as it
        // would have become.
        return std::string(r.saving ? "the file would be larger than "
                                    : "the file is larger than ") +
               describeBound(r.limit);
    case IoRefusal::FileLines:
        return std::string(r.saving ? "the file would have more than "
                                    : "the file has more than ") +
               bound + " lines";
    case IoRefusal::Encoding:
        return "the file is written in " + r.text +
               " (it begins with that byte-order mark), not in code page 1250; save it in code "
               "page 1250 (Windows-1250)";
    case IoRefusal::FileSections:
        return std::string(r.saving ? "the file would have more than "
                                    : "the file has more than ") +
               bound + " sections";
    // err2 belongs to the attributes and err to the journal file beside the file. A size-related
    // err2 gets its own words, because strerror(ENOSPC) would tell the user that the disk is full.
    case IoRefusal::NoJournal:
        // Two places were tried: the file's attributes, then a file beside it in its folder.
        return std::string("the file cannot be rewritten safely in place: no journal can be "
                           "kept (") +
               (AttributeTooSmall(r.err2)
                    ? "the file system keeps no attribute of " + describeBound(r.limit) +
                          " with the file, though the disk is not full"
                    : std::string("in its attributes: ") + std::strerror(r.err2)) +
               "; no journal file can be made in its folder: " + std::strerror(r.err) + ")";
    case IoRefusal::SectionName:
        return "invalid section name \"" + r.text + "\"";
    case IoRefusal::KeyName:
        return "invalid key name \"" + r.text + "\"";
    case IoRefusal::LineBreak:
        return "cannot store " + r.name + ": it holds a line break";
    case IoRefusal::Unencodable:
        return "cannot store " + r.name + ": " + r.encoding.Describe();
    case IoRefusal::UnknownKey:
        return "unknown key \"" + r.name + "\"";
    case IoRefusal::NotAValue:
        return "\"" + r.text + "\" is not a value of " + r.name + " (allowed: 0 to " + bound + ")";
    case IoRefusal::NotAFlag:
        return "\"" + r.text + "\" is not a value of " + r.name + " (allowed: 0 or 1)";
    case IoRefusal::TextLength:
        return "the error text \"" + r.text + "\" is longer than " + std::to_string(r.limit) +
               " characters";
    case IoRefusal::NoFolder:
        return "cannot create the folder " + r.name;
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn about a kind that was added without words.
    return {};
}

} // namespace

const char* ioErrorStep(IoError error) {
    switch (error) {
    case IoError::None:
        return "";
    case IoError::Open:
        return "cannot open";
    case IoError::Read:
    // These two are found out when the file is to be read, so they share the phrase of a failed
    // read; the refusal text gives the actual reason.
    case IoError::NotRegular:
    case IoError::TooLarge:
        return "cannot read";
    case IoError::Create:
        return "cannot create";
    case IoError::Write:
        return "cannot write";
    case IoError::Replace:
        return "cannot replace";
    case IoError::Lock:
        return "cannot lock";
    case IoError::Invalid:
        return "cannot store";
    }
    return "";
}

bool AttributeTooSmall(int err) {
    return err == ENOSPC || err == E2BIG || err == ERANGE;
}

std::string describeBound(std::size_t bytes) {
    // Only whole MiB are shortened: 4194304 gives "4 MiB", 4194305 gives "4194305 bytes". Zero is
    // divisible too, so the lower bound keeps it at "0 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// `refusal` stays None, which is what makes Describe() fall back to the system's words for `err`.
IoResult IoResult::fromErrno(IoError error, const std::string& path, int err) {
    IoResult r;
    r.error = error;
    r.path = path;
    r.err = err;
    return r;
}

IoResult IoResult::refused(IoError error, const std::string& path, IoRefusal refusal,
                           std::size_t limit) {
    IoResult r;
    r.error = error;
    r.path = path;
    r.refusal = refusal;
    r.limit = limit;
    return r;
}

// Leaves `path` empty, since a name or value is checked without regard to a file; savingTo() can
// add the file later.
IoResult IoResult::invalid(IoRefusal refusal, std::string name, std::string text,
                           std::size_t limit) {
    IoResult r;
    r.error = IoError::Invalid;
    r.refusal = refusal;
    r.name = std::move(name);
    r.text = std::move(text);
    r.limit = limit;
    return r;
}

IoResult IoResult::unencodable(std::string key, const Cp1250Encoded& encoding) {
    IoResult r = invalid(IoRefusal::Unencodable, std::move(key));
    r.encoding = encoding;
    return r;
}

IoResult IoResult::savingTo(const std::string& file) const {
    IoResult r = *this;
    if (!r.ok()) {
        r.saving = true;
        // A failure that already names a file keeps that name, so the message points at the file
        // that really failed.
        if (r.path.empty())
            r.path = file;
    }
    return r;
}

IoResult IoResult::leftUnchanged() const {
    IoResult r = *this;
    if (!r.ok())
        r.unchanged = true;
    return r;
}

std::string IoResult::Describe() const {
    if (ok())
        return {};
    // Our own refusal comes first, then the system's own text where there is one, and strerror()
    // last.
    std::string why = refusal != IoRefusal::None ? refusalText(*this)
                      : !systemText.empty()      ? systemText
                                                 : std::string(std::strerror(err));
    // `saving` replaces the step's phrase: an Open failure on "a.ini" reads "cannot open a.ini:
    // ..." alone, but "cannot save a.ini: ..." after savingTo(). Without a path the reason stands
    // by itself.
    if (!path.empty())
        why = std::string(saving ? "cannot save" : ioErrorStep(error)) + " " + path + ": " + why;
    if (unchanged)
        why += " (the file was left unchanged)";
    return why;
}

} // namespace lx40
