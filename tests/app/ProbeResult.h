#pragma once

// What a probe of the real application found, written where its test reads
// it as JSON; a file that cannot be written is said on stderr, so the test
// fails on the missing result with the reason beside it.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>

inline void WriteProbeResult(const QString& path, const QJsonObject& result) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(result).toJson()) < 0)
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}
