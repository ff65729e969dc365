#include "tests/support/ReadOnce.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/JsonNeighbours.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/RequestCleaner.h"
#include "tools/cleaner/SecretContainers.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

struct Case {
  const char* sent;
  // What is kept; nullptr when it is the body as sent.
  const char* kept = nullptr;
};

// Each JSON body is kept as given, strict and as written by hand; the
// writer refuses none of what is proposed, and the kept body reads the
// same when it is cleaned again.
void ExpectJson(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const QString sent = QString::fromUtf8(c.sent);
    const QString expected = c.kept ? QString::fromUtf8(c.kept) : sent;
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(Credentials::WithoutJsonCredentials(sent), expected) << c.sent;
    EXPECT_EQ(Credentials::WithoutNearJsonCredentials(sent), expected) << c.sent;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(expected), expected) << c.sent;
    EXPECT_EQ(Redactions::Refused(), refused) << c.sent;
  }
}

struct Sent {
  const char* url;
  const char* body;
  // What is kept; nullptr when it is the body as sent.
  const char* kept = nullptr;
};

QString StoredBody(const QString& url, const QString& body, RequestCleaner::BodyKind kind) {
  const RequestCleaner::Bounds wide{1 << 20, QStringLiteral(" [cut]"), 1 << 20, QStringLiteral("\n# [cut]"),
                                    1 << 20, QStringLiteral("\n[cut]")};
  return RequestCleaner::Clean({url, QString(), body, kind, QString()}, wide).body.value_or(QStringLiteral("(none)"));
}

// Each body, sent to its URL, is stored as given and stored the same when
// it is sent again.
void ExpectStored(std::initializer_list<Sent> cases, RequestCleaner::BodyKind kind) {
  for (const Sent& c : cases) {
    const QString url = QString::fromUtf8(c.url);
    const QString sent = QString::fromUtf8(c.body);
    const QString expected = c.kept ? QString::fromUtf8(c.kept) : sent;
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(StoredBody(url, sent, kind), expected) << c.url << " " << c.body;
    EXPECT_EQ(StoredBody(url, expected, kind), expected) << c.url << " " << c.body;
    EXPECT_EQ(Redactions::Refused(), refused) << c.url << " " << c.body;
  }
}

// A name and its value written as two members of one object, whatever the
// members are called: the value goes when the member that names the pair
// names a credential, and only the value.
TEST(CredentialJsonTest, PairsOfAnyNamingLoseTheValueACredentialsNameNames) {
  ExpectJson({
      // The naming and the value member share a prefix.
      {R"({"OutputKey":"AdminPassword","OutputValue":"Pw1","Description":"admin"})",
       R"({"OutputKey":"AdminPassword","OutputValue":"","Description":"admin"})"},
      {R"({"SettingName":"smtp.password","SettingValue":"Pw2"})",
       R"({"SettingName":"smtp.password","SettingValue":""})"},
      {R"({"propertyName":"client_secret","propertyValue":"Pw3"})",
       R"({"propertyName":"client_secret","propertyValue":""})"},
      // One member names, one holds: they pair whatever their prefixes.
      {R"({"paramName":"db_password","content":"Pw4","paramType":"string"})",
       R"({"paramName":"db_password","content":"","paramType":"string"})"},
      {R"({"var":"GITHUB_TOKEN","value":"Pw5"})", R"({"var":"GITHUB_TOKEN","value":""})"},
      {R"({"option":"rpcpassword","val":"Pw6"})", R"({"option":"rpcpassword","val":""})"},
      {R"({"id":"api_token","default":"Pw7"})", R"({"id":"api_token","default":""})"},
      {R"({"setting":"smtp_password","data":"Pw8"})", R"({"setting":"smtp_password","data":""})"},
      // The value before the member that names it; a number; a list.
      {R"({"v":"Pw9","k":"passphrase"})", R"({"v":"","k":"passphrase"})"},
      {R"({"field":"pin","value":4821})", R"({"field":"pin","value":0})"},
      {R"({"attributeName":"userPassword","values":["Pw10","Pw11"]})",
       R"({"attributeName":"userPassword","values":["",""]})"},
      {R"([{"Key":"Region","Value":"eu"},{"Key":"MasterUserPassword","Value":"Pw12"}])",
       R"([{"Key":"Region","Value":"eu"},{"Key":"MasterUserPassword","Value":""}])"},
      // The naming member's own text stays, a label's too.
      {R"({"label":"API token","text":"Pw13"})", R"({"label":"API token","text":""})"},
  });
  ExpectJson({
      // Pairs that name no credential.
      {R"({"ParameterKey":"InstanceType","ParameterValue":"t3.micro"})"},
      {R"({"OptionName":"MaxSize","Value":"4"})"},
      {R"({"key":"token_ttl","value":"3600"})"},
      {R"({"variable":"PASSWORD_MIN_LENGTH","val":"12"})"},
      // A member that holds no pair's value, beside a credential's name.
      {R"({"label":"password","hint":"at least 12 characters","required":true})"},
      {R"({"ParameterKey":"DBPassword","UsePreviousValue":true})"},
      // The value pairs with the member of its prefix, not another.
      {R"({"ParameterKey":"Region","OptionName":"DB_PASSWORD","ParameterValue":"eu-west-1"})"},
      // A label that names the credential, as translations hold them.
      {R"([{"key":"login.password","value":"Password"},{"key":"login.password_hint","value":"Enter your password"}])"},
      {R"({"label":"API token","text":"Mot de passe"})"},
      // A reference where the value would stand; a chat message.
      {R"({"name":"DB_PASSWORD","value":"${DB_PASSWORD}"})"},
      {R"({"role":"user","content":"my password reset mail never came"})"},
      // An event's record under a name that holds any content.
      {R"({"name":"user.password_changed","data":{"user_id":42,"source":"web"}})"},
  });
}

