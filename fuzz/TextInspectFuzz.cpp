// The String Inspector and the Case Converter on arbitrary bytes. The
// inspector's report has every statistic and one full row per code point up
// to its limit, whatever the bytes; the converter keeps the text's lines,
// one LF for every line end, in every style.

#include "fuzz/FuzzCheck.h"
#include "tools/textinspect/CaseConverter.h"
#include "tools/textinspect/StringAnalysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const StringAnalysis::Report report =
      StringAnalysis::Analyze(bytes, [](qint64 code) { return code == 0x26 ? QStringLiteral("amp") : QString(); });
  FUZZ_CHECK(report.summary.size() == 19);
  FUZZ_CHECK(report.characters.size() <= StringAnalysis::kShownCharacters);
  for (const QStringList& row : report.characters) FUZZ_CHECK(row.size() == 8);
  if (bytes.isEmpty()) {
    FUZZ_CHECK(!report.status.isEmpty() && !report.statusIsError);
  } else {
    FUZZ_CHECK(report.statusIsError == !report.status.isEmpty());
  }

  const QString text = QString::fromUtf8(bytes);
  StringAnalysis::DetectScore(text);
  const qsizetype lineEnds =
      text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) - text.count(QStringLiteral("\r\n"));
  for (qint64 style = -1; style <= CaseConverter::StyleNames().size(); ++style) {
    const QString out = CaseConverter::Convert(text, style);
    FUZZ_CHECK_EQUAL(out.count(QLatin1Char('\n')), lineEnds);
    FUZZ_CHECK(!out.contains(QLatin1Char('\r')));
  }
  CaseConverter::Words(text);
  return 0;
}
