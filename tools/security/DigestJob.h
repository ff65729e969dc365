#pragma once

#include "tools/security/Digests.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QString>

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Computes the six digests (or, with a key, the six HMACs) of a file or of
// bytes already in memory, away from the user-interface thread. A file is
// read once, whole; then the six algorithms run side by side over the bytes,
// so the job takes about as long as reading plus the slowest algorithm.
//
// One job runs at a time. Starting a job, or Cancel, supersedes the one
// before: it stops at its next chunk and its result is never delivered.
// Results come back as Finished on the thread the job object lives in.
//
// Everything shared with the worker threads is guarded by std primitives
// (not Qt's), so ThreadSanitizer can follow it; the worker reads files with
// the C library and only wakes the owner with a bare event.
class DigestJob : public QObject {
  Q_OBJECT

 public:
  struct Result {
    quint64 ticket = 0;
    // False when the file could not be read; `error` then holds the
    // system's reason.
    bool ok = false;
    QString error;
    // The bytes that were hashed (for a file, its whole content).
    QByteArray data;
    QByteArray key;
    bool keyed = false;
    // In the order of Digests::kAll.
    std::array<QByteArray, 6> digests;
  };

  // A file is read up to this many bytes; one that grows past it while it
  // is read fails.
  static constexpr qint64 kFileLimit = 200LL * 1024 * 1024;

  explicit DigestJob(QObject* parent = nullptr);
  ~DigestJob() override;

  // Without a key the plain digests; with one (`keyed`), the HMACs.
  quint64 HashFile(const QString& path, const QByteArray& key, bool keyed);
  quint64 HashBytes(const QByteArray& data, const QByteArray& key, bool keyed);
  void Cancel();
  // True from the start of a job until its result has been delivered or
  // it was superseded.
  bool Busy() const;

 signals:
  void Finished(const DigestJob::Result& result);

 protected:
  bool event(QEvent* event) override;

 private:
  struct Request {
    quint64 ticket = 0;
    std::optional<QString> path;
    QByteArray data;
    QByteArray key;
    bool keyed = false;
    // The wake-up for the owner, made on the owner's thread so that only
    // Qt's event queue hands it over.
    std::unique_ptr<QEvent> ready;
  };

  quint64 Start(Request request);
  void Run();
  void Process(Request request);
  bool Current(quint64 ticket) const;

  std::thread mWorker;
  mutable std::mutex mLock;
  std::condition_variable mWake;
  std::optional<Request> mPending;
  quint64 mTicket = 0;
  quint64 mRunningTicket = 0;
  bool mStopping = false;
  std::deque<Result> mResults;
};
