#include "tools/textinspect/CaseConverter.h"

#include "base/CodePoints.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <string>

namespace CaseConverter {

namespace {

enum Style {
  Camel = 0,
  Pascal,
  Snake,
  Constant,
  Kebab,
  Train,
  Dot,
  Path,
  Title,
  Sentence,
  Lower,
  Upper,
  Alternating,
  Swap,
};

// A character's classes. ASCII is decided directly; other characters by
// comparing their case mappings, once per character and thread.
struct Classes {
  bool separator = false;
  bool cased = false;
  bool upper = false;
  bool LowerOrDigit() const { return !separator && !upper; }
};

QString FromCode(char32_t c) { return QString::fromUcs4(&c, 1); }

char32_t FirstCode(const QString& ch) {
  if (ch.size() > 1 && ch[0].isHighSurrogate() && ch[1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(ch[0], ch[1]);
  }
  return ch[0].unicode();
}

Classes Classify(char32_t c) {
  Classes k;
  if (c < 128) {
    k.separator = c < 48 || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || c >= 123;
    k.upper = c >= 'A' && c <= 'Z';
    k.cased = k.upper || (c >= 'a' && c <= 'z');
    return k;
  }
  thread_local QHash<char32_t, Classes> cache;
  const auto found = cache.constFind(c);
  if (found != cache.constEnd()) return found.value();
  const QString ch = FromCode(c);
  const QString upper = ch.toUpper();
  k.cased = ch.toLower() != upper;
  k.upper = k.cased && ch == upper;
  cache.insert(c, k);
  return k;
}

void AppendCode(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out.append(QChar(QChar::highSurrogate(c)));
    out.append(QChar(QChar::lowSurrogate(c)));
  } else {
    out.append(QChar(static_cast<char16_t>(c)));
  }
}

// A whole string is mapped by the Unicode default rules, context included (a
// capital sigma that ends a word lowers to the final form), and never by the
// user's language: a Turkish locale would lower I to a dotless i. Qt's own
// QString mapping knows no context; the C locale's does and has no
// language rules.
QString Lowered(const QString& text) {
  static const QLocale c = QLocale::c();
  return c.toLower(text);
}
QString Uppered(const QString& text) {
  static const QLocale c = QLocale::c();
  return c.toUpper(text);
}

// One character alone has no context, so Qt's mapping is the default one
// and spares the locale's per-call cost in the character-by-character
// styles.
QString LowerOf(char32_t c) {
  return c < 128 ? QString(QChar(static_cast<char16_t>(c)).toLower()) : FromCode(c).toLower();
}
QString UpperOf(char32_t c) {
  return c < 128 ? QString(QChar(static_cast<char16_t>(c)).toUpper()) : FromCode(c).toUpper();
}

// Calls `visit` with each lower-case word of the text, in order (see Words).
template <typename Visit>
void ForEachWord(const QString& text, Visit visit) {
  const std::u32string chars = CodePoints::ToUtf32(text);
  const size_t n = chars.size();
  QString word;
  bool ascii = true;
  auto flush = [&] {
    if (word.isEmpty()) return;
    // A non-ASCII word is lowered as a whole: a mapping may change its length.
    visit(ascii ? word : Lowered(word));
    word.resize(0);  // keeps the buffer for the next word
    ascii = true;
  };
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = chars[i];
    const Classes k = Classify(c);
    if (k.separator) {
      flush();
      continue;
    }
    if (!word.isEmpty() && k.upper) {
      const Classes previous = Classify(chars[i - 1]);
      bool begins = previous.LowerOrDigit();
      if (!begins && previous.upper && i + 1 < n) {
        const Classes next = Classify(chars[i + 1]);
        begins = next.LowerOrDigit() && next.cased;
      }
      if (begins) flush();
    }
    if (c < 128) {
      word.append(QChar(static_cast<char16_t>(c)).toLower());
    } else {
      ascii = false;
      AppendCode(word, c);
    }
  }
  flush();
}

// The words joined with `delimiter`, each capitalised when `capitalize`
// (but the first when `keepFirst`).
QString JoinWords(const QString& text, QStringView delimiter, bool capitalize, bool keepFirst) {
  QString out;
  out.reserve(text.size());
  bool first = true;
  ForEachWord(text, [&](const QString& word) {
    if (!first) out += delimiter;
    out += (capitalize && !(keepFirst && first)) ? Capitalize(word) : word;
    first = false;
  });
  return out;
}

bool StartsTitleWord(char32_t c) { return c == ' ' || c == '-' || c == '(' || c == '\t' || c == '_' || c == '/'; }

}  // namespace

