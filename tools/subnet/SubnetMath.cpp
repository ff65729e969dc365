/*
 * Parses IPv4 and IPv6 text into byte lists, does bitwise network arithmetic on them and turns the
 * results back into display text. Text enters through ParseNetwork or ParseAddress, which pass it
 * to the parser for its family; from there on the length of the list, 4 or 16, tells the family.
 * Describe and Subnets build on the small operations: MaskBytes and InvertBytes give the masks,
 * AndBytes and OrBytes the two ends of a network. No state is kept between calls. The two-list
 * operations throw when the second list is the shorter one, so the families must be kept apart
 * before the call.
 */
#include "tools/subnet/SubnetMath.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace SubnetMath {

namespace {

// Compares with the ASCII range because QChar::isDigit also accepts digits of other scripts, and
// the callers get a digit's value by subtracting '0'.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Knows lower case alone; ParseV6 lowers its text before it gets here.
bool IsHexDigit(QChar c) { return IsAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')); }

// Blanks, tabs and line ends, the white space that typed and pasted text
// loses at its ends.
QString Trim(const QString& text) { return text.trimmed(); }

QString Hex(qint64 value) { return QString::number(value, 16); }

// The two-list operations read the second list at every index of the first;
// a shorter second list is a caller's mistake, reported rather than read
// past its end.
void RequireAtLeast(const AddressBytes& list, qsizetype count, const char* what) {
  if (list.size() < count) throw std::invalid_argument(what);
}

}  // namespace

// Takes exactly four decimal parts of one to three digits. Leading zeros are read as decimal, so
// "010" is 10 and not octal 8.
AddressBytes ParseV4(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) return {};
  AddressBytes bytes;
  for (const QString& part : parts) {
    // An empty part comes from a doubled, leading or trailing dot. The length cap keeps value at
    // 999 or less before the range test.
    if (part.isEmpty() || part.size() > 3) return {};
    qint64 value = 0;
    for (const QChar c : part) {
      if (!IsAsciiDigit(c)) return {};
      value = value * 10 + (c.unicode() - '0');
    }
    if (value > 255) return {};
    bytes.append(value);
  }
  return bytes;
}

// Brings the text to eight groups of hex digits first, then turns each group into two bytes.
// Shorthand is resolved on the text, so the loop at the end has one form to check.
AddressBytes ParseV6(const QString& original) {
  QString text = original.toLower();
  // A zone or scope suffix (fe80::1%en0) names an interface, not an address.
  if (text.contains(QLatin1Char('%'))) return {};
  if (text.contains(QLatin1Char('.'))) {
    QStringList parts = text.split(QLatin1Char(':'));
    const AddressBytes v4 = ParseV4(parts.last());
    if (v4.isEmpty()) return {};
    parts.removeLast();
    parts << Hex(v4[0] * 256 + v4[1]) << Hex(v4[2] * 256 + v4[3]);
    text = parts.join(QLatin1Char(':'));
  }
  const QStringList pieces = text.split(QStringLiteral("::"));
  // With two "::" the number of zeros in each would be ambiguous.
  if (pieces.size() > 2) return {};
  QStringList groups;
  if (pieces.size() == 2) {
    // Splitting an empty string would give one empty group, which the check below refuses; "::1"
    // and "fe80::" need an empty list here instead.
    const QStringList head = pieces[0].isEmpty() ? QStringList() : pieces[0].split(QLatin1Char(':'));
    const QStringList tail = pieces[1].isEmpty() ? QStringList() : pieces[1].split(QLatin1Char(':'));
    // At most seven written groups may stand beside "::", so it stands for at least one zero
    // group.
    if (head.size() + tail.size() > 7) return {};
    groups = head;
    for (qsizetype i = head.size() + tail.size(); i < 8; ++i) groups << QStringLiteral("0");
    groups << tail;
  } else {
    groups = text.split(QLatin1Char(':'));
  }
  if (groups.size() != 8) return {};
  AddressBytes bytes;
  for (const QString& group : groups) {
    // An empty group here means a stray colon, as in "1:::2", where the tail after "::" is ":2".
    if (group.isEmpty() || group.size() > 4) return {};
    qint64 value = 0;
    for (const QChar c : group) {
      if (!IsHexDigit(c)) return {};
      value = value * 16 + (IsAsciiDigit(c) ? c.unicode() - '0' : c.unicode() - 'a' + 10);
    }
    // Stores the high byte first: group db8 is 3512, which gives 13 and 184.
    bytes << value / 256 << value % 256;
  }
  return bytes;
}

