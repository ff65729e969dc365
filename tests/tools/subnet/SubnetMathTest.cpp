// Address parsing, arithmetic, text forms, special-purpose blocks, network
// details and splitting of the subnet calculator.
#include "tools/subnet/SubnetMath.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

namespace {

using SubnetMath::AddressBytes;

// Gives an empty list for text that is not an address, and 4 or 16 bytes otherwise.
AddressBytes Bytes(const char* text) { return SubnetMath::ParseAddress(QString::fromUtf8(text)); }

// Needs a real address, since formatting an empty list throws.
QString Text(const AddressBytes& bytes) { return SubnetMath::FormatAddress(bytes); }

// The lines of a fixture, without comments, split at tabs.
QList<QStringList> Fixture(const char* name) {
  // The macro is a string literal, joined by the compiler with the one after it into a single
  // path.
  QFile file(QStringLiteral(MOSSGLINT_TEST_DATA "/subnet/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name;
  QList<QStringList> rows;
  while (!file.atEnd()) {
    // Cuts the line break off, so every line of a fixture must end with one, the last included, or
    // it loses its final character. Text mode has already turned a Windows line ending into a
    // single character.
    const QString line = QString::fromUtf8(file.readLine()).chopped(1);
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) rows << line.split(QLatin1Char('\t'));
  }
  return rows;
}

TEST(SubnetParse, Addresses) {
  struct Case {
    const char* text;
    const char* formatted;  // "" for invalid
  };
  // IPv4 parts have one to three digits and are read as decimal whatever zeros lead them, so "004"
  // is 4 and "0001" is refused. In IPv6 "::" must stand for at least one group: it may follow
  // seven groups but not eight. A dotted tail takes the place of two groups, so six before it are
  // right and seven too many.
  const Case cases[] = {
      {"192.168.1.10", "192.168.1.10"},
      {"01.02.03.004", "1.2.3.4"},
      {" 10.0.0.1\t", "10.0.0.1"},
      {"256.1.1.1", ""},
      {"1.2.3", ""},
      {"1.2.3.4.5", ""},
      {"1..2.3", ""},
      {"1.2.3.4.", ""},
      {"0001.1.1.1", ""},
      {"1.2.3.x", ""},
      {"1.2.3.+4", ""},
      {"1.2.3.4:80", ""},
      {"\xd9\xa1.2.3.4", ""},  // an Arabic-Indic digit
      {"", ""},
      {"::", "::"},
      {"2001:DB8::1", "2001:db8::1"},
      {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
      {"0db8:0000::", "db8::"},
      {"1:2:3:4:5:6:7:8::", ""},
      {"1::2::3", ""},
      {":::", ""},
      {":1:2:3:4:5:6:7:8", ""},
      {"12345::", ""},
      {"1:2:3:4:5:6:7", ""},
      {"g::1", ""},
      {"fe80::1%en0", ""},
      {"::ffff:192.0.2.1", "::ffff:c000:201"},
      {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
      {"1:2:3:4:5:6:7:1.2.3.4", ""},
      {"::1.2.3", ""},
      {"1.2.3.4::", ""},
      {"1.2.3.4::1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AddressBytes bytes = Bytes(c.text);
    // An invalid address is compared as an empty string, because Text would throw on it.
    EXPECT_EQ(bytes.isEmpty() ? QString() : Text(bytes), QString::fromLatin1(c.formatted));
  }
  // Bytes are stored from the most significant down. The dotted tail fills the last four, and
  // 192.0 reads as c000 in the text form.
  EXPECT_EQ(Bytes("::ffff:192.0.2.1"), (AddressBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 192, 0, 2, 1}));
  EXPECT_EQ(Bytes("::"), AddressBytes(16, 0));
}

TEST(SubnetParse, Networks) {
  struct Case {
    const char* text;
    const char* address;
    qint64 prefix;
  };
  const Case cases[] = {
      {"192.168.1.130/26", "192.168.1.130", 26},
      {"192.168.1.130", "192.168.1.130", 32},
      {"2001:db8::", "2001:db8::", 128},
      {"10.0.0.0/", "10.0.0.0", 32},
      {"192.168.1.0/255.255.255.0", "192.168.1.0", 24},
      {"192.168.1.0 255.255.255.0", "192.168.1.0", 24},
      {"192.168.1.0\t255.255.255.0", "192.168.1.0", 24},
      {"192.168.1.0 0.0.0.255", "192.168.1.0", 24},
      {"192.168.1.0 24", "192.168.1.0", 24},
      {"  10.0.0.0 / 8 ", "10.0.0.0", 8},
      {"10.0.0.0/024", "10.0.0.0", 24},
      {"10.0.0.0/0.0.0.0", "10.0.0.0", 0},
      {"10.0.0.0/255.255.255.255", "10.0.0.0", 32},
      {"10.0.0.0/00000000000000000000000000008", "10.0.0.0", 8},
      {"2001:db8::/32", "2001:db8::", 32},
      {"2001:db8:: 64", "2001:db8::", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AddressBytes address;
    qint64 prefix = -1;
    // Filled beforehand to show that a successful parse leaves the caller's message untouched.
    QString message = QStringLiteral("kept");
    ASSERT_TRUE(SubnetMath::ParseNetwork(QString::fromUtf8(c.text), address, prefix, message));
    EXPECT_EQ(Text(address), c.address);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_EQ(message, "kept");
  }
}

TEST(SubnetParse, NetworkMessages) {
  struct Case {
    const char* text;
    const char* message;
    bool addressKept;
  };
  const Case cases[] = {
      {"", "That is not a valid IPv4 or IPv6 address.", false},
      {"   ", "That is not a valid IPv4 or IPv6 address.", false},
      {"/24", "That is not a valid IPv4 or IPv6 address.", false},
      {"300.1.1.1/99", "That is not a valid IPv4 or IPv6 address.", false},
      {"10.0.0.0/33", "The prefix length must be from 0 to 32.", true},
      {"2001:db8::/129", "The prefix length must be from 0 to 128.", true},
      // A long run of digits is too large, never a wrapped-round length.
      {"10.0.0.0/18446744073709551624", "The prefix length must be from 0 to 32.", true},
      {"10.0.0.0/99999999999999999999999999999999999999999", "The prefix length must be from 0 to 32.", true},
      {"10.0.0.0/-1", "The prefix length must be a number from 0 to 32.", true},
      {"10.0.0.0/x", "The prefix length must be a number from 0 to 32.", true},
      {"10.0.0.0/8/9", "The prefix length must be a number from 0 to 32.", true},
      {"2001:db8::/ffff::", "The prefix length must be a number from 0 to 128.", true},
      {"10.0.0.0/24.5", "That is not a valid netmask.", true},
      {"2001:db8:: 255.255.0.0", "That is not a valid netmask.", true},
      {"10.0.0.0/255.0.0", "That is not a valid netmask.", true},
      {"10.0.0.0/255.0.255.0", "That netmask is not a continuous run of 1 bits.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a byte in it, so that an invalid address can be seen to empty the list. When the
    // second part alone is wrong, the parsed address is still handed back.
    AddressBytes address{9};
    qint64 prefix = -1;
    QString message;
    EXPECT_FALSE(SubnetMath::ParseNetwork(QString::fromUtf8(c.text), address, prefix, message));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(!address.isEmpty(), c.addressKept);
  }
}

// The two directions between a mask and its length. A mask with a gap gives -1, and an empty one
// 0. For 26 bits, three full bytes leave two bits for the fourth, 128 + 64 = 192. Lengths outside
// the range are pulled to its ends, so 40 acts as 32 and -3 as 0.
TEST(SubnetParse, Masks) {
  EXPECT_EQ(SubnetMath::PrefixFromMask(Bytes("255.255.255.0")), 24);
  EXPECT_EQ(SubnetMath::PrefixFromMask(Bytes("0.0.0.0")), 0);
  EXPECT_EQ(SubnetMath::PrefixFromMask(Bytes("255.255.255.255")), 32);
  EXPECT_EQ(SubnetMath::PrefixFromMask(Bytes("255.255.255.254")), 31);
  EXPECT_EQ(SubnetMath::PrefixFromMask(Bytes("255.0.255.0")), -1);
  EXPECT_EQ(SubnetMath::PrefixFromMask(Bytes("ffff:ffff:ffff:ffff::")), 64);
  EXPECT_EQ(SubnetMath::PrefixFromMask({}), 0);
  EXPECT_EQ(Text(SubnetMath::MaskBytes(4, 26)), "255.255.255.192");
  EXPECT_EQ(Text(SubnetMath::MaskBytes(4, 0)), "0.0.0.0");
  EXPECT_EQ(Text(SubnetMath::MaskBytes(4, 40)), "255.255.255.255");
  EXPECT_EQ(Text(SubnetMath::MaskBytes(4, -3)), "0.0.0.0");
  EXPECT_EQ(Text(SubnetMath::MaskBytes(16, 64)), "ffff:ffff:ffff:ffff::");
  EXPECT_TRUE(SubnetMath::MaskBytes(0, 8).isEmpty());
}

// Adding one carries from the last byte towards the first and wraps from all ones to zero;
// subtracting one borrows in the same way and wraps back.
TEST(SubnetArithmetic, StepsAndMasks) {
  EXPECT_EQ(Text(SubnetMath::PlusOne(Bytes("10.0.0.255"))), "10.0.1.0");
  EXPECT_EQ(Text(SubnetMath::PlusOne(Bytes("255.255.255.255"))), "0.0.0.0");
  EXPECT_EQ(SubnetMath::PlusOne(AddressBytes(16, 255)), AddressBytes(16, 0));
  EXPECT_EQ(Text(SubnetMath::MinusOne(Bytes("10.0.1.0"))), "10.0.0.255");
  EXPECT_EQ(Text(SubnetMath::MinusOne(Bytes("0.0.0.0"))), "255.255.255.255");
  // An empty address passes through all four operations as an empty one, without an exception.
  for (const auto& op : {SubnetMath::CopyBytes, SubnetMath::InvertBytes, SubnetMath::PlusOne, SubnetMath::MinusOne}) {
    EXPECT_TRUE(op({}).isEmpty());
  }
  EXPECT_EQ(Text(SubnetMath::InvertBytes(Bytes("255.255.255.0"))), "0.0.0.255");
  EXPECT_EQ(Text(SubnetMath::InvertBytes(Bytes("0.0.0.255"))), "255.255.255.0");
  // A second list shorter than the first, or a short IPv6 address, is
  // refused rather than read past its end.
  EXPECT_THROW(SubnetMath::AndBytes(Bytes("10.0.0.1"), {255}), std::invalid_argument);
  EXPECT_THROW(SubnetMath::Matches(Bytes("10.0.0.1"), {}, 8), std::invalid_argument);
  EXPECT_THROW(SubnetMath::FormatAddress({}), std::invalid_argument);
  // The result is dropped on purpose: the point is that the argument keeps its value.
  const AddressBytes original = Bytes("10.0.0.255");
  SubnetMath::PlusOne(original);
  EXPECT_EQ(original, Bytes("10.0.0.255"));
}

TEST(SubnetArithmetic, Containment) {
  EXPECT_TRUE(SubnetMath::Matches(Bytes("1.2.3.4"), Bytes("9.8.7.6"), 0));
  EXPECT_TRUE(SubnetMath::Matches(Bytes("1.2.3.4"), Bytes("1.2.3.4"), 32));
  EXPECT_FALSE(SubnetMath::Matches(Bytes("1.2.3.4"), Bytes("1.2.3.5"), 32));
  EXPECT_FALSE(SubnetMath::Matches(Bytes("::1"), Bytes("::2"), 128));
  EXPECT_TRUE(SubnetMath::Matches({}, {}, 8));
  EXPECT_TRUE(SubnetMath::NetworkContains(Bytes("192.168.1.77"), 24, Bytes("192.168.1.5")));
  EXPECT_FALSE(SubnetMath::NetworkContains(Bytes("192.168.1.0"), 24, Bytes("192.168.2.5")));
  EXPECT_TRUE(SubnetMath::NetworkContains(Bytes("192.168.1.0"), 0, Bytes("8.8.8.8")));
  // Even a length of 0, which takes in all of IPv4, does not contain an IPv6 address, not even one
  // that carries an IPv4 address.
  EXPECT_FALSE(SubnetMath::NetworkContains(Bytes("0.0.0.0"), 0, Bytes("::ffff:10.0.0.1")));
}

// IPv6 text forms against Python's ipaddress (tests/data/subnet).
TEST(SubnetText, V6FormsAgreeWithPython) {
  // Each row holds an address, its shortened form and its expanded form.
  const QList<QStringList> rows = Fixture("v6_text.txt");
  // Guards against a fixture that is empty or misread, for which the loop would check nothing and
  // still pass.
  ASSERT_GE(rows.size(), 10);
  for (const QStringList& row : rows) {
    SCOPED_TRACE(row[0].toStdString());
    const AddressBytes bytes = SubnetMath::ParseAddress(row[0]);
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(SubnetMath::FormatV6(bytes), row[1]);
    EXPECT_EQ(SubnetMath::ExpandV6(bytes), row[2]);
  }
  // No dotted tail for a mapped address.
  EXPECT_EQ(Text(Bytes("::ffff:192.0.2.1")), "::ffff:c000:201");
  EXPECT_EQ(SubnetMath::ExpandV6(Bytes("::ffff:192.0.2.1")), "0000:0000:0000:0000:0000:ffff:c000:0201");
}

TEST(SubnetText, BinaryPowersAndReverseNames) {
  EXPECT_EQ(SubnetMath::BinaryText(Bytes("255.255.255.0")), "11111111.11111111.11111111.00000000");
  EXPECT_EQ(SubnetMath::BinaryText(Bytes("192.168.1.10")), "11000000.10101000.00000001.00001010");
  // 16 bytes of 8 digits are 128 characters, and the 15 dots between them make 143.
  EXPECT_EQ(SubnetMath::BinaryText(Bytes("::")).size(), 143);
  EXPECT_EQ(SubnetMath::BinaryText({}), "");
  // The larger powers do not fit into 64 bits, so the result is text, with commas between groups
  // of three digits. A negative exponent gives the same as 0.
  const struct {
    qint64 n;
    const char* text;
  } powers[] = {{-1, "1"},
                {0, "1"},
                {8, "256"},
                {10, "1,024"},
                {16, "65,536"},
                {20, "1,048,576"},
                {32, "4,294,967,296"},
                {64, "18,446,744,073,709,551,616"},
                {96, "79,228,162,514,264,337,593,543,950,336"},
                {128, "340,282,366,920,938,463,463,374,607,431,768,211,456"}};
  for (const auto& p : powers) EXPECT_EQ(SubnetMath::PowerOfTwo(p.n), p.text) << p.n;
  EXPECT_EQ(SubnetMath::ReverseDns(Bytes("192.168.1.10")), "10.1.168.192.in-addr.arpa");
  EXPECT_EQ(SubnetMath::ReverseDns(Bytes("0.0.0.0")), "0.0.0.0.in-addr.arpa");
  // IPv6 names reverse single hexadecimal digits, 32 of them with all zeros written out, while
  // IPv4 names reverse whole decimal bytes.
  EXPECT_EQ(SubnetMath::ReverseDns(Bytes("2001:db8::1")),
            "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa");
  // Anything that is not four bytes long takes the IPv6 form, so no bytes leave the bare suffix.
  EXPECT_EQ(SubnetMath::ReverseDns({}), ".ip6.arpa");
}

TEST(SubnetBlocks, AddressTypes) {
  const struct {
    const char* address;
    const char* type;
  } cases[] = {
      {"255.255.255.255", "Limited broadcast"},
      {"255.255.255.254", "Reserved"},
      {"240.0.0.1", "Reserved"},
      {"239.255.255.255", "Multicast"},
      {"0.0.0.0", "This network (0.0.0.0/8)"},
      {"0.1.2.3", "This network (0.0.0.0/8)"},
      {"100.63.255.255", "Public"},
      {"100.128.0.0", "Public"},
      {"100.64.0.0", "Shared address space / carrier-grade NAT (RFC 6598)"},
      {"100.127.255.255", "Shared address space / carrier-grade NAT (RFC 6598)"},
      {"127.0.0.1", "Loopback"},
      {"169.254.10.1", "Link-local (APIPA)"},
      {"172.15.255.255", "Public"},
      {"172.32.0.0", "Public"},
      {"172.31.255.255", "Private (RFC 1918)"},
      {"10.9.9.9", "Private (RFC 1918)"},
      {"192.168.0.1", "Private (RFC 1918)"},
      {"198.19.255.255", "Benchmarking (RFC 2544)"},
      {"198.20.0.0", "Public"},
      {"192.0.0.200", "IETF protocol assignments"},
      {"192.0.1.1", "Public"},
      {"192.0.2.1", "Documentation (TEST-NET-1)"},
      {"198.51.100.7", "Documentation (TEST-NET-2)"},
      {"203.0.113.9", "Documentation (TEST-NET-3)"},
      {"8.8.8.8", "Public"},
      {"192.169.0.1", "Public"},
      {"::", "Unspecified"},
      {"::1", "Loopback"},
      {"::2", "Reserved"},
      {"::ffff:10.0.0.1", "IPv4-mapped"},
      {"64:ff9b::192.0.2.33", "IPv4/IPv6 translation (NAT64)"},
      {"2001:db8::1", "Documentation"},
      {"2001:db9::1", "Global unicast"},
      {"2002::1", "Global unicast"},
      {"3fff:ffff::1", "Global unicast"},
      {"4000::1", "Reserved"},
      {"100::1", "Reserved"},
      {"fe80::1", "Link-local"},
      {"febf::1", "Link-local"},
      {"fec0::1", "Reserved"},
      {"fc00::1", "Unique local (private)"},
      {"fdff::1", "Unique local (private)"},
      {"ff02::1", "Multicast"},
  };
  for (const auto& c : cases) EXPECT_EQ(SubnetMath::AddressType(Bytes(c.address)), c.type) << c.address;
  // A length of 0 matches any address of the same family, so this is false purely because the
  // families differ.
  EXPECT_FALSE(SubnetMath::InBlock(Bytes("10.0.0.1"), QStringLiteral("::"), 0));
}

// Parses and describes in one step. A parse failure is recorded but does not stop the test, so the
// comparison that follows may fail as well.
QStringList DescribeText(const char* network) {
  AddressBytes address;
  qint64 prefix = 0;
  QString message;
  EXPECT_TRUE(SubnetMath::ParseNetwork(QString::fromLatin1(network), address, prefix, message)) << network;
  return SubnetMath::Describe(address, prefix);
}

// The mask of /26 ends in 192 and its inverse in 63. For 130 that gives the network 130 & 192 =
// 128 and the broadcast 128 | 63 = 191, with 129 to 190 between them, so 64 addresses and 62
// hosts. Rows without a binary form still end in a tab, which keeps three fields in each. The
// address and reverse name rows use the address as typed, not the network.
TEST(SubnetDetails, IPv4Rows) {
  const QStringList rows = DescribeText("192.168.1.130/26");
  EXPECT_EQ(rows, (QStringList{
                      "Address\t192.168.1.130\t11000000.10101000.00000001.10000010",
                      "Network (CIDR)\t192.168.1.128/26\t",
                      "Netmask\t255.255.255.192\t11111111.11111111.11111111.11000000",
                      "Wildcard mask\t0.0.0.63\t00000000.00000000.00000000.00111111",
                      "Network address\t192.168.1.128\t11000000.10101000.00000001.10000000",
                      "Broadcast address\t192.168.1.191\t11000000.10101000.00000001.10111111",
                      "First usable host\t192.168.1.129\t11000000.10101000.00000001.10000001",
                      "Last usable host\t192.168.1.190\t11000000.10101000.00000001.10111110",
                      "Usable hosts\t62\t",
                      "Total addresses\t64\t",
                      "Type\tPrivate (RFC 1918)\t",
                      "Reverse DNS\t130.1.168.192.in-addr.arpa\t",
                  }));
}

// Label and value of each row, without the binary forms.
QStringList Values(const QStringList& rows) {
  QStringList values;
  // Keeps the first two fields, which also removes the tab at the end of rows without a binary
  // form.
  for (const QString& row : rows) values << row.section(QLatin1Char('\t'), 0, 1);
  return values;
}

// Ordinary networks lose two addresses to the network and broadcast, so /8 has 2^24 - 2 =
// 16,777,214 hosts. The short forms that follow are exceptions to this.
TEST(SubnetDetails, HostRangeFollowsThePrefix) {
  const QStringList slash8 = Values(DescribeText("10.1.2.3/8"));
  EXPECT_EQ(slash8[0], "Address\t10.1.2.3");
  EXPECT_EQ(slash8[1], "Network (CIDR)\t10.0.0.0/8");
  EXPECT_EQ(slash8[8], "Usable hosts\t16,777,214");
  EXPECT_EQ(slash8[11], "Reverse DNS\t3.2.1.10.in-addr.arpa");

  // Five rows starting at the sixth, from the broadcast or last address to the total. The same
  // slice is taken for /31 below.
  EXPECT_EQ(Values(DescribeText("192.168.1.1/30")).mid(5, 5),
            (QStringList{"Broadcast address\t192.168.1.3", "First usable host\t192.168.1.1",
                         "Last usable host\t192.168.1.2", "Usable hosts\t2", "Total addresses\t4"}));
  // In a /31 both addresses are hosts, so nothing is subtracted and the sixth row is called the
  // last address, because there is no broadcast. A /32 is handled alike, with one address in every
  // role.
  EXPECT_EQ(Values(DescribeText("10.0.0.1/31")).mid(5, 5),
            (QStringList{"Last address\t10.0.0.1", "First usable host\t10.0.0.0", "Last usable host\t10.0.0.1",
                         "Usable hosts\t2 (point-to-point link, RFC 3021)", "Total addresses\t2"}));
  EXPECT_EQ(Values(DescribeText("10.1.2.3/32")).mid(2, 8),
            (QStringList{"Netmask\t255.255.255.255", "Wildcard mask\t0.0.0.0", "Network address\t10.1.2.3",
                         "Last address\t10.1.2.3", "First usable host\t10.1.2.3", "Last usable host\t10.1.2.3",
                         "Usable hosts\t1", "Total addresses\t1"}));
  EXPECT_EQ(Values(DescribeText("0.0.0.0/0")).mid(2, 9),
            (QStringList{"Netmask\t0.0.0.0", "Wildcard mask\t255.255.255.255", "Network address\t0.0.0.0",
                         "Broadcast address\t255.255.255.255", "First usable host\t0.0.0.1",
                         "Last usable host\t255.255.255.254", "Usable hosts\t4,294,967,294",
                         "Total addresses\t4,294,967,296", "Type\tThis network (0.0.0.0/8)"}));
}

// IPv6 networks have nine rows, with an expanded form and the number of host bits but no mask,
// broadcast or usable host rows. For /32 there are 128 - 32 = 96 host bits, and the total is 2^96.
TEST(SubnetDetails, IPv6Rows) {
  EXPECT_EQ(DescribeText("2001:db8::/32"),
            (QStringList{"Address\t2001:db8::\t", "Expanded\t2001:0db8:0000:0000:0000:0000:0000:0000\t",
                         "Network (CIDR)\t2001:db8::/32\t", "Prefix length\t/32 (96 host bits)\t",
                         "First address\t2001:db8::\t", "Last address\t2001:db8:ffff:ffff:ffff:ffff:ffff:ffff\t",
                         "Total addresses\t79,228,162,514,264,337,593,543,950,336\t", "Type\tDocumentation\t",
                         "Reverse DNS\t0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa\t"}));
  const QStringList host = Values(DescribeText("2001:db8::1/128"));
  EXPECT_EQ(host[3], "Prefix length\t/128 (0 host bits)");
  EXPECT_EQ(host[4], "First address\t2001:db8::1");
  EXPECT_EQ(host[5], "Last address\t2001:db8::1");
  EXPECT_EQ(host[6], "Total addresses\t1");
  const QStringList all = Values(DescribeText("::/0"));
  EXPECT_EQ(all[3], "Prefix length\t/0 (128 host bits)");
  EXPECT_EQ(all[5], "Last address\tffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
  // Again the type of the typed address, "::", although /0 covers every IPv6 address.
  EXPECT_EQ(all[7], "Type\tUnspecified");
}

// Network figures against Python's ipaddress (tests/data/subnet).
TEST(SubnetDetails, FiguresAgreeWithPython) {
  // The fields of a row are the network as typed, its first and last address, the mask, the
  // inverted mask, the number of addresses and the reverse name.
  const QList<QStringList> rows = Fixture("networks.txt");
  ASSERT_GE(rows.size(), 15);
  for (const QStringList& row : rows) {
    SCOPED_TRACE(row[0].toStdString());
    AddressBytes address;
    qint64 prefix = 0;
    QString message;
    ASSERT_TRUE(SubnetMath::ParseNetwork(row[0], address, prefix, message));
    const QStringList details = Values(SubnetMath::Describe(address, prefix));
    // Looks a value up by its label, because IPv4 and IPv6 put their rows in different positions.
    // A label that is missing gives an empty string, which then fails the comparison.
    auto value = [&details](const char* label) {
      for (const QString& line : details) {
        if (line.section(QLatin1Char('\t'), 0, 0) == QLatin1String(label)) return line.section(QLatin1Char('\t'), 1);
      }
      return QString();
    };
    // The first and last address are worked out here from the byte operations and checked against
    // the fixture. The rows from Describe are checked separately below, so an error in one shows
    // apart from the other.
    const AddressBytes mask = SubnetMath::MaskBytes(address.size(), prefix);
    const AddressBytes network = SubnetMath::AndBytes(address, mask);
    EXPECT_EQ(Text(network), row[1]);
    EXPECT_EQ(Text(SubnetMath::OrBytes(network, SubnetMath::InvertBytes(mask))), row[2]);
    EXPECT_EQ(Text(mask), row[3]);
    EXPECT_EQ(Text(SubnetMath::InvertBytes(mask)), row[4]);
    EXPECT_EQ(value("Total addresses"), row[5]);
    EXPECT_EQ(value("Reverse DNS"), row[6]);
    // The two families use different labels for the first address, and the IPv6 details have no
    // netmask row to compare.
    if (address.size() == 4) {
      EXPECT_EQ(value("Network address"), row[1]);
      EXPECT_EQ(value("Netmask"), row[3]);
    } else {
      EXPECT_EQ(value("First address"), row[1]);
      EXPECT_EQ(value("Last address"), row[2]);
    }
  }
}

// Fixes the limit at 256 rows. The total comes back through the last argument as formatted text
// and counts all subnets, including those beyond the limit.
QStringList Split(const char* network, qint64 prefix, qint64 newPrefix, QString& total) {
  return SubnetMath::Subnets(Bytes(network), prefix, newPrefix, 256, total);
}

// A row holds the number, the network, the usable range and the broadcast address. Going from 24
// to 26 bits gives 2^2 = 4 subnets, each starting 64 after the one before.
TEST(SubnetSplit, Rows) {
  QString total;
  EXPECT_EQ(Split("192.168.1.0", 24, 26, total),
            (QStringList{"1\t192.168.1.0/26\t192.168.1.1 - 192.168.1.62\t192.168.1.63",
                         "2\t192.168.1.64/26\t192.168.1.65 - 192.168.1.126\t192.168.1.127",
                         "3\t192.168.1.128/26\t192.168.1.129 - 192.168.1.190\t192.168.1.191",
                         "4\t192.168.1.192/26\t192.168.1.193 - 192.168.1.254\t192.168.1.255"}));
  EXPECT_EQ(total, "4");
  QString again;
  // The host bits of the starting address are cleared first, so .77 gives the same rows as .0.
  EXPECT_EQ(Split("192.168.1.77", 24, 26, again), Split("192.168.1.0", 24, 26, total));

  // /31 subnets have no broadcast address, so the last field is empty and the range covers both
  // addresses. A /32 or /128 shows its one address in place of a range.
  EXPECT_EQ(Split("10.0.0.0", 30, 31, total),
            (QStringList{"1\t10.0.0.0/31\t10.0.0.0 - 10.0.0.1\t", "2\t10.0.0.2/31\t10.0.0.2 - 10.0.0.3\t"}));
  EXPECT_EQ(total, "2");
  EXPECT_EQ(Split("10.0.0.0", 30, 32, total),
            (QStringList{"1\t10.0.0.0/32\t10.0.0.0\t", "2\t10.0.0.1/32\t10.0.0.1\t", "3\t10.0.0.2/32\t10.0.0.2\t",
                         "4\t10.0.0.3/32\t10.0.0.3\t"}));
  EXPECT_EQ(Split("2001:db8::", 126, 128, total),
            (QStringList{"1\t2001:db8::/128\t2001:db8::\t", "2\t2001:db8::1/128\t2001:db8::1\t",
                         "3\t2001:db8::2/128\t2001:db8::2\t", "4\t2001:db8::3/128\t2001:db8::3\t"}));
  // An unchanged length is accepted here and gives the network itself as its one subnet. The
  // calculator's view is stricter and asks for a longer prefix.
  EXPECT_EQ(Split("10.0.0.0", 8, 8, total), QStringList{"1\t10.0.0.0/8\t10.0.0.1 - 10.255.255.254\t10.255.255.255"});
  EXPECT_EQ(total, "1");
}

// The count and the rows part ways here: the total is exact, while no more than 256 rows are
// built.
TEST(SubnetSplit, LargeSplitsStopAtTheLimit) {
  QString total;
  QStringList rows = Split("10.0.0.0", 8, 24, total);
  EXPECT_EQ(total, "65,536");
  ASSERT_EQ(rows.size(), 256);
  // Row 256 is 255 steps from the start, and a /24 step adds one to the third byte, so the network
  // is 10.0.255.0.
  EXPECT_EQ(rows.last(), "256\t10.0.255.0/24\t10.0.255.1 - 10.0.255.254\t10.0.255.255");

  rows = Split("2001:db8::", 32, 48, total);
  EXPECT_EQ(total, "65,536");
  ASSERT_EQ(rows.size(), 256);
  EXPECT_EQ(rows.first(), "1\t2001:db8::/48\t2001:db8:: - 2001:db8:0:ffff:ffff:ffff:ffff:ffff\t");
  // The same 255 steps in IPv6: a /48 step adds one to the third group, and 255 is ff in
  // hexadecimal.
  EXPECT_EQ(rows.last().section(QLatin1Char('\t'), 1, 1), "2001:db8:ff::/48");

  rows = Split("0.0.0.0", 0, 32, total);
  // 2^32 is one more than a 32-bit number can hold, so a count kept in that size would come out as
  // 0.
  EXPECT_EQ(total, "4,294,967,296");
  ASSERT_EQ(rows.size(), 256);
  EXPECT_EQ(rows.first().section(QLatin1Char('\t'), 1, 1), "0.0.0.0/32");
  EXPECT_EQ(rows.last().section(QLatin1Char('\t'), 1, 1), "0.0.0.255/32");

  // The widest split: 2^128 subnets, counted exactly, 256 rows built.
  rows = Split("::", 0, 128, total);
  EXPECT_EQ(total, "340,282,366,920,938,463,463,374,607,431,768,211,456");
  ASSERT_EQ(rows.size(), 256);
  EXPECT_EQ(rows.last().section(QLatin1Char('\t'), 1, 1), "::ff/128");

  // Below the limit nothing is left out: 1 to 7 extra bits give 2 to 128 rows, the full number
  // each time.
  for (qint64 difference = 1; difference <= 7; ++difference) {
    EXPECT_EQ(Split("10.0.0.0", 8, 8 + difference, total).size(), qint64{1} << difference);
  }
}

}  // namespace
