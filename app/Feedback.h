#pragma once

#include <QString>

// The vendor's feedback form, opened in the default web browser with the
// kind of feedback, the application's version and the operating system.
namespace Feedback {

// The server the form lives on.
inline constexpr const char* kServer = "https://mossglint.app";

// The operating system: distribution, version and processor, such as
// "Debian GNU/Linux 12 (x86-64)".
QString SystemText();
// The same from the text of an os-release file and a processor name as
// QSysInfo::currentCpuArchitecture gives it.
QString SystemTextFrom(const QString& osRelease, const QString& cpuArchitecture);

// The form's address for `type` ("bug" or "suggestion"); the type goes in
// as given, the version and system text are percent-encoded.
QString Address(const QString& type);

void Open(const QString& type);

}  // namespace Feedback
