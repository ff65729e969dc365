#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// The signals that ask a process to end end the application as File > Quit
// does: SIGTERM (`kill`, a service manager, a logout), SIGINT (Ctrl+C in its
// terminal) and SIGHUP (its terminal or session went away). `quit` runs on
// the thread that made this object, from its event loop, so the window
// stores its frame, the settings are saved and the socket goes.
//
// A signal may land on any thread (threads run before the application
// object, so no signal mask can be relied on), and a handler may do almost
// nothing: it writes one byte to a pipe whose read end the event loop
// watches. `quit` runs once, however many of these signals come: SIGTERM and
// SIGHUP may come again and again (a closed terminal sends SIGHUP twice)
// and are answered each time, doing nothing more. SIGINT is answered once:
// a second one ends the process at once, as a user who presses Ctrl+C twice
// expects. A signal that was ignored when this object was made (nohup, a
// background job) stays ignored.
//
// One object at a time. Destroying it puts back the handling there was
// before for each signal that still has this object's handler (a SIGINT
// that was received is the system's again already).
class QuitSignals : public QObject {
 public:
  explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signals this object took: SIGTERM, SIGINT and SIGHUP, less those
  // found ignored.
  const std::vector<int>& Handled() const { return mHandled; }
  // Why the signals are not answered; empty when all is well.
  QString Problem() const { return mProblem; }

 private:
  void Received();

  std::function<void()> mQuit;
  bool mQuitAsked = false;
  std::vector<int> mHandled;
  std::unique_ptr<QSocketNotifier> mNotifier;
  QString mProblem;
};
