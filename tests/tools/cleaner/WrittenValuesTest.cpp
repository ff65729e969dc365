#include "tools/cleaner/WrittenValues.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using WrittenValues::Place;

const Place kExpands{};
const Place kLiteral{.expandsVariables = false};

// A reference names where a secret is kept, in every template syntax a
// request or a configuration carries, and stays; its near neighbour is a
// secret written there, and goes.
TEST(WrittenValuesTest, ReferencesAndTheirWrittenNeighbours) {
  for (const char* value : {
           // Go and Helm templates, with pipes and actions; Jinja, Liquid.
           "{{ .Values.auth.password | b64enc | quote }}",
           "{{- if .Values.auth.apiToken }}",
           "{{reset_token}}",
           "{% if vault.token %}",
           // Shells, CI files and tools that expand in any text.
           "${env.GITHUB_TOKEN}",
           "${{ secrets.DEPLOY_TOKEN }}",
           "%[env(UPSTREAM_TOKEN)]",
           "$(cat /run/secrets/db)",
           "%DB_PASSWORD%",
           "<%= ENV['DB_PASSWORD'] %>",
           "#{vault.db.password}",
           "%(password)s",
           "$DB_PASSWORD",
           "$1",
           // Template tags and functions.
           "!Ref DbPassword",
           "!Sub '{{resolve:secretsmanager:db}}'",
           "[parameters('adminPassword')]",
           "@parameters('apiKey')",
           // Beside punctuation, a scheme and other expansions only.
           "Bearer {{token}}",
           "Token ${API_TOKEN}",
           "${DB_USER}:${DB_PASS}",
           "https://${HOST}",
           "'${QUOTED}'",
           // Cut short at a blank by a reader.
           "{{",
           "${{",
           // Where a secret is kept: a file, a name and a file, a store.
           "/run/secrets/db",
           "~/.pgpass",
           "C:\\secrets\\db.txt",
           "db-password:/etc/orders/credentials/db-password",
           "prod/orders/db",
           "op://vault/orders/password",
           "arn:aws:secretsmanager:eu-west-1:1:secret:db",
       })
    EXPECT_TRUE(WrittenValues::IsReference(QString::fromUtf8(value))) << value;
  for (const char* value : {
           // A word or a number written beside an expansion may be a part of
           // the secret.
           "prefix-${X}",
           "Pw1${SUFFIX}",
           "{{token}}Pw2",
           "Bearer Pw3",
           "${A}2024",
           "https://${HOST}/orders",
           // Crypt hashes begin with "$" and are no variables.
           "$6$rounds=5000$salt$hash",
           "$2b$10$abcdefghijklmnopqrstuv",
           "$argon2id$v=19$m=65536,t=3,p=4$c2FsdA$aGFzaA",
           // A "%" that opens nothing, a name and no path.
           "50%",
           "Pw%d",
           "db-password:secret",
           "https://h.test/x",
           "Pw4",
       })
    EXPECT_FALSE(WrittenValues::IsReference(QString::fromUtf8(value))) << value;
}

// Only where the syntax expands variables is "$NAME" one; a JSON string or
// a form field's value keeps its "$" as a character. The template forms
// stay references everywhere.
TEST(WrittenValuesTest, DollarNamesExpandOnlyWhereTheSyntaxExpandsThem) {
  const std::tuple<const char*, bool, bool> cases[] = {
      // value, a reference where variables expand, where they do not
      {"$ecret9", true, false},        {"$DB_PASSWORD", true, false},
      {"Bearer $TOKEN", true, false},  {"$1", true, false},
      {"${DB_PASSWORD}", true, true},  {"${{ secrets.X }}", true, true},
      {"{{ .Values.x }}", true, true}, {"$(cat f)", true, true},
      {"%APPDATA%", true, true},
  };
  for (const auto& [value, expanding, literal] : cases) {
    const QString text = QString::fromUtf8(value);
    EXPECT_EQ(WrittenValues::IsReference(text, kExpands), expanding) << value;
    EXPECT_EQ(WrittenValues::IsReference(text, kLiteral), literal) << value;
    EXPECT_EQ(WrittenValues::IsWritten(text, {}, kLiteral), !literal) << value;
  }
}

// A value public whatever its name goes by is no written secret: a key
// public by design, a release's version, the name of a credential's
// header. Its near neighbours are written values.
TEST(WrittenValuesTest, PublicValuesAreNoWrittenSecret) {
  for (const char* value :
       {"v9.0.2", "V2.1", "1.2.3", "10.4.0.1", "2.0.0-rc.1", "1.4.0+build.7", "\"v3.11.2\"", "X-Api-Key",
        "x-auth-token", "X-Goog-Api-Key", "Authorization", "Proxy-Authorization", "Private-Token",
        "pk_live_51HxYzAbCdEfGhIjKlMnOpQrStUv", "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7 ci@acme"}) {
    EXPECT_TRUE(WrittenValues::IsPublic(QString::fromUtf8(value))) << value;
    EXPECT_FALSE(WrittenValues::IsWritten(QString::fromUtf8(value), {}, kLiteral)) << value;
  }
  for (const char* value : {"v9", "1.5", "9.0.2-Pw!x", "v1.2.3 and more", "1.2.3.4.5", "X-Request-Id", "Secret-Pass",
                            "Content-Type", "sk_live_51HxYzAbCdEfGhIjKlMnOpQrStUv", "Pw9.0.2", "ssh-rsa"}) {
    EXPECT_FALSE(WrittenValues::IsPublic(QString::fromUtf8(value))) << value;
  }
  for (const char* value : {"v9", "9.0.2-Pw!x", "Secret-Pass", "Pw9.0.2"})
    EXPECT_TRUE(WrittenValues::IsWritten(QString::fromUtf8(value), {}, kLiteral)) << value;
}

