// The TOML reader on arbitrary bytes: a table or a TKException with a
// message, nothing else.

#include "fuzz/FuzzCheck.h"
#include "toml/TOMLDeck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = FuzzBytes(data, size);
  try {
    const TOMLDeck::TKDictionaryPtr root = TOMLDeck::ParseTOML(input);
    FUZZ_CHECK(root != nullptr);
  } catch (const TOMLDeck::TKException& fault) {
    FUZZ_CHECK(!fault.Message().isEmpty());
  }
  return 0;
}
