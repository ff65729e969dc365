#pragma once

#include "tools/cleaner/Redactions.h"

// Readers being moved to the one writer on their own branches.
namespace SecretFormats {
void Propose(const Reading& text, bool awsKeyIdBeside = false);
void ProposeBeforeCut(const Reading& text, bool awsKeyIdBeside = false);
void ProposeTokens(const Reading& text, bool awsKeyIdBeside = false);
}  // namespace SecretFormats
namespace CommandCredentials {
void ProposePlaced(const Reading& text);
}
namespace ProtocolCredentials {
void ProposeWebSocketTokens(const Reading& value);
}
namespace SentenceCredentials {
void Propose(const Reading& text);
}
