// The TOML reader on arbitrary bytes: a table or a TKException with a
// message, nothing else. What the writers write reads back: a text (as
// UTF-8, control characters, quotes and backslashes included) as the same
// text, and booleans and colours as themselves.

#include "fuzz/FuzzCheck.h"
#include "toml/TOMLDeck.h"

#include <cstring>

namespace {

TOMLDeck::TKValue ReadBack(const QString& line) {
  try {
    const TOMLDeck::TKDictionaryPtr root = TOMLDeck::ParseTOML(line + QLatin1Char('\n'));
    FUZZ_CHECK(root != nullptr);
    return root->Value(QStringLiteral("k"));
  } catch (const TOMLDeck::TKException& fault) {
    std::fprintf(stderr, "%s\n%s\n", qPrintable(line), qPrintable(fault.Message()));
    FUZZ_CHECK(!"the writer wrote what the reader refuses");
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = FuzzBytes(data, size);
  try {
    const TOMLDeck::TKDictionaryPtr root = TOMLDeck::ParseTOML(input);
    FUZZ_CHECK(root != nullptr);
  } catch (const TOMLDeck::TKException& fault) {
    FUZZ_CHECK(!fault.Message().isEmpty());
  }

  const QString text = QString::fromUtf8(input);
  const TOMLDeck::TKValue string = ReadBack(TOMLDeck::KeyValue(QStringLiteral("k"), text));
  FUZZ_CHECK(string.IsString());
  FUZZ_CHECK_EQUAL(string.String(), text);
  const TOMLDeck::TKValue basic = ReadBack(QStringLiteral("k = ") + TOMLDeck::BasicString(text));
  FUZZ_CHECK(basic.IsString());
  FUZZ_CHECK_EQUAL(basic.String(), text);
  if (size >= 4) {
    quint32 value = 0;
    std::memcpy(&value, data, 4);
    const TOMLDeck::TKValue colour = ReadBack(TOMLDeck::KeyValue(QStringLiteral("k"), TOMLDeck::TKColor{value}));
    FUZZ_CHECK(colour.IsString());
    FUZZ_CHECK_EQUAL(colour.String(),
                     QStringLiteral("&h") + QString::number(value, 16).toUpper().rightJustified(8, u'0'));
    const TOMLDeck::TKValue flag = ReadBack(TOMLDeck::KeyValue(QStringLiteral("k"), (value & 1) != 0));
    FUZZ_CHECK(flag.IsBoolean() && flag.Boolean() == ((value & 1) != 0));
  }
  return 0;
}
