/*
 * Makes the checker through a function found by name in the network module, so the caller needs no
 * link to Checker's constructor.
 */
#include "platform/LazyModule.h"
#include "app/update/UpdateChecker.h"

namespace UpdateKit {

Checker* NewChecker(const QString& feedURL, const QString& currentVersion, const QString& product,
                    const SendFunction& send) {
  // The name must match the module's extern "C" function, and CheckerMaker its signature, which
  // the module asserts.
  return LazyModule::Function<CheckerMaker>(QStringLiteral("mossglint_network.so"), "MossglintNewUpdateChecker")(
      feedURL, currentVersion, product, send);
}

}  // namespace UpdateKit
