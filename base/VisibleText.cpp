#include "base/VisibleText.h"

#include <QChar>

namespace VisibleText {

namespace {

void AppendCodeForm(QString& out, char32_t c) {
  out += QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }

bool IsFormat(char32_t c) { return QChar::category(c) == QChar::Other_Format; }

// A character a joiner joins to another: letters and marks (Indic and
// Arabic scripts), emoji and their modifiers. A joiner beside punctuation,
// a space or a digit joins nothing and is shown.
bool Joinable(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Symbol_Other:
    case QChar::Symbol_Modifier:
      return true;
    default:
      return false;
  }
}

// The code point at unit `i`; a lone surrogate as itself.
char32_t CodePointAt(QStringView text, qsizetype i) {
  const char16_t unit = text[i].unicode();
  if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
    return QChar::surrogateToUcs4(unit, text[i + 1].unicode());
  return unit;
}

bool IsTag(char32_t c) { return c >= 0xE0020 && c <= 0xE007F; }

}  // namespace

QString Of(QStringView text) {
  // Most messages need nothing: only look twice when one does.
  bool plain = true;
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || IsSurrogate(u) || ch.category() == QChar::Other_Format || u == 0x2028 ||
        u == 0x2029) {
      plain = false;
      break;
    }
  }
  if (plain) return text.toString();

  QString out;
  out.reserve(text.size() + 16);
  char32_t previous = 0;  // 0: none yet
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype start = i;
    const char16_t unit = text[i].unicode();
    char32_t c = unit;
    ++i;
    if (IsSurrogate(unit)) {
      c = CodePointAt(text, start);
      if (c > 0xFFFF) {
        ++i;
      } else {
        AppendCodeForm(out, unit);
        previous = unit;
        continue;
      }
    }
    if (c < 0x20) {
      out += QChar(static_cast<char16_t>(0x2400 + c));
    } else if (c == 0x7F) {
      out += QChar(static_cast<char16_t>(0x2421));
    } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
      AppendCodeForm(out, c);
    } else if (IsFormat(c)) {
      bool joins = false;
      if (c == 0x200C || c == 0x200D) {
        joins = previous != 0 && Joinable(previous) && i < text.size() && Joinable(CodePointAt(text, i));
      } else if (IsTag(c)) {
        joins = previous == 0x1F3F4 || IsTag(previous);
      }
      if (joins) {
        out += text.mid(start, i - start);
      } else {
        AppendCodeForm(out, c);
      }
    } else {
      out += text.mid(start, i - start);
    }
    previous = c;
  }
  return out;
}

}  // namespace VisibleText
