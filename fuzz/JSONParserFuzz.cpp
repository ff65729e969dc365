// The JSON reader on arbitrary bytes, strict and lenient. A fault must come
// as JSONParseException with its position inside the text; a tree must write
// back as strict JSON that reads again and writes the same bytes. The
// formatter that writes while it reads agrees with the tree: the same fault
// at the same place, or the same text.

#include "fuzz/FuzzCheck.h"
#include "json/JSONParser.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the mode, so one corpus drives both; its next bits
  // the formatter's indent and escaping.
  const bool lenient = (data[0] & 1) != 0;
  std::string_view indent;
  if ((data[0] & 2) != 0) {
    indent = "\t";
  } else if ((data[0] & 4) != 0) {
    indent = "  ";
  }
  const bool escapeAll = (data[0] & 8) != 0;
  const QByteArray input = FuzzBytes(data + 1, size - 1);

  JSONParser formatter;
  formatter.Lenient = lenient;
  std::optional<JSONParser::Formatted> formatted;
  std::optional<JSONParseException> formatFault;
  try {
    formatted = formatter.Format(input, indent, escapeAll);
  } catch (const JSONParseException& fault) {
    formatFault = fault;
  }

  JSONParser parser;
  parser.Lenient = lenient;
  JSONNodePtr tree;
  try {
    tree = parser.Parse(input);
  } catch (const JSONParseException& fault) {
    FUZZ_CHECK(formatFault.has_value());
    FUZZ_CHECK_EQUAL(formatFault->Description(), fault.Description());
    FUZZ_CHECK_EQUAL(formatFault->Offset, fault.Offset);
    FUZZ_CHECK(fault.Offset >= 0 && fault.Offset <= input.size());
    FUZZ_CHECK(fault.Line >= 1 && fault.Column >= 1);
    FUZZ_CHECK(fault.Line <= input.count('\n') + 1);
    const QString text = QString::fromUtf8(input);
    const qint64 at = fault.CharOffset(text);
    FUZZ_CHECK(at >= 0 && at <= text.size());
    FUZZ_CHECK(!fault.Context(text).isEmpty());
    FUZZ_CHECK(!fault.Description().isEmpty());
    return 0;
  }
  FUZZ_CHECK(tree != nullptr);
  FUZZ_CHECK(formatted.has_value());
  FUZZ_CHECK_EQUAL(formatted->text, tree->ToJSON(indent, false, escapeAll));
  FUZZ_CHECK(formatted->rootKind == tree->Kind());
  FUZZ_CHECK_EQUAL(formatted->rootCount, tree->Count());

  const QByteArray minified = tree->ToJSON("", false, true);
  JSONParser strict;
  JSONNodePtr again;
  try {
    again = strict.Parse(minified);
  } catch (const JSONParseException&) {
    FUZZ_CHECK(!"written JSON does not read back");
  }
  FUZZ_CHECK_EQUAL(again->ToJSON("", false, true), minified);
  FUZZ_CHECK(again->Kind() == tree->Kind() && again->Count() == tree->Count());

  // Indenting and sorting change the layout and the member order, never
  // what reads back. Keys sort by their bytes as written, so the comparison
  // starts from the strict tree: a lenient raw control character in a key
  // sorts apart from its escaped form.
  const QByteArray pretty = again->ToJSON("  ", true, true);
  JSONParser strictPretty;
  try {
    const JSONNodePtr sorted = strictPretty.Parse(pretty);
    FUZZ_CHECK_EQUAL(sorted->ToJSON("", true, true), again->ToJSON("", true, true));
  } catch (const JSONParseException&) {
    FUZZ_CHECK(!"indented JSON does not read back");
  }
  return 0;
}
