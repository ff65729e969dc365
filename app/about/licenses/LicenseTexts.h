#pragma once

#include <QStringList>

// The published texts of the licences, one entry a line, hard-wrapped as
// published (every line under 80 characters, 7-bit ASCII, no tabs).
namespace LicenseTexts {

QStringList Apache2();
// The GNU Lesser General Public License, version 3.
QStringList Lgpl3();
// The GNU General Public License, version 3, which the LGPL supplements.
QStringList Gpl3();

}  // namespace LicenseTexts
