#pragma once

#include <QString>
#include <QStringView>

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
namespace SecretFormats {

// True when `text` holds an AWS access key id ("AKIA" or "ASIA" and 16
// capitals and digits); a 40-character secret access key beside it is then
// its secret.
bool HoldsAwsKeyId(QStringView text);

// `text` without the secrets of the table; with `awsKeyIdBeside`, also
// without any run of 40 characters shaped as an AWS secret access key.
QString Without(const QString& text, bool awsKeyIdBeside = false);

// `text`, which ends where a longer text was cut (a body kept in part),
// without the secrets Without takes out, and without what may be the
// start of one cut short: a token whose run reaches the end (as long as it
// is not too long already for its format) and a key block with no END line
// lose what follows their prefix or BEGIN line. Taking them out of text
// that has lost them changes nothing.
QString WithoutBeforeCut(const QString& text, bool awsKeyIdBeside = false);

// `text` without the tokens of the table alone: what a key block's content
// holds ("/", "?", "#") stays, for text whose reading depends on it (a
// URL's path). With `awsKeyIdBeside`, also without an AWS secret access
// key's shape.
QString WithoutTokens(const QString& text, bool awsKeyIdBeside = false);

}  // namespace SecretFormats
