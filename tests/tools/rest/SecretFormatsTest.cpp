#include "tools/rest/CredentialJson.h"
#include "tools/rest/CredentialSyntax.h"
#include "tools/rest/CredentialXml.h"
#include "tools/rest/LoginCalls.h"
#include "tools/rest/SecretFormats.h"

#include <gtest/gtest.h>

namespace {

// Random-looking key material of `length` characters from `alphabet`, the
// same on every run.
QString Key(int length, QStringView alphabet = u"aZ3kQ9mX2pL7vB5nC8dR4tY6wE1") {
  QString key;
  for (int i = 0; i < length; ++i) key += alphabet.at((i * 7 + i / 3) % alphabet.size());
  return key;
}

const QString kAwsId = QStringLiteral("AKIAIOSFODNN7EXAMPLE");
const QString kAwsSecret = QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY");

// Each issuer's token is taken out wherever it stands, keeping its prefix;
// text that only resembles one stays.
TEST(SecretFormatsTest, TokensOfKnownIssuersGoWhereverTheyStand) {
  const QString hex = Key(64, u"0123456789abcdef");
  const std::pair<QString, QString> tokens[] = {
      {"ghp_" + Key(36), "ghp_"},
      {"gho_" + Key(36), "gho_"},
      {"github_pat_" + Key(22) + "_" + Key(59), "github_pat_"},
      {"glpat-" + Key(20), "glpat-"},
      {"xoxb-1234567890-0987654321-" + Key(24), "xoxb-"},
      {"xoxp-1234567890-" + Key(24), "xoxp-"},
      {"sk_live_" + Key(24), "sk_live_"},
      {"rk_live_" + Key(24), "rk_live_"},
      {"whsec_" + Key(32), "whsec_"},
      {"sk-proj-" + Key(48), "sk-"},
      {"AIza" + Key(35), "AIza"},
      {"npm_" + Key(36), "npm_"},
      {"SG." + Key(22) + "." + Key(43), "SG."},
      {"shpat_" + hex.left(32), "shpat_"},
      {"dop_v1_" + hex, "dop_v1_"},
      {"hvs." + Key(24), "hvs."},
  };
  for (const auto& [token, kept] : tokens) {
    // Alone, in free text, after a name that is no credential's.
    EXPECT_EQ(SecretFormats::Without(token), kept) << token.toStdString();
    EXPECT_EQ(SecretFormats::Without("use " + token + ", then"), "use " + kept + ", then") << token.toStdString();
    EXPECT_EQ(SecretFormats::Without("note=" + token), "note=" + kept) << token.toStdString();
    // What is left is left as it is.
    EXPECT_EQ(SecretFormats::Without(kept), kept);
  }
  for (const QString& ordinary : {
           // Publishable keys are public; a slug, a commit id, short codes.
           QStringLiteral("pk_live_") + Key(24),
           QStringLiteral("sk-fashion-collection-summer-2024-new-arrivals-page"),
           QString("9fceb02d0ae598e95dc970b74767f19372d61af8"),
           QStringLiteral("ghp_short"),
           QStringLiteral("xghp_") + Key(36),
           QStringLiteral("key-value"),
           // An AWS key id alone, and a 40-character key with no id beside it.
           kAwsId,
           kAwsSecret,
       })
    EXPECT_EQ(SecretFormats::Without(ordinary), ordinary) << ordinary.toStdString();
}

// An AWS secret access key goes when its access key id stands beside it,
// in the same value or elsewhere in the same body.
TEST(SecretFormatsTest, AnAwsSecretGoesBesideItsKeyId) {
  EXPECT_TRUE(SecretFormats::HoldsAwsKeyId("id " + kAwsId));
  EXPECT_FALSE(SecretFormats::HoldsAwsKeyId("X" + kAwsId));
  EXPECT_EQ(SecretFormats::Without(kAwsId + " " + kAwsSecret, true), kAwsId + " ");
  // A hex digest of the same length has one letter case: it stays.
  const QString digest = QString("9fceb02d0ae598e95dc970b74767f19372d61af8");
  EXPECT_EQ(SecretFormats::Without(digest, true), digest);
  const QString json = R"({"params":[")" + kAwsId + R"(",")" + kAwsSecret + R"(","eu-west-1"]})";
  EXPECT_EQ(Credentials::WithoutJsonCredentials(json), R"({"params":[")" + kAwsId + R"(","","eu-west-1"]})");
  EXPECT_EQ(Credentials::WithoutTextCredentials("id=" + kAwsId + "\nsecret " + kAwsSecret + "\n"),
            "id=" + kAwsId + "\nsecret \n");
}

// A private key block keeps its BEGIN and END lines and loses what is
// between, in text, in a file part, and in JSON under any name.
TEST(SecretFormatsTest, PrivateKeyBlocksLoseTheirKey) {
  const QString block = "-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA" + Key(64) + "\n" + Key(64) +
                        "\n-----END RSA PRIVATE KEY-----";
  const QString empty = "-----BEGIN RSA PRIVATE KEY-----\n-----END RSA PRIVATE KEY-----";
  EXPECT_EQ(SecretFormats::Without(block), empty);
  EXPECT_EQ(SecretFormats::Without("key:\n" + block + "\ndone"), "key:\n" + empty + "\ndone");
  // Without its END line (a cut body), to the end.
  EXPECT_EQ(SecretFormats::Without(block.left(60)), "-----BEGIN RSA PRIVATE KEY-----\n");
  for (const char* label :
       {"OPENSSH PRIVATE KEY", "EC PRIVATE KEY", "ENCRYPTED PRIVATE KEY", "PGP PRIVATE KEY BLOCK"}) {
    const QString begin = QStringLiteral("-----BEGIN %1-----\n").arg(label);
    const QString end = QStringLiteral("-----END %1-----").arg(label);
    EXPECT_EQ(SecretFormats::Without(begin + Key(70) + "\n" + end), begin + end) << label;
  }
  // A public key or a certificate is no secret.
  const QString certificate = "-----BEGIN CERTIFICATE-----\n" + Key(64) + "\n-----END CERTIFICATE-----";
  EXPECT_EQ(SecretFormats::Without(certificate), certificate);

  QString escaped = block;
  escaped.replace("\n", "\\n");
  for (const char* name : {"keyMaterial", "ssh_key_data", "key"}) {
    const QString json = QStringLiteral("{\"%1\":\"%2\",\"name\":\"deploy\"}").arg(name, escaped);
    const std::optional<QString> clean = Credentials::WithoutJsonCredentials(json);
    ASSERT_TRUE(clean.has_value()) << name;
    EXPECT_FALSE(clean->contains("MIIEowIBAAKCAQEA")) << name;
    EXPECT_TRUE(clean->contains("\"name\":\"deploy\"")) << name;
  }
  const QString multipart =
      "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"id_rsa\"\r\n\r\n" + block + "\r\n--B--\r\n";
  const std::optional<QString> parts =
      Credentials::WithoutMultipartCredentials(multipart, u"multipart/form-data; boundary=B");
  ASSERT_TRUE(parts.has_value());
  EXPECT_FALSE(parts->contains("MIIEowIBAAKCAQEA"));
  EXPECT_TRUE(parts->contains("filename=\"id_rsa\""));
}

// A run of a format's characters too long for it holds no token, wherever
// a prefix stands in it, so taking tokens out of it again finds none
// either.
TEST(SecretFormatsTest, RunsTooLongForTheirFormatHoldNoToken) {
  const QString runs[] = {
      QString("xoxb-").repeated(2000), QString("pypi-AgEIcHlwaS5vcmc-").repeated(100),
      QString("sk-").repeated(1000),   "ghp_" + Key(300),
      "sk-proj-" + Key(300),           "a.xoxb-" + QString("0123456789-").repeated(30),
  };
  for (const QString& run : runs) {
    EXPECT_EQ(SecretFormats::Without(run), run) << run.left(40).toStdString();
    // A token beside the run still goes.
    EXPECT_EQ(SecretFormats::Without(run + " xoxb-" + Key(24)), run + " xoxb-") << run.left(40).toStdString();
  }
}

// Text that ends where a longer one was cut: a token or key block the cut
// may have run through goes up to the cut, and what is left stays as it is.
TEST(SecretFormatsTest, WhatACutRunsThroughGoesUpToTheCut) {
  const std::pair<QString, QString> cases[] = {
      {"note ghp_" + Key(10), "note ghp_"},
      {"xoxb-" + Key(200), "xoxb-"},
      {"sk-fashion-collec", "sk-"},
      // Too long for a token already: it was none.
      {QString("xoxb-").repeated(2000), QString("xoxb-").repeated(2000)},
      {"a -----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXkt", "a -----BEGIN OPENSSH PRIVATE KEY-----\n"},
      {"-----BEGIN RSA PRIVATE KEY-----\n-----END RSA PRI", "-----BEGIN RSA PRIVATE KEY-----\n"},
      // A JSON string shown as text: its escaped line end ends the BEGIN line.
      {"[\"-----BEGIN RSA PRIVATE KEY-----\\nMIIEowIBAAKCAQEA", "[\"-----BEGIN RSA PRIVATE KEY-----\\n"},
      // Before the cut, as anywhere.
      {"ghp_" + Key(36) + " then xoxb-" + Key(300) + " x", "ghp_ then xoxb-" + Key(300) + " x"},
      {"-----BEGIN", "-----BEGIN"},
  };
  for (const auto& [text, kept] : cases) {
    EXPECT_EQ(SecretFormats::WithoutBeforeCut(text), kept) << text.left(60).toStdString();
    EXPECT_EQ(SecretFormats::WithoutBeforeCut(kept), kept) << kept.left(60).toStdString();
  }
  // A whole key block written in a JSON string loses its key and nothing
  // else, its escaped line ends included.
  const QString json = "\"-----BEGIN RSA PRIVATE KEY-----\\n" + Key(64) + "\\n-----END RSA PRIVATE KEY-----\\n\"";
  EXPECT_EQ(SecretFormats::Without(json), "\"-----BEGIN RSA PRIVATE KEY-----\\n-----END RSA PRIVATE KEY-----\\n\"");
}

// Remote calls that log in lose the password they carry by its place alone;
// their other parameters, and other calls, are kept.
TEST(SecretFormatsTest, LoginCallsLoseTheirPositionalPassword) {
  using Credentials::PasswordParam;
  const std::pair<const char*, PasswordParam> methods[] = {
      {"login", PasswordParam::Last},
      {"common.login", PasswordParam::Last},
      {"authenticate", PasswordParam::Last},
      {"user.signIn", PasswordParam::Last},
      {"doLogin", PasswordParam::Last},
      {"execute_kw", PasswordParam::Third},
      {"wp.getPosts", PasswordParam::Third},
      {"walletpassphrase", PasswordParam::First},
      {"personal_unlockAccount", PasswordParam::Second},
      {"getLoginStatus", PasswordParam::None},
      {"eth_getBalance", PasswordParam::None},
      {"search_read", PasswordParam::None},
      {"logout", PasswordParam::None},
  };
  for (const auto& [method, where] : methods)
    EXPECT_EQ(Credentials::LoginCallPassword(QString::fromUtf8(method)), where) << method;

  const std::pair<const char*, const char*> json[] = {
      {R"({"jsonrpc":"2.0","method":"login","params":["db","admin","PW1"],"id":1})",
       R"({"jsonrpc":"2.0","method":"login","params":["db","admin",""],"id":1})"},
      // The method after its parameters, and a call inside another.
      {R"({"params":["admin","PW2"],"method":"login"})", R"({"params":["admin",""],"method":"login"})"},
      {R"({"jsonrpc":"2.0","method":"call","params":{"service":"common","method":"authenticate",)"
       R"("args":["db","admin","PW3",{}]}})",
       R"({"jsonrpc":"2.0","method":"call","params":{"service":"common","method":"authenticate",)"
       R"("args":["db","admin","",{}]}})"},
      {R"({"method":"call","params":{"service":"object","method":"execute_kw","args":["db",2,"PW4","res.partner","search",[[]]]}})",
       R"({"method":"call","params":{"service":"object","method":"execute_kw","args":["db",2,"","res.partner","search",[[]]]}})"},
      {R"([{"method":"walletpassphrase","params":["PW5",60]},{"method":"getbalance","params":["*",6]}])",
       R"([{"method":"walletpassphrase","params":["",60]},{"method":"getbalance","params":["*",6]}])"},
      {R"({"method":"personal_unlockAccount","params":["0x7e5f","PW6",300]})",
       R"({"method":"personal_unlockAccount","params":["0x7e5f","",300]})"},
      {R"({"method":"search","params":["db","admin","kept"]})",
       R"({"method":"search","params":["db","admin","kept"]})"},
  };
  for (const auto& [body, clean] : json)
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;

  const auto call = [](const char* method, const char* params) {
    return QStringLiteral(
               "<?xml version=\"1.0\"?><methodCall><methodName>%1</methodName><params>%2</params></methodCall>")
        .arg(QString::fromUtf8(method), QString::fromUtf8(params));
  };
  const auto param = [](const char* value) { return QStringLiteral("<param><value>%1</value></param>").arg(value); };
  const QString login = param("<string>db</string>") + param("admin") + param("<string>PW7</string>");
  const QString cleanLogin = param("<string>db</string>") + param("admin") + param("<string></string>");
  EXPECT_EQ(Credentials::WithoutXmlCredentials(call("login", qPrintable(login))),
            call("login", qPrintable(cleanLogin)));
  const QString posts = param("<int>1</int>") + param("<string>admin</string>") + param("<string>PW8</string>") +
                        param("<struct><member><name>number</name><value><int>10</int></value></member></struct>");
  const std::optional<QString> clean = Credentials::WithoutXmlCredentials(call("wp.getPosts", qPrintable(posts)));
  ASSERT_TRUE(clean.has_value());
  EXPECT_FALSE(clean->contains("PW8"));
  EXPECT_TRUE(clean->contains("<string>admin</string>"));
  EXPECT_TRUE(clean->contains("<int>10</int>"));
  const QString other = call("blog.getTags", qPrintable(login));
  EXPECT_EQ(Credentials::WithoutXmlCredentials(other), other);
}

}  // namespace
