/*
 * Joins App's three version constants with dots: 2, 0 and 13 give "2.0.13".
 */
#include "app/UpdateManager.h"

#include "app/App.h"

namespace UpdateManager {

QString CurrentVersion() {
  return QString::number(App::kMajorVersion) + "." + QString::number(App::kMinorVersion) + "." +
         QString::number(App::kBugVersion);
}

}  // namespace UpdateManager
