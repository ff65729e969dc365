#include "tools/rest/Credentials.h"

#include <QByteArray>
#include <QHash>

#include <string>
#include <vector>

namespace Credentials {

namespace {

// Words that make a name secret wherever they stand in it.
const QLatin1StringView kSecretWords[] = {
    QLatin1StringView("auth"),       QLatin1StringView("authorization"), QLatin1StringView("authentication"),
    QLatin1StringView("token"),      QLatin1StringView("secret"),        QLatin1StringView("password"),
    QLatin1StringView("passwd"),     QLatin1StringView("pwd"),           QLatin1StringView("passphrase"),
    QLatin1StringView("cookie"),     QLatin1StringView("session"),       QLatin1StringView("sessionid"),
    QLatin1StringView("sessid"),     QLatin1StringView("jwt"),           QLatin1StringView("sig"),
    QLatin1StringView("signature"),  QLatin1StringView("key"),           QLatin1StringView("apikey"),
    QLatin1StringView("credential"), QLatin1StringView("credentials"),   QLatin1StringView("bearer"),
    QLatin1StringView("otp"),        QLatin1StringView("csrf"),          QLatin1StringView("xsrf"),
};

// Secret words long enough to be recognised at the end of a word written
// together with another ("accesstoken", "clientsecret", "phpsessid").
const QLatin1StringView kJoinedEndings[] = {
    QLatin1StringView("token"),  QLatin1StringView("secret"),    QLatin1StringView("password"),
    QLatin1StringView("passwd"), QLatin1StringView("apikey"),    QLatin1StringView("sessionid"),
    QLatin1StringView("sessid"), QLatin1StringView("signature"),
};

// Words that are a secret's whole name ("?code=", "X-Access") but are
// harmless beside others ("Country-Code", "Access-Control-Request-Method").
const QLatin1StringView kWholeNames[] = {
    QLatin1StringView("code"),
    QLatin1StringView("access"),
    QLatin1StringView("pass"),
    QLatin1StringView("sid"),
};

bool IsSecretWord(const QString& part) {
  for (QLatin1StringView word : kSecretWords)
    if (part == word) return true;
  for (QLatin1StringView ending : kJoinedEndings)
    if (part.size() > ending.size() && part.endsWith(ending)) return true;
  return false;
}

// "user:pass@" before the host of a URL with or without a scheme.
QString WithoutUserInfo(const QString& url) {
  const qsizetype schemeEnd = url.indexOf(QLatin1StringView("://"));
  const qsizetype hostStart = schemeEnd >= 1 ? schemeEnd + 3 : 0;
  qsizetype hostEnd = url.size();
  for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype at = url.indexOf(stop, hostStart);
    if (at >= 0 && at < hostEnd) hostEnd = at;
  }
  const qsizetype at = url.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
  if (at < hostStart || hostEnd == hostStart) return url;
  return url.left(hostStart) + url.mid(at + 1);
}

// A name as written or percent-decoded ("api%5Fkey" is a key too).
bool IsCredentialField(QStringView name) {
  if (IsCredentialName(name)) return true;
  QByteArray encoded = name.toUtf8();
  encoded.replace('+', ' ');
  return IsCredentialName(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
}

// Empties the value of every credential pair in `text`, whose pairs are
// separated by any of `separators`.
QString WithoutSecretPairs(const QString& text, QStringView separators) {
  QString clean;
  clean.reserve(text.size());
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && !separators.contains(text.at(end))) ++end;
    const QStringView pair = QStringView(text).sliced(start, end - start);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    clean += equals >= 0 && IsCredentialField(pair.first(equals).trimmed()) ? pair.first(equals + 1) : pair;
    if (end < text.size()) clean += text.at(end);
    start = end + 1;
  }
  return clean;
}

}  // namespace

QStringList NameParts(QStringView name) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (!c.isLetterOrNumber()) {
      if (!part.isEmpty()) parts << std::exchange(part, QString());
      continue;
    }
    if (c.isUpper() && !part.isEmpty()) {
      const QChar before = name.at(i - 1);
      const bool afterLower = before.isLower() || before.isDigit();
      // The last capital of a run that goes on in lower case begins a word:
      // "APIKey" is API and Key.
      const bool endsRun = before.isUpper() && i + 1 < name.size() && name.at(i + 1).isLower();
      if (afterLower || endsRun) parts << std::exchange(part, QString());
    }
    part += c.toLower();
  }
  if (!part.isEmpty()) parts << part;
  return parts;
}

bool IsCredentialName(QStringView name) {
  QStringList parts = NameParts(name);
  for (const QString& part : parts)
    if (IsSecretWord(part)) return true;
  if (parts.size() == 2 && parts.first() == QLatin1StringView("x")) parts.removeFirst();
  if (parts.size() != 1) return false;
  for (QLatin1StringView word : kWholeNames)
    if (parts.first() == word) return true;
  return false;
}

