#pragma once

#include "tools/cleaner/Redactions.h"

// Readers being moved to the one writer on their own branches.
namespace SecretFormats {
void Propose(const Reading& text, bool awsKeyIdBeside = false);
void ProposeBeforeCut(const Reading& text, bool awsKeyIdBeside = false);
void ProposeTokens(const Reading& text, bool awsKeyIdBeside = false);
}  // namespace SecretFormats
namespace SecretContainers {
void ProposeManifestSecrets(const Reading& text);
void ProposeEmbeddedManifests(const Reading& text);
}
namespace SentenceCredentials {
void Propose(const Reading& text);
}
