#include "tools/rest/CredentialJson.h"

#include "tools/rest/Credentials.h"

#include <QHash>

#include <string>
#include <vector>

namespace Credentials {

namespace {

// Reads JSON once, front to back, with a stack of its own (a body may nest
// deeper than a call stack goes), copying it to the clean text as it goes.
class JsonCleaner {
 public:
  JsonCleaner(const QString& text, bool lenient) : mText(text), mEnd(text.size()), mLenient(lenient) {
    mOut.reserve(text.size());
  }

  std::optional<QString> Run() {
    if (mLenient && mAt < mEnd && mText[mAt] == QChar(0xFEFF)) Copy(1);
    if (!SkipSpace()) return std::nullopt;
    do {
      if (!Document()) return std::nullopt;
      if (!SkipSpace()) return std::nullopt;
    } while (mLenient && mAt < mEnd);
    if (mAt != mEnd) return std::nullopt;
    return std::move(mOut);
  }

 private:
  struct Frame {
    bool object = false;
    // Arrays: their strings and numbers are credentials.
    bool secret = false;
    // The name the container stands under, for the members it holds.
    QString name;
    qsizetype count = 0;
  };

  // One top-level value and everything in it.
  bool Document() {
    if (!Value(false, QString())) return false;
    while (!mFrames.empty()) {
      if (!SkipSpace() || mAt >= mEnd) return false;
      Frame& frame = mFrames.back();
      const QChar c = mText[mAt];
      if (c == (frame.object ? u'}' : u']')) {
        Copy(1);
        mFrames.pop_back();
        continue;
      }
      if (frame.count > 0) {
        if (c != u',') return false;
        Copy(1);
        if (!SkipSpace() || mAt >= mEnd) return false;
        // A comma before the closer.
        if (mLenient && mText[mAt] == (frame.object ? u'}' : u']')) continue;
      }
      ++frame.count;
      if (!frame.object) {
        const bool secret = frame.secret;
        if (!Value(secret, QString(frame.name))) return false;
        continue;
      }
      std::optional<QString> name = Name();
      if (!name || !SkipSpace() || mAt >= mEnd || mText[mAt] != u':') return false;
      Copy(1);
      if (!SkipSpace()) return false;
      const bool secret = IsSecret(mFrames.back().name, *name);
      if (!Value(secret, *name)) return false;
    }
    return true;
  }

  void Copy(qsizetype length) {
    mOut += QStringView(mText).sliced(mAt, length);
    mAt += length;
  }

  bool IsSpace(QChar c) const {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') return true;
    return mLenient && (c.isSpace() || c == QChar(0xFEFF));
  }

  // White space, and comments when lenient; false for a comment that does
  // not end.
  bool SkipSpace() {
    const qsizetype from = mAt;
    while (mAt < mEnd) {
      if (IsSpace(mText[mAt])) {
        ++mAt;
        continue;
      }
      if (!mLenient || mText[mAt] != u'/' || mAt + 1 >= mEnd) break;
      if (mText[mAt + 1] == u'/') {
        while (mAt < mEnd && mText[mAt] != u'\n' && mText[mAt] != u'\r') ++mAt;
        continue;
      }
      if (mText[mAt + 1] != u'*') break;
      const qsizetype close = mText.indexOf(QLatin1StringView("*/"), mAt + 2);
      if (close < 0) return false;
      mAt = close + 2;
    }
    mOut += QStringView(mText).sliced(from, mAt - from);
    return true;
  }

  // Names repeat across the elements of an array: each is judged once.
  bool IsSecret(const QString& parent, const QString& name) {
    const QString key = parent + QChar(0) + name;
    auto known = mJudged.constFind(key);
    if (known != mJudged.constEnd()) return *known;
    const bool secret = IsCredentialMember(parent, name);
    mJudged.insert(key, secret);
    return secret;
  }

  // A member name: a string, or when lenient a bare word.
  std::optional<QString> Name() {
    if (mAt >= mEnd) return std::nullopt;
    const QChar c = mText[mAt];
    if (c == u'"' || (mLenient && c == u'\'')) return String(false);
    if (!mLenient) return std::nullopt;
    const qsizetype from = mAt;
    while (mAt < mEnd && (mText[mAt].isLetterOrNumber() || mText[mAt] == u'_' || mText[mAt] == u'$')) ++mAt;
    if (mAt == from) return std::nullopt;
    mOut += QStringView(mText).sliced(from, mAt - from);
    return mText.sliced(from, mAt - from);
  }

