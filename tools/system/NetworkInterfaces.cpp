/*
 * Walks the interfaces Qt Network reports and appends one entry for each to the caller's list,
 * which is not cleared first.
 */
#include "tools/system/NetworkInterfaces.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace NetworkInterfaces {

void Read(Entries& entries) {
  for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
    if (!net.isValid()) {
      // Still takes a place in the list, so positions match the platform's order.
      entries.emplace_back(std::nullopt);
      continue;
    }
    SystemReport::Interface entry;
    entry.name = net.name();
    const QList<QNetworkAddressEntry> addresses = net.addressEntries();
    // One address per interface: IPv4 where there is one.
    const QNetworkAddressEntry* chosen = nullptr;
    for (const QNetworkAddressEntry& a : addresses) {
      if (a.ip().protocol() == QAbstractSocket::IPv4Protocol) {
        chosen = &a;
        break;
      }
    }
    // `chosen` points into `addresses`, which must therefore outlive it. Without any address, the
    // entry keeps only name and hardware address.
    if (chosen == nullptr && !addresses.isEmpty()) chosen = &addresses.first();
    if (chosen != nullptr) {
      entry.address = chosen->ip().toString();
      entry.mask = chosen->netmask().toString();
    }
    entry.hardware = net.hardwareAddress();
    entries.emplace_back(entry);
  }
}

}  // namespace NetworkInterfaces
