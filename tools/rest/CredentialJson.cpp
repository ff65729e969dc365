#include "tools/rest/CredentialJson.h"

#include "tools/rest/CredentialSyntax.h"
#include "tools/rest/Credentials.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Credentials {

namespace {

// Reads JSON once, front to back, with a stack of its own (a body may nest
// deeper than a call stack goes), copying it to the clean text as it goes.
class JsonCleaner {
 public:
  JsonCleaner(const QString& text, bool lenient, qsizetype stopAfter)
      : mText(text), mEnd(text.size()), mLenient(lenient), mStopAfter(stopAfter) {
    mOut.reserve(stopAfter >= 0 ? qMin(text.size(), stopAfter + 1) : text.size());
  }

  std::optional<QString> Run() {
    if (mLenient && mAt < mEnd && mText[mAt] == QChar(0xFEFF)) Copy(1);
    if (!SkipSpace()) return std::nullopt;
    do {
      if (!Document(Verdict::Ordinary)) return std::nullopt;
      if (Stopped()) return std::move(mOut);
      if (!SkipSpace()) return std::nullopt;
    } while (mLenient && mAt < mEnd);
    if (mAt != mEnd) return std::nullopt;
    return std::move(mOut);
  }

  // Clean text this reader wrote, a whole value, as a credential's value:
  // every string in it empty, every number 0.
  static QString AsSecret(QStringView written, bool lenient) {
    const QString text = written.toString();
    JsonCleaner cleaner(text, lenient, -1);
    cleaner.Document(Verdict::Secret);
    return std::move(cleaner.mOut);
  }

 private:
  // Whether an object holds a "name" or "key" member that names a
  // credential, whose "value" member is then a credential's too
  // ({"name": "DB_PASSWORD", "value": "..."}).
  enum class Beside { Unknown, Ordinary, Credential };

  struct Frame {
    bool object = false;
    // Everything in it is a credential's.
    bool secret = false;
    // The name the container stands under, for the members it holds.
    QString name;
    qsizetype count = 0;
    Beside beside = Beside::Unknown;
    // Where in the clean text the "value" members written before the
    // object's name was known stand, to be emptied if it names a
    // credential.
    std::vector<std::pair<qsizetype, qsizetype>> pending;
    // For the container that is a "value" member of an object: where it
    // begins in the clean text.
    qsizetype valueStart = -1;
    // Unknown, with a "value" member written or being written: what is
    // written cannot stop here, as it may still have to go.
    bool waiting = false;
  };

  // Past the stop, once no object waits for its name to tell whether the
  // "value" it holds goes: the result is then always the start of the
  // whole one.
  bool Stopped() const { return mStopAfter >= 0 && mOut.size() > mStopAfter && mWaiting == 0; }

  void Wait(Frame& frame) {
    if (frame.beside != Beside::Unknown || frame.waiting) return;
    frame.waiting = true;
    ++mWaiting;
  }

  // The object's first "name" or "key" member decides for its "value".
  void Decide(Frame& frame, Beside beside) {
    if (frame.beside != Beside::Unknown) return;
    frame.beside = beside;
    if (std::exchange(frame.waiting, false)) --mWaiting;
    if (beside == Beside::Credential) Blank(frame.pending);
    frame.pending.clear();
  }

  // The pieces of clean text replaced by their secret form, last first so
  // that the earlier offsets hold.
  void Blank(std::vector<std::pair<qsizetype, qsizetype>> spans) {
    std::sort(spans.begin(), spans.end());
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
      const auto [start, end] = *it;
      mOut.replace(start, end - start, AsSecret(QStringView(mOut).sliced(start, end - start), mLenient));
    }
  }

