#include "tests/support/ReadOnce.h"
#include "tests/support/KeptText.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/RequestCleaner.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/SecretShapes.h"
#include "tools/cleaner/WebhookUrls.h"

#include <gtest/gtest.h>

namespace {

using RequestCleaner::BodyKind;

RequestCleaner::Bounds Wide() {
  return {1 << 20, QStringLiteral(" [cut]"), 1 << 20, QStringLiteral("\n# [cut]"), 1 << 20, QStringLiteral("\n[cut]")};
}

QString CleanBody(const QString& body, BodyKind kind = BodyKind::Text, const QString& contentType = {}) {
  return RequestCleaner::Clean({QStringLiteral("https://api.test/"), QString(), body, kind, contentType}, Wide())
      .body.value_or("(none)");
}

struct Case {
  const char* sent;
  // What is kept; nullptr when it is the text as sent.
  const char* kept = nullptr;
};

// Each body, sent as text, is kept as given, every change one value of
// its kind, and reads the same when cleaned again.
void ExpectKept(std::initializer_list<Case> cases, BodyKind kind = BodyKind::Text) {
  for (const Case& c : cases) {
    const QString sent = QString::fromUtf8(c.sent);
    const QString expected = c.kept ? QString::fromUtf8(c.kept) : sent;
    Redactions::Trace trace;
    const QString kept = CleanBody(sent, kind);
    EXPECT_EQ(kept, expected) << c.sent;
    EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << c.sent << "\n" << kept.toStdString();
    EXPECT_EQ(CleanBody(kept, kind), kept) << c.sent;
  }
}

// What follows a credential on its line stays: an option's value is one
// word, and the options, arguments and redirections after it are kept.
TEST(RequestCleanerTest, OnlyTheSecretOfALineGoes) {
  ExpectKept({
      {"docker run -d -e POSTGRES_PASSWORD=Pw1 -p 5432:5432 postgres:16",
       "docker run -d -e POSTGRES_PASSWORD=... -p 5432:5432 postgres:16"},
      {"mysqldump --user=backup --password=Pw2 --single-transaction orders > o.sql",
       "mysqldump --user=backup --password=... --single-transaction orders > o.sql"},
      {"java -Dspring.datasource.password=Pw3 -Dserver.port=8443 -jar app.jar",
       "java -Dspring.datasource.password=... -Dserver.port=8443 -jar app.jar"},
      {"mount -t cifs //h/s /mnt -o username=u,password=Pw4,vers=3.0",
       "mount -t cifs //h/s /mnt -o username=u,password=,vers=3.0"},
      {"terraform apply -var 'db_password=Pw5' -var 'region=eu-west-1'",
       "terraform apply -var 'db_password=...' -var 'region=eu-west-1'"},
      {"sshpass -p 'Pw6' ssh -p 2222 deploy@h", "sshpass -p '' ssh -p 2222 deploy@h"},
      {"PGPASSWORD=Pw7 psql -h db -U app -p 5433 orders", "PGPASSWORD=... psql -h db -U app -p 5433 orders"},
      {"curl -u ann:Pw8 -H 'Accept: text/plain' https://h/x", "curl -u ann:... -H 'Accept: text/plain' https://h/x"},
      {"export API_TOKEN=Pw9; make deploy", "export API_TOKEN=; make deploy"},
      {"password = Pw10\nport = 5432", "password = \nport = 5432"},
      {"password = two words # set by ops\nport = 5432", "password = ... # set by ops\nport = 5432"},
      {"Authorization=Basic YW5uOnB3\nok=1", "Authorization=Basic \nok=1"},
  });
}

// Text that holds no written secret is kept exactly: code that reads a
// credential, references to where one is kept, settings about credentials,
// names that hold a credential's word but name something else, structure.
TEST(RequestCleanerTest, WhatIsNoWrittenValueStays) {
  ExpectKept({
      // Code: names, calls, subscripts, attributes, expressions.
      {"password = request.form[\"password\"]"},
      {"return {\"token\": token, \"expires_in\": 900}"},
      {"const apiKey = req.get(\"X-Api-Key\");"},
      {"pw = data['password']"},
      {"-    token = os.environ.get(\"TOKEN\")\n+    token = settings.API_TOKEN"},
      {"if password == confirm_password:\n    save(user)"},
      {"secret := viper.GetString(\"jwt.secret\")"},
      // References to where a secret is.
      {"rsync -av --password-file=/etc/rsyncd.secret ./dist/ h::www"},
      {"POSTGRES_PASSWORD_FILE: /run/secrets/db_password"},
      {"aws secretsmanager get-secret-value --secret-id prod/orders/db"},
      {"signing.secretKeyRingFile=/home/u/.gnupg/secring.gpg"},
      {"DB_PASSWORD=${DB_PASSWORD}\nAPI_KEY=$API_KEY"},
      {"password: {{ vault_db_password }}"},
      {"token: ${{ secrets.GITHUB_TOKEN }}"},
      {"const secret = process.env.JWT_SECRET"},
      {"secret_arn = arn:aws:secretsmanager:eu-west-1:123456789012:secret:db-AbCdEf"},
      // Settings about credentials.
      {"PASSWORD_HISTORY: \"24\"\nSECRET_STORE: vault\nAPI_KEY_HEADER: X-Api-Key\nlock_passwd: false"},
      {"phase2=\"auth=MSCHAPV2\""},
      {"token_lifetime=3600\npassword_min_length=12"},
      // Structure.
      {"AUTH_PASSWORD_VALIDATORS = [\n    {\"NAME\": \"x\"},\n]"},
      {"credentials \"app.terraform.io\" {\n  token = var.tfc_token\n}"},
      {"auth:bearer {\n  token: {{token}}\n}"},
      {"location /admin {\n    auth_basic \"Admin area\";\n    auth_basic_user_file /etc/nginx/.htpasswd;\n}"},
      // Help text and interface strings.
      {"  -p, --password[=name] Password to use when connecting to server.\n"
       "  -W, --password  force password prompt (should happen automatically)"},
      {"forgot_password=Forgot password?"},
      // A log line.
      {"2026-12-01 10:00:00 token refreshed user=ann expires_at=2026-12-01T11:00:00Z"},
  });
}

// More everyday text of the same kinds: declarations and types, other
// languages' reads of a secret, placeholders, settings and names.
TEST(RequestCleanerTest, EverydayTextOfTheSameKindsStays) {
  ExpectKept({
      {"interface Login {\n  username: string;\n  password: string;\n  token?: string | null;\n}"},
      {"type Creds struct {\n\tPassword string `json:\"password\"`\n\tToken    string\n}"},
      {"class User(BaseModel):\n    password: SecretStr\n    api_key: Optional[str] = None"},
      {"type Mutation {\n  login(email: String!, password: String!): AuthPayload\n}"},
      {"def login(user, password):\n    return check(user, password)"},
      {"String password = System.getenv(\"DB_PASSWORD\");\nvar token = await GetTokenAsync();"},
      {"$password = getenv('DB_PASSWORD');\n$token = $request->input('token');"},
      {"password: ${DB_PASSWORD:-}\napi_key: \"{{ .Values.apiKey }}\""},
      {"password: '%env(DB_PASSWORD)%'\nsecret: "
       "\"@Microsoft.KeyVault(SecretUri=https://v.vault.azure.net/secrets/x/)\""},
      {"MasterUserPassword: !Ref DbPassword\nToken: !GetAtt Auth.Token"},
      {"password: <your-password>\napi_key: YOUR_API_KEY\ntoken: ********\nsecret: xxxxxxxx"},
      {"password_min_length: 12\ntoken_expiry: 3600\nsession_timeout: 30m\nrequire_password: true"},
      {"password_hash_algorithm: bcrypt\ntoken_endpoint: https://id.test/oauth/token\ntoken_type: Bearer"},
      {"secret_name: db-creds\nsecrets_provider: vault\ncredentials_path: /etc/app/creds.json"},
      {"max_tokens=512\ntokenizer=cl100k_base\npassthrough=true"},
      {"scp -i ~/.ssh/id_ed25519 -P 2222 build.tar deploy@h:/srv/ && ssh-add -l"},
      {"kubectl get secret db-creds -o jsonpath='{.data.password}' | base64 -d"},
      {"vault kv get -field=password secret/app/db"},
      {"git clone git@github.com:org/app.git && cd app && npm ci"},
      {"Reviewers:\n\"ann\" \"bob\"\nFound 2 MD5 collisions\n2 MD5 collisions\n"},
  });
}

TEST(RequestCleanerTest, JsonThatOnlyLooksLikeCredentialsStays) {
  ExpectKept(
      {
          {"{\"dependencies\":{\"jsonwebtoken\":\"^9.0.2\",\"bcrypt\":\"^5.1.1\"}}"},
          {"{\"packages\":{\"node_modules/jsonwebtoken\":{\"version\":\"9.0.2\",\"resolved\":\"https://registry.npmjs."
           "org/jsonwebtoken/-/"
           "jsonwebtoken-9.0.2.tgz\",\"integrity\":\"sha512-"
           "PRp66vJ865SSqOlgqS8hujT5U4AOgMfhrwYIuIhfKaoSCZcirrmASQr8CX7cUg+RMih+hgznrjp99o+W4pJLHQ==\"}}}"},
          {"{\"properties\":{\"password\":{\"type\":\"string\",\"format\":\"password\",\"pattern\":\"^.{12,}$\","
           "\"minLength\":12}}}"},
          {"{\"token\":{\"accessTtl\":\"15m\",\"refreshTtl\":\"30d\"},\"refresh_token_rotation\":\"rotate\"}"},
          {"{\"key\":\"token-refresh-window\",\"value\":300}"},
          {"{\"key\":{\"api_keys.prefix\":1},\"name\":\"api_keys_prefix\"}"},
          {"{\"forgot_password\":\"Forgot password?\",\"password_hint\":\"At least 12 characters\"}"},
          {"{\"auth\":{\"type\":\"apikey\",\"apikey\":[{\"key\":\"key\",\"value\":\"X-Api-Key\"},{\"key\":\"in\","
           "\"value\":\"header\"}]}}"},
      },
      BodyKind::Json);
  ExpectKept({{"<assemblyIdentity name=\"System.Web\" publicKeyToken=\"31bf3856ad364e35\" culture=\"neutral\"/>"}},
             BodyKind::Text);
}

// A change is taken only where it is one value of the kind its reader
// states; any other is refused, and counted.
TEST(RequestCleanerTest, TheWriterTakesOneValueAtMost) {
  const QString text = QStringLiteral("a -p 'x y' --password=pw2 -q 1, \"s\\\"t\" (k) end");
  struct Span {
    const char* piece;
    ValueKind kind;
    bool one;
  } spans[] = {
      {"x y", ValueKind::Quoted, true},    {"pw2", ValueKind::Word, true},    {"pw2 -q", ValueKind::Word, false},
      {"'x y'", ValueKind::Quoted, false}, {"'x y'", ValueKind::Word, false}, {"1,", ValueKind::Word, false},
      {"s\\\"t", ValueKind::Quoted, true}, {"k", ValueKind::Word, true},      {"(k)", ValueKind::Word, false},
      {"=pw2", ValueKind::Word, true},     {"-p 'x", ValueKind::Word, false}, {"x y", ValueKind::Word, false},
  };
  for (const Span& span : spans) {
    const qsizetype from = text.indexOf(QString::fromUtf8(span.piece));
    ASSERT_GE(from, 0) << span.piece;
    const qsizetype to = from + qstrlen(span.piece);
    Redactions edits(text);
    edits.Whole().Take(from, to, span.kind);
    EXPECT_EQ(edits.Apply() != text, span.one) << span.piece;
    EXPECT_EQ(edits.RefusedHere(), span.one ? 0 : 1) << span.piece;
  }
}

}  // namespace

