#include "settingsapp/ProgramFolder.h"

namespace lx40 {

QStringList installedProgramsFolders() {
    QStringList out;
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString folder = qEnvironmentVariable(name);
        if (!folder.isEmpty() && !out.contains(folder, Qt::CaseInsensitive))
            out << folder;
    }
    return out;
}

} // namespace lx40