// A colon decides the family, and it is tested rather than the dot because an IPv6 address may end
// in dotted IPv4 form.
AddressBytes ParseAddress(const QString& original) {
  const QString text = Trim(original);
  if (text.isEmpty()) return {};
  return text.contains(QLatin1Char(':')) ? ParseV6(text) : ParseV4(text);
}

// Splits the text into address and suffix, then reads the suffix as a length or as a mask. The
// message is written on failure alone, and prefix on success alone. The address is filled before
// the suffix is checked, so callers must go by the return value and not by whether the address is
// empty.
bool ParseNetwork(const QString& original, AddressBytes& address, qint64& prefix, QString& message) {
  address.clear();
  QString text = Trim(original);
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  QString addressPart = text;
  QString suffix;
  qsizetype separator = text.indexOf(QLatin1Char('/'));
  if (separator < 0) separator = text.indexOf(QLatin1Char(' '));
  if (separator >= 0) {
    addressPart = Trim(text.left(separator));
    suffix = Trim(text.mid(separator + 1));
  }
  const AddressBytes parsed = ParseAddress(addressPart);
  if (parsed.isEmpty()) {
    message = QStringLiteral("That is not a valid IPv4 or IPv6 address.");
    return false;
  }
  address = parsed;
  const qint64 maximum = 8 * parsed.size();
  // Without a suffix the text means a single host: /32 for IPv4, /128 for IPv6. A trailing slash
  // with nothing after it counts the same.
  if (suffix.isEmpty()) {
    prefix = maximum;
    return true;
  }
  if (!suffix.contains(QLatin1Char('.'))) {
    for (const QChar c : suffix) {
      if (!IsAsciiDigit(c)) {
        message = QStringLiteral("The prefix length must be a number from 0 to ") + QString::number(maximum) +
                  QStringLiteral(".");
        return false;
      }
    }
    // Read without a fixed-width integer, so a long run of digits is too
    // large rather than wrapping round to a small valid length.
    qsizetype first = 0;
    while (first < suffix.size() - 1 && suffix[first] == QLatin1Char('0')) ++first;
    const QString digits = suffix.mid(first);
    // Leading zeros are gone, so "0024" arrives as "24". More than four digits means at least
    // 10000, and maximum + 1 stands in for it to fail the range test.
    const qint64 value = digits.size() <= 4 ? digits.toLongLong() : maximum + 1;
    if (value > maximum) {
      message = QStringLiteral("The prefix length must be from 0 to ") + QString::number(maximum) + QStringLiteral(".");
      return false;
    }
    prefix = value;
    return true;
  }
  const AddressBytes mask = ParseV4(suffix);
  // Dotted masks belong to IPv4; behind an IPv6 address even a well-formed one is refused.
  if (parsed.size() != 4 || mask.isEmpty()) {
    message = QStringLiteral("That is not a valid netmask.");
    return false;
  }
  qint64 length = PrefixFromMask(mask);
  if (length < 0) length = PrefixFromMask(InvertBytes(mask));
  if (length < 0) {
    message = QStringLiteral("That netmask is not a continuous run of 1 bits.");
    return false;
  }
  prefix = length;
  return true;
}

// Counts the leading 1 bits across the whole list and returns -1 when a 1 follows a 0. A mask of
// zeros gives 0, so callers must test for a negative result and not for zero.
qint64 PrefixFromMask(const AddressBytes& mask) {
  qint64 count = 0;
  bool zeroSeen = false;
  for (const qint64 entry : mask) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((entry >> bit) & 1) {
        if (zeroSeen) return -1;
        ++count;
      } else {
        zeroSeen = true;
      }
    }
  }
  return count;
}

