#include "tools/textinspect/CaseConverter.h"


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

// The text's characters, one code point each (a surrogate pair stays whole).
QStringList Characters(const QString& text) {
  QStringList out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      out << text.mid(i, 2);
      ++i;
    } else {
      out << QString(text[i]);
    }
  }
  return out;
}

char32_t FirstCode(const QString& ch) {
  if (ch.isEmpty()) return 0;
  if (ch.size() > 1 && ch[0].isHighSurrogate() && ch[1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(ch[0], ch[1]);
  }
  return ch[0].unicode();
}

QString JoinWords(const QStringList& words, const QString& delimiter, bool capitalizeAll, bool keepFirst) {
  QStringList parts;
  parts.reserve(words.size());
  for (qsizetype i = 0; i < words.size(); ++i) {
    const bool capitalize = capitalizeAll && !(keepFirst && i == 0);
    parts << (capitalize ? Capitalize(words[i]) : words[i]);
  }
  return parts.join(delimiter);
}

bool StartsTitleWord(const QString& ch) {
  return ch == QLatin1String(" ") || ch == QLatin1String("-") || ch == QLatin1String("(") ||
         ch == QLatin1String("\t") || ch == QLatin1String("_") || ch == QLatin1String("/");
}

}  // namespace

QStringList StyleNames() {
  return {QStringLiteral("camelCase"),     QStringLiteral("PascalCase"),   QStringLiteral("snake_case"),
          QStringLiteral("CONSTANT_CASE"), QStringLiteral("kebab-case"),   QStringLiteral("Train-Case"),
          QStringLiteral("dot.case"),      QStringLiteral("path/case"),    QStringLiteral("Title Case"),
          QStringLiteral("Sentence case"), QStringLiteral("lowercase"),    QStringLiteral("UPPERCASE"),
          QStringLiteral("aLtErNaTiNg"),   QStringLiteral("sWAP cASE")};
}

bool IsSeparator(const QString& ch) {
  if (ch.isEmpty()) return false;
  const char32_t c = FirstCode(ch);
  return c < 48 || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 127);
}

bool IsCased(const QString& ch) {
  if (ch.size() == 1 && ch[0].unicode() < 128) return ch[0].isLetter();
  return ch.toLower() != ch.toUpper();
}

bool IsUpper(const QString& ch) {
  if (ch.size() == 1 && ch[0].unicode() < 128) return ch[0] >= QLatin1Char('A') && ch[0] <= QLatin1Char('Z');
  return IsCased(ch) && ch == ch.toUpper();
}

bool IsLowerOrDigit(const QString& ch) { return !IsSeparator(ch) && !IsUpper(ch); }

QStringList Words(const QString& text) {
  const QStringList chars = Characters(text);
  QStringList words;
  QString current;
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const QString& c = chars[i];
    if (IsSeparator(c)) {
      if (!current.isEmpty()) words << current.toLower();
      current.clear();
      continue;
    }
    if (!current.isEmpty() && IsUpper(c)) {
      const QString& previous = chars[i - 1];
      bool begins = IsLowerOrDigit(previous);
      if (!begins && IsUpper(previous) && i + 1 < chars.size()) {
        const QString& next = chars[i + 1];
        begins = IsLowerOrDigit(next) && IsCased(next);
      }
      if (begins) {
        words << current.toLower();
        current.clear();
      }
    }
    current += c;
  }
  if (!current.isEmpty()) words << current.toLower();
  return words;
}

QString ExpandIdentifiers(const QString& text) {
  QStringList tokens = text.split(QLatin1Char(' '));
  for (QString& token : tokens) {
    bool identifier = token.contains(QLatin1Char('_'));
    if (!identifier) {
      const QStringList chars = Characters(token);
      for (qsizetype i = 1; i < chars.size() && !identifier; ++i) {
        identifier = IsUpper(chars[i]) && !IsUpper(chars[i - 1]) && !IsSeparator(chars[i - 1]);
      }
    }
    if (identifier) token = Words(token).join(QLatin1Char(' '));
  }
  return tokens.join(QLatin1Char(' '));
}

QString Capitalize(const QString& word) {
  if (word.isEmpty()) return word;
  const QStringList chars = Characters(word);
  return chars.first().toUpper() + word.mid(chars.first().size());
}

QString TitleCase(const QString& text) {
  QString out;
  bool wordStart = true;
  for (const QString& c : Characters(text.toLower())) {
    out += (wordStart && IsCased(c)) ? c.toUpper() : c;
    wordStart = StartsTitleWord(c);
  }
  return out;
}

QString SentenceCase(const QString& text) {
  QString out;
  bool capitalizeNext = true;
  for (const QString& c : Characters(text.toLower())) {
    if (capitalizeNext && IsCased(c)) {
      out += c.toUpper();
      capitalizeNext = false;
    } else {
      out += c;
    }
    if (c == QLatin1String(".") || c == QLatin1String("!") || c == QLatin1String("?")) capitalizeNext = true;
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
      qint64 counter = 0;
      for (const QString& c : Characters(line)) {
        if (IsCased(c)) {
          out += (counter % 2 == 0) ? c.toLower() : c.toUpper();
          ++counter;
        } else {
          out += c;
        }
      }
      return out;
    }
    case Swap: {
      QString out;
      for (const QString& c : Characters(line)) {
        const QString upper = c.toUpper();
        out += (IsCased(c) && c == upper) ? c.toLower() : upper;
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