namespace {

// Texts of every kind a request carries, each holding secrets beside
// ordinary data.
const char* const kCorpus[] = {
    "docker login -u ann -p Pw1 registry.test && docker push registry.test/app:1",
    "mysql -h db -u root -pPw2 orders -e 'select 1'",
    "PGPASSWORD='Pw 3' psql -h db -U app\nREDISCLI_AUTH=Pw4 redis-cli -h cache ping",
    "AUTH default Pw5\r\nSELECT 0\r\n",
    "CREATE USER app IDENTIFIED BY 'Pw6';\nALTER ROLE app WITH PASSWORD 'Pw7' VALID UNTIL 'infinity';",
    "machine api.test login ann password Pw8\ndefault login x password Pw9",
    "db:5432:orders:app:Pw10\n",
    "[client]\nuser = app\npassword = Pw11 with blanks\nport = 3306\n",
    "password: Pw12\nusername: ann\nurl: postgres://ann:Pw13@db/app?sslmode=require\n",
    "apiVersion: v1\nkind: Secret\ndata:\n  token: UHcxNA==\n  ca.crt: |\n    LS0tLS1\n    QkVHSU4=\nstringData: {a: "
    "Pw15, b: Pw16}\n",
    "-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA1Pw17\nq3Z9YxPw18==\n-----END RSA PRIVATE KEY-----\n",
    "token ghp_012345678901234567890123456789abcdef and xoxb-1234-5678-abcdefghijklmnopqrstuvwx",
    "https://hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX?x=1",
    "a=1&password=Pw19&b=2;c=3",
    "{\"user\":\"ann\",\"password\":\"Pw20\",\"nested\":{\"api_key\":\"Pw21\",\"n\":[1,2]},\"token\":[\"Pw22\",{\"x\":"
    "1}]}",
    "{'password': 'Pw23', // comment\n apiKey: \"Pw24\", list: [1, 2,],}",
    "<config><password>Pw25 with blanks</password><user name=\"ann\" token=\"Pw26\"/></config>",
    "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nPw27 line\r\n--b\r\nContent-Disposition: "
    "form-data; name=\"note\"\r\n\r\nkeep me\r\n--b--\r\n",
    "Server=db;Database=app;User Id=ann;Password=Pw28;Encrypt=True",
    "curl -u ann:Pw29 -H 'Authorization: Bearer Pw30' -d 'token=Pw31&x=1' https://api.test/",
    "export AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY AWS_REGION=eu-west-1",
    "{\"name\":\"DB_PASSWORD\",\"value\":\"Server=s;Password=Zq1;\\n>\"}",
    "https://ann:Pw33@h.test/x?y=1;z=2 and https://bob:Pw34@h.test/",
    "u=redis%3A%2F%2F'3Apw%40r&url=postgres%3A%2F%2Fa%3APw35%40db%2Fapp",
    "{\"auth\":{\"type\":\"apikey\",\"apikey\":[{\"key\":\"value\",\"value\":\"Pw32\"},{\"key\":\"key\",\"value\":\"X-"
    "K\"}]}}",
};

struct Reader {
  const char* name;
  QString (*clean)(const QString&);
};

QString Text(const QString& t) { return Credentials::WithoutTextCredentials(t); }
QString CutText(const QString& t) { return Credentials::WithoutCutTextCredentials(t); }
QString Value(const QString& t) { return Credentials::WithoutValueCredentials(t); }
QString Form(const QString& t) { return Credentials::WithoutFormCredentials(t); }
QString Url(const QString& t) { return Credentials::WithoutUrlCredentials(t); }
QString HeaderValue(const QString& t) { return Credentials::WithoutHeaderValueCredentials(t); }
QString Json(const QString& t) { return Credentials::WithoutNearJsonCredentials(t).value_or(t); }
QString Xml(const QString& t) { return Credentials::WithoutXmlCredentials(t).value_or(t); }
QString Multipart(const QString& t) {
  return Credentials::WithoutMultipartCredentials(t, u"multipart/form-data; boundary=b").value_or(t);
}
QString Formats(const QString& t) { return ReadOnce::Formats(t, true); }
QString Request(const QString& t) { return CleanBody(t); }

const Reader kReaders[] = {
    {"text", Text},
    {"cut text", CutText},
    {"value", Value},
    {"form", Form},
    {"url", Url},
    {"header value", HeaderValue},
    {"json", Json},
    {"xml", Xml},
    {"multipart", Multipart},
    {"formats", Formats},
    {"commands", ReadOnce::Commands},
    {"shapes", ReadOnce::Shapes},
    {"webhooks", ReadOnce::Webhooks},
    {"manifests", ReadOnce::Manifests},
    {"request", Request},
};

// Every reader, on every text of the corpus, changes one value of a kind
// at a time, and the secrets of the corpus go through the whole request.
TEST(RequestCleanerTest, EveryReaderChangesOnlyValues) {
  const qsizetype refusedBefore = Redactions::Refused();
  for (const char* sample : kCorpus) {
    const QString sent = QString::fromUtf8(sample);
    for (const Reader& reader : kReaders) {
      Redactions::Trace trace;
      const QString kept = reader.clean(sent);
      EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString())
          << reader.name << ": " << sample << "\n  gave " << kept.toStdString();
    }
    // (Each sent as what it is: a multipart body with its type, a form
    // whose values are encoded as a form.)
    const QString kept =
        CleanBody(sent, sent.startsWith(u"u=") ? BodyKind::Form : BodyKind::Text,
                  sent.startsWith(u"--b") ? QStringLiteral("multipart/form-data; boundary=b") : QString());
    for (qsizetype at = kept.indexOf(u"Pw"); at >= 0; at = kept.indexOf(u"Pw", at + 1))
      ADD_FAILURE() << "kept a secret: " << kept.toStdString();
  }
  // No reader proposed anything wider than a value.
  EXPECT_EQ(Redactions::Refused(), refusedBefore);
}

