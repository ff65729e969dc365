#pragma once

#include <QString>

// The update check. So far: the application's version as text.
namespace UpdateManager {

// "1.1.0": the application's major, minor and third version numbers.
QString CurrentVersion();

}  // namespace UpdateManager