// What is code, structure, a placeholder or a mark is no written value;
// what follows on the line tells a call from a word.
TEST(WrittenValuesTest, CodeStructureAndPlaceholdersAreNotWritten) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      // value, what follows it on its line, written
      {"Pw1", "", true},
      {"s3cr3t!", " # the staging one", true},
      {"...", "", false},
      // What a value taken leaves, the mark glued to what followed it.
      {"...:", "", false},
      {"...#", "", false},
      {"...x1", "", true},
      {"{", "\"a\": 1}", false},
      {"[", "1, 2]", false},
      {"==", " other", false},
      {"os.getenv", "(\"TOKEN\")", false},
      {"req.body.password", "", false},
      {"self.token", ";", false},
      {"get_secret('db')", "", false},
      {"string", "", false},
      {"None", "", false},
      {"<your-password>", "", false},
      {"YOUR_API_KEY", "", false},
      {"********", "", false},
      {"changeme", "", false},
      // A reader that stopped at the bracket an expansion opened goes on
      // reading it: the expansion decides.
      {"%", "[env(UPSTREAM_TOKEN)]", false},
      {"$", "{DB_PASSWORD}", false},
      {"Pw5%", "[x]", true},
      {"%", " of the quota", true},
  };
  for (const auto& [value, after, written] : cases)
    EXPECT_EQ(WrittenValues::IsWritten(QString::fromUtf8(value), QString::fromUtf8(after)), written) << value;
  // After a quoted name, a bare word is a variable; a literal is the name
  // rule's to judge.
  EXPECT_FALSE(WrittenValues::IsWritten(u"token", u",", {.afterQuotedName = true}));
  EXPECT_TRUE(WrittenValues::IsWritten(u"1234", u",", {.afterQuotedName = true}));
  EXPECT_TRUE(WrittenValues::IsWritten(u"token", u","));
}

// A field read from a store's path, a provider's expansion and a pattern of
// credentials' names say where secrets are kept; a written neighbour of
// each is a value.
TEST(WrittenValuesTest, StoreFieldsProvidersAndNamePatternsAreReferences) {
  for (const char* value : {
           // A store's path and the field read from it.
           "kv/data/app:token",
           "secret/data/orders#password",
           // Grafana's providers, which it expands wherever they stand.
           "$__file{/run/secrets/grafana-admin}",
           "$__env{GF_DB_PASSWORD}",
           "$__vault{database:password}",
           // Patterns of names (systemd's ImportCredential=).
           "orders.*",
           "*.acme.test",
           "app-*-token",
       }) {
    EXPECT_TRUE(WrittenValues::IsReference(QString::fromUtf8(value))) << value;
    EXPECT_TRUE(WrittenValues::IsReference(QString::fromUtf8(value), kLiteral)) << value;
  }
  for (const char* value : {
           "Pa55*word",
           "*",
           "orders*x",
           "Kv/data/app:token",
           "kv/data/app:Pw 1",
           "kv/data/app:",
           "prod:orders",
           "Pw2$__file{/run/secrets/x}",
           "$__{x}",
           "$__FILE{x}",
       })
    EXPECT_FALSE(WrittenValues::IsReference(QString::fromUtf8(value))) << value;
}

// A count of bytes or characters said where a value would stand describes
// the value; a number alone, or a unit glued to more, may be the value.
TEST(WrittenValuesTest, SizesSaidOfAValueAreNotWritten) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      // value, what follows it on its line, written
      {"16", " bytes", false},  {"16", "  bytes, set by ops", false},
      {"24", " chars", false},  {"2", " KiB", false},
      {"16", "", true},         {"16", "bytes", true},
      {"16", " bytesX", true},  {"16", " apples", true},
      {"Pw16", " bytes", true},
  };
  for (const auto& [value, after, written] : cases)
    EXPECT_EQ(WrittenValues::IsWritten(QString::fromUtf8(value), QString::fromUtf8(after)), written) << value << after;
}

// Every form the placed readers took for a reference is one here too, so
// that they can ask this judge alone.
TEST(WrittenValuesTest, HoldsEveryPlacedReferenceForm) {
  for (const char* value : {"${X}", "$(cmd)", "{{ x }}", "<%= x %>", "!Ref X", "!Sub x", "[parameters('x')]", "$VAR",
                            "$_x", "%VAR%", "\"${X}\"", "'$VAR'"})
    EXPECT_TRUE(WrittenValues::IsReference(QString::fromUtf8(value))) << value;
  for (const char* value : {"$6$salt$hash", "$2b$10$x", "%", "x%"})
    EXPECT_FALSE(WrittenValues::IsReference(QString::fromUtf8(value))) << value;
}

// The judge is linear: a long value of openers that never close, of one
// expansion that runs to its end, or of many expansions, is read once.
TEST(WrittenValuesTest, LongValuesAreReadOnce) {
  const QString expansions = QString("${A}:").repeated(100000);
  EXPECT_FALSE(WrittenValues::IsReference(QString("%(a").repeated(200000)));
  EXPECT_TRUE(WrittenValues::IsReference("${" + QString("{a").repeated(200000)));
  EXPECT_TRUE(WrittenValues::IsReference(expansions));
  EXPECT_FALSE(WrittenValues::IsReference(expansions + "Pw6"));
  EXPECT_TRUE(WrittenValues::IsWritten(QString("x%").repeated(200000), QString("[").repeated(100000)));
}

}  // namespace
