/*
 * Holds one pending press, which UserInput sets and a successful Take spends or NewPage discards.
 */
#include "tools/preview/OutsideOpenings.h"

void OutsideOpenings::UserInput(qint64 now) {
  mPressAt = now;
  mPressPending = true;
}

void OutsideOpenings::NewPage() {
  mPressPending = false;
  mOpened = 0;
}

bool OutsideOpenings::Take(qint64 now, bool scriptsRun) {
  // A press at 1000 still counts at 3000, not at 3001.
  if (!mPressPending || now < mPressAt || now - mPressAt > kPressWindow) return false;
  if (scriptsRun && mOpened >= kPerPage) return false;
  mPressPending = false;
  ++mOpened;
  return true;
}
