#include "tools/textinspect/CaseConverter.h"

#include "app/CodePoints.h"

#include <QHash>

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

QString LowerOf(char32_t c) { return c < 128 ? QString(QChar(static_cast<char16_t>(c)).toLower()) : FromCode(c).toLower(); }
QString UpperOf(char32_t c) { return c < 128 ? QString(QChar(static_cast<char16_t>(c)).toUpper()) : FromCode(c).toUpper(); }

QString JoinWords(const QStringList& words, const QString& delimiter, bool capitalizeAll, bool keepFirst) {
  QStringList parts;
  parts.reserve(words.size());
  for (qsizetype i = 0; i < words.size(); ++i) {
    const bool capitalize = capitalizeAll && !(keepFirst && i == 0);
    parts << (capitalize ? Capitalize(words[i]) : words[i]);
  }
  return parts.join(delimiter);
}

bool StartsTitleWord(char32_t c) { return c == ' ' || c == '-' || c == '(' || c == '\t' || c == '_' || c == '/'; }

}  // namespace

QStringList StyleNames() {
  return {QStringLiteral("camelCase"),     QStringLiteral("PascalCase"),   QStringLiteral("snake_case"),
          QStringLiteral("CONSTANT_CASE"), QStringLiteral("kebab-case"),   QStringLiteral("Train-Case"),
          QStringLiteral("dot.case"),      QStringLiteral("path/case"),    QStringLiteral("Title Case"),
          QStringLiteral("Sentence case"), QStringLiteral("lowercase"),    QStringLiteral("UPPERCASE"),
          QStringLiteral("aLtErNaTiNg"),   QStringLiteral("sWAP cASE")};
}

bool IsSeparator(const QString& ch) { return !ch.isEmpty() && Classify(FirstCode(ch)).separator; }

bool IsCased(const QString& ch) { return !ch.isEmpty() && Classify(FirstCode(ch)).cased; }

bool IsUpper(const QString& ch) { return !ch.isEmpty() && Classify(FirstCode(ch)).upper; }

bool IsLowerOrDigit(const QString& ch) { return !IsSeparator(ch) && !IsUpper(ch); }

QStringList Words(const QString& text) {
  const std::u32string chars = CodePoints::ToUtf32(text);
  const size_t n = chars.size();
  QStringList words;
  std::u32string current;
  auto flush = [&] {
    if (!current.empty()) words << QString::fromUcs4(current.data(), static_cast<qsizetype>(current.size())).toLower();
    current.clear();
  };
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = chars[i];
    const Classes k = Classify(c);
    if (k.separator) {
      flush();
      continue;
    }
    if (!current.empty() && k.upper) {
      const Classes previous = Classify(chars[i - 1]);
      bool begins = previous.LowerOrDigit();
      if (!begins && previous.upper && i + 1 < n) {
        const Classes next = Classify(chars[i + 1]);
        begins = next.LowerOrDigit() && next.cased;
      }
      if (begins) flush();
    }
    current.push_back(c);
  }
  flush();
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
  for (char32_t c : CodePoints::ToUtf32(text.toLower())) {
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
  for (char32_t c : CodePoints::ToUtf32(text.toLower())) {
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
  if (line.trimmed().isEmpty()) return QString();
  switch (style) {
    case Camel: return JoinWords(Words(line), QString(), true, true);
    case Pascal: return JoinWords(Words(line), QString(), true, false);
    case Snake: return Words(line).join(QLatin1Char('_'));
    case Constant: return Words(line).join(QLatin1Char('_')).toUpper();
    case Kebab: return Words(line).join(QLatin1Char('-'));
    case Train: return JoinWords(Words(line), QStringLiteral("-"), true, false);
    case Dot: return Words(line).join(QLatin1Char('.'));
    case Path: return Words(line).join(QLatin1Char('/'));
    case Title: return TitleCase(ExpandIdentifiers(line));
    case Sentence: return SentenceCase(ExpandIdentifiers(line));
    case Lower: return line.toLower();
    case Upper: return line.toUpper();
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
    default: return line;
  }
}

QString Convert(const QString& text, qint64 style) {
  QString normalized = text;
  normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = normalized.split(QLatin1Char('\n'));
  for (QString& line : lines) line = ConvertLine(line, style);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace CaseConverter
