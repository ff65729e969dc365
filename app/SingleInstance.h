#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

// One running application per user data folder, so that two processes never
// write the same settings file. The process that runs holds a lock on the
// file "instance.lock" in the data folder for as long as it lives (the
// system lets go of it when the process ends, however it ends) and listens on
// a local socket named after the folder. A later start finds the lock taken
// and connects: the connection is the whole request, the running process
// answers "shown\n" and shows its window, and the later start ends.
//
// Every start judges where the socket lives from the folders as they are,
// the same way: in XDG_RUNTIME_DIR when that names the user's own folder
// (mode 0700, not a link; the running process makes it so when it is
// missing) and a socket can be made there, otherwise in the user's private
// temporary folder. A folder another user can write is never used, as they
// could remove or replace the socket. A later start asks in both folders,
// the runtime folder first, so it reaches the running process whichever it
// chose, also when the runtime folder came to be after it listened.
//
// A socket left by a process that was killed is removed by the next process
// that takes the lock, before it listens: the lock, not the socket, says who
// runs. Two starts at once race only for the lock, which one of them wins.
//
// Requests are folded together: at most one show of the window waits at a
// time, it answers every request that came meanwhile, and shows follow each
// other at least kShowGapMs apart; each turn of the event loop answers a
// bounded number of connections. So a flood of connections neither holds
// the window thread for long nor piles up work.
class SingleInstance {
 public:
  enum class Start {
    // This process holds the folder, or nothing could be claimed (Problem()
    // says why) and it runs as it would without the lock.
    Run,
    // The running process has taken the request to show its window; this
    // start ends.
    HandedOver,
    // Another process holds the folder, but this start could not reach it
    // in time (Problem() says why).
    NoAnswer,
  };

  // How long a later start tries: a holder that is still starting listens
  // only once its window is made, and one that is quitting lets the lock go
  // only once its settings are saved.
  static constexpr int kWaitMs = 10000;
  // The least time from the end of one show of the window to the next.
  static constexpr int kShowGapMs = 250;
  static constexpr const char* kAnswer = "shown\n";

  // `dataFolder` empty: there is nothing to claim.
  explicit SingleInstance(const QString& dataFolder);
  // Stops listening, then lets the lock go.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the folder for this process, or asks the process that holds it to
  // show its window, trying both in turn until `waitMs` have passed.
  Start ClaimOrHandOver(int waitMs = kWaitMs);

  // Answers later starts from now on, on the calling thread's event loop:
  // each is answered at once, and `show` runs soon after for all that came
  // meanwhile. Does nothing unless this process holds the folder. Call once
  // the window can be shown. False when it cannot listen (Problem() says
  // why): later starts then wait for this process to end.
  bool Listen(std::function<void()> show);
  // Later starts find no one listening and wait for the lock.
  void StopListening();

  // Why this process runs without holding the folder, why it does not
  // listen, or why a later start could not reach the running process; empty
  // when all is well.
  QString Problem() const { return mProblem; }
  // The socket this process listens on; empty while it does not.
  QString SocketPath() const { return mSocketPath; }
  // The socket's file name for a data folder: the same for every spelling
  // of the folder's path (a link to it, a trailing slash), different for
  // another folder.
  static QString SocketName(const QString& dataFolder);

 private:
  void Accept();
  void ShowSoon();

  QString mDataFolder;
  QString mSocketPath;
  QString mProblem;
  int mLockFd = -1;
  bool mHeld = false;
  int mListenFd = -1;
  std::unique_ptr<QSocketNotifier> mNotifier;
  std::unique_ptr<QTimer> mShowTimer;
  // Since the last show ended; invalid before the first.
  QElapsedTimer mSinceShow;
  std::function<void()> mShow;
};
