// The scores "Paste and Detect" compares, on arbitrary text. Each scorer
// gives only the values it promises, and where its rule is short enough to
// state again here, the same answer: Base64 for trimmed text of a multiple
// of 4, at least 12, in its alphabet; Unix time for 9 to 13 digits;
// number bases for a 0x, 0b or 0o prefix on at most 70 characters; JSON's
// 90 only for a strict object or array; no URL score for text with a space
// or line feed inside; colours on one short line.

#include "base/CodePoints.h"
#include "fuzz/FuzzCheck.h"
#include "json/JSONParser.h"
#include "tools/colour/ColorNotation.h"
#include "tools/converters/NumberBaseConversion.h"
#include "tools/converters/UnixTimeConversion.h"
#include "tools/dataformat/JsonCsv.h"
#include "tools/encoding/Base64Codec.h"
#include "tools/encoding/URLCoding.h"
#include "tools/escaping/BackslashEscape.h"
#include "tools/escaping/HtmlEntities.h"
#include "tools/jsontools/JSONFormatting.h"
#include "tools/preview/PreviewDetection.h"
#include "tools/rest/RestSupport.h"
#include "tools/security/JwtDecoding.h"
#include "tools/text/LineSorting.h"
#include "tools/textinspect/StringAnalysis.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool OneOf(qint64 score, std::initializer_list<qint64> allowed) {
  return std::find(allowed.begin(), allowed.end(), score) != allowed.end();
}

bool Base64Shaped(QStringView trimmed) {
  if (trimmed.size() < 12 || trimmed.size() % 4 != 0) return false;
  return std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/' ||
           u == '=';
  });
}

bool Digits(QStringView trimmed) {
  return std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzBytes(data, size));
  const QStringView trimmed = QStringView(text).trimmed();

  const qint64 base64 = Base64Codec::Detect(text);
  FUZZ_CHECK_EQUAL(base64, Base64Shaped(trimmed) ? 30 : 0);

  const qint64 unixTime = UnixTimeConversion::Detect(text);
  const bool digits = trimmed.size() >= 9 && trimmed.size() <= 13 && Digits(trimmed);
  FUZZ_CHECK_EQUAL(unixTime, !digits ? 0 : trimmed.size() == 10 || trimmed.size() == 13 ? 85 : 60);

  const qint64 numberBase = NumberBaseConversion::DetectScore(text);
  const bool prefixed = trimmed.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive) ||
                        trimmed.startsWith(QLatin1StringView("0b"), Qt::CaseInsensitive) ||
                        trimmed.startsWith(QLatin1StringView("0o"), Qt::CaseInsensitive);
  FUZZ_CHECK_EQUAL(numberBase, prefixed && CodePoints::Count(trimmed) <= 70 ? 60 : 0);

  const qint64 json = JSONFormatting::Detect(text);
  FUZZ_CHECK(OneOf(json, {0, 25, 90}));
  if (json > 0) FUZZ_CHECK(trimmed.startsWith(u'{') || trimmed.startsWith(u'['));
  if (json == 90 && text.size() <= JSONFormatting::kDetectParseLimit) {
    try {
      JSONParser().Parse(text);
    } catch (const JSONParseException&) {
      FUZZ_CHECK(!"JSON scored as strict JSON does not parse");
    }
  }

  const qint64 url = URLCoding::DetectScore(text);
  FUZZ_CHECK(OneOf(url, {0, 40, 80}));
  if (url > 0) FUZZ_CHECK(!trimmed.contains(u' ') && !trimmed.contains(u'\n'));

  const qint64 colour = ColorNotation::Detect(text);
  FUZZ_CHECK(OneOf(colour, {0, 80, 85}));
  if (colour > 0) FUZZ_CHECK(!trimmed.contains(u'\n') && CodePoints::Count(trimmed) <= 40);

  FUZZ_CHECK(OneOf(LineSorting::Detect(text), {0, 20}));
  FUZZ_CHECK(OneOf(StringAnalysis::DetectScore(text), {0, 20}));
  FUZZ_CHECK(OneOf(JwtDecoding::Detect(text), {0, 95}));
  const qint64 markdown = PreviewDetection::Markdown(text);
  FUZZ_CHECK(markdown >= 0 && markdown <= 55);
  const qint64 html = PreviewDetection::Html(text);
  FUZZ_CHECK(html >= 0 && html <= 70);

  // The yes-or-no tests behind the other tools' scores.
  BackslashEscape::LooksEscaped(text);
  HtmlEntities::LooksEncoded(text);
  RestSupport::LooksLikeCurl(text);
  RestSupport::IsBareUrl(trimmed);
  JsonCsv::DetectDelimiter(trimmed);
  return 0;
}
