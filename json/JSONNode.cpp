/*
 * Answers questions about a finished tree: child lookups, decoded strings and short display texts.
 * Nothing here changes a node; the methods read the arrays and source slices it points at, and
 * mKind decides which half of the union applies. Access by index passes CheckIndex first, so a bad
 * index throws instead of reading outside the arrays. The text methods start from Raw and build a
 * new QString on each call, with nothing cached.
 */
#include "json/JSONNode.h"

#include "base/NumberFormat.h"

#include <stdexcept>
#include <string>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at `pos`, or -1 when there are not four.
int Hex4(std::string_view s, size_t pos) {
  // The length test comes first, so digits cut short by the end of the text give -1 before a byte
  // is read.
  if (pos + 4 > s.size()) return -1;
  int value = 0;
  for (size_t i = pos; i < pos + 4; ++i) {
    const int digit = HexValue(s[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void CheckIndex(qint64 index, qint64 count) {
  if (index < 0 || index >= count) {
    throw std::out_of_range("JSONNode child index " + std::to_string(index) + " out of range (count " +
                            std::to_string(count) + ")");
  }
}

}  // namespace

std::string_view JSONNode::Raw() const {
  // A container keeps child pointers in the same union, so its scalar half must not be read.
  if (IsContainer()) return {};
  return {mScalar.mRawData, mScalar.mRawSize};
}

const JSONNode& JSONNode::ChildAt(qint64 index) const {
  CheckIndex(index, mCount);
  return mContainer.mChildren[index];
}

std::string_view JSONNode::ChildKeyAt(qint64 index) const {
  CheckIndex(index, mCount);
  // The index is checked before the kind, so a bad index throws for an array too. An array has no
  // key array to read from.
  if (mKind != Kinds::Object) return {};
  return mContainer.mKeys[index];
}

const JSONNode* JSONNode::ChildByKey(std::string_view key) const {
  if (mKind != Kinds::Object) return nullptr;
  for (quint32 i = 0; i < mCount; ++i) {
    if (mContainer.mKeys[i] == key) return &mContainer.mChildren[i];
  }
  return nullptr;
}

QString JSONNode::DecodedString() const {
  const std::string_view raw = Raw();
  if (mKind != Kinds::String || raw.find('\\') == std::string_view::npos) return ToText(raw);

  // Decoded into UTF-16 as we go; runs without escapes are converted whole.
  QString out;
  out.reserve(static_cast<qsizetype>(raw.size()));
  size_t runStart = 0;
  size_t i = 0;
  // Appends the bytes from runStart up to end; two escapes in a row leave an empty run, which adds
  // nothing.
  const auto flush = [&](size_t end) {
    if (end > runStart) out.append(ToText(raw.substr(runStart, end - runStart)));
  };
  while (i < raw.size()) {
    // A backslash that is the last byte has no letter after it, so it stays in the run as plain
    // text.
    if (raw[i] != '\\' || i + 1 == raw.size()) {
      ++i;
      continue;
    }
    flush(i);
    const char c = raw[i + 1];
    i += 2;
    switch (c) {
      case 'n':
        out.append(u'\n');
        break;
      case 'r':
        out.append(u'\r');
        break;
      case 't':
        out.append(u'\t');
        break;
      case 'b':
        out.append(QChar(0x08));
        break;
      case 'f':
        out.append(QChar(0x0C));
        break;
      case 'u': {
        int h = Hex4(raw, i);
        if (h < 0) {  // never from the parser; keep the letter as it stands
          out.append(u'u');
          break;
        }
        i += 4;
        char32_t code = static_cast<char32_t>(h);
        if (h >= 0xD800 && h <= 0xDBFF && i + 1 < raw.size() && raw[i] == '\\' && raw[i + 1] == 'u') {
          const int low = Hex4(raw, i + 2);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            code = 0x10000 + (static_cast<char32_t>(h) - 0xD800) * 1024 + (static_cast<char32_t>(low) - 0xDC00);
            i += 6;
          }
        }
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        if (QChar::requiresSurrogates(code)) {
          out.append(QChar(QChar::highSurrogate(code)));
          out.append(QChar(QChar::lowSurrogate(code)));
        } else {
          out.append(QChar(static_cast<char16_t>(code)));
        }
        break;
      }
      default:
        // The character itself (a quote, a backslash, a slash): it starts
        // the next run, and scanning goes on after it.
        runStart = i - 1;
        continue;
    }
    runStart = i;
  }
  flush(raw.size());
  return out;
}

QString JSONNode::KindName(Kinds kind) {
  switch (kind) {
    case Kinds::Object:
      return QStringLiteral("object");
    case Kinds::Array:
      return QStringLiteral("array");
    case Kinds::String:
      return QStringLiteral("string");
    case Kinds::Number:
      return QStringLiteral("number");
    case Kinds::Boolean:
      return QStringLiteral("boolean");
    default:
      return QStringLiteral("null");
  }
}

QString JSONNode::ValueSummary() const {
  switch (mKind) {
    case Kinds::Object:
      return u'{' + NumberFormat::Format(Count(), QStringLiteral("#,0")) +
             (Count() == 1 ? QStringLiteral(" key}") : QStringLiteral(" keys}"));
    case Kinds::Array:
      return u'[' + NumberFormat::Format(Count(), QStringLiteral("#,0")) +
             (Count() == 1 ? QStringLiteral(" item]") : QStringLiteral(" items]"));
    case Kinds::String: {
      // Cut after 200 characters, counted as code points of the UTF-8 text.
      const std::string_view raw = Raw();
      int chars = 0;
      size_t i = 0;
      for (; i < raw.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, others start one. Stopping at the start
        // of the 201st keeps the cut from splitting a character, and a text of exactly 200 gets no
        // ellipsis.
        if ((static_cast<unsigned char>(raw[i]) & 0xC0) != 0x80) {
          if (chars == 200) break;
          ++chars;
        }
      }
      if (i == raw.size()) return u'"' + ToText(raw) + u'"';
      return u'"' + ToText(raw.substr(0, i)) + QStringLiteral("\u2026\"");
    }
    default:
      return ToText(Raw());
  }
}