// JSON bodies whose secrets no name of their own tells: a pair of
// sibling members, the request's path, a key's context, a command written
// as a list; and what a credential's members say of it, which stays.
// Each is stored as given, and stored the same when sent again.
TEST(RequestCleanerTest, JsonSecretsByTheirNeighboursAndTheirRequest) {
  struct Sent {
    const char* url;
    const char* body;
    const char* kept;
    BodyKind kind = BodyKind::Json;
  };
  const Sent cases[] = {
      {"https://cloudformation.test/", R"({"ParameterKey":"DBPassword","ParameterValue":"Pw1"})",
       R"({"ParameterKey":"DBPassword","ParameterValue":""})"},
      {"https://cloudformation.test/", R"({"ParameterKey":"DBInstanceClass","ParameterValue":"db.t3.micro"})",
       R"({"ParameterKey":"DBInstanceClass","ParameterValue":"db.t3.micro"})"},
      {"https://ssm.test/", R"({"Name":"/prod/db/password","Value":"Pw2","Type":"SecureString"})",
       R"({"Name":"/prod/db/password","Value":"","Type":"SecureString"})"},
      {"https://h.test/", R"({"key":"api_token","secret":false,"value":"Pw3"})",
       R"({"key":"api_token","secret":false,"value":""})"},
      {"https://consul.test:8500/v1/kv/apps/orders/db/password", "Pw4", "", BodyKind::Text},
      {"https://h.test/api/secrets/stripe_api_key", R"({"value":"Pw5"})", R"({"value":""})"},
      {"https://h.test/users/42/password", "Pw6", "", BodyKind::Text},
      {"https://h.test/", R"({"app_key":{"key":"Pw7x9"}})", R"({"app_key":{"key":""}})"},
      {"https://vault.test:8200/v1/sys/unseal", R"({"key":"Pw8x9"})", R"({"key":""})"},
      {"https://h.test/", R"({"key":"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0 u@h"})",
       R"({"key":"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0 u@h"})"},
      {"https://h.test/", R"({"key":"orders/2024/report.csv","partition":{"key":"user_id"}})",
       R"({"key":"orders/2024/report.csv","partition":{"key":"user_id"}})"},
      {"https://redis.test/", R"(["ACL","SETUSER","u","on",">Pw9"])", R"(["ACL","SETUSER","u","on",">"])"},
      {"https://redis.test/", R"(["CONFIG","SET","requirepass","Pw10"])", R"(["CONFIG","SET","requirepass",""])"},
      {"https://h.test/", R"({"command":["vault","login","Pw11"]})", R"({"command":["vault","login",""]})"},
      {"https://h.test/", R"({"api_keys":{"prefix":"ak_live_","hash":"sha256","max_per_user":5}})",
       R"({"api_keys":{"prefix":"ak_live_","hash":"sha256","max_per_user":5}})"},
      {"https://h.test/", R"({"token_stats":{"active_tokens":1532,"expired_last_24h":17}})",
       R"({"token_stats":{"active_tokens":1532,"expired_last_24h":17}})"},
      {"https://h.test/", R"({"api_key":{"privileges":["create_doc"],"value":"Pw12"}})",
       R"({"api_key":{"privileges":["create_doc"],"value":""}})"},
      {"https://h.test/", R"({"password_policy":{"dictionary":["acme","orders"]}})",
       R"({"password_policy":{"dictionary":["acme","orders"]}})"},
  };
  const qsizetype refused = Redactions::Refused();
  for (const Sent& c : cases) {
    const auto stored = [&](const QString& body) {
      return RequestCleaner::Clean({QString::fromUtf8(c.url), QString(), body, c.kind, QString()}, Wide())
          .body.value_or("(none)");
    };
    const QString kept = stored(QString::fromUtf8(c.body));
    EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.url << " " << c.body;
    EXPECT_EQ(stored(kept), kept) << c.url << " " << c.body;
  }
  EXPECT_EQ(Redactions::Refused(), refused);
}

