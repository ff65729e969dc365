/*
 * Asks LazyModule for the module's reader and lets it fill the list returned.
 */
#include "tools/system/NetworkInterfaces.h"

#include "platform/LazyModule.h"

namespace NetworkInterfaces {

Entries List() {
  Entries entries;
  LazyModule::Function<Reader>(QStringLiteral("mossglint_network.so"), "MossglintReadNetworkInterfaces")(entries);
  return entries;
}

}  // namespace NetworkInterfaces