// Spreads the prefix over the bytes, each taking between 0 and 8 ones. For /20 the third byte has
// 20 - 16 = 4 ones, and 255 << 4 cut to eight bits is 240, which gives 255.255.240.0.
AddressBytes MaskBytes(qint64 byteCount, qint64 prefix) {
  AddressBytes mask;
  for (qint64 i = 0; i < byteCount; ++i) {
    const qint64 ones = std::min<qint64>(8, std::max<qint64>(0, prefix - 8 * i));
    // The shift runs past eight bits, and the final & 255 drops the excess.
    mask << ((255 << (8 - ones)) & 255);
  }
  return mask;
}

AddressBytes CopyBytes(const AddressBytes& a) { return AddressBytes(a); }

// Flips the eight bits of each byte, which turns a netmask into its wildcard mask and back;
// entries must lie between 0 and 255.
AddressBytes InvertBytes(const AddressBytes& a) {
  AddressBytes result;
  for (const qint64 entry : a) result << 255 - entry;
  return result;
}

AddressBytes AndBytes(const AddressBytes& a, const AddressBytes& b) {
  RequireAtLeast(b, a.size(), "AndBytes needs a second list as long as the first.");
  AddressBytes result;
  for (qsizetype i = 0; i < a.size(); ++i) result << (a[i] & b[i]);
  return result;
}

AddressBytes OrBytes(const AddressBytes& a, const AddressBytes& b) {
  RequireAtLeast(b, a.size(), "OrBytes needs a second list as long as the first.");
  AddressBytes result;
  for (qsizetype i = 0; i < a.size(); ++i) result << (a[i] | b[i]);
  return result;
}

AddressBytes PlusOne(const AddressBytes& a) {
  AddressBytes result = CopyBytes(a);
  for (qsizetype i = result.size() - 1; i >= 0; --i) {
    if (result[i] >= 255) {
      result[i] = 0;
    } else {
      result[i] += 1;
      break;
    }
  }
  return result;
}

AddressBytes MinusOne(const AddressBytes& a) {
  AddressBytes result = CopyBytes(a);
  for (qsizetype i = result.size() - 1; i >= 0; --i) {
    if (result[i] <= 0) {
      result[i] = 255;
    } else {
      result[i] -= 1;
      break;
    }
  }
  return result;
}

// Masks both sides before comparing, so neither list needs its host bits cleared. Prefix 0 matches
// whatever the bytes are.
bool Matches(const AddressBytes& a, const AddressBytes& b, qint64 prefix) {
  RequireAtLeast(b, a.size(), "Matches needs a second list as long as the first.");
  const AddressBytes mask = MaskBytes(a.size(), prefix);
  for (qsizetype i = 0; i < a.size(); ++i) {
    if ((a[i] & mask[i]) != (b[i] & mask[i])) return false;
  }
  return true;
}

bool NetworkContains(const AddressBytes& network, qint64 prefix, const AddressBytes& address) {
  // Addresses of different families are a plain "no". The test must come first, because Matches
  // throws when its second list is shorter.
  if (network.size() != address.size()) return false;
  return Matches(network, address, prefix);
}

QString FormatAddress(const AddressBytes& a) {
  if (a.size() != 4) return FormatV6(a);
  QStringList parts;
  for (const qint64 entry : a) parts << QString::number(entry);
  return parts.join(QLatin1Char('.'));
}

// Writes the compressed form: hex groups without leading zeros, with one run of zero groups
// shortened to "::". For 2001:db8:0:0:1:0:0:1 both runs are two long, the first is taken, and the
// text is 2001:db8::1:0:0:1.
QString FormatV6(const AddressBytes& a) {
  RequireAtLeast(a, 16, "An IPv6 address has 16 bytes.");
  qint64 groups[8];
  for (int k = 0; k < 8; ++k) groups[k] = a[2 * k] * 256 + a[2 * k + 1];
  // The longest run of zero groups; the first of equal runs wins.
  int bestStart = -1;
  int bestLength = 0;
  for (int k = 0; k < 8;) {
    if (groups[k] != 0) {
      ++k;
      continue;
    }
    int end = k;
    while (end < 8 && groups[end] == 0) ++end;
    if (end - k > bestLength) {
      bestStart = k;
      bestLength = end - k;
    }
    k = end;
  }
  // A single zero group is written as "0", so "::" needs a run of two or more.
  if (bestLength < 2) bestStart = -1;
  QString text;
  for (int k = 0; k <= 7;) {
    if (k == bestStart) {
      text += QStringLiteral("::");
      k += bestLength;
      continue;
    }
    text += Hex(groups[k]);
    ++k;
    // The "::" brings its own colons, so none is written just before it; after the run the next
    // group follows directly.
    if (k <= 7 && k != bestStart) text += QLatin1Char(':');
  }
  return text;
}