// A name and its value as two fields of any naming, in a form, a YAML
// item or an XML element: the two of one prefix pair ("ParameterKey" and
// "ParameterValue"), as in JSON; a bare "id" or "label" names the item
// itself, and what stands beside it stays.
TEST(RequestCleanerTest, PairsOfAnyNamingOutsideJsonLoseTheNamedValue) {
  struct Sent {
    const char* body;
    const char* kept;
    BodyKind kind;
    const char* contentType;
  };
  const Sent cases[] = {
      {"Parameters.member.1.ParameterKey=DBPassword&Parameters.member.1.ParameterValue=Pw1&"
       "Parameters.member.2.ParameterKey=Env&Parameters.member.2.ParameterValue=prod",
       "Parameters.member.1.ParameterKey=DBPassword&Parameters.member.1.ParameterValue=&"
       "Parameters.member.2.ParameterKey=Env&Parameters.member.2.ParameterValue=prod",
       BodyKind::Form, "application/x-www-form-urlencoded"},
      {"vars[0][env_name]=API_TOKEN&vars[0][env_value]=Pw2&vars[1][env_name]=REGION&vars[1][env_value]=eu",
       "vars[0][env_name]=API_TOKEN&vars[0][env_value]=&vars[1][env_name]=REGION&vars[1][env_value]=eu", BodyKind::Form,
       "application/x-www-form-urlencoded"},
      {"OptionName=DB_PASSWORD&OptionValue=Pw3&OptionName=Region&OptionValue=eu",
       "OptionName=DB_PASSWORD&OptionValue=&OptionName=Region&OptionValue=eu", BodyKind::Form,
       "application/x-www-form-urlencoded"},
      {"id=password&label=Password&data=hello", nullptr, BodyKind::Form, "application/x-www-form-urlencoded"},
      // The name of the header that carries the credential stays.
      {"key=api_key&value=X-Api-Key&in=header&name=token&value=Authorization", nullptr, BodyKind::Form,
       "application/x-www-form-urlencoded"},
      {"- ParameterKey: DBPassword\n  ParameterValue: Pw4xQ9z\n- ParameterKey: Env\n  ParameterValue: prod\n",
       "- ParameterKey: DBPassword\n  ParameterValue: \n- ParameterKey: Env\n  ParameterValue: prod\n", BodyKind::Text,
       "application/yaml"},
      {"- env_name: API_TOKEN\n  env_value: Pw5xQ9z\n  other_value: kept\n",
       "- env_name: API_TOKEN\n  env_value: \n  other_value: kept\n", BodyKind::Text, "application/yaml"},
      {"<P><ParameterKey>DBPassword</ParameterKey><ParameterValue>Pw6</ParameterValue></P>"
       "<P><ParameterKey>Env</ParameterKey><ParameterValue>prod</ParameterValue></P>",
       "<P><ParameterKey>DBPassword</ParameterKey><ParameterValue></ParameterValue></P>"
       "<P><ParameterKey>Env</ParameterKey><ParameterValue>prod</ParameterValue></P>",
       BodyKind::Text, "application/xml"},
      {R"(<o><Option OptionName="MasterUserPassword" OptionValue="Pw7"/><Option OptionName="Region" OptionValue="eu"/></o>)",
       R"(<o><Option OptionName="MasterUserPassword" OptionValue=""/><Option OptionName="Region" OptionValue="eu"/></o>)",
       BodyKind::Text, "application/xml"},
      {R"(<units><unit id="password"><source>Password</source><target>Senha</target></unit></units>)", nullptr,
       BodyKind::Text, "application/xml"},
  };
  const qsizetype refused = Redactions::Refused();
  for (const Sent& c : cases) {
    const QString sent = QString::fromUtf8(c.body);
    const QString expected = c.kept ? QString::fromUtf8(c.kept) : sent;
    const QString kept = CleanBody(sent, c.kind, QString::fromUtf8(c.contentType));
    EXPECT_EQ(kept, expected) << c.body;
    EXPECT_EQ(CleanBody(kept, c.kind, QString::fromUtf8(c.contentType)), kept) << c.body;
  }
  EXPECT_EQ(Redactions::Refused(), refused);
}

}  // namespace
