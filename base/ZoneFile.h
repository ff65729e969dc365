#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// What a compiled zone file (the "TZif" files under /usr/share/zoneinfo)
// says about times past its last written change: the instant of that
// change and the rule text its footer gives for every later year. Only the
// 64-bit part of a version 2 or later file has a footer; a version 1 file
// gives no rule.
namespace ZoneFile {

struct Facts {
  // Seconds since 1970; nothing when the file writes no change at all.
  std::optional<qint64> lastChange;
  // As written between the footer's line ends; empty when there is none.
  QByteArray rule;
};

// Nothing for bytes that are no zone file or end before their counts say.
std::optional<Facts> Read(const QByteArray& bytes);

}  // namespace ZoneFile
