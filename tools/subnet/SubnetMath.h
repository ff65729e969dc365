#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// IPv4 and IPv6 address arithmetic for the subnet calculator. An address is
// a list of bytes, most significant first: 4 for IPv4, 16 for IPv6, and the
// empty list for "no address", so the length carries the family. Counts of
// addresses (up to 2^128) are only ever exact decimal text, never numbers.
// Every function is pure; bad input gives an empty list, -1 or false, and
// only ParseNetwork says why in a sentence.
namespace SubnetMath {

using AddressBytes = QList<qint64>;

// Parsing.
AddressBytes ParseAddress(const QString& text);
AddressBytes ParseV4(const QString& text);
AddressBytes ParseV6(const QString& text);
// An address with an optional prefix length, netmask or wildcard mask,
// separated by "/" or a blank.
bool ParseNetwork(const QString& text, AddressBytes& address, qint64& prefix, QString& message);
qint64 PrefixFromMask(const AddressBytes& mask);
AddressBytes MaskBytes(qint64 byteCount, qint64 prefix);

// Arithmetic.
AddressBytes CopyBytes(const AddressBytes& a);
AddressBytes InvertBytes(const AddressBytes& a);
AddressBytes AndBytes(const AddressBytes& a, const AddressBytes& b);
AddressBytes OrBytes(const AddressBytes& a, const AddressBytes& b);
AddressBytes PlusOne(const AddressBytes& a);
AddressBytes MinusOne(const AddressBytes& a);
bool Matches(const AddressBytes& a, const AddressBytes& b, qint64 prefix);
bool NetworkContains(const AddressBytes& network, qint64 prefix, const AddressBytes& address);

// Text forms.
QString FormatAddress(const AddressBytes& a);
QString FormatV6(const AddressBytes& a);
QString ExpandV6(const AddressBytes& a);
QString BinaryText(const AddressBytes& a);
QString PowerOfTwo(qint64 n);
QString ReverseDns(const AddressBytes& a);

// Special-purpose blocks.
bool InBlock(const AddressBytes& address, const QString& block, qint64 prefix);
QString AddressType(const AddressBytes& address);

// The details table: rows of label, value and binary form joined by tabs.
QStringList Describe(const AddressBytes& address, qint64 prefix);
// The first `limit` subnets of network/prefix at newPrefix, as rows of
// number, subnet, usable range and broadcast joined by tabs; `total` gets
// the full count as exact decimal text.
QStringList Subnets(const AddressBytes& network, qint64 prefix, qint64 newPrefix, qint64 limit, QString& total);

}  // namespace SubnetMath
