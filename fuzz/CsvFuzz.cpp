// JSON and CSV conversion on arbitrary text. Reading CSV never fails and
// its JSON is always strict JSON; fields written by CSVField read back as
// themselves; JSON that is no table fails only with the two known errors.

#include "fuzz/FuzzCheck.h"
#include "json/JSONParser.h"
#include "tools/dataformat/JsonCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const QStringList delimiters{QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t"),
                                      QStringLiteral("|")};
  const QString delimiter = delimiters[data[0] % 4];
  const bool header = (data[0] & 4) != 0;
  const bool typed = (data[0] & 8) != 0;
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

  JsonCsv::DetectDelimiter(text);
  const QList<QStringList> rows = JsonCsv::ParseCSV(text, delimiter);
  const QString json = JsonCsv::ToJSON(text, delimiter, header, typed, QString());
  try {
    JSONParser().Parse(json);
  } catch (const JSONParseException&) {
    FUZZ_CHECK(!"CSV gave JSON that does not read");
  }

  // The text cut at each U+0001 is one row of fields: quoting must carry
  // delimiters, quotes and line ends through. A CR is left out, as the
  // reader makes CR LF one line end.
  const QStringList fields = text.split(QChar(1));
  QStringList written;
  for (const QString& field : fields) written << JsonCsv::CSVField(field, delimiter);
  const QString line = written.join(delimiter);
  if (!text.contains(QLatin1Char('\r')) && !line.isEmpty()) {
    const QList<QStringList> back = JsonCsv::ParseCSV(line, delimiter);
    FUZZ_CHECK(!back.isEmpty());
    FUZZ_CHECK_EQUAL(back.first(), fields);
  }

  try {
    JsonCsv::ToCSV(text, delimiter, (data[0] & 16) != 0);
  } catch (const JSONParseException&) {
  } catch (const JsonCsv::TableShapeError&) {
  }
  return 0;
}
