/*
 * Registers the subnet calculator with its title, group, description and search words, creates its
 * view, and scores pasted text by trying to parse it as a network.
 */
#include "tools/subnet/SubnetCalculatorTool.h"

#include "tools/subnet/SubnetCalculatorUI.h"
#include "tools/subnet/SubnetMath.h"

SubnetCalculatorTool::SubnetCalculatorTool()
    : ToolBase(QStringLiteral("IP / Subnet Calculator"), QStringLiteral("Network"),
               QStringLiteral("Work out the network, broadcast, host range and mask for an IPv4 or IPv6 CIDR "
                              "block, and split it into subnets"),
               QStringLiteral("ip subnet cidr netmask mask wildcard network broadcast host range ipv4 ipv6 vlsm "
                              "prefix"),
               QStringLiteral("IP")) {}

ToolView* SubnetCalculatorTool::CreateView() { return new SubnetCalculatorUI(); }

qint64 SubnetCalculatorTool::Detect(const QString& text) const { return Score(text); }

qint64 SubnetCalculatorTool::Score(const QString& text) {
  // Trimming comes first, so line ends around an address do no harm while one inside it gives 0.
  // The length test spares long pastes the parse.
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.isEmpty() || trimmed.size() > 60 || trimmed.contains(QLatin1Char('\n')) ||
      trimmed.contains(QLatin1Char('\r')))
    return 0;
  const QString s = trimmed.toString();
  SubnetMath::AddressBytes address;
  qint64 prefix = 0;
  QString message;
  if (!SubnetMath::ParseNetwork(s, address, prefix, message)) return 0;
  return s.contains(QLatin1Char('/')) ? 70 : 40;
}
