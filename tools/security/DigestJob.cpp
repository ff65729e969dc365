/*
 * Runs hashing requests on one long-lived worker thread, which Start creates on first use and the
 * destructor joins. Start puts a request into the single slot mPending; Run takes it out, and
 * Process reads the file, if there is one, then starts one thread per algorithm. A finished result
 * goes into mResults, and a posted event brings control back to event(), which emits Finished. The
 * link between these steps is mTicket, guarded by mLock: it only grows, so work with an older
 * number is recognised as outdated.
 */
#include "tools/security/DigestJob.h"

#include "base/LargeBuffers.h"
#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>
#include <vector>

namespace {

const QEvent::Type kResultReady = static_cast<QEvent::Type>(QEvent::registerEventType());

// Hashing threads look for a newer job after each chunk.
constexpr qsizetype kChunk = 1 << 20;

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

DigestJob::DigestJob(QObject* parent) : QObject(parent) {}

DigestJob::~DigestJob() {
  {
    std::lock_guard<std::mutex> lock(mLock);
    mStopping = true;
    // Current already fails on mStopping, but Process compares the bare ticket before it queues a
    // result, so raising it too keeps a late result out.
    ++mTicket;
  }
  mWake.notify_all();
  if (mWorker.joinable()) mWorker.join();
}

quint64 DigestJob::HashFile(const QString& path, const QByteArray& key, bool keyed) {
  Request request;
  request.path = path;
  request.key = key;
  request.keyed = keyed;
  return Start(std::move(request));
}

quint64 DigestJob::HashBytes(const QByteArray& data, const QByteArray& key, bool keyed) {
  Request request;
  request.data = data;
  request.key = key;
  request.keyed = keyed;
  return Start(std::move(request));
}

quint64 DigestJob::Start(Request request) {
  quint64 ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mLock);
    ticket = ++mTicket;
    request.ticket = ticket;
    request.ready = std::make_unique<QEvent>(kResultReady);
    mPending = std::move(request);
  }
  // mWorker is tested and set without the lock, so calls must come from one thread. The request is
  // already in place: a new worker finds it through the wait predicate even if the notify comes
  // first.
  if (!mWorker.joinable()) mWorker = std::thread(&DigestJob::Run, this);
  mWake.notify_one();
  return ticket;
}

void DigestJob::Cancel() {
  std::lock_guard<std::mutex> lock(mLock);
  ++mTicket;
  mPending.reset();
}

bool DigestJob::Busy() const {
  std::lock_guard<std::mutex> lock(mLock);
  // The newest ticket has no delivered result yet while it is pending,
  // running or waiting to be collected.
  if (mPending.has_value()) return true;
  for (const Result& result : mResults) {
    if (result.ticket == mTicket) return true;
  }
  return mRunningTicket == mTicket;
}

bool DigestJob::Current(quint64 ticket) const {
  std::lock_guard<std::mutex> lock(mLock);
  return ticket == mTicket && !mStopping;
}

void DigestJob::Run() {
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> lock(mLock);
      mWake.wait(lock, [this] { return mStopping || mPending.has_value(); });
      if (mStopping) return;
      request = std::move(*mPending);
      // Moving out of the optional leaves it engaged, so without the reset the loop would take the
      // emptied request again.
      mPending.reset();
      mRunningTicket = request.ticket;
    }
    const quint64 ticket = request.ticket;
    // Runs without mLock, so Start and Cancel need not wait for the job, and Current can take the
    // non-recursive mutex itself.
    Process(std::move(request));
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (mRunningTicket == ticket) mRunningTicket = 0;
    }
  }
}

