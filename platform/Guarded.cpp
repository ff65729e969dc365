/*
 * Runs a callable and hands whatever it throws to the problem report, not the caller.
 */
#include "platform/Guarded.h"

#include "platform/Problems.h"

namespace Guarded {

void ReportCurrentException() { Problems::UnhandledException(std::current_exception()); }

void Run(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    ReportCurrentException();
  }
}

}  // namespace Guarded
