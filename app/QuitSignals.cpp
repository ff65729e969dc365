#include "app/QuitSignals.h"

#include "platform/Guarded.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 before the pipe is made. The
// pipe lasts as long as the process: a handler that began just before its
// object went may still write, and a write end closed under it could be a
// file's by then, a read end closed under it would raise SIGPIPE.
std::atomic<int> gWriteFd{-1};
int gReadFd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the pipe's end without a lock");

// What the process did with each signal before this object took it.
struct sigaction gBefore[NSIG];

extern "C" void OnQuitSignal(int signal) {
  const int saved = errno;
  const int fd = gWriteFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    // A full pipe already holds a request to quit.
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = saved;
}

// Makes the pipe once; false with `why` set when it cannot.
bool MakePipe(QString& why) {
  if (gReadFd >= 0) return true;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    why = QStringLiteral("could not make a pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  gReadFd = ends[0];
  gWriteFd.store(ends[1]);
  return true;
}

// Reads what the pipe holds; true when it held anything.
bool Drain() {
  bool any = false;
  char bytes[64];
  for (;;) {
    const ssize_t got = read(gReadFd, bytes, sizeof(bytes));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return any;
    any = true;
  }
}

bool OursIsInstalled(int signal) {
  struct sigaction now {};
  if (sigaction(signal, nullptr, &now) != 0) return false;
  return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == OnQuitSignal;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit, QObject* parent) : QObject(parent), mQuit(std::move(quit)) {
  if (!MakePipe(mProblem)) return;
  // Left by a signal an earlier object took just as it went.
  Drain();
  mNotifier = std::make_unique<QSocketNotifier>(gReadFd, QSocketNotifier::Read);
  Guarded::Connect(mNotifier.get(), &QSocketNotifier::activated, this, [this] { Received(); });
  for (const int signal : kQuitSignals) {
    if (sigaction(signal, nullptr, &gBefore[signal]) != 0) continue;
    // Whoever started the process asked for this signal to pass it by.
    if ((gBefore[signal].sa_flags & SA_SIGINFO) == 0 && gBefore[signal].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on. SIGTERM and SIGHUP stay answered: a
    // closed terminal sends SIGHUP twice (from its shell and from the
    // kernel), a service manager may repeat SIGTERM, and a second one must
    // not end the process before its frame and settings are saved. Only a
    // second SIGINT does what it does by default, the way out a user who
    // presses Ctrl+C twice expects.
    action.sa_flags = SA_RESTART | (signal == SIGINT ? SA_RESETHAND : 0);
    if (sigaction(signal, &action, nullptr) == 0) mHandled.push_back(signal);
  }
}

QuitSignals::~QuitSignals() {
  for (const int signal : mHandled)
    if (OursIsInstalled(signal)) sigaction(signal, &gBefore[signal], nullptr);
  mNotifier.reset();
}

void QuitSignals::Received() {
  // However many signals came, and whenever they came, one quit answers
  // them all.
  if (!Drain() || mQuitAsked || !mQuit) return;
  mQuitAsked = true;
  mQuit();
}
