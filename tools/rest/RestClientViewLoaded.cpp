#include "tools/rest/RestClientView.h"

#include "app/LazyModule.h"

namespace RestClientView {

ToolView* New() {
  return LazyModule::Function<Maker>(QStringLiteral("mossglint_network.so"), "MossglintNewRestClientView")();
}

}  // namespace RestClientView
