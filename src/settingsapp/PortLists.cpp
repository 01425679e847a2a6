#include "settingsapp/PortLists.h"

#include "seriallink/PortNames.h"

namespace lx40 {

// SEAM: lists the aliases only until the serial link's ListComPorts is available.
PortListing listSerialPorts() {
    PortListing listing;
    const PortAliases aliases = PortAliases::FromEnvironment();
    for (const PortAliases::Alias& alias : aliases.Entries()) {
        const QString name = QString::fromStdString(ComName(alias.number));
        listing.plain << name;
        listing.named << name + QStringLiteral(" - ") + QString::fromStdString(alias.path);
    }
    return listing;
}

} // namespace lx40