// A bare "key" holds key material where its context is a key's: an
// object named for encryption, signing or a key, a key set's entries,
// Vault's unseal call. A public key, a reference, an object store's or a
// cache's key, a keyboard's key and a sort key stay.
TEST(CredentialJsonTest, KeyMaterialGoesByItsContext) {
  ExpectJson({
      {R"({"jwt":{"key":"c2VjcmV0LWtleS0xMjM0NTY3ODkw","algorithm":"HS512"}})",
       R"({"jwt":{"key":"","algorithm":"HS512"}})"},
      {R"({"data_encryption":{"Key":"3q2+7wAAAAA=","rotate_days":90}})",
       R"({"data_encryption":{"Key":"","rotate_days":90}})"},
      {R"({"license_key":{"key":"ABCD-1234-EFGH-5678"}})", R"({"license_key":{"key":""}})"},
      {R"({"webhook":{"hmac":{"key":"Pw1x9z"}}})", R"({"webhook":{"hmac":{"key":""}}})"},
      {R"({"cipher":{"key":"bluehorse","mode":"cbc"}})", R"({"cipher":{"key":"","mode":"cbc"}})"},
      {R"({"signing_keys":[{"key":"Pw2x9z","active":true}]})", R"({"signing_keys":[{"key":"","active":true}]})"},
      {R"({"encryption":{"key":"-----BEGIN PRIVATE KEY-----\nMC4CAQAw\n-----END PRIVATE KEY-----"}})",
       R"({"encryption":{"key":""}})"},
      // A key set's symmetric key beside its id, without its type.
      {R"({"keys":[{"kid":"2024-01","k":"Pw3x9z","use":"sig"}]})",
       R"({"keys":[{"kid":"2024-01","k":"","use":"sig"}]})"},
  });
  ExpectJson({
      {R"({"encryption":{"key":"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQ u@h"}})"},
      {R"({"signing":{"key":"-----BEGIN PUBLIC KEY-----\nMFkwEwYH\n-----END PUBLIC KEY-----"}})"},
      {R"({"deploy_key":{"key":"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6 ci@h"}})"},
      {R"({"kms":{"key":"arn:aws:kms:eu-west-1:123456789012:key/1234abcd-12ab-34cd-56ef-1234567890ab"}})"},
      {R"({"sort":{"key":"created_at","order":"desc"},"shortcut":{"key":"Escape"}})"},
      {R"({"cache":{"key":"user:42","ttl":60},"s3":{"key":"uploads/2024/photo.jpg"}})"},
      {R"({"partition_key":{"key":"tenant_id"},"key":"feature-flags"})"},
      {R"({"keys":[{"key":"session:af91c2","ttl":30},{"key":"Enter","code":13}]})"},
      {R"({"secretKeyRef":{"name":"db","key":"password"},"encryptionKeyFrom":{"key":"primary"}})"},
      {R"({"keys":[{"kid":"2024-01","kty":"RSA","n":"0vx7agoebGc","e":"AQAB"}]})"},
      // What is public by design stays under any name: a commit's signature.
      {R"({"commit":{"signature":"-----BEGIN PGP SIGNATURE-----\n\niQEzBAABCAAd\n-----END PGP SIGNATURE-----"}})"},
      {R"({"ssh_key":"ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTY ci@h","token":"Pw4x9z"})",
       R"({"ssh_key":"ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTY ci@h","token":""})"},
  });
  ExpectStored(
      {
          {"https://vault.test:8200/v1/sys/unseal", R"({"key":"abcd1234ef","reset":false})",
           R"({"key":"","reset":false})"},
          {"https://kv.test/v1/entries", R"({"key":"abcd1234ef","value":"x"})"},
      },
      RequestCleaner::BodyKind::Json);
}