  // A value at mAt: a scalar is copied (or emptied when secret), a
  // container's opener is copied and its frame pushed.
  bool Value(bool secret, const QString& name) {
    if (mAt >= mEnd) return false;
    const QChar c = mText[mAt];
    if (c == u'{' || c == u'[') {
      Copy(1);
      mFrames.push_back({c == u'{', c == u'[' && secret, name, 0});
      return true;
    }
    if (c == u'"' || (mLenient && c == u'\'')) return String(secret).has_value();
    for (QLatin1StringView word : {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null")}) {
      if (QStringView(mText).sliced(mAt).startsWith(word)) {
        Copy(word.size());
        return true;
      }
    }
    return mLenient ? LenientNumber(secret) : Number(secret);
  }

  static int HexDigit(QChar h) {
    const char16_t c = h.unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  // `count` hex digits at `at` as one code unit, or -1.
  int Hex(qsizetype at, int count) const {
    if (at + count > mEnd) return -1;
    int unit = 0;
    for (qsizetype k = at; k < at + count; ++k) {
      const int digit = HexDigit(mText[k]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }

  // A string at mAt, copied or written empty when `blank`; its decoded
  // text, or nothing when it is not a string.
  std::optional<QString> String(bool blank) {
    const QChar quote = mText[mAt];
    const qsizetype from = mAt;
    QString decoded;
    qsizetype i = from + 1;
    while (true) {
      if (i >= mEnd) return std::nullopt;
      const char16_t c = mText[i].unicode();
      if (c == quote) break;
      if (c < 0x20 && !mLenient) return std::nullopt;
      if (c != u'\\') {
        decoded += QChar(c);
        ++i;
        continue;
      }
      if (i + 1 >= mEnd) return std::nullopt;
      const char16_t e = mText[i + 1].unicode();
      const char16_t* simple = u"\"\\/bfnrt";
      const char16_t* meaning = u"\"\\/\b\f\n\r\t";
      const char16_t* found = std::char_traits<char16_t>::find(simple, 8, e);
      if (found != nullptr) {
        decoded += QChar(meaning[found - simple]);
        i += 2;
        continue;
      }
      const int unit = e == u'u' ? Hex(i + 2, 4) : e == u'x' && mLenient ? Hex(i + 2, 2) : -1;
      if (unit >= 0) {
        decoded += QChar(char16_t(unit));
        i += e == u'u' ? 6 : 4;
        continue;
      }
      if (!mLenient) return std::nullopt;
      // Any other escape stands for the character itself.
      decoded += QChar(e);
      i += 2;
    }
    const qsizetype end = i + 1;
    if (blank) {
      mOut += quote;
      mOut += quote;
      mAt = end;
    } else {
      Copy(end - from);
    }
    return decoded;
  }

  bool Number(bool blank) {
    const qsizetype from = mAt;
    qsizetype i = mAt;
    const auto digits = [&] {
      const qsizetype start = i;
      while (i < mEnd && mText[i] >= u'0' && mText[i] <= u'9') ++i;
      return i > start;
    };
    if (i < mEnd && mText[i] == u'-') ++i;
    if (i < mEnd && mText[i] == u'0') {
      ++i;
    } else if (!digits()) {
      return false;
    }
    if (i < mEnd && mText[i] == u'.') {
      ++i;
      if (!digits()) return false;
    }
    if (i < mEnd && (mText[i] == u'e' || mText[i] == u'E')) {
      ++i;
      if (i < mEnd && (mText[i] == u'+' || mText[i] == u'-')) ++i;
      if (!digits()) return false;
    }
    return EndNumber(from, i, blank);
  }

  // A sign, then Infinity, NaN or a run of digits, letters and dots that
  // begins with a digit or a dot (0x1F, .5, 1., 1e+5).
  bool LenientNumber(bool blank) {
    const qsizetype from = mAt;
    qsizetype i = mAt;
    if (i < mEnd && (mText[i] == u'-' || mText[i] == u'+')) ++i;
    for (QLatin1StringView word : {QLatin1StringView("Infinity"), QLatin1StringView("NaN")}) {
      if (QStringView(mText).sliced(i).startsWith(word)) return EndNumber(from, i + word.size(), blank);
    }
    if (i >= mEnd || !(mText[i].isDigit() || mText[i] == u'.')) return false;
    bool digit = false;
    while (i < mEnd) {
      const QChar c = mText[i];
      if (c.isDigit()) {
        digit = true;
      } else if ((c == u'+' || c == u'-') && (mText[i - 1] == u'e' || mText[i - 1] == u'E')) {
      } else if (!(c.isLetter() && c.unicode() < 128) && c != u'.') {
        break;
      }
      ++i;
    }
    return digit && EndNumber(from, i, blank);
  }

  bool EndNumber(qsizetype from, qsizetype end, bool blank) {
    if (blank) {
      mOut += QLatin1Char('0');
      mAt = end;
    } else {
      Copy(end - from);
    }
    return true;
  }

  const QString& mText;
  const qsizetype mEnd;
  const bool mLenient;
  qsizetype mAt = 0;
  QString mOut;
  std::vector<Frame> mFrames;
  QHash<QString, bool> mJudged;
};

}  // namespace

std::optional<QString> WithoutJsonCredentials(const QString& text) { return JsonCleaner(text, false).Run(); }

std::optional<QString> WithoutNearJsonCredentials(const QString& text) { return JsonCleaner(text, true).Run(); }

}  // namespace Credentials
