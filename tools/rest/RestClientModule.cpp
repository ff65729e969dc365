// The REST Client view's entry point in the module that holds what needs Qt
// Network.
#include "tools/rest/RestClientUI.h"
#include "tools/rest/RestClientView.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT ToolView* MossglintNewRestClientView() { return new RestClientUI(); }

}  // extern "C"

static_assert(std::is_same_v<decltype(MossglintNewRestClientView), RestClientView::Maker>);
