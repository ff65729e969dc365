// Network text (an address with a prefix, netmask or wildcard) on arbitrary
// input: a network of 4 or 16 bytes with a prefix in range, or a message.
// An address written out reads back the same, and the details and the
// subnet table are made for every network read.

#include "fuzz/FuzzCheck.h"
#include "tools/subnet/SubnetMath.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qint64 extraBits = data[0] % 9;
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

  SubnetMath::ParseAddress(text);
  SubnetMath::AddressBytes address;
  qint64 prefix = -1;
  QString message;
  if (!SubnetMath::ParseNetwork(text, address, prefix, message)) {
    FUZZ_CHECK(!message.isEmpty());
    return 0;
  }
  FUZZ_CHECK(address.size() == 4 || address.size() == 16);
  for (const qint64 byte : address) FUZZ_CHECK(byte >= 0 && byte <= 255);
  const qint64 bits = address.size() * 8;
  FUZZ_CHECK(prefix >= 0 && prefix <= bits);

  FUZZ_CHECK(SubnetMath::ParseAddress(SubnetMath::FormatAddress(address)) == address);
  if (address.size() == 16) FUZZ_CHECK(SubnetMath::ParseAddress(SubnetMath::ExpandV6(address)) == address);
  FUZZ_CHECK(!SubnetMath::Describe(address, prefix).isEmpty());
  SubnetMath::AddressType(address);
  SubnetMath::ReverseDns(address);

  const qint64 newPrefix = std::min(bits, prefix + extraBits);
  QString total;
  const QStringList rows = SubnetMath::Subnets(
      SubnetMath::AndBytes(address, SubnetMath::MaskBytes(address.size(), prefix)), prefix, newPrefix, 16, total);
  FUZZ_CHECK(rows.size() <= 16);
  FUZZ_CHECK(!total.isEmpty());
  return 0;
}
