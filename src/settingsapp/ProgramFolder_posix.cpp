#include "settingsapp/ProgramFolder.h"

namespace lx40 {

QStringList installedProgramsFolders() {
    return {};
}

} // namespace lx40
