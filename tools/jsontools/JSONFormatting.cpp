#include "tools/jsontools/JSONFormatting.h"

#include "base/NumberFormat.h"
#include "base/Utf8Text.h"
#include "json/JSONParser.h"

namespace JSONFormatting {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The text without leading and trailing spaces, tabs, LFs and CRs.
QString TrimBlanks(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.mid(start, end - start);
}

// Where to cut a text for a parse of its beginning: just past the last
// "{", "[", ":" or "," outside a string among the first `limit` characters,
// so the cut text ends exactly where a value or a property name should
// start. 0 when there is no such place.
qsizetype CutBefore(QStringView text, qsizetype limit) {
  qsizetype cut = 0;
  bool inString = false;
  for (qsizetype i = 0; i < limit; ++i) {
    const char16_t c = text[i].unicode();
    if (inString) {
      if (c == u'\\')
        ++i;
      else if (c == u'"')
        inString = false;
    } else if (c == u'"') {
      inString = true;
    } else if (c == u'{' || c == u'[' || c == u':' || c == u',') {
      cut = i + 1;
    }
  }
  return cut;
}

QString Count(qint64 n) { return NumberFormat::Format(n, QStringLiteral("#,0")); }

}  // namespace

const char* IndentUnit(Layout layout) {
  switch (layout) {
    case Layout::TwoSpaces:
      return "  ";
    case Layout::FourSpaces:
      return "    ";
    case Layout::Tab:
      return "\t";
    default:
      return "";
  }
}

Result Reformat(const QString& input, const Options& options) {
  Result result;
  if (TrimBlanks(input).isEmpty()) {
    result.status = QStringLiteral("Paste or open some JSON to format it.");
    return result;
  }
  const QString& text = input;
  JSONParser parser;
  parser.Lenient = options.lenient;
  try {
    // Without sorting the text is written as it is read; only sorting needs
    // the whole tree first.
    JSONParser::Formatted written;
    {
      // Gone before the written text is decoded: 10 MB less at the peak.
      const QByteArray utf8 = Utf8Text::Encode(text);
      if (options.sortKeys) {
        const JSONNodePtr root = parser.Parse(utf8);
        written.text = root->ToJSON(IndentUnit(options.layout), true, options.lenient);
        written.rootKind = root->Kind();
        written.rootCount = root->Count();
      } else {
        written = parser.Format(utf8, IndentUnit(options.layout), options.lenient);
      }
    }
    const bool container = written.rootKind == JSONNode::Kinds::Object || written.rootKind == JSONNode::Kinds::Array;
    result.state = Result::State::Valid;
    if (!options.keepUtf8)
      result.output = Utf8Text::Decode(std::string_view(written.text.constData(), size_t(written.text.size())));
    result.status = QStringLiteral("Valid JSON: ") + JSONNode::KindName(written.rootKind);
    if (container) {
      result.status += QStringLiteral(" with ") + Count(written.rootCount) + QStringLiteral(" top-level ") +
                       (written.rootCount == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    }
    result.status += QStringLiteral(" (") + Count(written.text.size()) + QStringLiteral(" bytes)");
    if (options.keepUtf8) result.utf8 = std::move(written.text);
  } catch (const JSONParseException& e) {
    result.state = Result::State::Error;
    result.output = e.Description() + QStringLiteral("\n\n") + e.Context(text);
    result.status = e.Description();
    result.errorChar = e.CharOffset(text);
  }
  return result;
}

qint64 Detect(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  if (start == end || (text[start] != u'{' && text[start] != u'[')) return 0;
  // An object or array that parses ends with its own closing bracket.
  if (text[end - 1] != (text[start] == u'{' ? u'}' : u']')) return 25;
  const QStringView trimmed = QStringView(text).sliced(start, end - start);
  if (trimmed.size() <= kDetectParseLimit) {
    // Whether it parses needs the whole text, but not a tree of it.
    try {
      JSONParser().Check(trimmed.toUtf8());
      return 90;
    } catch (const JSONParseException&) {
      return 25;
    }
  }
  // Detection runs on every "Paste and Detect", and a 50 MB text took over a
  // second to check whole: a long text is judged by its beginning. Cut just
  // after a bracket, colon or comma, the beginning can only fail where its
  // bytes run out (the next value is missing) unless it is not JSON itself.
  const QByteArray head = trimmed.first(CutBefore(trimmed, kDetectParseLimit)).toUtf8();
  try {
    JSONParser().Check(head);
  } catch (const JSONParseException& e) {
    return e.Offset >= head.size() ? 90 : 25;
  }
  return 90;
}

}  // namespace JSONFormatting
