/*
 * Looks up the entry point by name, then calls it for the view.
 */
#include "tools/rest/RestClientView.h"

#include "platform/LazyModule.h"

namespace RestClientView {

ToolView* New() {
  return LazyModule::Function<Maker>(QStringLiteral("mossglint_network.so"), "MossglintNewRestClientView")();
}

}  // namespace RestClientView
