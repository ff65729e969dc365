#pragma once

// Find in a JSON tree: every node whose raw key, or (for a scalar) raw
// value, contains the query, ignoring case. Containers match only by their
// key. Matches are positions, the child indexes from the root joined by "/"
// (the root is ""), in document order, a node before its children.

#include "json/JSONNode.h"

#include <QString>
#include <QStringList>

namespace JSONFind {

constexpr int kMaxMatches = 1000;

// `query` is already trimmed and lower-cased. Stops at `limit` matches.
QStringList CollectMatches(const JSONNode& root, const QString& query, int limit = kMaxMatches);

// The child indexes of a position.
QList<qint64> Steps(const QString& position);

}  // namespace JSONFind
