#include "app/SingleInstance.h"

#include "base/PrivateFolder.h"
#include "base/PrivateTempFolder.h"
#include "platform/Guarded.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using PrivateFolder::Missing;

// Pause between two tries of a later start.
constexpr int kRetryMs = 50;
// A connection made just before the wait ends still gets this long for its
// answer.
constexpr int kLeastAnswerMs = 1000;
// Connections answered in one turn of the event loop; the rest wait for the
// next turn, after whatever else the loop has to do.
constexpr int kAnswersPerTurn = 32;
// Connections the system keeps waiting for the running process.
constexpr int kBacklog = 64;

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A failure's sentence as a clause of a longer one: "The runtime folder /x
// is a link." becomes "the runtime folder /x is a link".
QString Clause(const char* sentence) {
  QString clause = QString::fromUtf8(sentence);
  if (clause.endsWith('.')) clause.chop(1);
  if (clause.size() > 1 && clause[1].isLower()) clause[0] = clause[0].toLower();
  return clause;
}

bool FillAddress(const QString& path, sockaddr_un& address) {
  const QByteArray native = QFile::encodeName(path);
  if (std::size_t(native.size()) >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
  return true;
}

// Where a socket may be: its path, or why there is none in that folder.
struct Place {
  QString path;
  QString whyNot;
};

Place InFolder(const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  sockaddr_un address{};
  if (!FillAddress(path, address)) return {{}, "the folder " + folder + " is too long a path for a socket"};
  return {path, {}};
}

// XDG_RUNTIME_DIR, when it names the user's own folder.
Place RuntimePlace(const QString& name, Missing missing) {
  const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty()) return {{}, "XDG_RUNTIME_DIR is not set"};
  if (!QDir::isAbsolutePath(folder)) return {{}, "XDG_RUNTIME_DIR (" + folder + ") is not an absolute path"};
  try {
    PrivateFolder::Ensure(folder, "the runtime folder", missing);
  } catch (const std::exception& e) {
    return {{}, Clause(e.what())};
  }
  return InFolder(folder, name);
}

// The user's private temporary folder.
Place FallbackPlace(const QString& name, Missing missing) {
  try {
    return InFolder(PrivateTempFolder::Path(missing), name);
  } catch (const std::exception& e) {
    return {{}, Clause(e.what())};
  }
}

// The places of the socket, in the order a start tries them. The running
// process makes a missing folder; a later start only looks.
std::vector<Place> Places(const QString& name, Missing missing) {
  return {RuntimePlace(name, missing), FallbackPlace(name, missing)};
}

// A listening socket at `path`, or -1 with `why` set.
int ListenAt(const QString& path, QString& why) {
  sockaddr_un address{};
  FillAddress(path, address);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    why = "could not make a socket: " + SystemError();
    return -1;
  }
  // Whatever socket is at the name is one of an earlier holder, which
  // ended: this process holds the lock now. (Anything else stays, and the
  // name cannot be bound.)
  struct stat info {};
  if (lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode)) unlink(address.sun_path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, kBacklog) != 0) {
    why = "could not listen on " + path + ": " + SystemError();
    close(fd);
    return -1;
  }
  return fd;
}

// What asking at one place came to.
struct Asked {
  bool answered = false;
  // Connected, and the wait for the answer is spent.
  bool waited = false;
  QString why;
};

// Connects to the running process at `socketPath` and waits up to `waitMs`
// for its answer.
Asked AskToShow(const QString& socketPath, int waitMs) {
  sockaddr_un address{};
  FillAddress(socketPath, address);
  // Not blocking: a running process that takes no connections (stopped, or
  // flooded) leaves the system's queue full, and a blocking connect would
  // wait for it without end.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return {false, false, "could not make a socket: " + SystemError()};
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    const int error = errno;
    close(fd);
    switch (error) {
      case ENOENT:
        return {false, false, "there is no socket at " + socketPath};
      case ECONNREFUSED:
        return {false, false, "no one listens on " + socketPath};
      case EAGAIN:
      case EINPROGRESS:
        return {false, false, "no one takes connections on " + socketPath};
      default:
        return {false, false,
                "could not connect to " + socketPath + ": " + QString::fromLocal8Bit(std::strerror(error))};
    }
  }
  QElapsedTimer clock;
  clock.start();
  const QByteArray expected(SingleInstance::kAnswer);
  QByteArray answer;
  while (answer.size() < expected.size()) {
    const int left = waitMs - int(clock.elapsed());
    if (left <= 0) break;
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[16];
    const ssize_t got = read(fd, buffer, std::min(sizeof(buffer), std::size_t(expected.size() - answer.size())));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    answer.append(buffer, got);
  }
  close(fd);
  if (answer == expected) return {true, true, {}};
  return {false, true, QStringLiteral("it does not answer on %1").arg(socketPath)};
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder) : mDataFolder(dataFolder) {}