QString ExpandV6(const AddressBytes& a) {
  RequireAtLeast(a, 16, "An IPv6 address has 16 bytes.");
  QStringList groups;
  // Pads by cutting from the right: "0000" and "db8" joined give "0000db8", whose last four
  // characters are "0db8".
  for (int k = 0; k < 8; ++k) groups << (QStringLiteral("0000") + Hex(a[2 * k] * 256 + a[2 * k + 1])).right(4);
  return groups.join(QLatin1Char(':'));
}

QString BinaryText(const AddressBytes& a) {
  QStringList parts;
  for (const qint64 entry : a) {
    QString bits;
    for (int bit = 7; bit >= 0; --bit) bits += ((entry >> bit) & 1) ? QLatin1Char('1') : QLatin1Char('0');
    parts << bits;
  }
  return parts.join(QLatin1Char('.'));
}

// Doubles a list of decimal digits n times, because 2^128 has 39 digits and fits no built-in
// integer. Zero gives "1", and 10 gives "1,024".
QString PowerOfTwo(qint64 n) {
  std::vector<int> digits{1};  // least significant first
  for (qint64 i = 0; i < n; ++i) {
    int carry = 0;
    for (int& digit : digits) {
      const int doubled = digit * 2 + carry;
      digit = doubled % 10;
      carry = doubled / 10;
    }
    // A doubled digit plus carry is at most 19, so a carry is 0 or 1 and the number grows by no
    // more than one digit a round.
    if (carry > 0) digits.push_back(carry);
  }
  QString text;
  for (qsizetype k = static_cast<qsizetype>(digits.size()) - 1; k >= 0; --k) {
    text += QChar('0' + digits[static_cast<size_t>(k)]);
    // k digits are still to come, so a comma falls wherever a multiple of three remains.
    if (k > 0 && k % 3 == 0) text += QLatin1Char(',');
  }
  return text;
}

QString ReverseDns(const AddressBytes& a) {
  if (a.size() == 4) {
    return QString::number(a[3]) + QLatin1Char('.') + QString::number(a[2]) + QLatin1Char('.') + QString::number(a[1]) +
           QLatin1Char('.') + QString::number(a[0]) + QStringLiteral(".in-addr.arpa");
  }
  QStringList nibbles;
  // The order is reversed down to the half byte, so the low nibble goes first. An address that
  // starts with 2001 ends in "1.0.0.2.ip6.arpa".
  for (qsizetype i = a.size() - 1; i >= 0; --i) nibbles << Hex(a[i] & 15) << Hex((a[i] >> 4) & 15);
  return nibbles.join(QLatin1Char('.')) + QStringLiteral(".ip6.arpa");
}

namespace {

// The address is kept as text that InBlock parses on each test, so an entry must be in a form
// ParseAddress accepts.
struct Block {
  const char* address;
  qint64 prefix;
  const char* label;
};

// Tested in order: the first block that holds the address names it, so a
// narrower block stands before the wider one it lies in.
const Block kV4Blocks[] = {
    {"255.255.255.255", 32, "Limited broadcast"},
    {"0.0.0.0", 8, "This network (0.0.0.0/8)"},
    {"10.0.0.0", 8, "Private (RFC 1918)"},
    {"100.64.0.0", 10, "Shared address space / carrier-grade NAT (RFC 6598)"},
    {"127.0.0.0", 8, "Loopback"},
    {"169.254.0.0", 16, "Link-local (APIPA)"},
    {"172.16.0.0", 12, "Private (RFC 1918)"},
    {"192.0.0.0", 24, "IETF protocol assignments"},
    {"192.0.2.0", 24, "Documentation (TEST-NET-1)"},
    {"192.168.0.0", 16, "Private (RFC 1918)"},
    {"198.18.0.0", 15, "Benchmarking (RFC 2544)"},
    {"198.51.100.0", 24, "Documentation (TEST-NET-2)"},
    {"203.0.113.0", 24, "Documentation (TEST-NET-3)"},
    {"224.0.0.0", 4, "Multicast"},
    {"240.0.0.0", 4, "Reserved"},
};

// Order counts here too: 2001:db8::/32 lies inside 2000::/3 and must come before it.
const Block kV6Blocks[] = {
    {"::", 128, "Unspecified"},
    {"::1", 128, "Loopback"},
    {"::ffff:0:0", 96, "IPv4-mapped"},
    {"64:ff9b::", 96, "IPv4/IPv6 translation (NAT64)"},
    {"2001:db8::", 32, "Documentation"},
    {"fe80::", 10, "Link-local"},
    {"fc00::", 7, "Unique local (private)"},
    {"ff00::", 8, "Multicast"},
    {"2000::", 3, "Global unicast"},
};

}  // namespace

