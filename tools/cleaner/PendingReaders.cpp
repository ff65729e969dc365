#include "tools/cleaner/PendingReaders.h"

#include <algorithm>

namespace SecretFormats {
void Propose(const Reading&, bool) {}
void ProposeBeforeCut(const Reading&, bool) {}
void ProposeTokens(const Reading&, bool) {}
}  // namespace SecretFormats
namespace CommandCredentials {
void ProposePlaced(const Reading&) {}
}  // namespace CommandCredentials
namespace ProtocolCredentials {
void ProposeWebSocketTokens(const Reading&) {}
}  // namespace ProtocolCredentials
namespace SentenceCredentials {
void Propose(const Reading&) {}
}  // namespace SentenceCredentials
namespace Credentials {
bool UserNameIsSecret(QStringView user) {
  // A long run of letters and digits of both kinds, or a known token prefix.
  const bool digit = std::any_of(user.begin(), user.end(), [](QChar c) { return c.isDigit(); });
  const bool letter = std::any_of(user.begin(), user.end(), [](QChar c) { return c.isLetter(); });
  return (user.size() >= 20 && digit && letter) || user.startsWith(QLatin1StringView("ghp_")) ||
         user.startsWith(QLatin1StringView("github_pat_")) || user.startsWith(QLatin1StringView("glpat-"));
}
}  // namespace Credentials