SingleInstance::~SingleInstance() {
  StopListening();
  if (mLockFd >= 0) close(mLockFd);
}

QString SingleInstance::SocketName(const QString& dataFolder) {
  QString path = QFileInfo(dataFolder).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(QDir(dataFolder).absolutePath());
  const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256);
  return QStringLiteral("mossglint-%1.socket").arg(QString::fromLatin1(digest.toHex().left(16)));
}

SingleInstance::Start SingleInstance::ClaimOrHandOver(int waitMs) {
  if (mDataFolder.isEmpty()) {
    mProblem = "there is no data folder";
    return Start::Run;
  }
  const QString lockPath = QDir(mDataFolder).filePath("instance.lock");
  mLockFd = open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (mLockFd < 0) {
    mProblem = "could not open " + lockPath + ": " + SystemError();
    return Start::Run;
  }
  const QString name = SocketName(mDataFolder);
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (flock(mLockFd, LOCK_EX | LOCK_NB) == 0) {
      mHeld = true;
      return Start::Run;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      mProblem = "could not lock " + lockPath + ": " + SystemError();
      return Start::Run;
    }
    // Both places, each time: the running process may have found the
    // runtime folder unfit when it listened, and the folder may have been
    // made since.
    QStringList reasons;
    for (const Place& place : Places(name, Missing::Fail)) {
      if (place.path.isEmpty()) {
        reasons << place.whyNot;
        continue;
      }
      const Asked asked = AskToShow(place.path, std::max(waitMs - int(clock.elapsed()), kLeastAnswerMs));
      if (asked.answered) return Start::HandedOver;
      reasons << asked.why;
      if (asked.waited) break;
    }
    if (clock.elapsed() >= waitMs) {
      mProblem = reasons.join("; ");
      return Start::NoAnswer;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
}

bool SingleInstance::Listen(std::function<void()> show) {
  if (!mHeld || mListenFd >= 0) return true;
  QStringList reasons;
  for (const Place& place : Places(SocketName(mDataFolder), Missing::Make)) {
    if (place.path.isEmpty()) {
      reasons << place.whyNot;
      continue;
    }
    QString why;
    mListenFd = ListenAt(place.path, why);
    if (mListenFd >= 0) {
      mSocketPath = place.path;
      break;
    }
    reasons << why;
  }
  if (mListenFd < 0) {
    mProblem = "no folder can hold its socket: " + reasons.join("; ");
    return false;
  }
  mShow = std::move(show);
  mShowTimer = std::make_unique<QTimer>();
  mShowTimer->setSingleShot(true);
  Guarded::Connect(mShowTimer.get(), &QTimer::timeout, mShowTimer.get(), [this] {
    Guarded::Run(mShow);
    mSinceShow.start();
  });
  mNotifier = std::make_unique<QSocketNotifier>(mListenFd, QSocketNotifier::Read);
  Guarded::Connect(mNotifier.get(), &QSocketNotifier::activated, mNotifier.get(), [this] { Accept(); });
  return true;
}

void SingleInstance::StopListening() {
  if (mListenFd < 0) return;
  mNotifier.reset();
  mShowTimer.reset();
  close(mListenFd);
  mListenFd = -1;
  unlink(QFile::encodeName(mSocketPath).constData());
  mSocketPath.clear();
}

void SingleInstance::Accept() {
  for (int answered = 0; answered < kAnswersPerTurn;) {
    const int client = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // A later start that gave up meanwhile gets nothing (and raises no
    // SIGPIPE); it tries again or says so itself.
    send(client, kAnswer, std::strlen(kAnswer), MSG_NOSIGNAL);
    close(client);
    ++answered;
    ShowSoon();
  }
}

void SingleInstance::ShowSoon() {
  // The show that waits answers this request too.
  if (mShowTimer->isActive()) return;
  const qint64 since = mSinceShow.isValid() ? mSinceShow.elapsed() : kShowGapMs;
  mShowTimer->start(int(std::max<qint64>(0, kShowGapMs - since)));
}