// The words of a command written as a JSON list are read as a command
// line's: what the command holds by place goes from its word, and only
// that.
TEST(CredentialJsonTest, CommandsWrittenAsListsLoseWhatTheyHoldByPlace) {
  ExpectJson({
      {R"({"cmd":["redis-cli","-a","Pw1","ping"]})", R"({"cmd":["redis-cli","-a","","ping"]})"},
      {R"({"Entrypoint":["docker","login","-u","ci","-p","Pw2","registry.test"]})",
       R"({"Entrypoint":["docker","login","-u","ci","-p","","registry.test"]})"},
      {R"({"args":["--password","Pw3","--port","5432"]})", R"({"args":["--password","","--port","5432"]})"},
      {R"(["CONFIG","SET","masterauth","Pw4"])", R"(["CONFIG","SET","masterauth",""])"},
      // A pipeline of commands; a flag's attached value.
      {R"([["AUTH","ann","Pw5"],["PING"]])", R"([["AUTH","ann",""],["PING"]])"},
      {R"({"command":["mysqldump","-u","backup","-pPw6","orders"]})",
       R"({"command":["mysqldump","-u","backup","-p","orders"]})"},
      {R"({"Cmd":["redis-server","--requirepass","Pw7"]})", R"({"Cmd":["redis-server","--requirepass",""]})"},
  });
  ExpectJson({
      {R"(["GET","user:42"])"},
      {R"(["SET","greeting","hello"])"},
      {R"({"command":["psql","-h","db","-U","app","-d","orders"]})"},
      {R"({"statuses":["PASS","FAIL"],"tags":["AUTH","billing"]})"},
      {R"({"fields":["username","password","email"]})"},
      {R"(["mysql","-u","root","-p"])"},
  });
}

// Under a credential's name, a member whose own name says what else it
// is stays (an id, a time, a count, a prefix, a hash, what it may do), and
// a number stays unless its name is the credential's own or a generic
// word; the credential's value beside them goes.
TEST(CredentialJsonTest, MembersOfACredentialKeepWhatTheirNamesSay) {
  ExpectJson({
      {R"({"deploy_token":{"id":"dt_91","created_at":"2026-01-02T03:04:05Z","expires_in":3600,)"
       R"("scopes":["read_repository"],"token":"Pw1"}})",
       R"({"deploy_token":{"id":"dt_91","created_at":"2026-01-02T03:04:05Z","expires_in":3600,)"
       R"("scopes":["read_repository"],"token":""}})"},
      {R"({"client_secret":{"value":"Pw2","last4":"ab12","rotated_at":"2026-01-01"}})",
       R"({"client_secret":{"value":"","last4":"ab12","rotated_at":"2026-01-01"}})"},
      {R"({"otp":{"code":482113,"attempts":2}})", R"({"otp":{"code":0,"attempts":2}})"},
      {R"({"pin":{"digits":4,"value":1234}})", R"({"pin":{"digits":4,"value":0}})"},
      {R"({"api_key":{"fingerprint":"SHA256:ab12","permissions":["read","write"],"secret":"Pw3"}})",
       R"({"api_key":{"fingerprint":"SHA256:ab12","permissions":["read","write"],"secret":""}})"},
      {R"({"access_token":{"issued_at":1767225600,"value":"Pw4"}})",
       R"({"access_token":{"issued_at":1767225600,"value":""}})"},
      {R"({"password":{"current":"Pw5","new":"Pw6"},"token":{"access":"Pw7"}})",
       R"({"password":{"current":"","new":""},"token":{"access":""}})"},
  });
  // A secret written by hand over several lines goes line by line, its
  // line ends kept.
  EXPECT_EQ(Credentials::WithoutNearJsonCredentials("{'password': 'Pw8 one\nPw8 two\r\n', n: 1}"),
            "{'password': '\n\r\n', n: 1}");
  ExpectJson({
      {R"({"service_tokens":{"prefix":"st_live_","hash":"sha512","max_per_project":20}})"},
      {R"({"session_token":{"issued_count":12,"revoked_last_7d":3}})"},
      {R"({"api_key":{"roles":["reader"],"owner":"ann@h.test","name":"CI"}})"},
      // A policy's measures and lists, where a credential comes from or is
      // sent, and when one was last changed or used.
      {R"({"password":{"strength":"strong","complexity":"high","denylist":["acme2024"],"blocklist":["qwerty1"]}})"},
      {R"({"password":{"allowlist":["corp"],"source":"ldap","provider":"okta"}})"},
      {R"({"api_key":{"location":"header","header":"X-Api-Key"}})"},
      {R"({"lastPasswordChange":1767225600,"lastTokenUse":1767225600,"password_changes_total":17})"},
  });
  // The credential beside them still goes, and a list under the
  // credential's own name is its values.
  ExpectJson({
      {R"({"password":{"strength":"strong","value":"Pw9"}})", R"({"password":{"strength":"strong","value":""}})"},
      {R"({"passwords":["Pw10","Pw11"],"denylist":["a"]})", R"({"passwords":["",""],"denylist":["a"]})"},
  });
}

