#pragma once

#include <QString>

// What the About window tells of the application beyond its version (which
// the update check knows). The application hands one to
// AboutWindow::SetHost at start-up and keeps it for its whole life; a
// window asks it afresh each time it opens.
class AboutHost {
 public:
  // The tools registered now.
  virtual int ToolCount() const = 0;
  // The vendor's web site, such as "https://mossglint.app".
  virtual QString Website() const = 0;

 protected:
  ~AboutHost() = default;
};
