#pragma once

#include <QString>
#include <QStringList>

namespace DerizeVizo {

// The host's answer to a completion request. The host fills Options (in
// the order the list shows them) and LongestCommonPrefix; the editor then
// writes Prefix (the word it asked about) and CurrentPathComponent (the part
// of Prefix after its last full stop). Shared by reference between the
// editor and its suggestion list; neither changes what the host wrote.
class AutocompleteOptions {
 public:
  QString CurrentPathComponent;
  QString LongestCommonPrefix;
  QStringList Options;
  QString Prefix;
};

}  // namespace DerizeVizo
