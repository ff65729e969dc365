#pragma once

// Which of a preview page's script dialogs (alert, confirm, prompt) reach
// the user. A dialog belongs to the page that asked for it: the page waits
// for the answer, the rest of the application does not. As browsers do, a
// page load shows a few dialogs and then no more, and from its second
// dialog on the user may stop the rest; a page that was left, or whose
// scripts were turned off, shows none. A dialog that is not shown answers
// as if cancelled.
class ScriptDialogs {
 public:
  // Dialogs one page load may show.
  static constexpr int kPerPage = 3;

  // A new page is loading: it has shown nothing and may show dialogs.
  void NewPage();
  // Whether the page's next dialog is shown; a yes counts it.
  bool Take();
  // Whether the dialog just taken offers to stop the page's further ones.
  bool OfferStop() const { return mShown > 1; }
  // The page shows no more dialogs until the next page.
  void Stop() { mStopped = true; }
  bool Stopped() const { return mStopped; }

 private:
  int mShown = 0;
  bool mStopped = false;
};
