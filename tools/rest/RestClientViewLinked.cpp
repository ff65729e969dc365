/*
 * Constructs RestClientUI directly, handing the caller a new object per call.
 */
#include "tools/rest/RestClientView.h"

#include "tools/rest/RestClientUI.h"

namespace RestClientView {

ToolView* New() { return new RestClientUI(); }

}  // namespace RestClientView