bool InBlock(const AddressBytes& address, const QString& block, qint64 prefix) {
  const AddressBytes blockBytes = ParseAddress(block);
  // An address of the other family is outside the block, and so is one tested against block text
  // that does not parse.
  if (blockBytes.size() != address.size()) return false;
  return Matches(address, blockBytes, prefix);
}

// Falls through to "Public" for IPv4 but to "Reserved" for IPv6, where the table names the global
// unicast range itself.
QString AddressType(const AddressBytes& address) {
  if (address.size() == 4) {
    for (const Block& block : kV4Blocks) {
      if (InBlock(address, QString::fromLatin1(block.address), block.prefix)) return QString::fromLatin1(block.label);
    }
    return QStringLiteral("Public");
  }
  for (const Block& block : kV6Blocks) {
    if (InBlock(address, QString::fromLatin1(block.address), block.prefix)) return QString::fromLatin1(block.label);
  }
  return QStringLiteral("Reserved");
}

namespace {

// The second tab is written even without a binary form, so a row has three columns throughout.
QString Row(const QString& label, const QString& value, const QString& binary = QString()) {
  return label + QLatin1Char('\t') + value + QLatin1Char('\t') + binary;
}

}  // namespace

QStringList Describe(const AddressBytes& address, qint64 prefix) {
  const qint64 n = address.size();
  const qint64 hostBits = 8 * n - prefix;
  const AddressBytes netmask = MaskBytes(n, prefix);
  const AddressBytes wildcard = InvertBytes(netmask);
  const AddressBytes network = AndBytes(address, netmask);
  const AddressBytes last = OrBytes(network, wildcard);
  const QString cidr = FormatAddress(network) + QLatin1Char('/') + QString::number(prefix);
  QStringList rows;
  if (n == 4) {
    AddressBytes firstHost = network;
    AddressBytes lastHost = last;
    qint64 usable = 1;
    // Up to /30 the network and broadcast addresses are set aside. A /31 keeps both its addresses
    // as hosts, and a /32 is one host that is first and last at once.
    if (prefix <= 30) {
      firstHost = PlusOne(network);
      lastHost = MinusOne(last);
      // The shift is done in 64 bits because /0 has 32 host bits, which would overflow a 32-bit
      // integer.
      usable = (qint64{1} << hostBits) - 2;
    } else if (prefix == 31) {
      usable = 2;
    }
    QString usableText = NumberFormat::Format(usable, QStringLiteral("#,##0"));
    if (prefix == 31) usableText += QStringLiteral(" (point-to-point link, RFC 3021)");
    rows << Row(QStringLiteral("Address"), FormatAddress(address), BinaryText(address))
         << Row(QStringLiteral("Network (CIDR)"), cidr)
         << Row(QStringLiteral("Netmask"), FormatAddress(netmask), BinaryText(netmask))
         << Row(QStringLiteral("Wildcard mask"), FormatAddress(wildcard), BinaryText(wildcard))
         << Row(QStringLiteral("Network address"), FormatAddress(network), BinaryText(network))
         << Row(prefix <= 30 ? QStringLiteral("Broadcast address") : QStringLiteral("Last address"),
                FormatAddress(last), BinaryText(last))
         << Row(QStringLiteral("First usable host"), FormatAddress(firstHost), BinaryText(firstHost))
         << Row(QStringLiteral("Last usable host"), FormatAddress(lastHost), BinaryText(lastHost))
         << Row(QStringLiteral("Usable hosts"), usableText)
         << Row(QStringLiteral("Total addresses"), PowerOfTwo(hostBits))
         << Row(QStringLiteral("Type"), AddressType(address))
         << Row(QStringLiteral("Reverse DNS"), ReverseDns(address));
    return rows;
  }
  rows << Row(QStringLiteral("Address"), FormatAddress(address)) << Row(QStringLiteral("Expanded"), ExpandV6(address))
       << Row(QStringLiteral("Network (CIDR)"), cidr)
       << Row(QStringLiteral("Prefix length"), QStringLiteral("/") + QString::number(prefix) + QStringLiteral(" (") +
                                                   QString::number(hostBits) + QStringLiteral(" host bits)"))
       << Row(QStringLiteral("First address"), FormatAddress(network))
       << Row(QStringLiteral("Last address"), FormatAddress(last))
       << Row(QStringLiteral("Total addresses"), PowerOfTwo(hostBits))
       << Row(QStringLiteral("Type"), AddressType(address)) << Row(QStringLiteral("Reverse DNS"), ReverseDns(address));
  return rows;
}