void DigestJob::Process(Request request) {
  Result result;
  result.ticket = request.ticket;
  result.key = request.key;
  result.keyed = request.keyed;

  if (request.path.has_value()) {
    // Only a regular file: a device or a pipe would never end, or would
    // block this thread and with it the application's exit.
    RegularFile::Problem problem;
    const int descriptor = RegularFile::OpenDescriptor(*request.path, problem);
    std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "rb");
    if (descriptor >= 0 && file == nullptr) {
      // errno is read before close can overwrite it. As fdopen failed, no FILE owns the descriptor
      // and it is closed by hand.
      result.error = SystemReason(errno);
      ::close(descriptor);
    } else if (file == nullptr) {
      result.error = problem.Reason();
    } else {
      // One read of the whole file, in chunks so a superseded job stops soon.
      // Read straight into a buffer of the file's size and one byte more,
      // where the read that meets the end lands (in huge pages when large);
      // grown by a chunk whenever the file turns out longer.
      qsizetype expected = 0;
      if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0) expected = static_cast<qsizetype>(size);
        std::rewind(file);
      }
      // For a 3 MiB file the buffer is 3145729 bytes: three full reads of 1 MiB, then a fourth
      // that asks for 1 byte, gets 0 and ends the loop without a resize.
      QByteArray data = LargeBuffers::UninitializedBytes(expected + 1);
      qsizetype filled = 0;
      bool failed = false;
      for (;;) {
        if (filled > kFileLimit) {
          result.error = QStringLiteral("it grew past the limit of 200 MB while it was read");
          failed = true;
          break;
        }
        if (filled == data.size()) data.resize(filled + kChunk);
        const size_t wanted = static_cast<size_t>(std::min(kChunk, data.size() - filled));
        const size_t got = std::fread(data.data() + filled, 1, wanted, file);
        filled += static_cast<qsizetype>(got);
        // A short count from fread means the end of the file or an error; only ferror tells them
        // apart.
        if (got < wanted) {
          if (std::ferror(file) != 0) {
            result.error = SystemReason(errno);
            failed = true;
          }
          break;
        }
        if (!Current(result.ticket)) {
          std::fclose(file);
          return;
        }
      }
      std::fclose(file);
      data.truncate(filled);
      if (!failed) request.data = std::move(data);
    }
    // The event is posted even when the result was outdated and not queued; event() copes with an
    // empty queue. postEvent takes ownership, hence the release.
    if (!result.error.isEmpty()) {
      std::lock_guard<std::mutex> lock(mLock);
      if (result.ticket == mTicket) mResults.push_back(std::move(result));
      QCoreApplication::postEvent(this, request.ready.release());
      return;
    }
  }

  // The six algorithms side by side over the same bytes.
  const QByteArray& data = request.data;
  // Each thread writes only its own slot k here and in result.digests, and the joins come before
  // the first read, so neither array needs a lock.
  std::array<std::exception_ptr, 6> failures{};
  std::vector<std::thread> threads;
  threads.reserve(Digests::kAll.size());
  for (size_t k = 0; k < Digests::kAll.size(); ++k) {
    threads.emplace_back([&, k] {
      // An exception that left the thread's function would terminate the process, so it is carried
      // out through failures.
      try {
        std::optional<Digests::Hasher> hasher;
        if (request.keyed) {
          hasher.emplace(Digests::kAll[k], QByteArrayView(request.key));
        } else {
          hasher.emplace(Digests::kAll[k]);
        }
        for (qsizetype at = 0; at < data.size(); at += kChunk) {
          // Leaves digests[k] empty. Tickets do not go back, so the check before queuing then
          // rejects the whole result.
          if (!Current(result.ticket)) return;
          hasher->Update(QByteArrayView(data.constData() + at, std::min(kChunk, data.size() - at)));
        }
        result.digests[k] = hasher->Final();
      } catch (...) {
        failures[k] = std::current_exception();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (!failure) continue;
    try {
      std::rethrow_exception(failure);
    } catch (const Digests::DigestException& e) {
      result.error = e.Message();
    } catch (...) {
      result.error = QStringLiteral("The digest could not be computed.");
    }
    break;
  }
  result.ok = result.error.isEmpty();
  if (result.ok) result.data = request.data;
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (result.ticket != mTicket) return;
    mResults.push_back(std::move(result));
  }
  QCoreApplication::postEvent(this, request.ready.release());
}

bool DigestJob::event(QEvent* event) {
  if (event->type() != kResultReady) return QObject::event(event);
  std::deque<Result> results;
  quint64 current = 0;
  {
    std::lock_guard<std::mutex> lock(mLock);
    // The queue is taken under the lock but emitted outside it, since a receiver that calls
    // HashBytes or Cancel locks mLock again. A job superseded after its result was queued is
    // filtered out by `current`.
    results.swap(mResults);
    current = mTicket;
  }
  // A receiver may start a new job, or delete this object, on a result.
  const QPointer<DigestJob> self(this);
  for (const Result& result : results) {
    if (!self) break;
    if (result.ticket == current) emit Finished(result);
  }
  return true;
}