QStringList StyleNames() {
  return {QStringLiteral("camelCase"),     QStringLiteral("PascalCase"), QStringLiteral("snake_case"),
          QStringLiteral("CONSTANT_CASE"), QStringLiteral("kebab-case"), QStringLiteral("Train-Case"),
          QStringLiteral("dot.case"),      QStringLiteral("path/case"),  QStringLiteral("Title Case"),
          QStringLiteral("Sentence case"), QStringLiteral("lowercase"),  QStringLiteral("UPPERCASE"),
          QStringLiteral("aLtErNaTiNg"),   QStringLiteral("sWAP cASE")};
}

bool IsSeparator(const QString& ch) { return !ch.isEmpty() && Classify(FirstCode(ch)).separator; }

bool IsCased(const QString& ch) { return !ch.isEmpty() && Classify(FirstCode(ch)).cased; }

bool IsUpper(const QString& ch) { return !ch.isEmpty() && Classify(FirstCode(ch)).upper; }

bool IsLowerOrDigit(const QString& ch) { return !IsSeparator(ch) && !IsUpper(ch); }

QStringList Words(const QString& text) {
  QStringList words;
  ForEachWord(text, [&words](const QString& word) { words << word; });
  return words;
}

QString ExpandIdentifiers(const QString& text) {
  QStringList tokens = text.split(QLatin1Char(' '));
  for (QString& token : tokens) {
    bool identifier = token.contains(QLatin1Char('_'));
    if (!identifier) {
      const std::u32string chars = CodePoints::ToUtf32(token);
      for (size_t i = 1; i < chars.size() && !identifier; ++i) {
        const Classes previous = Classify(chars[i - 1]);
        identifier = Classify(chars[i]).upper && !previous.upper && !previous.separator;
      }
    }
    if (identifier) token = Words(token).join(QLatin1Char(' '));
  }
  return tokens.join(QLatin1Char(' '));
}

QString Capitalize(const QString& word) {
  if (word.isEmpty()) return word;
  const char32_t first = FirstCode(word);
  return UpperOf(first) + word.mid(QChar::requiresSurrogates(first) ? 2 : 1);
}

QString TitleCase(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool wordStart = true;
  for (char32_t c : CodePoints::ToUtf32(Lowered(text))) {
    if (wordStart && Classify(c).cased) {
      out += UpperOf(c);
    } else {
      AppendCode(out, c);
    }
    wordStart = StartsTitleWord(c);
  }
  return out;
}

QString SentenceCase(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool capitalizeNext = true;
  for (char32_t c : CodePoints::ToUtf32(Lowered(text))) {
    if (capitalizeNext && Classify(c).cased) {
      out += UpperOf(c);
      capitalizeNext = false;
    } else {
      AppendCode(out, c);
    }
    if (c == '.' || c == '!' || c == '?') capitalizeNext = true;
  }
  return out;
}

QString ConvertLine(const QString& line, qint64 style) {
  if (std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); })) return QString();
  switch (style) {
    case Camel:
      return JoinWords(line, u"", true, true);
    case Pascal:
      return JoinWords(line, u"", true, false);
    case Snake:
      return JoinWords(line, u"_", false, false);
    case Constant:
      return Uppered(JoinWords(line, u"_", false, false));
    case Kebab:
      return JoinWords(line, u"-", false, false);
    case Train:
      return JoinWords(line, u"-", true, false);
    case Dot:
      return JoinWords(line, u".", false, false);
    case Path:
      return JoinWords(line, u"/", false, false);
    case Title:
      return TitleCase(ExpandIdentifiers(line));
    case Sentence:
      return SentenceCase(ExpandIdentifiers(line));
    case Lower:
      return Lowered(line);
    case Upper:
      return Uppered(line);
    case Alternating: {
      QString out;
      out.reserve(line.size());
      qint64 counter = 0;
      for (char32_t c : CodePoints::ToUtf32(line)) {
        if (Classify(c).cased) {
          out += (counter % 2 == 0) ? LowerOf(c) : UpperOf(c);
          ++counter;
        } else {
          AppendCode(out, c);
        }
      }
      return out;
    }
    case Swap: {
      QString out;
      out.reserve(line.size());
      for (char32_t c : CodePoints::ToUtf32(line)) {
        out += Classify(c).upper ? LowerOf(c) : UpperOf(c);
      }
      return out;
    }
    default:
      return line;
  }
}

QString Convert(const QString& text, qint64 style) {
  // Lines end at CR LF, CR or LF; each comes out followed by one LF, the
  // last by nothing (a text ending in a line end ends in an empty line).
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r')) continue;
    out += ConvertLine(text.mid(start, i - start), style);
    if (i == n) break;
    out += QLatin1Char('\n');
    if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  return out;
}

}  // namespace CaseConverter
