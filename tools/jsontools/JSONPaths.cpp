/*
 * Builds a row's path by adding one step to its parent's path, so nothing has to walk back up to
 * the root.
 */
#include "tools/jsontools/JSONPaths.h"

namespace JSONPaths {

bool IsDigitChar(const QString& text) { return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'; }

bool IsSimpleKey(const QString& key) {
  if (key.isEmpty() || IsDigitChar(key.left(1))) return false;
  // Walk code points, so that a cased letter outside the BMP counts too.
  for (qsizetype i = 0; i < key.size();) {
    char32_t c = key[i].unicode();
    qsizetype width = 1;
    if (key[i].isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(key[i], key[i + 1]);
      width = 2;
    }
    i += width;
    if (c == U'_' || (c >= U'0' && c <= U'9')) continue;
    // Letters without case, such as CJK ideographs, and signs such as "-" end here, so their keys
    // take the bracket form: "a-b" under "$" becomes $["a-b"].
    if (QChar::toLower(c) == QChar::toUpper(c)) return false;
  }
  return true;
}

QString ChildPath(const QString& parentPath, const QString& key, bool isArrayElement, qint64 index) {
  if (isArrayElement) return parentPath + u'[' + QString::number(index) + u']';
  if (IsSimpleKey(key)) return parentPath + u'.' + key;
  return parentPath + QStringLiteral("[\"") + key + QStringLiteral("\"]");
}

}  // namespace JSONPaths
