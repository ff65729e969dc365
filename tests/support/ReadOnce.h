/*
 * Hands a text and a single propose function to Redactions::Once and returns the text that comes
 * back, so a result rests on that one reader's proposals and not on several together. The
 * functions keep nothing between calls and may be called in any order.
 */
#pragma once

// One reader of the cleaner run alone on a text, once, for the tests and
// fuzz targets that check each reader on its own: the text it keeps.

#include "tools/cleaner/CardNumbers.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/SecretShapes.h"
#include "tools/cleaner/SentenceCredentials.h"
#include "tools/cleaner/WebhookUrls.h"

#include <QString>

namespace ReadOnce {

inline QString Formats(const QString& text, bool awsKeyIdBeside = false) {
  // This reader takes a second argument besides the reading, so a lambda supplies it. The lambda
  // holds the flag by reference, so it must not outlive this call.
  return Redactions::Once(text, [&](const Reading& reading) { SecretFormats::Propose(reading, awsKeyIdBeside); });
}
inline QString Shapes(const QString& text) { return Redactions::Once(text, SecretShapes::Propose); }
inline QString Cards(const QString& text) { return Redactions::Once(text, CardNumbers::Propose); }
inline QString Sentences(const QString& text) { return Redactions::Once(text, SentenceCredentials::Propose); }
inline QString Protocols(const QString& text) { return Redactions::Once(text, ProtocolCredentials::Propose); }
inline QString Webhooks(const QString& text) { return Redactions::Once(text, WebhookUrls::Propose); }
inline QString Commands(const QString& text) { return Redactions::Once(text, CommandCredentials::Propose); }
// A separate entry point from the one Commands runs; a check of either says nothing about the
// other.
inline QString Placed(const QString& text) { return Redactions::Once(text, CommandCredentials::ProposePlaced); }
inline QString Manifests(const QString& text) {
  return Redactions::Once(text, SecretContainers::ProposeManifestSecrets);
}
// Kept apart from Manifests in the same way.
inline QString EmbeddedManifests(const QString& text) {
  return Redactions::Once(text, SecretContainers::ProposeEmbeddedManifests);
}

}  // namespace ReadOnce
