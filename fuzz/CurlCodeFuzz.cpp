// cURL to Code on arbitrary text: a command the reader takes gives code in
// every language, and nothing for an index past them. Each quoting function
// of the generators, read back by the rules of its language, gives the value
// again, so no pasted value can end its literal early.

#include "fuzz/FuzzCheck.h"
#include "tools/curl/CurlCodeGen.h"
#include "tools/rest/RestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

// A JSON string literal (as JavaScript, Python, Go, C# and Java read it).
std::optional<QString> ReadDoubleQuoted(const QString& literal) {
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson((QLatin1Char('[') + literal + QLatin1Char(']')).toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || document.array().size() != 1 || !document.array().at(0).isString())
    return std::nullopt;
  return document.array().at(0).toString();
}

// PHP: only \\ and \' are escapes; a bare ' ends the literal.
std::optional<QString> ReadSingleQuoted(const QString& literal) {
  if (literal.size() < 2 || !literal.startsWith(u'\'') || !literal.endsWith(u'\'')) return std::nullopt;
  QString out;
  for (qsizetype i = 1; i + 1 < literal.size(); ++i) {
    const QChar c = literal.at(i);
    if (c == u'\'') return std::nullopt;
    if (c == u'\\' && i + 2 < literal.size() && (literal.at(i + 1) == u'\\' || literal.at(i + 1) == u'\'')) {
      out += literal.at(++i);
    } else {
      out += c;
    }
  }
  return out;
}

// PowerShell: any of the five single quotes ends the literal unless another
// follows it.
std::optional<QString> ReadSingleQuotedPS(const QString& literal) {
  auto isQuote = [](QChar c) { return c == u'\'' || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B); };
  if (literal.size() < 2 || literal.front() != u'\'' || literal.back() != u'\'') return std::nullopt;
  QString out;
  for (qsizetype i = 1; i + 1 < literal.size(); ++i) {
    const QChar c = literal.at(i);
    if (isQuote(c)) {
      if (i + 2 >= literal.size() || !isQuote(literal.at(i + 1))) return std::nullopt;
      ++i;
    }
    out += c;
  }
  return out;
}

// Swift: \0 \\ \t \n \r \" \' and \u{hex}; no raw quote, backslash or line end.
std::optional<QString> ReadSwiftQuoted(const QString& literal) {
  if (literal.size() < 2 || literal.front() != u'"' || literal.back() != u'"') return std::nullopt;
  const QString body = literal.mid(1, literal.size() - 2);
  QString out;
  for (qsizetype i = 0; i < body.size(); ++i) {
    const QChar c = body.at(i);
    if (c == u'"' || c == u'\n' || c == u'\r') return std::nullopt;
    if (c != u'\\') {
      out += c;
      continue;
    }
    if (++i >= body.size()) return std::nullopt;
    switch (body.at(i).unicode()) {
      case '0':
        out += QChar(0);
        break;
      case '\\':
        out += u'\\';
        break;
      case 't':
        out += u'\t';
        break;
      case 'n':
        out += u'\n';
        break;
      case 'r':
        out += u'\r';
        break;
      case '"':
        out += u'"';
        break;
      case '\'':
        out += u'\'';
        break;
      case 'u': {
        const qsizetype close = body.indexOf(u'}', i);
        if (i + 1 >= body.size() || body.at(i + 1) != u'{' || close < 0) return std::nullopt;
        bool ok = false;
        const uint code = body.mid(i + 2, close - i - 2).toUInt(&ok, 16);
        if (!ok || close - i - 2 > 8) return std::nullopt;
        const char32_t c32 = code;
        out += QString::fromUcs4(&c32, 1);
        i = close;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Xojo: "..." pieces with "" for a quote, joined by + Chr(n) +.
std::optional<QString> ReadXojoString(const QString& literal) {
  QString out;
  qsizetype i = 0;
  const qsizetype n = literal.size();
  for (;;) {
    if (i >= n || literal.at(i) != u'"') return std::nullopt;
    for (++i;; ++i) {
      if (i >= n) return std::nullopt;
      const QChar c = literal.at(i);
      if (c == u'\r' || c == u'\n') return std::nullopt;
      if (c != u'"') {
        out += c;
      } else if (i + 1 < n && literal.at(i + 1) == u'"') {
        out += c;
        ++i;
      } else {
        ++i;
        break;
      }
    }
    if (i == n) return out;
    // Any number of " + Chr(n)" before the next piece.
    while (QStringView(literal).mid(i).startsWith(QLatin1String(" + Chr("))) {
      const qsizetype close = literal.indexOf(u')', i);
      if (close < 0) return std::nullopt;
      bool ok = false;
      const uint code = QStringView(literal).mid(i + 7, close - i - 7).toUInt(&ok);
      if (!ok) return std::nullopt;
      out += QChar(char16_t(code));
      i = close + 1;
    }
    if (!QStringView(literal).mid(i).startsWith(QLatin1String(" + "))) return std::nullopt;
    i += 3;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));

  FUZZ_CHECK_EQUAL(ReadDoubleQuoted(CurlCodeGen::DoubleQuoted(text)).value_or(QStringLiteral("(unreadable)")), text);
  FUZZ_CHECK_EQUAL(ReadSingleQuoted(CurlCodeGen::SingleQuoted(text)).value_or(QStringLiteral("(unreadable)")), text);
  FUZZ_CHECK_EQUAL(ReadSingleQuotedPS(CurlCodeGen::SingleQuotedPS(text)).value_or(QStringLiteral("(unreadable)")),
                   text);
  FUZZ_CHECK_EQUAL(ReadSwiftQuoted(CurlCodeGen::SwiftQuoted(text)).value_or(QStringLiteral("(unreadable)")), text);
  FUZZ_CHECK_EQUAL(ReadXojoString(CurlCodeGen::XojoString(text)).value_or(QStringLiteral("(unreadable)")), text);
  const QStringList pair = CurlCodeGen::SplitHeader(text);
  FUZZ_CHECK(pair.size() == 2);

  const std::optional<RestSpec> spec = RestSupport::ParseCurl(text);
  if (!spec) return 0;
  const qint64 languages = CurlCodeGen::LanguageNames().size();
  for (qint64 language = 0; language < languages; ++language) {
    FUZZ_CHECK(!CurlCodeGen::Generate(*spec, language).isEmpty());
    CurlCodeGen::HighlightFor(language);
  }
  FUZZ_CHECK(CurlCodeGen::Generate(*spec, languages).isEmpty());
  FUZZ_CHECK(CurlCodeGen::Generate(*spec, -1).isEmpty());
  return 0;
}