// Numbers the subnets from zero and writes each number into the bits between the old and the new
// prefix. The total counts the whole split, while the rows stop at the limit.
QStringList Subnets(const AddressBytes& network, qint64 prefix, qint64 newPrefix, qint64 limit, QString& total) {
  const qint64 difference = newPrefix - prefix;
  const qint64 bits = 8 * network.size();
  if (difference < 0 || newPrefix > bits) {
    // Nothing to split into; the view never asks for it.
    total = QStringLiteral("0");
    return {};
  }
  total = PowerOfTwo(difference);
  qint64 rows = limit;
  // The bound on difference keeps the shift small. From 20 on, the limit itself is the row count,
  // which holds as long as the limit is at most 1,048,576.
  if (difference < 20 && (qint64{1} << difference) < limit) rows = qint64{1} << difference;
  const bool v4 = network.size() == 4;
  // Clears host bits, so the split starts at the network even when the caller passes an address
  // inside it.
  const AddressBytes base = AndBytes(network, MaskBytes(network.size(), prefix));
  const AddressBytes hostMask = InvertBytes(MaskBytes(network.size(), newPrefix));
  const bool withBroadcast = v4 && newPrefix <= 30;
  QStringList result;
  for (qint64 i = 0; i < rows; ++i) {
    AddressBytes subnet = CopyBytes(base);
    // Row i's number goes into the bits just after the prefix; it has at
    // most 63 significant bits, the higher ones stay clear.
    for (qint64 b = 0; b < std::min<qint64>(difference, 63); ++b) {
      if (((i >> b) & 1) == 0) continue;
      // Bit 0 of the row number lands on the last bit of the new prefix. Splitting /24 into /26,
      // row 1 sets position 25, which is bit 6 of the fourth byte, and so gives .64; row 2 sets
      // position 24 and gives .128.
      const qint64 position = prefix + difference - 1 - b;
      subnet[position / 8] |= qint64{1} << (7 - position % 8);
    }
    const AddressBytes last = OrBytes(subnet, hostMask);
    const AddressBytes firstUsable = withBroadcast ? PlusOne(subnet) : subnet;
    const AddressBytes lastUsable = withBroadcast ? MinusOne(last) : last;
    QString range = FormatAddress(firstUsable);
    const QString lastText = FormatAddress(lastUsable);
    // A subnet of one address shows that address once and not as a range.
    if (lastText != range) range += QStringLiteral(" - ") + lastText;
    result << QString::number(i + 1) + QLatin1Char('\t') + FormatAddress(subnet) + QLatin1Char('/') +
                  QString::number(newPrefix) + QLatin1Char('\t') + range + QLatin1Char('\t') +
                  (withBroadcast ? FormatAddress(last) : QString());
  }
  return result;
}

}  // namespace SubnetMath
