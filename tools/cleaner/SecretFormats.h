#pragma once

#include <QString>
#include <QStringView>

class Reading;

// Secrets known by their form alone, wherever they stand and whatever name
// they go by: tokens to which their issuer gives a prefix and a shape
// ("ghp_" and 36 letters and digits), private keys written as PEM blocks,
// and an AWS secret access key written beside its access key id. Each
// format is in one table (SecretFormats.cpp) with its issuer.
//
// A token is matched whole: it begins where no letter or digit stands
// before it, and what follows its prefix is a run of the format's
// characters as long as the format allows, ended by any other character.
// A run longer than that holds no token, wherever a prefix stands further
// in it ("xoxb-xoxb-..."): it is passed over whole, and read once.
// What is taken out keeps a token's prefix ("ghp_") and a key block's BEGIN
// and END lines, so the stored request still shows what stood there, and
// taking secrets out of text that has lost them changes nothing.
//
// Some keys are public by design, as their issuers make them to be
// written into pages and apps ("pk_live_", "phc_", "pk.eyJ"), and so are
// public keys, certificates and signatures: they beat every name, and stay
// under "secret" or "api_key" too (IsPublicByDesign); no token of the
// table is read inside one.
//
// A token is proposed as one word (a list of tokens joined by commas, as a
// Fly.io macaroon and its discharges are written, as one word each); a key
// block's lines as one block, read through the escapes of the string it is
// written in when its line ends are escapes ("\n" in a JSON string). A
// block written on one line loses its key as one word, or as the content
// of the string that holds the block. A block of several lines whose BEGIN
// line holds other text before the marker, or whose key begins on its
// BEGIN line or ends on its END line, is no value of one kind: it is left
// to the readers of what holds it. Where two secrets run into each other
// (text that runs tokens together), the first is taken whole, and one that
// begins inside it goes with it: the text is read once.
namespace SecretFormats {

// True when `text` holds an AWS access key id ("AKIA" or "ASIA" and 16
// capitals and digits); a 40-character secret access key beside it is then
// its secret.
bool HoldsAwsKeyId(QStringView text);

// True when `value` (blanks around it aside) is public by design whole: a
// publishable key of an issuer that makes them ("pk_live_...", Mapbox's
// "pk.eyJ...", PostHog's "phc_..."), a PEM block of a public key, a
// certificate or a signature ("-----BEGIN PGP SIGNATURE-----") with no
// private key in it, or lines of SSH public keys ("ssh-ed25519 AAAA...
// user@host"). Readers ask it through WrittenValues::IsWritten and
// Credentials::KeptAsData.
bool IsPublicByDesign(QStringView value);

// True when `text` holds a token of the table, of another known shape
// (SecretShapes.h) or a webhook's (WebhookUrls.h).
bool HoldsToken(QStringView text);

// Proposes the secrets of the table in `text`; with `awsKeyIdBeside`, also
// any run of 40 characters shaped as an AWS secret access key.
void Propose(const Reading& text, bool awsKeyIdBeside = false);

// Propose, for `text` that ends where a longer text was cut (a body kept in
// part): also what may be the start of a secret cut short, a token whose
// run reaches the end (as long as it is not too long already for its
// format) and a key block with no END line lose what follows their prefix
// or BEGIN line. Taking them out of text that has lost them changes
// nothing.
void ProposeBeforeCut(const Reading& text, bool awsKeyIdBeside = false);

// Proposes the tokens of the table alone: what a key block's content holds
// ("/", "?", "#") stays, for text whose reading depends on it (a URL's
// path). With `awsKeyIdBeside`, also an AWS secret access key's shape.
void ProposeTokens(const Reading& text, bool awsKeyIdBeside = false);

}  // namespace SecretFormats
