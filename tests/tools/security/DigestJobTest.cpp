/*
 * Starts DigestJob on real files and byte arrays and checks what its Finished signal carries. A
 * test starts a job, lets Results() turn the event loop until the signal arrives, then compares
 * the digests with those the one-shot Digests functions give for the same bytes. The later tests
 * replace, cancel or destroy a job midway, where the point is what does not arrive.
 */
#include "tools/security/DigestJob.h"

#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

using Digests::Algorithm;

// Generous: a bound for a hung worker, not a measure of speed.
const int kWaitMs = TestTiming::Scaled(30000);

class DigestJobTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mDir.isValid()); }

  // The QFile closes, and so flushes, when it goes out of scope, so the returned path names a
  // complete file.
  QString WriteFile(const QString& name, const QByteArray& content) {
    QFile file(mDir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }

  // Waits for one result and a little longer for any that should not come.
  QList<DigestJob::Result> Results(DigestJob& job, int expected = 1) {
    QList<DigestJob::Result> results;
    QObject::connect(&job, &DigestJob::Finished, &job,
                     [&results](const DigestJob::Result& result) { results << result; });
    // qWaitFor keeps the event loop turning, which a signal queued from another thread needs to
    // arrive. Without the pause after it, the callers' check for exactly one result could pass
    // before a surplus one came.
    EXPECT_TRUE(QTest::qWaitFor([&] { return results.size() >= expected; }, kWaitMs));
    QTest::qWait(100);
    return results;
  }

  // Entry k of the result belongs to algorithm k of Digests::kAll. A null pointer asks for plain
  // digests, a pointer to an empty array for HMACs under an empty key.
  static void ExpectDigestsOf(const DigestJob::Result& result, const QByteArray& data, const QByteArray* key) {
    for (size_t k = 0; k < Digests::kAll.size(); ++k) {
      const Algorithm algorithm = Digests::kAll[k];
      EXPECT_EQ(result.digests[k],
                key != nullptr ? Digests::Hmac(algorithm, *key, data) : Digests::Digest(algorithm, data))
          << k;
    }
  }

  QTemporaryDir mDir;
};

TEST_F(DigestJobTest, HashesAFileReadInChunks) {
  // Several read chunks, and a length that is no multiple of one.
  QByteArray content;
  // The numbers start over every 10007 lines, or 48,932 bytes, and the total is 1,466,903 bytes,
  // an odd number.
  for (int i = 0; i < 300000; ++i) content += QByteArray::number(i % 10007) + '\n';
  const QString path = WriteFile(QStringLiteral("data.bin"), content);
  DigestJob job;
  const quint64 ticket = job.HashFile(path, QByteArray(), false);
  EXPECT_TRUE(job.Busy());
  const auto results = Results(job);
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0].ticket, ticket);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(results[0].data, content);
  ExpectDigestsOf(results[0], content, nullptr);
  EXPECT_FALSE(job.Busy());
}

TEST_F(DigestJobTest, KeyedJobsGiveHmacs) {
  // The length is spelled out because the key holds a NUL: read as a C string, it would end after
  // the 0xAA.
  const QByteArray key("\xAA\x00\xFF", 3);
  const QByteArray data("Hello, Mossglint!");
  DigestJob job;
  job.HashBytes(data, key, true);
  const auto results = Results(job);
  ASSERT_EQ(results.size(), 1);
  EXPECT_TRUE(results[0].ok);
  EXPECT_TRUE(results[0].keyed);
  EXPECT_EQ(results[0].key, key);
  ExpectDigestsOf(results[0], data, &key);

  // An empty key that is meant as a key still gives HMACs.
  job.HashBytes(data, QByteArray(), true);
  const auto empty = Results(job);
  ASSERT_EQ(empty.size(), 1);
  const QByteArray none;
  ExpectDigestsOf(empty[0], data, &none);
}

TEST_F(DigestJobTest, AnUnreadableFileReportsTheReason) {
  DigestJob job;
  job.HashFile(mDir.filePath(QStringLiteral("missing")), QByteArray(), false);
  const auto results = Results(job);
  ASSERT_EQ(results.size(), 1);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].error, QStringLiteral("No such file or directory"));
  EXPECT_TRUE(results[0].data.isEmpty());
}

// A pipe nobody writes to, or a device that never ends, is refused at once:
// read, it would hold the worker (and the application's exit) for good.
TEST_F(DigestJobTest, WhatIsNotARegularFileIsRefused) {
  const QString pipe = mDir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString link = mDir.filePath(QStringLiteral("link-to-zero"));
  // A link is judged by what it points to, so this one must fare as /dev/zero itself does.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
  for (const QString& path : {pipe, link, QStringLiteral("/dev/zero")}) {
    DigestJob job;
    job.HashFile(path, QByteArray(), false);
    const auto results = Results(job);
    ASSERT_EQ(results.size(), 1) << path.toStdString();
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].error, QStringLiteral("it is not a regular file"));
  }
}

TEST_F(DigestJobTest, OnlyTheNewestJobIsDelivered) {
  // Hashing 64 MiB keeps the job occupied while the next two calls come in. If an older job were
  // delivered as well, the count would exceed one or the ticket would differ from the last.
  const QByteArray big(64 << 20, 'x');
  DigestJob job;
  job.HashBytes(big, QByteArray(), false);
  job.HashBytes("first", "k", true);
  const quint64 last = job.HashBytes("second", QByteArray(), false);
  const auto results = Results(job);
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0].ticket, last);
  EXPECT_EQ(results[0].data, QByteArray("second"));
  ExpectDigestsOf(results[0], "second", nullptr);
}

TEST_F(DigestJobTest, ACancelledJobIsNeverDelivered) {
  const QString path = WriteFile(QStringLiteral("big.bin"), QByteArray(32 << 20, 'y'));
  DigestJob job;
  QList<DigestJob::Result> results;
  QObject::connect(&job, &DigestJob::Finished, &job, [&](const DigestJob::Result& result) { results << result; });
  job.HashFile(path, QByteArray(), false);
  job.Cancel();
  EXPECT_FALSE(job.Busy());
  // Gives a result that outlived Cancel() time to arrive.
  QTest::qWait(1500);
  EXPECT_TRUE(results.isEmpty());
  // The job object takes new work afterwards.
  job.HashBytes("abc", QByteArray(), false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
  ASSERT_EQ(results.size(), 1);
  ExpectDigestsOf(results[0], "abc", nullptr);
}

TEST_F(DigestJobTest, DestroyingARunningJobWaitsForItsThreads) {
  auto job = std::make_unique<DigestJob>();
  job->HashBytes(QByteArray(16 << 20, 'z'), QByteArray(), false);
  // The destructor is called right after 16 MiB were handed over. There is no value to compare:
  // the test passes by getting through this and the event round below without a crash or a hang.
  job.reset();
  // Nothing is left to deliver to a job that is gone.
  QCoreApplication::processEvents();
  SUCCEED();
}

}  // namespace