// The last segment of the request's path names what its body holds: a
// body that is that value whole (one word, a JSON string, a number), or
// the body's value member, goes when the segment names a credential.
TEST(CredentialJsonTest, APathThatNamesACredentialMakesItsBodysValueSecret) {
  ExpectStored(
      {
          {"https://etcd.test/v2/keys/app/db_password", "Pw1\n", "\n"},
          {"https://consul.test:8500/v1/kv/ci/api%5Ftoken", "Pw2", ""},
          {"https://api.test/users/7/pin", "4821", "0"},
          {"https://api.test/users/7/pin",
           "\xEF\xBB\xBF"
           "4821\n",
           "\xEF\xBB\xBF"
           "0\n"},
          {"https://api.test/v1/accounts/me/passphrase", "\"Pw3\"", "\"\""},
          // What is no one value, or names no credential, is read as text.
          {"https://consul.test/v1/kv/app/db/host", "db.internal"},
          {"https://consul.test/v1/kv/app/token_ttl", "3600"},
          {"https://consul.test/v1/kv/app/db/password", "${DB_PASSWORD}"},
          {"https://api.test/oauth/token", "grant_type=client_credentials&scope=read"},
          {"https://api.test/oauth/token", "grant_type=client_credentials&client_secret=Pw4",
           "grant_type=client_credentials&client_secret="},
          // Settings at the body's top, as YAML or properties write them.
          {"https://api.test/config/smtp/password", "value: Pw11x\nupdated_by: ann\n", "value: \nupdated_by: ann\n"},
          {"https://api.test/config/smtp/password", "value=Pw12x # set by ci\nttl=60", "value=... # set by ci\nttl=60"},
          {"https://api.test/config/smtp/host", "value: mail.h.test\nttl: 60"},
          {"https://api.test/config/smtp/password", "value: ${SMTP_PASSWORD}"},
          // An XML body's element under its root, as a JSON body's member.
          {"https://api.test/config/smtp/password", "<setting><value>Pw13x</value><by>ann</by></setting>",
           "<setting><value></value><by>ann</by></setting>"},
          {"https://api.test/config/smtp/host", "<setting><value>mail.h.test</value></setting>"},
          {"https://api.test/config/smtp/password", "<a><b><value>kept</value></b></a>"},
      },
      RequestCleaner::BodyKind::Text);
  ExpectStored(
      {
          {"https://api.test/config/smtp_password", R"({"value":"Pw5","ttl":60})", R"({"value":"","ttl":60})"},
          {"https://api.test/me/password", R"({"current":"Pw6","new":"Pw7","logout_others":true})",
           R"({"current":"","new":"","logout_others":true})"},
          {"https://api.test/users/7/password", R"({"user_id":42,"reason":"forgot"})"},
          {"https://api.test/config/smtp_host", R"({"value":"mail.h.test"})"},
      },
      RequestCleaner::BodyKind::Json);
  // A form's field at its top that holds the path's value, as a JSON
  // member does; a field in a path of its own, or beside a path that names
  // nothing secret, stays.
  ExpectStored(
      {
          {"https://etcd.test/v2/keys/services/orders/api_token", "value=Pw8&ttl=60", "value=&ttl=60"},
          {"https://api.test/me/password", "current=Pw9&new=Pw10&confirm=Pw10&logout=1",
           "current=&new=&confirm=&logout=1"},
          {"https://api.test/me/password", "user[value]=ann&reason=forgot"},
          {"https://etcd.test/v2/keys/services/orders/region", "value=eu-west-1&ttl=60"},
      },
      RequestCleaner::BodyKind::Form);
  for (const char* url : {"https://h.test/v1/kv/a/password", "h.test/users/1/api_key/", "/secrets/client_secret"})
    EXPECT_TRUE(JsonNeighbours::PathNamesCredential(QString::fromUtf8(url))) << url;
  for (const char* url : {"https://h.test/v1/kv/a/host", "https://h.test/password/reset", "", "https://h.test/",
                          "https://h.test/api/auth", "https://h.test/v2/session"})
    EXPECT_FALSE(JsonNeighbours::PathNamesCredential(QString::fromUtf8(url))) << url;
}

