#include "app/SingleInstance.h"

#include "base/PrivateTempFolder.h"
#include "platform/Guarded.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Pause between two tries of a later start.
constexpr int kRetryMs = 50;
// A connection made just before the wait ends still gets this long for its
// answer.
constexpr int kLeastAnswerMs = 1000;

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool FitsSocketAddress(const QString& path) {
  return std::size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
}

bool FillAddress(const QString& path, sockaddr_un& address) {
  const QByteArray native = QFile::encodeName(path);
  if (std::size_t(native.size()) >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
  return true;
}

// The socket's name: the same for every spelling of the folder's path (a
// link to it, a trailing slash), different for another folder.
QString SocketName(const QString& dataFolder) {
  QString path = QFileInfo(dataFolder).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(QDir(dataFolder).absolutePath());
  const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256);
  return QStringLiteral("mossglint-%1.socket").arg(QString::fromLatin1(digest.toHex().left(16)));
}

// XDG_RUNTIME_DIR when it is set to a folder whose socket path fits an
// address; otherwise the user's private temporary folder. Throws
// std::runtime_error when that cannot be had either.
QString SocketPathFor(const QString& dataFolder) {
  const QString name = SocketName(dataFolder);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
    const QString path = QDir(runtime).filePath(name);
    if (FitsSocketAddress(path)) return path;
  }
  const QString path = QDir(PrivateTempFolder::Path()).filePath(name);
  if (!FitsSocketAddress(path)) throw std::runtime_error("the temporary folder's path is too long for a socket");
  return path;
}

// Connects to the running process and waits up to `waitMs` for its answer;
// false when no one listens or no answer came.
bool AskToShow(const QString& socketPath, int waitMs) {
  sockaddr_un address{};
  if (!FillAddress(socketPath, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  QByteArray answer;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray expected(SingleInstance::kAnswer);
    while (answer.size() < expected.size()) {
      const int left = waitMs - int(clock.elapsed());
      if (left <= 0) break;
      pollfd entry{fd, POLLIN, 0};
      const int ready = poll(&entry, 1, left);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buffer[16];
      const ssize_t got = read(fd, buffer, std::min(sizeof(buffer), std::size_t(expected.size() - answer.size())));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      answer.append(buffer, got);
    }
  }
  close(fd);
  return answer == SingleInstance::kAnswer;
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder) : mDataFolder(dataFolder) {}

SingleInstance::~SingleInstance() {
  StopListening();
  if (mLockFd >= 0) close(mLockFd);
}

SingleInstance::Start SingleInstance::ClaimOrHandOver(int waitMs) {
  if (mDataFolder.isEmpty()) {
    mProblem = "there is no data folder";
    return Start::Run;
  }
  try {
    mSocketPath = SocketPathFor(mDataFolder);
  } catch (const std::exception& e) {
    // Without a socket this process can still hold the folder; a later
    // start then waits for it to end.
    mSocketProblem = QString::fromStdString(e.what());
  }
  const QString lockPath = QDir(mDataFolder).filePath("instance.lock");
  mLockFd = open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (mLockFd < 0) {
    mProblem = "could not open " + lockPath + ": " + SystemError();
    return Start::Run;
  }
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
    const int left = waitMs - int(clock.elapsed());
    if (!mSocketPath.isEmpty() && AskToShow(mSocketPath, std::max(left, kLeastAnswerMs))) return Start::HandedOver;
    if (clock.elapsed() >= waitMs) return Start::NoAnswer;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
}

bool SingleInstance::Listen(std::function<void()> show) {
  if (!mHeld || mListenFd >= 0) return true;
  if (mSocketPath.isEmpty()) {
    mProblem = mSocketProblem;
    return false;
  }
  sockaddr_un address{};
  FillAddress(mSocketPath, address);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    mProblem = "could not make a socket: " + SystemError();
    return false;
  }
  // Whatever is at the name is a socket of an earlier holder, which ended:
  // this process holds the lock now.
  unlink(address.sun_path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0) {
    mProblem = "could not listen on " + mSocketPath + ": " + SystemError();
    close(fd);
    return false;
  }
  mListenFd = fd;
  mShow = std::move(show);
  mNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(mNotifier.get(), &QSocketNotifier::activated, mNotifier.get(), [this] { Accept(); });
  return true;
}

void SingleInstance::StopListening() {
  if (mListenFd < 0) return;
  mNotifier.reset();
  close(mListenFd);
  mListenFd = -1;
  unlink(QFile::encodeName(mSocketPath).constData());
}

void SingleInstance::Accept() {
  for (;;) {
    const int client = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    Guarded::Run(mShow);
    // A later start that gave up meanwhile gets nothing (and raises no
    // SIGPIPE); it tries again or says so itself.
    send(client, kAnswer, std::strlen(kAnswer), MSG_NOSIGNAL);
    close(client);
    // The notifier may have been taken away while the window was shown.
    if (mListenFd < 0) return;
  }
}
