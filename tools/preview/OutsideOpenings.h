#pragma once

#include <QtGlobal>

// Which of a preview page's navigations may open outside the application.
// With scripts on, a page starts navigations of its own that the engine
// reports as link clicks (a script's a.click(), a timed change of
// location). So only a navigation soon after a press of the user's on the
// page opens outside, one per press; and while the page's scripts run, a
// page load gets a few at most, since a script can answer every press with
// a click of its own. Without scripts every link the user clicks opens.
// Times are milliseconds on any steady clock.
class OutsideOpenings {
 public:
  // How long after a press its navigation may come.
  static constexpr qint64 kPressWindow = 2000;
  // Openings a page whose scripts run gets from the load that showed it.
  static constexpr int kPerPage = 5;

  // The user pressed or released a mouse button or a key on the page.
  void UserInput(qint64 now);
  // A new page is loading: it has opened nothing, and no earlier press
  // counts for it.
  void NewPage();
  // Whether a navigation at `now` may open outside; a yes uses up the press.
  // `scriptsRun`: whether the page's scripts run, which caps its openings.
  bool Take(qint64 now, bool scriptsRun);

 private:
  qint64 mPressAt = 0;
  bool mPressPending = false;
  int mOpened = 0;
};