  // One top-level value, under a name of that verdict, and everything in
  // it.
  bool Document(Verdict top) {
    if (!Value(top, QString(), false)) return false;
    while (!mFrames.empty()) {
      if (Stopped()) return true;
      if (!SkipSpace() || mAt >= mEnd) return false;
      Frame& frame = mFrames.back();
      const QChar c = mText[mAt];
      if (c == (frame.object ? u'}' : u']')) {
        Copy(1);
        const qsizetype valueStart = frame.valueStart;
        if (frame.waiting) --mWaiting;
        mFrames.pop_back();
        if (valueStart >= 0 && !mFrames.empty()) {
          Frame& parent = mFrames.back();
          if (parent.beside == Beside::Unknown) parent.pending.emplace_back(valueStart, mOut.size());
        }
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
        // An object in a list goes by the list's name.
        if (!Value(frame.secret ? Verdict::Secret : Verdict::Ordinary, QString(frame.name), false)) return false;
        continue;
      }
      const bool secret = frame.secret;
      const QString parent = frame.name;
      // Beneath a credential every value goes, so names need no judging.
      std::optional<QString> name = Name(!secret);
      if (!name || !SkipSpace() || mAt >= mEnd || mText[mAt] != u':') return false;
      Copy(1);
      if (!SkipSpace()) return false;
      if (secret) {
        if (!Value(Verdict::Secret, *name, false)) return false;
        continue;
      }
      const Verdict verdict = mJudgements.Of(parent, *name);
      if (verdict == Verdict::Ordinary && NamesThePair(*name) && mAt < mEnd &&
          (mText[mAt] == u'"' || (mLenient && mText[mAt] == u'\''))) {
        const std::optional<QString> named = String(false, true, true);
        if (!named) return false;
        // Judged as it is stored, so that reading the stored form again
        // decides the same.
        Decide(mFrames.back(),
               IsCredentialName(WithoutValueCredentials(*named)) ? Beside::Credential : Beside::Ordinary);
        continue;
      }
      // A "value" beside a name not read yet waits for it.
      const bool besideValue =
          verdict == Verdict::Ordinary && HoldsThePairValue(*name) && frame.beside != Beside::Ordinary;
      if (besideValue && frame.beside == Beside::Credential) {
        if (!Value(Verdict::Secret, *name, false)) return false;
        continue;
      }
      if (besideValue) Wait(frame);
      const qsizetype start = mOut.size();
      const std::size_t depth = mFrames.size();
      if (!Value(verdict, *name, besideValue)) return false;
      if (besideValue && mFrames.size() == depth) mFrames.back().pending.emplace_back(start, mOut.size());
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

  // A member name: a string, or when lenient a bare word; its text when
  // `decode` asks for it.
  std::optional<QString> Name(bool decode) {
    if (mAt >= mEnd) return std::nullopt;
    const QChar c = mText[mAt];
    if (c == u'"' || (mLenient && c == u'\'')) return String(false, decode);
    if (!mLenient) return std::nullopt;
    const qsizetype from = mAt;
    while (mAt < mEnd && (mText[mAt].isLetterOrNumber() || mText[mAt] == u'_' || mText[mAt] == u'$')) ++mAt;
    if (mAt == from) return std::nullopt;
    mOut += QStringView(mText).sliced(from, mAt - from);
    return mText.sliced(from, mAt - from);
  }

  // A value at mAt under a name of that verdict: a scalar is copied, or
  // emptied when it is a credential's; a container's opener is copied and
  // its frame pushed. Under a group's name an object is a group of fields,
  // anything else a credential.
  bool Value(Verdict verdict, const QString& name, bool besideValue) {
    if (mAt >= mEnd) return false;
    const QChar c = mText[mAt];
    if (c == u'{' || c == u'[') {
      const qsizetype start = mOut.size();
      Copy(1);
      const bool secret = verdict == Verdict::Secret || (verdict == Verdict::Group && c == u'[');
      Frame frame;
      frame.object = c == u'{';
      frame.secret = secret;
      frame.name = name;
      if (besideValue) frame.valueStart = start;
      mFrames.push_back(std::move(frame));
      return true;
    }
    const bool blank = verdict != Verdict::Ordinary;
    if (c == u'"' || (mLenient && c == u'\'')) return String(blank, false, !blank).has_value();
    for (QLatin1StringView word : {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null")}) {
      if (QStringView(mText).sliced(mAt).startsWith(word)) {
        Copy(word.size());
        return true;
      }
    }
    return mLenient ? LenientNumber(blank) : Number(blank);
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
  // text when `decode` asks for it (else an empty text), or nothing when it
  // is not a string. With `clean`, a string that carries a credential in
  // its text (a URL's user info, a connection string's password) is
  // written again without it.
  std::optional<QString> String(bool blank, bool decode, bool clean = false) {
    const QChar quote = mText[mAt];
    const qsizetype from = mAt;
    QString decoded;
    // Only a text holding "@" or "=" can carry one.
    bool suspect = false;
    qsizetype i = from + 1;
    while (true) {
      if (i >= mEnd) return std::nullopt;
      const char16_t c = mText[i].unicode();
      if (c == quote) break;
      if (c < 0x20 && !mLenient) return std::nullopt;
      if (c != u'\\') {
        suspect = suspect || c == u'@' || c == u'=';
        if (decode) decoded += QChar(c);
        ++i;
        continue;
      }
      if (i + 1 >= mEnd) return std::nullopt;
      const char16_t e = mText[i + 1].unicode();
      const char16_t* simple = u"\"\\/bfnrt";
      const char16_t* meaning = u"\"\\/\b\f\n\r\t";
      const char16_t* found = std::char_traits<char16_t>::find(simple, 8, e);
      if (found != nullptr) {
        if (decode) decoded += QChar(meaning[found - simple]);
        i += 2;
        continue;
      }
      const int unit = e == u'u' ? Hex(i + 2, 4) : e == u'x' && mLenient ? Hex(i + 2, 2) : -1;
      if (unit >= 0) {
        suspect = suspect || unit == u'@' || unit == u'=';
        if (decode) decoded += QChar(char16_t(unit));
        i += e == u'u' ? 6 : 4;
        continue;
      }
      if (!mLenient) return std::nullopt;
      // Any other escape stands for the character itself.
      suspect = suspect || e == u'@' || e == u'=';
      if (decode) decoded += QChar(e);
      i += 2;
    }
    const qsizetype end = i + 1;
    if (blank) {
      mOut += quote;
      mOut += quote;
      mAt = end;
      return decoded;
    }
    if (clean && suspect) {
      if (!decode) {
        // Read it again, decoded.
        mAt = from;
        return String(false, true, true);
      }
      const QString kept = WithoutValueCredentials(decoded);
      if (kept != decoded) {
        WriteString(kept, quote);
        mAt = end;
        return decoded;
      }
    }
    Copy(end - from);
    return decoded;
  }

  // A string written anew in `quote`s, escaping what JSON must.
  void WriteString(QStringView text, QChar quote) {
    mOut += quote;
    for (QChar c : text) {
      if (c == quote || c == u'\\') {
        mOut += QLatin1Char('\\');
        mOut += c;
      } else if (c.unicode() < 0x20) {
        mOut += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
      } else {
        mOut += c;
      }
    }
    mOut += quote;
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
  const qsizetype mStopAfter;
  qsizetype mAt = 0;
  QString mOut;
  std::vector<Frame> mFrames;
  // How many frames are waiting.
  qsizetype mWaiting = 0;
  Judgements mJudgements;
};

}  // namespace

std::optional<QString> WithoutJsonCredentials(const QString& text, qsizetype stopAfter) {
  return JsonCleaner(text, false, stopAfter).Run();
}

std::optional<QString> WithoutNearJsonCredentials(const QString& text, qsizetype stopAfter) {
  return JsonCleaner(text, true, stopAfter).Run();
}

}  // namespace Credentials
