/*
 * Makes the checker by calling its constructor directly, so a program built with this definition
 * must link the checker's code itself.
 */
#include "app/update/UpdateChecker.h"

namespace UpdateKit {

Checker* NewChecker(const QString& feedURL, const QString& currentVersion, const QString& product,
                    const SendFunction& send) {
  return new Checker(feedURL, currentVersion, product, send);
}

}  // namespace UpdateKit
