#pragma once

#include <QString>

// The open-source components Mossglint is built with, what each is used
// for, and the notice and licence under which each is used: plain 7-bit
// ASCII lines joined with LF, ending with one LF. Each component is a
// section between separator lines of 64 hyphens. Prose lines are long and
// left to the window to wrap; licence texts keep their published line
// breaks. Built afresh at each call.
namespace LicenseNotices {

QString Text();

}  // namespace LicenseNotices
