#pragma once

#include <QString>

// Line ends of text that left a code editor, whose typed lines end in CR.
namespace LineEnds {

// CR LF and lone CR each become LF.
QString ToLineFeeds(const QString& text);

// Only lone CRs become LF; CR LF pairs stay, so a loaded file with CR LF
// line ends keeps them while lines typed into it read as lines elsewhere.
QString LoneCarriageReturnsToLineFeeds(const QString& text);

}  // namespace LineEnds
