/*
 * Searches a JSON tree depth first and records where the matches are. Collector keeps the path to
 * the current node in mSteps: Walk pushes a child's index before descending and pops it
 * afterwards, and Position writes the path as text. Steps turns such text back into indexes.
 */
#include "tools/jsontools/JSONFind.h"

#include <vector>

namespace JSONFind {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

class Collector {
 public:
  Collector(const QString& query, int limit) : mQuery(query), mQueryUtf8(query.toUtf8()), mLimit(limit) {}

  void Walk(const JSONNode& node, std::string_view key) {
    if (mMatches.size() >= mLimit) return;
    // Array elements arrive with an empty key, which never matches, so they are found by scalar
    // value only. A node matching by both key and value is added once.
    if (Contains(key) || (!node.IsContainer() && Contains(node.Raw()))) mMatches.append(Position());
    if (!node.IsContainer()) return;
    const bool object = node.Kind() == JSONNode::Kinds::Object;
    // The limit is tested here as well, so a full list also ends the loops of all the enclosing
    // containers.
    for (qint64 i = 0; i < node.Count() && mMatches.size() < mLimit; ++i) {
      mSteps.push_back(i);
      Walk(node.ChildAt(i), object ? node.ChildKeyAt(i) : std::string_view());
      mSteps.pop_back();
    }
  }

  QStringList mMatches;

 private:
  // Case-insensitive containment. Text of ASCII alone is compared byte by
  // byte (its lower case is ASCII, so a query with other characters cannot
  // be in it); other text is lower-cased as a whole first.
  bool Contains(std::string_view text) const {
    if (text.size() == 0) return false;
    bool ascii = true;
    for (char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        ascii = false;
        break;
      }
    }
    if (!ascii) return JSONNode::ToText(text).toLower().contains(mQuery);
    const size_t n = static_cast<size_t>(mQueryUtf8.size());
    if (n > text.size()) return false;
    const char* q = mQueryUtf8.constData();
    // An empty query has n = 0 and matches any non-empty ASCII text at once.
    for (size_t start = 0; start + n <= text.size(); ++start) {
      size_t k = 0;
      while (k < n && AsciiLower(text[start + k]) == q[k]) ++k;
      if (k == n) return true;
    }
    return false;
  }

  QString Position() const {
    QString out;
    for (size_t i = 0; i < mSteps.size(); ++i) {
      if (i) out += u'/';
      out += QString::number(mSteps[i]);
    }
    return out;
  }

  QString mQuery;
  QByteArray mQueryUtf8;
  int mLimit;
  std::vector<qint64> mSteps;
};

}  // namespace

QStringList CollectMatches(const JSONNode& root, const QString& query, int limit) {
  Collector collector(query, limit);
  collector.Walk(root, {});
  return collector.mMatches;
}

QList<qint64> Steps(const QString& position) {
  QList<qint64> steps;
  // Skipping empty parts makes the root's "" give an empty list instead of a step 0; "0/2" gives 0
  // and 2.
  for (const QString& part : position.split(u'/', Qt::SkipEmptyParts)) steps.append(part.toLongLong());
  return steps;
}

}  // namespace JSONFind
