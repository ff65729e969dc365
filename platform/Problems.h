#pragma once

#include <QString>

#include <exception>

// The application's answer to an exception that escaped an event handler:
// one dialog, "Mossglint ran into a problem.", naming the exception's class
// and message; then a quiet period of 180 ticks (3 seconds) after it closes,
// during which further exceptions show nothing. Exceptions raised while the
// dialog is on screen are swallowed too, so dialogs never nest.
namespace Problems {

inline constexpr double kQuietTicks = 180;

// Reports `error` as described above; always true (the application goes on).
bool UnhandledException(std::exception_ptr error);

// The exception's class name, demangled ("std::runtime_error"), and its
// message (empty when it has none).
QString ClassName(std::exception_ptr error);
QString Message(std::exception_ptr error);

// State, for tests: true while the dialog is on screen; the tick count until
// which further exceptions are swallowed.
bool ReportingError();
double QuietUntilTicks();
void ResetForTesting();

}  // namespace Problems
