// The update checker's entry point in the module that holds what needs Qt
// Network.
#include "app/update/UpdateChecker.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT UpdateKit::Checker* MossglintNewUpdateChecker(const QString& feedURL, const QString& currentVersion,
                                                            const QString& product,
                                                            const UpdateKit::SendFunction& send) {
  return new UpdateKit::Checker(feedURL, currentVersion, product, send);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(MossglintNewUpdateChecker), UpdateKit::CheckerMaker>);
