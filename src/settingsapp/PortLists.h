// The PC's serial ports as the settings window lists them: plain names ("COM3") for the upload
// port list and named lines ("COM3 - <display name>") for the Info page. Detection honours
// LX40_SYSROOT (the root of the device tree) and the LX40_PORTS / alias-file aliases.
// GUI thread (blocking reads of sysfs); an unreadable tree simply lists fewer ports.
#pragma once

#include <QStringList>

namespace lx40 {

struct PortListing {
    QStringList plain;
    QStringList named;
};

PortListing listSerialPorts();

} // namespace lx40
