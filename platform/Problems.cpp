/*
 * Describes an escaped exception in a dialog and holds back those that follow too closely.
 * UnhandledException takes its text from ClassName and Message, which rethrow the pointer to look
 * inside, so it must not be null. The two variables below decide whether a call shows anything.
 */
#include "platform/Problems.h"

#include "base/VisibleText.h"
#include "platform/Dialogs.h"
#include "platform/Ticks.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

bool mReportingError = false;
double mQuietUntilTicks = 0;

QString Demangle(const char* name) {
  if (name == nullptr) return QStringLiteral("unknown exception");
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  QString result = QString::fromLatin1(status == 0 && readable != nullptr ? readable : name);
  // The demangler allocates its result with malloc; on failure the pointer is null, which free
  // accepts.
  std::free(readable);
  return result;
}

}  // namespace

namespace Problems {

QString ClassName(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Demangle(typeid(e).name());
  } catch (...) {
    // Names thrown values that are not a std::exception: `throw 42` gives "int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return Demangle(type != nullptr ? type->name() : nullptr);
  }
}

QString Message(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return {};
  }
}

bool UnhandledException(std::exception_ptr error) {
  if (mReportingError) return true;
  if (mQuietUntilTicks > Ticks::Now()) return true;
  // Set before the dialog opens, so that an exception raised meanwhile returns at the first check.
  mReportingError = true;
  const QString explanation =
      "Something unexpected happened, so the last action may not have finished. Mossglint will keep running.\n\n" +
      ClassName(error) + ": " + VisibleText::Of(Message(error));
  try {
    Dialogs::ShowProblem("Mossglint ran into a problem.", explanation);
  } catch (...) {
    // Failing to show the dialog must not leave reporting switched off.
  }
  mReportingError = false;
  // Counted from the closing: closed at tick 1000, reports resume at 1180.
  mQuietUntilTicks = Ticks::Now() + kQuietTicks;
  return true;
}

bool ReportingError() { return mReportingError; }

double QuietUntilTicks() { return mQuietUntilTicks; }

void ResetForTesting() {
  mReportingError = false;
  mQuietUntilTicks = 0;
}

}  // namespace Problems
