/*
 * Grants a page load up to kPerPage dialogs, none after Stop.
 */
#include "tools/preview/ScriptDialogs.h"

void ScriptDialogs::NewPage() {
  mShown = 0;
  mStopped = false;
}

bool ScriptDialogs::Take() {
  if (mStopped || mShown >= kPerPage) return false;
  ++mShown;
  return true;
}