QString WithoutCredentials(const QString& url) {
  QString clean = WithoutUserInfo(url);
  const qsizetype fragment = clean.indexOf(QLatin1Char('#'));
  const qsizetype query = clean.indexOf(QLatin1Char('?'));
  QString tail;
  if (fragment >= 0) {
    tail = QLatin1Char('#') + WithoutSecretPairs(clean.mid(fragment + 1), u"&");
    clean.truncate(fragment);
  }
  if (query >= 0 && (fragment < 0 || query < fragment))
    clean = clean.left(query + 1) + WithoutSecretPairs(clean.mid(query + 1), u"&");
  return clean + tail;
}

QString WithoutFormCredentials(const QString& body) { return WithoutSecretPairs(body, u"&\r\n"); }

namespace {

// Reads strict JSON once, front to back, with a stack of its own (a body may
// nest deeper than a call stack goes), copying it to the clean text as it
// goes.
class JsonCleaner {
 public:
  explicit JsonCleaner(const QString& text) : mText(text), mEnd(text.size()) { mOut.reserve(text.size()); }

  std::optional<QString> Run() {
    SkipSpace();
    if (!Value(false)) return std::nullopt;
    // The rest of the document: closers, commas, members and values.
    while (!mFrames.empty()) {
      Frame& frame = mFrames.back();
      SkipSpace();
      if (mAt >= mEnd) return std::nullopt;
      const QChar c = mText[mAt];
      if (c == (frame.object ? u'}' : u']')) {
        Copy(1);
        mFrames.pop_back();
        continue;
      }
      if (frame.count > 0) {
        if (c != u',') return std::nullopt;
        Copy(1);
        SkipSpace();
      }
      ++frame.count;
      bool secret = frame.secret;
      if (frame.object) {
        std::optional<QString> name = String(false);
        if (!name) return std::nullopt;
        SkipSpace();
        if (mAt >= mEnd || mText[mAt] != u':') return std::nullopt;
        Copy(1);
        SkipSpace();
        secret = secret || IsSecret(*name);
      }
      if (!Value(secret)) return std::nullopt;
    }
    SkipSpace();
    if (mAt != mEnd) return std::nullopt;
    return std::move(mOut);
  }

 private:
  struct Frame {
    bool object = false;
    bool secret = false;
    qsizetype count = 0;
  };

  void Copy(qsizetype length) {
    mOut += QStringView(mText).sliced(mAt, length);
    mAt += length;
  }

  void SkipSpace() {
    const qsizetype from = mAt;
    while (mAt < mEnd && (mText[mAt] == u' ' || mText[mAt] == u'\t' || mText[mAt] == u'\n' || mText[mAt] == u'\r'))
      ++mAt;
    mOut += QStringView(mText).sliced(from, mAt - from);
  }

  // Names repeat across the elements of an array: each is judged once.
  bool IsSecret(const QString& name) {
    auto known = mJudged.constFind(name);
    if (known != mJudged.constEnd()) return *known;
    const bool secret = IsCredentialName(name);
    mJudged.insert(name, secret);
    return secret;
  }

  // A value at mAt: a scalar is copied (or emptied when secret), a
  // container's opener is copied and its frame pushed.
  bool Value(bool secret) {
    if (mAt >= mEnd) return false;
    const QChar c = mText[mAt];
    if (c == u'{' || c == u'[') {
      Copy(1);
      mFrames.push_back({c == u'{', secret, 0});
      return true;
    }
    if (c == u'"') return String(secret).has_value();
    for (QLatin1StringView word : {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null")}) {
      if (QStringView(mText).sliced(mAt).startsWith(word)) {
        Copy(word.size());
        return true;
      }
    }
    return Number(secret);
  }

  // A string at mAt, copied or written as "" when `blank`; its decoded
  // text, or nothing when it is not a JSON string.
  std::optional<QString> String(bool blank) {
    if (mAt >= mEnd || mText[mAt] != u'"') return std::nullopt;
    const qsizetype from = mAt;
    QString decoded;
    qsizetype i = from + 1;
    while (true) {
      if (i >= mEnd) return std::nullopt;
      const char16_t c = mText[i].unicode();
      if (c == u'"') break;
      if (c < 0x20) return std::nullopt;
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
      if (e != u'u' || i + 6 > mEnd) return std::nullopt;
      char16_t unit = 0;
      for (qsizetype k = i + 2; k < i + 6; ++k) {
        const char16_t h = mText[k].unicode();
        int digit = -1;
        if (h >= u'0' && h <= u'9') digit = h - u'0';
        if (h >= u'a' && h <= u'f') digit = h - u'a' + 10;
        if (h >= u'A' && h <= u'F') digit = h - u'A' + 10;
        if (digit < 0) return std::nullopt;
        unit = char16_t(unit * 16 + digit);
      }
      decoded += QChar(unit);
      i += 6;
    }
    const qsizetype end = i + 1;
    if (blank) {
      mOut += QLatin1StringView("\"\"");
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
    if (blank) {
      mOut += QLatin1Char('0');
      mAt = i;
    } else {
      Copy(i - from);
    }
    return true;
  }

  const QString& mText;
  const qsizetype mEnd;
  qsizetype mAt = 0;
  QString mOut;
  std::vector<Frame> mFrames;
  QHash<QString, bool> mJudged;
};

}  // namespace

std::optional<QString> WithoutJsonCredentials(const QString& text) { return JsonCleaner(text).Run(); }

}  // namespace Credentials
