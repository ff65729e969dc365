#pragma once

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// One running application per user data folder, so that two processes never
// write the same settings file. The process that runs holds a lock on the
// file "instance.lock" in the data folder for as long as it lives (the
// system lets go of it when the process ends, however it ends) and listens on
// a local socket named after the folder, in XDG_RUNTIME_DIR, or in the
// user's private temporary folder when that is unset or too long a path for
// a socket. A later start finds the lock taken and connects: the connection
// is the whole request, the running process shows its window and answers
// "shown\n", and the later start ends.
//
// A socket left by a process that was killed is removed by the next process
// that takes the lock, before it listens: the lock, not the socket, says who
// runs. Two starts at once race only for the lock, which one of them wins.
class SingleInstance {
 public:
  enum class Start {
    // This process holds the folder, or nothing could be claimed (Problem()
    // says why) and it runs as it would without the lock.
    Run,
    // The running process has shown its window; this start ends.
    HandedOver,
    // Another process holds the folder but did not answer in time.
    NoAnswer,
  };

  // How long a later start tries: a holder that is still starting listens
  // only once its window is made, and one that is quitting lets the lock go
  // only once its settings are saved.
  static constexpr int kWaitMs = 10000;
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
  // `show` runs for each, before the answer. Does nothing unless this
  // process holds the folder. Call once the window can be shown. False when
  // it cannot listen (Problem() says why): later starts then wait for this
  // process to end.
  bool Listen(std::function<void()> show);
  // Later starts find no one listening and wait for the lock.
  void StopListening();

  // Why this process runs without holding the folder, or why it does not
  // listen; empty when all is well.
  QString Problem() const { return mProblem; }
  // The socket's path for this data folder (empty when there is no place
  // for one).
  QString SocketPath() const { return mSocketPath; }

 private:
  void Accept();

  QString mDataFolder;
  QString mSocketPath;
  QString mProblem;
  QString mSocketProblem;
  int mLockFd = -1;
  bool mHeld = false;
  int mListenFd = -1;
  std::unique_ptr<QSocketNotifier> mNotifier;
  std::function<void()> mShow;
};