// A body sent to a path that names a credential, which sets a credential
// itself ("password:pw"), loses the setting's value alone, and what it
// keeps reads as that setting again, never as one word to take whole; a
// word that sets no credential is the value whole.
TEST(CredentialJsonTest, APathNamedBodyThatIsASettingKeepsItsName) {
  ExpectStored(
      {
          {"https://consul.test/v1/kv/app/db/password", "password:Pw1", "password:"},
          {"https://consul.test/v1/kv/app/db/password", "password: Pw1 Pw2", "password: "},
          {"https://consul.test/v1/kv/app/db/password", "Storage-Pass\xEF\xBF\xBD: Pw1", "Storage-Pass\xEF\xBF\xBD: "},
          {"https://consul.test/v1/kv/app/db/password", "\n  api_token:Pw1 x\n", "\n  api_token:\n"},
          {"https://api.test/users/7/pin", "secret:", "secret:"},
          {"https://consul.test/v1/kv/app/db/password", "host:Pw1", ""},
          {"https://consul.test/v1/kv/app/db/password", "x9:Pw1", ""},
      },
      RequestCleaner::BodyKind::Text);
}

// A Secret written as JSON in text, as far as it reads: a word taken out of
// its data leaves a mark that is no value when the text is read again.
TEST(CredentialJsonTest, ASecretInTextReadsTheSameWhenCleanedAgain) {
  for (const char* sent :
       {R"({"kind":"Secret","data":{"a":Pw1"b","c":-Pw2}})", R"({"kind":"Secret","data":{"token":.Pw3 "x"}})"}) {
    const QString once = ReadOnce::EmbeddedManifests(QString::fromUtf8(sent));
    EXPECT_FALSE(once.contains(u"Pw")) << sent;
    EXPECT_EQ(ReadOnce::EmbeddedManifests(once), once) << sent;
    const QString text = Credentials::WithoutTextCredentials(QString::fromUtf8(sent));
    EXPECT_EQ(Credentials::WithoutTextCredentials(text), text) << sent;
  }
}

// A Secret's block of data lines that a blank line or a comment opens
// goes whole, with the blank lines before it; the key and the comment stay.
TEST(CredentialJsonTest, ASecretsBlockAfterABlankLineGoesWhole) {
  const struct {
    const char* sent;
    const char* kept;
  } cases[] = {
      {"kind: Secret\ndata:\n  a: |\n\n    Pw1\n    Pw2\n  b: Pw3\n", "kind: Secret\ndata:\n  a: |\n\n  b: \n"},
      {"kind: Secret\ndata:\n  a: |\n  # the key\n\n    Pw1\n", "kind: Secret\ndata:\n  a: |\n  # the key\n\n"},
  };
  for (const auto& c : cases) {
    const qsizetype refused = Redactions::Refused();
    const QString once = ReadOnce::Manifests(QString::fromUtf8(c.sent));
    EXPECT_EQ(once, QString::fromUtf8(c.kept)) << c.sent;
    EXPECT_EQ(ReadOnce::Manifests(once), once) << c.sent;
    EXPECT_EQ(Redactions::Refused(), refused) << c.sent;
  }
}

}  // namespace
