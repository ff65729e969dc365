#pragma once

#include "tools/system/SystemReport.h"

#include <optional>
#include <vector>

// The machine's network interfaces for the System Info report, one address
// each (IPv4 where there is one), in the platform's order; an entry the
// platform reports as invalid stays empty.
//
// Reading them needs Qt Network, whose libraries take long to load, so the
// application reads them in the module mossglint_network.so, loaded the first
// time the report is gathered (NetworkInterfacesLoaded.cpp); tests link the
// reader in (NetworkInterfacesLinked.cpp). Which file defines List is chosen
// at link time, by linking system_app or system_ui.
namespace NetworkInterfaces {

using Entries = std::vector<std::optional<SystemReport::Interface>>;

// Throws std::runtime_error with a sentence when the module cannot be loaded.
Entries List();

// Appends the interfaces to `entries`; what the module's entry point runs.
void Read(Entries& entries);

// The module's entry point has this type.
using Reader = void(Entries& entries);

}  // namespace NetworkInterfaces
