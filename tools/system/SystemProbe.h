#pragma once

#include "tools/system/SystemReport.h"

// Asks the platform for the facts of the System Info report: Qt's system,
// screen, storage and network classes, the environment and /proc/uptime.
namespace SystemProbe {

SystemReport::Facts Gather();

// Mounted volumes worth listing: real devices, not pseudo, snap or loop
// mounts; the root file system first, as the boot drive.
std::vector<std::optional<SystemReport::Volume>> Volumes();

}  // namespace SystemProbe
