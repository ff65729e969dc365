// System Info's entry point in the module that holds what needs Qt Network.
#include "tools/system/NetworkInterfaces.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT void MossglintReadNetworkInterfaces(NetworkInterfaces::Entries& entries) {
  NetworkInterfaces::Read(entries);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(MossglintReadNetworkInterfaces), NetworkInterfaces::Reader>);
