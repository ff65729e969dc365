// The table of every tool, in creation order. Each tool group adds its
// tools here (and its view library with mossglint_tool_library).
#include "tools/AllTools.h"

#include "tools/colour/ColorPickerTool.h"
#include "tools/colour/PaletteGeneratorTool.h"
#include "tools/contrast/ContrastCheckerTool.h"
#include "tools/converters/NumberBaseTool.h"
#include "tools/converters/UnixTimeTool.h"
#include "tools/cron/CronParserTool.h"
#include "tools/curl/CurlToCodeTool.h"
#include "tools/dataformat/JsonCsvTool.h"
#include "tools/dataformat/XmlFormatterTool.h"
#include "tools/sql/SqlFormatterTool.h"
#include "tools/sql/SqlQueryTool.h"
#include "tools/escaping/BackslashEscapeTool.h"
#include "tools/escaping/HtmlEntityTool.h"
#include "tools/encoding/Base64Tool.h"
#include "tools/encoding/QRCodeTool.h"
#include "tools/encoding/URLToolsTool.h"
#include "tools/generators/DiceRollerTool.h"
#include "tools/generators/GuidTool.h"
#include "tools/generators/LoremIpsumTool.h"
#include "tools/generators/RandomNumberTool.h"
#include "tools/generators/RandomStringTool.h"
#include "tools/jsontools/JSONFormatterTool.h"
#include "tools/jsontools/JSONViewerTool.h"
#include "tools/preview/HtmlPreviewTool.h"
#include "tools/preview/MarkdownTool.h"
#include "tools/security/HashTool.h"
#include "tools/security/JWTTool.h"
#include "tools/rest/RestClientTool.h"
#include "tools/subnet/SubnetCalculatorTool.h"
#include "tools/text/LineSortTool.h"
#include "tools/text/RegExpTool.h"
#include "tools/text/TextDiffTool.h"
#include "tools/textinspect/CaseConverterTool.h"
#include "tools/textinspect/StringInspectorTool.h"
#include "tools/time/DateCalculatorTool.h"
#include "tools/time/TimeZoneConverterTool.h"
#include "tools/time/WorldClockTool.h"
#include "tools/fun/AsciiArtTool.h"
#include "tools/fun/FractalTool.h"
#include "tools/fun/GameOfLifeTool.h"
#include "tools/system/ClipboardInspectorTool.h"
#include "tools/system/SystemInfoTool.h"

#include <memory>

namespace {

// Turns a tool type into a factory. The lambda captures nothing and makes a new tool on each call,
// handing ownership to the caller, so naming a type in the table constructs no tool. Tool needs a
// constructor without arguments, and its unique_ptr must convert to what ToolFactory returns; a
// type that fails either does not compile.
template <typename Tool>
ToolRegistry::ToolFactory Make() {
  return [] { return std::make_unique<Tool>(); };
}

}  // namespace

// Builds a fresh vector on every call, so callers may change their copy without affecting others.
// To add a tool, include its header above and add one Make line below. Nothing here checks for
// duplicates: a type listed twice yields two factories.
std::vector<ToolRegistry::ToolFactory> AllTools() {
  // The vector keeps exactly this order, which is independent of the order of the includes, so
  // moving a line changes the creation order. The braces form an initializer list whose elements
  // are copied into the vector, so a factory has to be copyable; the lambda from Make, having no
  // captures, is.
  return {
      Make<Base64Tool>(),
      Make<DiceRollerTool>(),
      Make<GuidTool>(),
      Make<LoremIpsumTool>(),
      Make<NumberBaseTool>(),
      Make<QRCodeTool>(),
      Make<RandomNumberTool>(),
      Make<UnixTimeTool>(),
      Make<URLToolsTool>(),
      Make<HashTool>(),
      Make<JWTTool>(),
      Make<MarkdownTool>(),
      Make<RestClientTool>(),
      Make<HtmlPreviewTool>(),
      Make<RandomStringTool>(),
      Make<TextDiffTool>(),
      Make<LineSortTool>(),
      Make<RegExpTool>(),
      Make<CaseConverterTool>(),
      Make<StringInspectorTool>(),
      Make<HtmlEntityTool>(),
      Make<CronParserTool>(),
      Make<BackslashEscapeTool>(),
      Make<SubnetCalculatorTool>(),
      Make<JSONFormatterTool>(),
      Make<JSONViewerTool>(),
      Make<ColorPickerTool>(),
      Make<PaletteGeneratorTool>(),
      Make<ContrastCheckerTool>(),
      Make<TimeZoneConverterTool>(),
      Make<WorldClockTool>(),
      Make<DateCalculatorTool>(),
      Make<GameOfLifeTool>(),
      Make<AsciiArtTool>(),
      Make<FractalTool>(),
      Make<ClipboardInspectorTool>(),
      Make<SystemInfoTool>(),
      Make<XmlFormatterTool>(),
      Make<JsonCsvTool>(),
      Make<SqlFormatterTool>(),
      Make<SqlQueryTool>(),
      Make<CurlToCodeTool>(),
  };
}
