#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/Redactions.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

using Credentials::Place;
using Credentials::Verdict;

// Both directions: every spelling of a credential is found, and ordinary
// names, including ones that hold a credential's word or describe one, are
// left alone.
TEST(CredentialsTest, NamesThatCarryCredentials) {
  for (const char* name :
       {// Passwords and their spellings.
        "Password", "PASS_WORD", "pass_word", "PassWord", "pass-word", "pass word", "password2", "passwd", "X-Passwd",
        "pwd", "pw", "PW", "pin", "passphrase", "pass_phrase", "passcode", "pass", "x_pass", "user[password]",
        "new_password", "password_confirmation", "p-w",
        // Secrets and tokens.
        "secret", "client_secret", "clientSecret", "token", "access_token", "refresh_token", "id_token",
        "refresh.token", "accesstoken", "X-Auth-Token", "X-CSRF-Token", "v2Token", "id_token_hint",
        "password_reset_token",
        // Keys of a secret kind.
        "api_key", "apikey", "APIKey", "X-Api-Key", "access_key", "AccessKey", "private_key", "secret_key",
        "signing-key", "myapikey", "subscription_key", "Ocp-Apim-Subscription-Key", "x-functions-key", "license_key",
        // Authorization, cookies, sessions, signatures, one-time codes.
        "Authorization", "proxy-authorization", "COOKIE", " Cookie ", "Set-Cookie", "auth", "X-Auth", "OAuth",
        "session", "sessionid", "session_id", "X-Session-Id", "XSessionId", "PHPSESSID", "jsessionid", "sid",
        "X-Amz-Signature", "sig", "jwt", "otp", "totp", "hotp", "mfa_code", "auth_code", "code", "credentials",
        "bearer",
        // A credential word anywhere in the name, its last word included.
        "db_pass", "DB_PASS", "smtpPass", "user_pass", "login_pass", "X-Storage-Pass", "X-Tableau-Auth",
        "X-Registry-Auth", "auth_header", "proxy_auth", "refresh_tokens", "access_tokens",
        // Names that protocols, cards and wallets give their secrets.
        "assertion", "client_assertion", "code_verifier", "device_code", "SAMLResponse", "SAMLart", "ticket",
        "oauth_verifier", "subject_token", "DPoP", "two_factor_code", "2fa_code", "cvc", "cvv", "cvv2", "card_cvc",
        "mnemonic", "seed_phrase",
        // Anything beneath a credential on the name's path.
        "user[credentials][0][value]", "user[credentials][0][type]", "password[new]", "token.type", "api[key]",
        "session[id]", "secrets[]"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name :
       {// Keys and words that are no credential alone or in these places.
        "key", "sort_key", "primary_key", "public_key", "partition-key", "foreign_key", "cache_key", "access",
        "X-Access", "client_id", "id", "filter[key]",
        // Tokens and keys named for ordinary data.
        "pageToken", "next_page_token", "page_token", "nextPageToken", "pagetoken", "$skiptoken", "nextToken",
        "continuation_token", "design_token", "sync_token", "max_tokens", "prompt_tokens", "Idempotency-Key",
        "StartingToken", "tokens", "max_new_tokens", "budget_tokens", "token_ids", "token_id", "token_address",
        "token_symbol", "client_assertion_type", "code_challenge", "support_ticket", "ticket_id",
        // Names whose head word is ordinary data about a credential.
        "token_type", "TokenType", "tokentype", "token_expires_in", "password_policy", "cookie_name",
        "Authorization-Url", "pin_length", "sig_figs", "pin_lat", "pwd_dir", "cookie_consent", "token_usage",
        // A credential word that is only whole-name beside others, or groups.
        "session_title", "auth_user", "auth_type", "Country-Code", "zip_code", "status_code", "X-Pass-Through",
        "session[title]", "auth[user]", "X-Auth-User", "oauth_callback", "auth_provider", "error[code]", "country.code",
        // Ordinary names, some holding a credential's letters.
        "greeting", "title", "user", "username", "email", "Accept", "Content-Type", "X-Trace", "q", "page", "",
        "Cookies-Seen", "Monkey", "Keyboard", "X-Author-Name", "Author", "Access-Control-Request-Method", "Passenger",
        "Bypass", "Tokenizer", "X-Request-Id", "User-Agent", "-_-", "pinned", "spin", "expires_in", "[].."})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
}

// A header name or a URL parameter that ends in "key" is a key, unless it
// is named for ordinary data, and so is a bare "key"; in a body, a bare key
// is a key-value store's.
TEST(CredentialsTest, KeysInHeadersAndParameters) {
  const std::tuple<const char*, bool, bool> cases[] = {
      // name, in a header or a URL, in a body
      {"key", true, false},
      {"Key", true, false},
      {"X-Subscription-Key", true, true},
      {"x-functions-key", true, true},
      {"maps_key", true, false},
      {"X-Goog-Key", true, false},
      {"api_key", true, true},
      {"Idempotency-Key", false, false},
      {"sort_key", false, false},
      {"primary_key", false, false},
      {"partition_key", false, false},
      {"foreign_key", false, false},
      {"public_key", false, false},
      {"key_type", false, false},
      {"keyboard", false, false},
      {"Monkey", false, false},
      {"filter[key]", false, false},
  };
  for (const auto& [name, outside, inBody] : cases) {
    const QString text = QString::fromUtf8(name);
    EXPECT_EQ(Credentials::IsCredentialName(text, Place::Header), outside) << name;
    EXPECT_EQ(Credentials::IsCredentialHeader(text), outside) << name;
    EXPECT_EQ(Credentials::IsCredentialName(text, Place::Query), outside) << name;
    EXPECT_EQ(Credentials::IsCredentialName(text, Place::Body), inBody) << name;
  }
  // A header named for an API carries its key.
  EXPECT_TRUE(Credentials::IsCredentialHeader(u"X-JFrog-Art-Api"));
  EXPECT_FALSE(Credentials::IsCredentialHeader(u"X-Api-Version"));
  EXPECT_FALSE(Credentials::IsCredentialHeader(u"X-Api"));
}

// A group's name holds a credential as a value, and fields as an object.
TEST(CredentialsTest, VerdictsTellGroupsFromSecrets) {
  const std::tuple<const char*, const char*, Verdict> cases[] = {
      {"", "auth", Verdict::Group},
      {"", "X-Session", Verdict::Group},
      {"", "code", Verdict::Group},
      {"", "oauth", Verdict::Group},
      {"", "password", Verdict::Secret},
      {"", "credentials", Verdict::Secret},
      {"", "token", Verdict::Secret},
      {"", "auth[pass]", Verdict::Group},
      {"", "session[id]", Verdict::Secret},
      {"", "user", Verdict::Ordinary},
      {"", "session_title", Verdict::Ordinary},
      {"session", "id", Verdict::Secret},
      {"a[session]", "id", Verdict::Secret},
      {"session", "title", Verdict::Ordinary},
      {"auth", "pass", Verdict::Group},
      {"ns:api", "key", Verdict::Secret},
      // A bare code or ticket is a credential at the top alone, where a
      // protocol puts it; nested, it is data.
      {"", "ticket", Verdict::Group},
      {"error", "code", Verdict::Ordinary},
      {"errors", "code", Verdict::Ordinary},
      {"country", "code", Verdict::Ordinary},
      {"order", "ticket", Verdict::Ordinary},
      {"auth", "code", Verdict::Secret},
      // Pass and auth group as any word of a name, secrets as any.
      {"", "db_pass", Verdict::Group},
      {"", "X-Tableau-Auth", Verdict::Group},
      {"", "client_assertion", Verdict::Secret},
      {"", "code_verifier", Verdict::Secret},
  };
  for (const auto& [parent, name, verdict] : cases)
    EXPECT_EQ(Credentials::Judge(QString::fromUtf8(parent), QString::fromUtf8(name)), verdict) << parent << " " << name;
}

// A member completes a key or an id its parent begins; nothing else of the
// parent carries over.
TEST(CredentialsTest, MembersAreJudgedByTheirOwnNames) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"session", "id", true},     {"api", "key", true},
      {"auth", "pass", true},      {"", "password", true},
      {"session", "title", false}, {"auth", "user", false},
      {"token", "type", false},    {"session", "id_type", false},
      {"user", "key", false},      {"credentials", "name", false},
      {"", "id", false},
  };
  for (const auto& [parent, name, secret] : cases)
    EXPECT_EQ(Credentials::IsCredentialMember(QString::fromUtf8(parent), QString::fromUtf8(name)), secret)
        << parent << " " << name;
}

TEST(CredentialsTest, NamesSplitIntoWords) {
  const std::pair<const char*, QStringList> cases[] = {
      {"X-Amz-Signature", {"x", "amz", "signature"}},
      {"clientSecret", {"client", "secret"}},
      {"XSessionId", {"x", "session", "id"}},
      {"APIKey", {"api", "key"}},
      {"v2Token", {"v2", "token"}},
      {"Set-Cookie2", {"set", "cookie2"}},
      {"__a..b__", {"a", "b"}},
      {"", {}},
  };
  for (const auto& [name, parts] : cases) EXPECT_EQ(Credentials::NameParts(QString::fromUtf8(name)), parts) << name;
}

TEST(CredentialsTest, UrlsLoseUserInfoAndSecretParameterValues) {
  for (const auto& [url, clean] : Cases{
           {"https://ann:s3cret@api.test:8080/x?q=a@b", "https://api.test:8080/x?q=a@b"},
           {"u:p@host/a", "host/a"},
           {"host/a@b", "host/a@b"},
           {"http://host/?x=@", "http://host/?x=@"},
           {"http://a@b@host#f", "http://a@b@host#f"},
           {"https://api.test/v1?access_token=abc&page=2", "https://api.test/v1?access_token=&page=2"},
           {"https://api.test/v1?page=2&API_KEY=abc#top", "https://api.test/v1?page=2&API_KEY=#top"},
           {"api.test/cb#access_token=abc&state=s", "api.test/cb#access_token=&state=s"},
           {"https://api.test/?api%5Fkey=abc&token", "https://api.test/?api%5Fkey=&token"},
           {"https://api.test/?a=1&&b=2", "https://api.test/?a=1&&b=2"},
           {"https://api.test/?jwt=j1&pwd=p1&pass=p2&sig=s1&code=c1&session=x1&country_code=de",
            "https://api.test/?jwt=&pwd=&pass=&sig=&code=&session=&country_code=de"},
           // ";" separates parameters as "&" does.
           {"https://api.test/?q=1;password=pw1;page=2", "https://api.test/?q=1;password=;page=2"},
           {"https://api.test/cb#state=s;id_token=it1", "https://api.test/cb#state=s;id_token="},
           // A bare key parameter is an API key; data named like a
           // credential stays.
           {"https://api.test/?key=k1&access=ro&token_type=bearer&Idempotency-Key=i1",
            "https://api.test/?key=&access=ro&token_type=bearer&Idempotency-Key=i1"},
           {"https://maps.test/geo?address=x&key=AIza1", "https://maps.test/geo?address=x&key="},
           {"https://api.test/?pageToken=AAA&sig_figs=2&sort_key=s",
            "https://api.test/?pageToken=AAA&sig_figs=2&sort_key=s"},
           // Path parameters.
           {"https://a.test/app;jsessionid=ABC1/x;v=1;token=t1?q=1", "https://a.test/app;jsessionid=/x;v=1;token=?q=1"},
           // A URL in a parameter's value, as written and percent-encoded.
           {"https://a.test/?redirect=https://u:p@b.test/&q=1", "https://a.test/?redirect=https://b.test/&q=1"},
           {"https://a.test/?next=https%3A%2F%2Fu%3Ap%40b.test%2F%3Ftoken%3Dt1&q=1",
            "https://a.test/?next=https%3A%2F%2Fb.test%2F%3Ftoken%3D&q=1"},
           {"https://a.test/?next=https%3A%2F%2Fb.test%2F%3Fq%3D1",
            "https://a.test/?next=https%3A%2F%2Fb.test%2F%3Fq%3D1"},
           {"https://a.test/cb#next=http://u:p@b.test", "https://a.test/cb#next=http://b.test"},
           // Nested deeper than is followed: the innermost value goes.
           {"h://a/?n=h://b/?n=h://c/?n=h://d/?n=h://e/?n=h://u:p@f/", "h://a/?n=h://b/?n=h://c/?n=h://d/?n=h://e/?n="},
           // Only a scheme makes what follows "://" an authority; cleaning
           // what is clean changes nothing.
           {"x@a;password=://u@h/y", "x@a;password=//u@h/y"},
           {"x@https://u:p@h/y", "x@https://h/y"},
           // Blanks the request trims stay, and hide nothing.
           {"  https://admin:pw@host/  ", "  https://host/  "},
           {"\thttps://u:p@h/x?token=t1\n", "\thttps://h/x?token=\n"},
           // A line end inside a parameter is no part of its value either.
           {"https://h/?token=\nt2&a=1#id_token=\r\nt3\n", "https://h/?token=\n&a=1#id_token=\r\n\n"},
           {" x@ tp+c://u:p@h/", " x@ tp+c://h/"},
           // Whatever stands before it, a scheme's "://" opens an
           // authority, and so does a reference without a scheme.
           {"p  htts://admin:pw@h/path", "p  htts://h/path"},
           {"GET https://u:pw@h/", "GET https://h/"},
           {"\"https://u:pw@h/\"", "\"https://h/\""},
           {"<https://u:pw@h/>", "<https://h/>"},
           {"https://proxy.test/go/https://u:pw@h/", "https://proxy.test/go/https://h/"},
           {"//u:pw@h/x", "//h/x"},
           {"p  htts://orders@h/a@b", "p  htts://orders@h/a@b"},
           {"x a://b/c:d@e", "x a://b/c:d@e"},
           {"///u:pw@h", "///u:pw@h"},
           // After user info, what follows reads as a URL again.
           {"https:@@//admin:pw@h/x", "//h/x"},
           {"x@//orders@h/", "x@//orders@h/"},
           // A credential's value of several lines is no one field: what it
           // holds goes as an ordinary value's does.
           {"h/?pw=a\nghp_aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5", "h/?pw=a\nghp_"},
           // A parameter's name is read for tokens whatever it names (here
           // a password, by the user info in it).
           {"h/?ghp_aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5 https://u:pw@h/?a=1", "h/?ghp_... https://h/?a="},
           // A name is judged as kept too: once its token is gone, this
           // one names a key, not a version.
           {"https://h/?api_key-xoxb-abcVersion=v1&a=1", "https://h/?api_key-xoxb-=&a=1"},
           {"https://h/?api_key_version=v1&a=1", "https://h/?api_key_version=v1&a=1"},
           {"", ""},
       }) {
    EXPECT_EQ(Credentials::WithoutUrlCredentials(QString::fromUtf8(url)), QString::fromUtf8(clean)) << url;
    EXPECT_EQ(Credentials::WithoutUrlCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << url;
  }
}

// A URL nested in another's parameter, percent-encoded at each level, is
// read where it is decoded, at every depth followed, wherever the
// outermost stands: as the request's URL, in a form field, in a JSON
// string. A token at the innermost depth, or in a parameter's name, goes;
// cleaning again changes nothing.
TEST(CredentialsTest, NestedUrlsAreReadAtEachDepth) {
  const QString token = "ghp_" + QString("a1B2").repeated(9);
  const auto nested = [](const QString& inner, int levels) {
    QString url = "https://d.test/s?q=" + inner + "&token=T9";
    for (int level = 1; level < levels; ++level)
      url = "https://h" + QString::number(level) + ".test/go?next=" + QUrl::toPercentEncoding(url);
    return url;
  };
  for (int levels = 1; levels <= 4; ++levels) {
    const QString url = nested("note+" + token + "+x", levels);
    const QString form = "a=1&url=" + QUrl::toPercentEncoding(url);
    const QString json = "{\"url\":\"" + url + "\"}";
    const QString cleanUrl = Credentials::WithoutUrlCredentials(url);
    const QString cleanForm = Credentials::WithoutFormCredentials(form);
    const QString cleanJson = Credentials::WithoutJsonCredentials(json).value_or(QString());
    for (const QString& clean : {cleanUrl, cleanForm, cleanJson}) {
      EXPECT_FALSE(clean.contains("a1B2")) << levels << " " << clean.toStdString();
      EXPECT_FALSE(clean.contains("T9")) << levels << " " << clean.toStdString();
      EXPECT_TRUE(clean.contains("note")) << levels << " " << clean.toStdString();
    }
    EXPECT_EQ(Credentials::WithoutUrlCredentials(cleanUrl), cleanUrl) << levels;
    EXPECT_EQ(Credentials::WithoutFormCredentials(cleanForm), cleanForm) << levels;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(cleanJson), cleanJson) << levels;
  }
  // A token standing as a parameter's name.
  EXPECT_EQ(Credentials::WithoutUrlCredentials("https://h.test/?" + token + "=1&b=2"), "https://h.test/?ghp_=1&b=2");
}

// A long URL is cut only where cleaning what comes before the cut finds
// every credential there.
TEST(CredentialsTest, LongUrlsAreCutWhereNothingIsHidden) {
  const QString run(200, 'A');
  const std::tuple<QString, qsizetype, qsizetype> cases[] = {
      {"data:text/plain;base64," + run, 100, 100},
      {"https://h.test/a/" + run + "/b", 100, 217},
      {"https://h.test/?q=" + run + "&token=t", 100, 218},
      {"https://h.test/?token=" + run, 100, 100},
      // User info, an encoded or a nested URL in the run: no cut.
      {"https://h.test/?next=https://u:p" + QString(5000, 'A') + "@b/", 100, -1},
      {"https://h.test/?next=https://u:p" + run + "@b/", 100, 234},
      {"https://h.test/?next=https%3A%2F%2Fu%3Ap" + run + "%40b", 100, -1},
      {"https://u:p" + run + "@h.test/", 100, -1},
      {"short", 100, -1},
  };
  for (const auto& [url, from, cut] : cases)
    EXPECT_EQ(Credentials::SafeUrlCut(url, from), cut) << url.left(40).toStdString();
}

// A credential header becomes a comment, with every line folded into it.
TEST(CredentialsTest, HeadersLoseCredentialLinesAndTheirFoldedLines) {
  for (const auto& [headers, clean] : Cases{
           {"Accept: */*\r\n  AUTHORIZATION : Bearer abc\rX-Trace: 1",
            "Accept: */*\n# Authorization: (not saved)\nX-Trace: 1"},
           {"Authorization: Bearer\n  abc123\n\tdef456\nAccept: */*", "# Authorization: (not saved)\nAccept: */*"},
           {"Cookie: a=1;\n b=2", "# Cookie: (not saved)"},
           {"# X-Client-Secret: cs1\n\n  kept", "# X-Client-Secret: (not saved)\n\n  kept"},
           {"X-Trace: 1\n  folded: kept", "X-Trace: 1\n  folded: kept"},
           {"X-Api-Key: k1\nToken-Type: bearer\nX-Access: ro",
            "# X-Api-Key: (not saved)\nToken-Type: bearer\nX-Access: ro"},
           // An indented line the request sends as a header of its own is
           // one; only what it does not send folds into the header above.
           {"Authorization: Bearer abc\n  Accept: application/json\n  more\n  # x: y",
            "# Authorization: (not saved)\n  Accept: application/json\n  more\n  # x: y"},
           {"Ocp-Apim-Subscription-Key: k1\nx-functions-key: k2\nIdempotency-Key: i1\nKey: k3",
            "# Ocp-Apim-Subscription-Key: (not saved)\n# x-functions-key: (not saved)\nIdempotency-Key: i1\n"
            "# Key: (not saved)"},
           // A credential written in the value of another header.
           {"X-Custom: token=t1; lang=en\nX-Q: a=1, password=\"p w\", b=2\n# X-Note: secret=s1",
            "X-Custom: token=; lang=en\nX-Q: a=1, password=\"\", b=2\n# X-Note: secret="},
           {"X-Storage-Pass: p1\nX-Tableau-Auth: t1\nX-JFrog-Art-Api: k1\nX-Registry-Auth: r1\nX-Auth-User: ann",
            "# X-Storage-Pass: (not saved)\n# X-Tableau-Auth: (not saved)\n# X-JFrog-Art-Api: (not saved)\n"
            "# X-Registry-Auth: (not saved)\nX-Auth-User: ann"},
           // A URL's user info in an ordinary header's value.
           {"X-Forwarded-Url: https://u:p@h.test/x\nLink: <https://h.test/a@b>; rel=next",
            "X-Forwarded-Url: https://h.test/x\nLink: <https://h.test/a@b>; rel=next"},
           // A value's quotes are read from its line's start, its header's
           // name included, as the writer reads them.
           {"\":\"Pass=';\"", "\":\"Pass='"},
           {"X-Q: \"a\" pin='1;\"' b", "X-Q: \"a\" pin='' b"},
           {"s:passwd=#i://;passwd=pw1#", "s:passwd=;passwd="},
           {"", ""},
       }) {
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(Credentials::WithoutHeaderCredentials(QString::fromUtf8(headers)), QString::fromUtf8(clean)) << headers;
    EXPECT_EQ(Credentials::WithoutHeaderCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << headers;
    EXPECT_EQ(Redactions::Refused(), refused) << headers;
  }
}

TEST(CredentialsTest, FormBodiesLoseSecretFieldValues) {
  for (const auto& [body, clean] : Cases{
           {"grant_type=client_credentials&client_id=app&client_secret=cs1",
            "grant_type=client_credentials&client_id=app&client_secret="},
           {"client_id = app\r\nclient_secret = cs1\npassword=p=w\n\nnote",
            "client_id = app\r\nclient_secret = \npassword=\n\nnote"},
           {"client%5Fsecret=cs1&user+password=pw&keyboard=qwerty", "client%5Fsecret=&user+password=&keyboard=qwerty"},
           {"key=greeting&sort_key=a&token_type=bearer", "key=greeting&sort_key=a&token_type=bearer"},
           {"a=1&&=2&code", "a=1&&=2&code"},
           // Standard grants and second factors.
           {"grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion=eyJ1&client_assertion=eyJ2"
            "&client_assertion_type=urn:x&code_verifier=v1&device_code=d1&SAMLResponse=PHN&cvc=123",
            "grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion=&client_assertion="
            "&client_assertion_type=urn:x&code_verifier=&device_code=&SAMLResponse=&cvc="},
           // A value beside a key or a name that names a credential, before
           // or after it, paired within its own path.
           {"key=DEPLOY_TOKEN&value=dt1&protected=true", "key=DEPLOY_TOKEN&value=&protected=true"},
           {"value=dt2&key=DEPLOY_TOKEN", "value=&key=DEPLOY_TOKEN"},
           {"key=REGION&value=eu&key=API_TOKEN&value=t1", "key=REGION&value=eu&key=API_TOKEN&value="},
           {"vars[0][key]=REGION&vars[1][key]=DB_PASSWORD&vars[0][value]=eu&vars[1][value]=p1",
            "vars[0][key]=REGION&vars[1][key]=DB_PASSWORD&vars[0][value]=eu&vars[1][value]="},
           // A URL's user info, as written and percent-encoded.
           {"db=postgres://admin:pw@db/app&n=1", "db=postgres://db/app&n=1"},
           {"db=postgres%3A%2F%2Fadmin%3Apw%40db%2Fapp", "db=postgres%3A%2F%2Fdb%2Fapp"},
           // A key is judged as it is stored: without the URL's user info.
           {"key=https://pass@h.test/x&value=v", "key=https://pass@h.test/x&value=v"},
           {"", ""},
       })
    EXPECT_EQ(Credentials::WithoutFormCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
  // URLs nested in a field's URL are written percent-encoded when cleaned:
  // reading the stored form again changes nothing.
  const char nested[] =
      "htps50tps://u.:u.:p@h/\x3fq1ap=p4s://u:\x0e\x00\x00\x00rp%/\x3fhttp@://q0;parsword=p50tps://u:p@wp\x01\x03p0s://"
      "u:p@h/\x3f<\xfe\xff\xff\xff\xff)\xff%\xff//u:\x0e\x00\x00\x00w&&=1;";
  const QString once = Credentials::WithoutFormCredentials(QString::fromUtf8(nested, sizeof(nested) - 1));
  EXPECT_FALSE(once.contains("u:p@"));
  EXPECT_EQ(Credentials::WithoutFormCredentials(once), once);
}

TEST(CredentialsTest, TextLosesSecretPairValues) {
  for (const auto& [text, clean] : Cases{
           {"user=u password=pw1 note\nnext=1", "user=u password=... note\nnext=1"},
           {"password = 'pw 2' and more", "password = '' and more"},
           {"login with pin=\"12 34\", thanks", "login with pin=\"\", thanks"},
           {"a=1&token=t1&b=2", "a=1&token=&b=2"},
           {"Authorization=Basic abc\r\nok=1", "Authorization=Basic \r\nok=1"},
           {"key=greeting sort_key=x token_type=bearer", "key=greeting sort_key=x token_type=bearer"},
           {"password=", "password="},
           {"= ==", "= =="},
           {"password='open", "password='"},
           // Text that only looks like JSON or INI stays as it is written.
           {"{{greeting}} world", "{{greeting}} world"},
           {"[section]\nuser = ann\npassword = pw1\n", "[section]\nuser = ann\npassword = \n"},
           // A name that begins a line, then a colon (YAML, a header); a
           // quoted name and a colon (JSON that cannot be read).
           {"user: ann\npassword: pw2\n  token: t3\nnote: password: required\nhttps://h/",
            "user: ann\npassword: \n  token: \nnote: password: required\nhttps://h/"},
           {"{\"user\": \"u\", \"password\": \"pw4\", 'pin' : 1234, \"otp\": 0, oops",
            "{\"user\": \"u\", \"password\": \"\", 'pin' : , \"otp\": 0, oops"},
           // A .env file: names by their words, a URL's user info whatever
           // its name.
           {"DATABASE_URL=postgres://admin:PW1@db:5432/app\nDB_PASS=pw5\nsmtpPass=pw6\nDB_USER=app",
            "DATABASE_URL=postgres://db:5432/app\nDB_PASS=\nsmtpPass=\nDB_USER=app"},
           {"see https://u:p@h.test/x or mail ann@h.test", "see https://h.test/x or mail ann@h.test"},
           // Emptying a value next to an authority joins it to no "@".
           {"x://pw=a b&u@k", "x://pw=... b&u@k"},
           // A quoted value inside a string of another quote ends where
           // that string does: its quote is never taken, and the quotes
           // after it read the same when the kept text is read again.
           {"say \"x password='pw7' y\" now", "say \"x password='' y\" now"},
           {"\"Pass='\"'\"Secret='I", "\"Pass='\"'\"Secret='I"},
           // A pair's word inside a URL written in the text ends at the
           // URL's "#" or "&", as the URL's reader reads its parameters;
           // outside one, a "#" is the word's.
           {"k://?pass=k#{", "k://?pass=#{"},
           {"token=a#b c", "token="},
           // A URL whose "://" a value took is none for the pairs after it.
           {"passwd=#i://;passwd=pw1#", "passwd=;passwd="},
           {"passwd=x://;b=1?token=a#b", "passwd=;b=1?token="},
           // A mark glued to what followed the value is no value again.
           {"s://?token=k#:", "s://?token=...:"},
       }) {
    EXPECT_EQ(Credentials::WithoutTextCredentials(QString::fromUtf8(text)), QString::fromUtf8(clean)) << text;
    EXPECT_EQ(Credentials::WithoutTextCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << text;
  }
}

// Each member is judged by its own name: what a credential member holds
// goes, an object under a credential name is walked, and every other value
// stays; the text keeps its shape and its white space.
TEST(CredentialsTest, JsonBodiesLoseSecretMemberValues) {
  for (const auto& [body, clean] : Cases{
           {R"({"password":"pw1","client_secret":"cs1","refresh_token":"rt1","user":"ann"})",
            R"({"password":"","client_secret":"","refresh_token":"","user":"ann"})"},
           {"{\n  \"user\": \"ann\",\n  \"otp\": 123456,\n  \"remember\": true\n}",
            "{\n  \"user\": \"ann\",\n  \"otp\": 0,\n  \"remember\": true\n}"},
           {R"({"key":"greeting","access":"ro","sort_key":"s","primary_key":7,"token_type":"bearer"})",
            R"({"key":"greeting","access":"ro","sort_key":"s","primary_key":7,"token_type":"bearer"})"},
           {R"({"session":{"title":"Intro to SQL","id":"s1"},"PASS_WORD":"a","pw":"b","pin":1234})",
            R"({"session":{"title":"Intro to SQL","id":""},"PASS_WORD":"","pw":"","pin":0})"},
           // Deep down, in arrays; an array under a credential name loses its
           // strings and numbers, objects in it are judged member by member.
           {R"([{"a":[{"b":{"apiKey":"k1","n":-1.5e3}}]},{"auth":{"user":"u","pass":["p",2,null,false,[3]]}}])",
            R"([{"a":[{"b":{"apiKey":"","n":-1.5e3}}]},{"auth":{"user":"u","pass":["",0,null,false,[0]]}}])"},
           // Everything under a credential's name goes, whatever its shape,
           // but for what describes it: a type, a measure.
           {R"({"access_tokens":[{"id_token":"t1","scope":"read"}]})",
            R"({"access_tokens":[{"id_token":"","scope":"read"}]})"},
           {R"({"username":"ann","credentials":[{"type":"password","value":"KC-SECRET","temporary":false}]})",
            R"({"username":"ann","credentials":[{"type":"password","value":"","temporary":false}]})"},
           {R"({"password":{"current":"OLD-PW","new":"NEW-PW"},"token":{"access":"AT","refresh":"RT"}})",
            R"({"password":{"current":"","new":""},"token":{"access":"","refresh":""}})"},
           {R"({"secrets":[{"name":"db","value":"S"}],"api_key":["AK1",["AK2"],{"k":"AK3","n":{}}]})",
            R"({"secrets":[{"name":"db","value":""}],"api_key":["",[""],{"k":"","n":{}}]})"},
           // A group's scalar or list is a credential; its object holds fields.
           {R"({"auth":"a1","session":["s1",{"t":2}],"code":{"lang":"py"}})",
            R"({"auth":"","session":["",{"t":0}],"code":{"lang":"py"}})"},
           // Data named like a credential stays.
           {R"({"pageToken":"PAGE-2","sig_figs":2,"pin_lat":1.5,"max_tokens":9})",
            R"({"pageToken":"PAGE-2","sig_figs":2,"pin_lat":1.5,"max_tokens":9})"},
           // Names are read with their escapes; values written with escapes go whole.
           {R"({"pass\u0077ord":"a\"b\\c\u00e9","x-api-key":"k"})", R"({"pass\u0077ord":"","x-api-key":""})"},
           {R"({"token":{},"keyboard":"qwerty","Country-Code":"NZ","data":[]})",
            R"({"token":{},"keyboard":"qwerty","Country-Code":"NZ","data":[]})"},
           {"  []  ", "  []  "},
           {R"("password")", R"("password")"},
           // Counts of a model's tokens, nested codes and asset fields are
           // data; so is a request's pagination.
           {R"({"max_new_tokens":9,"tokens":[15339,1917],"error":{"code":"E1"},"items":[{"code":"NZ"}],)"
            R"("token_id":7,"token_symbol":"X","StartingToken":"s2"})",
            R"({"max_new_tokens":9,"tokens":[15339,1917],"error":{"code":"E1"},"items":[{"code":"NZ"}],)"
            R"("token_id":7,"token_symbol":"X","StartingToken":"s2"})"},
           // A credential word anywhere in a name; standard names.
           {R"({"db_pass":"p1","smtpPass":"p2","grant":{"assertion":"a1","code_verifier":"v1"},"cvv":123})",
            R"({"db_pass":"","smtpPass":"","grant":{"assertion":"","code_verifier":""},"cvv":0})"},
       }) {
    const std::optional<QString> cleaned = Credentials::WithoutJsonCredentials(QString::fromUtf8(body));
    ASSERT_TRUE(cleaned.has_value()) << body;
    EXPECT_EQ(*cleaned, QString::fromUtf8(clean)) << body;
    // Hand-written JSON is a superset: strict JSON comes out the same.
    EXPECT_EQ(Credentials::WithoutNearJsonCredentials(QString::fromUtf8(body)), cleaned) << body;
  }
  // Nesting deeper than any call stack is read all the same.
  const QString deep = QString("{\"a\":").repeated(200000) + "{\"token\":\"t\"}" + QString("}").repeated(200000);
  const std::optional<QString> cleaned = Credentials::WithoutJsonCredentials(deep);
  ASSERT_TRUE(cleaned.has_value());
  EXPECT_TRUE(cleaned->contains("{\"token\":\"\"}"));
  EXPECT_EQ(cleaned->size(), deep.size() - 1);
}

// A value stands beside the name that tells what it is: an object whose
// "name" or "key" names a credential loses its "value", wherever the
// members stand; and any string loses the credentials written in it.
TEST(CredentialsTest, JsonValuesBesideTheirNamesAndInTheirText) {
  for (const auto& [body, clean] : Cases{
           {R"({"env":[{"name":"DB_USER","value":"app"},{"name":"DB_PASSWORD","value":"pw1"}]})",
            R"({"env":[{"name":"DB_USER","value":"app"},{"name":"DB_PASSWORD","value":""}]})"},
           {R"({"Name":"/prod/db/password","Value":"s3","Type":"SecureString"})",
            R"({"Name":"/prod/db/password","Value":"","Type":"SecureString"})"},
           {R"([{"key":"Authorization","value":"Bearer abc"},{"key":"Accept","value":"*/*"}])",
            R"([{"key":"Authorization","value":""},{"key":"Accept","value":"*/*"}])"},
           // The value before its name, a scalar or a container.
           {R"({"value":"pw2","name":"API_TOKEN"})", R"({"value":"","name":"API_TOKEN"})"},
           {R"({"value":{"a":"x","n":[1,"y"]},"key":"SECRET_KEY","note":"n"})",
            R"({"value":{"a":"","n":[0,""]},"key":"SECRET_KEY","note":"n"})"},
           {R"({"value":"eu","name":"region"})", R"({"value":"eu","name":"region"})"},
           // Credentials written in a value's text.
           {R"({"database_url":"postgres://admin:PW@db:5432/app","email":"ann@h.test","f":"a=b"})",
            R"({"database_url":"postgres://db:5432/app","email":"ann@h.test","f":"a=b"})"},
           {R"({"connectionString":"Server=db;User Id=app;Password=PW;Database=x"})",
            R"({"connectionString":"Server=db;User Id=app;Password=;Database=x"})"},
           {R"({"c":"AccountName=a;AccountKey=K1==;EndpointSuffix=x","d":"Pwd='a;b';X=1"})",
            R"({"c":"AccountName=a;AccountKey=;EndpointSuffix=x","d":"Pwd='';X=1"})"},
           {R"({"cb":"https://h.test/cb?access_token=t1&x=1","u":"https:\/\/u:p@h.test\/"})",
            R"({"cb":"https://h.test/cb?access_token=&x=1","u":"https:\/\/h.test\/"})"},
           {R"({"note":"see https://u:p@h.test/x \"now\""})", R"({"note":"see https://h.test/x \"now\""})"},
       }) {
    const std::optional<QString> cleaned = Credentials::WithoutJsonCredentials(QString::fromUtf8(body));
    ASSERT_TRUE(cleaned.has_value()) << body;
    EXPECT_EQ(*cleaned, QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(*cleaned), cleaned) << body;
    EXPECT_EQ(Credentials::WithoutNearJsonCredentials(QString::fromUtf8(body)), cleaned) << body;
  }
}

TEST(CredentialsTest, ValuesLoseTheCredentialsWrittenInThem) {
  for (const auto& [value, clean] : Cases{
           {"postgres://admin:pw@db:5432/app", "postgres://db:5432/app"},
           {"  mongodb+srv://u:p@c0.h.test/db?retryWrites=true", "  mongodb+srv://c0.h.test/db?retryWrites=true"},
           {"jdbc:mysql://u:p@h/db and redis://:pw@r:6379", "jdbc:mysql://h/db and redis://r:6379"},
           {"Server=tcp:db,1433;Password=\"p;w\";Trusted=no", "Server=tcp:db,1433;Password=\"\";Trusted=no"},
           // A braced value is taken when it is one word; braces are no
           // quotes, so one of several words is no one value of a kind.
           {"Driver={x};PWD={pw};UID=u", "Driver={x};PWD={};UID=u"},
           {"Driver={x};PWD={p w};UID=u", "Driver={x};PWD=;UID=u"},
           {"SharedAccessKey=k1;Endpoint=sb://ns.test/", "SharedAccessKey=;Endpoint=sb://ns.test/"},
           // Only the start or a ";" begins a pair (a sentence that states a
           // password is read as one, below); an address is no user info.
           {"a note: Password=required", "a note: Password=required"},
           {"a note: Password=x7-q", "a note: Password="},
           {"ann@h.test", "ann@h.test"},
           {"https://h.test/a@b", "https://h.test/a@b"},
           // A URL in text runs to what closes it, past a ")" in its user
           // info; user info that holds what ends a word is no one value
           // with its URL, and stays.
           {"(see https://u:p)w@h/?token=t1) now", "(see https://u:p)w@h/?token=) now"},
           // A URL in text ends at a blank, and so does a parameter's value
           // in it; the word after it is text.
           {"https://u:p@h/?q=1;password=x y", "https://h/?q=1;password=... y"},
           // A pair inside a URL in the text ends at the URL's "#" or "&",
           // which parts the URL whatever is taken; outside one, a "#" is
           // the value's.
           {"x s://h/?q=0;password=p1#s://h/?q=0;x=1#id_token=t", "x s://h/?q=0;password=#s://h/?q=0;x=1#id_token="},
           {"x s://h/?q=0;password=p2&s://h/#id_token=t", "x s://h/?q=0;password=&s://h/#id_token="},
           {"Server=db;Password=a#b;Database=x", "Server=db;Password=;Database=x"},
           // A ";" in a quoted string of its line parts no pairs, whoever
           // takes the string; one after a quote that does not close does.
           {"x;Password=a b c x_Password='q;r'", "x;Password="},
           {"Server=db;Password=p3;Note='x;y'", "Server=db;Password=;Note='x;y'"},
           {"Server=db;Password=a';Database=x", "Server=db;Password=;Database=x"},
           // A pair in a URL's fragment ends where the URL does, inside a
           // word that a sentence's mention takes whole.
           {"x s://h/?q=0;password=p4#id_token=t-----BEGIN RSA x", "x s://h/?q=0;password=... RSA x"},
           {"", ""},
       }) {
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(Credentials::WithoutValueCredentials(QString::fromUtf8(value)), QString::fromUtf8(clean)) << value;
    EXPECT_EQ(Credentials::WithoutValueCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << value;
    EXPECT_EQ(Redactions::Refused(), refused) << value;
  }
  // In XML text, the ";" of a character reference separates nothing: the
  // value is a part of the element's text.
  EXPECT_EQ(Credentials::WithoutXmlCredentials("<c>Password=a&amp;b;Server=x</c>"), "<c>Password=;Server=x</c>");
}

// JSON as people write it by hand is read, and loses the same values; what
// even so cannot be read gives nothing, so the caller can leave it out.
TEST(CredentialsTest, HandWrittenJsonLosesSecretMemberValues) {
  for (const auto& [body, clean] : Cases{
           {"\xEF\xBB\xBF{\"user\":\"u\",\"password\":\"TRAILING1\",}",
            "\xEF\xBB\xBF{\"user\":\"u\",\"password\":\"\",}"},
           {"{\n  // the login\n  \"password\": \"pw1\", /* note */ \"user\": \"u\"\n}",
            "{\n  // the login\n  \"password\": \"\", /* note */ \"user\": \"u\"\n}"},
           {"{'user': 'u', 'password': 'it\\'s'}", "{'user': 'u', 'password': ''}"},
           {"{password: \"pw\", pin: +1234, n: 0x1F, m: .5, i: -Infinity, $k: 'a\\x41'}",
            "{password: \"\", pin: 0, n: 0x1F, m: .5, i: -Infinity, $k: 'a\\x41'}"},
           {"{\"password\":\"a\"}\n{\"password\":\"b\"} [1,2,]", "{\"password\":\"\"}\n{\"password\":\"\"} [1,2,]"},
       }) {
    const QString text = QString::fromUtf8(body);
    EXPECT_FALSE(Credentials::WithoutJsonCredentials(text).has_value()) << body;
    EXPECT_EQ(Credentials::WithoutNearJsonCredentials(text), QString::fromUtf8(clean)) << body;
  }
  for (const char* broken : {R"({"password": "pw")", "{password: pw}", R"({"a": /* open)", R"({"a":1}})", R"({"a" 1})",
                             "", "// only a comment", R"({"a": tru})", R"({"a": -})", "{,}"})
    EXPECT_FALSE(Credentials::WithoutNearJsonCredentials(QString::fromUtf8(broken)).has_value()) << broken;
  for (const char* strictOnly : {R"({"a": 01})", "{\"a\": \"tab\there\"}", R"([1 2])", R"({"a": 1.})"})
    EXPECT_FALSE(Credentials::WithoutJsonCredentials(QString::fromUtf8(strictOnly)).has_value()) << strictOnly;
}

TEST(CredentialsTest, XmlLosesSecretElementAndAttributeValues) {
  for (const auto& [body, clean] : Cases{
           {"<login><user>ann</user><password>pw1</password></login>",
            "<login><user>ann</user><password></password></login>"},
           {"<auth user=\"ann\" password='pw2' token_type=\"bearer\"/>",
            "<auth user=\"ann\" password='' token_type=\"bearer\"/>"},
           // A secret attribute written over lines goes line by line.
           {"<auth password=\"p1\r\np2\"/>", "<auth password=\"\r\n\"/>"},
           {"<?xml version=\"1.0\"?>\n<!-- c --><session><id>s1</id><title>Intro</title></session>\n",
            "<?xml version=\"1.0\"?>\n<!-- c --><session><id></id><title>Intro</title></session>\n"},
           {"<secret><![CDATA[x<y]]></secret>", "<secret><![CDATA[]]></secret>"},
           // Everything inside a credential's element goes: child elements,
           // mixed content, attributes, comments; white space stays.
           {"<credentials><ns:Password>p<b>bold</b>q</ns:Password><key>k</key></credentials>",
            "<credentials><ns:Password><b></b></ns:Password><key></key></credentials>"},
           {"<password><value>XPW1</value></password><!-- x -->", "<password><value></value></password><!-- x -->"},
           {"<r><password>XPW2<b>XPW3</b></password></r>", "<r><password><b></b></password></r>"},
           {"<token expires=\"3600\" id=\"t0\">\n  <!-- t1 -->\n  <v>t2</v>\n</token>",
            "<token expires=\"3600\" id=\"\">\n  <!--  -->\n  <v></v>\n</token>"},
           // A group's own text is a credential; its fields are judged alone.
           {"<auth user=\"ann\">a1<pass>p1</pass><name>n</name></auth>",
            "<auth user=\"ann\"><pass></pass><name>n</name></auth>"},
           {"<!DOCTYPE a [<!ENTITY e \"x>\">]><a token = \"t\" >&e;</a>",
            "<!DOCTYPE a [<!ENTITY e \"x>\">]><a token = \"\" >&e;</a>"},
           // Credentials written in text and attribute values.
           {"<cfg><url>postgres://admin:pw@db/app</url><c a=\"Server=x;Password=p;\">Pwd=a&amp;b;X=1</c></cfg>",
            "<cfg><url>postgres://db/app</url><c a=\"Server=x;Password=;\">Pwd=;X=1</c></cfg>"},
           {"<error><code>E1</code></error>", "<error><code>E1</code></error>"},
       })
    EXPECT_EQ(Credentials::WithoutXmlCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
  for (const char* broken : {"<a><b></a>", "<a>", "<a x=1/>", "text <a/>", "<!-- open", "<a x=\"1>", "", "<?x?>",
                             "<a></a> tail", "<a><![CDATA[", "</a>", "< a/>", "<a><!--></a>"})
    EXPECT_FALSE(Credentials::WithoutXmlCredentials(QString::fromUtf8(broken)).has_value()) << broken;
}

TEST(CredentialsTest, MultipartLosesSecretPartContents) {
  const QString crlf =
      "--XyZ\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nann\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\npw1\r\nmore\r\n"
      "--XyZ\r\ncontent-disposition: form-data; name=note\r\nContent-Type: text/plain\r\n\r\nline1\r\n\r\n"
      "--XyZ--\r\n";
  const QString crlfClean =
      "--XyZ\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nann\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n\r\n"
      "--XyZ\r\ncontent-disposition: form-data; name=note\r\nContent-Type: text/plain\r\n\r\nline1\r\n\r\n"
      "--XyZ--\r\n";
  const std::tuple<QString, QString, QString> cases[] = {
      {crlf, "multipart/form-data; boundary=XyZ", crlfClean},
      {crlf, "multipart/form-data; boundary=\"XyZ\"", crlfClean},
      // Line ends as typed, the boundary found in the body, the last part
      // without its closing boundary.
      {"\n--b\nContent-Disposition: form-data; name=\"api_key\"\n\nk1\n--b\n"
       "Content-Disposition: form-data; name=\"token\"\n\nt1\nt2",
       "multipart/form-data",
       "\n--b\nContent-Disposition: form-data; name=\"api_key\"\n\n\n--b\n"
       "Content-Disposition: form-data; name=\"token\"\n\n"},
      // A name written as an extended parameter.
      {"--b\nContent-Disposition: form-data; name*=UTF-8''pass%77ord\n\npw2\n--b\n"
       "Content-Disposition: form-data; name*=\"utf-8'en'note\"\n\nn1\n--b--",
       "multipart/form-data",
       "--b\nContent-Disposition: form-data; name*=UTF-8''pass%77ord\n\n\n--b\n"
       "Content-Disposition: form-data; name*=\"utf-8'en'note\"\n\nn1\n--b--"},
  };
  for (const auto& [body, type, clean] : cases) {
    EXPECT_EQ(Credentials::WithoutMultipartCredentials(body, type), clean) << type.toStdString();
    EXPECT_EQ(Credentials::WithoutMultipartCredentials(clean, type), clean) << type.toStdString();
  }
  EXPECT_FALSE(Credentials::WithoutMultipartCredentials("password=pw", u"multipart/form-data").has_value());
  EXPECT_FALSE(Credentials::WithoutMultipartCredentials("--a\npassword=pw", u"multipart/form-data; boundary=b"));
}

// Cleaning a body may stop once it has read far enough: what it gives then
// is the start of the whole result, so a large body costs no more than the
// part that is kept.
TEST(CredentialsTest, CleaningStopsWhereAskedWithTheStartOfTheResult) {
  const QString pad = QString("x").repeated(300);
  const QString json =
      "{\"a\":\"" + pad + "\",\"password\":{\"n\":\"pw1\"},\"b\":[" + QString("1,").repeated(200) + "2]}";
  const QString xml = "<r><a>" + pad + "</a><password><v>pw1</v></password>" + QString("<b/>").repeated(200) + "</r>";
  const QString text = "a=" + pad + "\npassword=pw1\n" + QString("b=1&").repeated(200);
  const QString multipart = "--b\nContent-Disposition: form-data; name=\"a\"\n\n" + pad +
                            "\n--b\nContent-Disposition: form-data; name=\"password\"\n\npw1\n" +
                            QString("\n").repeated(500) + "--b--";
  for (qsizetype stop : {0, 10, 305, 330, 600}) {
    const auto check = [stop](const std::optional<QString>& whole, const std::optional<QString>& part,
                              const char* what) {
      ASSERT_TRUE(whole && part) << what;
      EXPECT_TRUE(whole->startsWith(*part)) << what << " " << stop;
      // (Everything read before the value taken, the pad, is kept.)
      EXPECT_TRUE(*part == *whole || part->size() >= qMin<qsizetype>(stop, 300)) << what << " " << stop;
      EXPECT_FALSE(part->contains("pw1")) << what;
    };
    check(Credentials::WithoutJsonCredentials(json), Credentials::WithoutJsonCredentials(json, stop), "json");
    check(Credentials::WithoutNearJsonCredentials(json), Credentials::WithoutNearJsonCredentials(json, stop), "near");
    check(Credentials::WithoutXmlCredentials(xml), Credentials::WithoutXmlCredentials(xml, stop), "xml");
    check(Credentials::WithoutTextCredentials(text), Credentials::WithoutTextCredentials(text, stop), "text");
    check(Credentials::WithoutFormCredentials(text), Credentials::WithoutFormCredentials(text, stop), "form");
    check(Credentials::WithoutMultipartCredentials(multipart, u"multipart/form-data"),
          Credentials::WithoutMultipartCredentials(multipart, u"multipart/form-data", stop), "multipart");
  }
  // A value whose name lies past the stop: cleaning reads on to the name.
  const QString beside =
      "{\"value\":\"pw1\",\"pad\":\"" + pad + "\",\"name\":\"DB_PASSWORD\"}" + QString(" ").repeated(50);
  for (qsizetype stop : {0, 10, 330}) {
    const std::optional<QString> part = Credentials::WithoutJsonCredentials(beside, stop);
    ASSERT_TRUE(part.has_value());
    EXPECT_FALSE(part->contains("pw1")) << stop;
    EXPECT_TRUE(Credentials::WithoutJsonCredentials(beside)->startsWith(*part)) << stop;
  }
  // A value after a quote that never closes (in a connection string, in
  // a field), and a quote whose closing one goes with a value taken after
  // it: one reading leaves what the whole cleaning leaves, so a stop past
  // it keeps the start of the whole.
  for (const QString& form :
       {QString("c=Server=x;Password='p w1 " + pad), QString("c=Server=x;Password='pw1\nEncrypt=" + pad),
        "mutation { login(password: \"pw\") } jaas=\"x#;789:" + QString("A1").repeated(80) +
            " h/h password=\"pw1\" 'pap\" 'pas => 'p' }don't"}) {
    const QString whole = Credentials::WithoutFormCredentials(form);
    EXPECT_FALSE(whole.contains("w1")) << form.toStdString();
    EXPECT_EQ(Credentials::WithoutFormCredentials(form, form.size()), whole) << form.toStdString();
    // (A connection string alone as a value, on one line.)
    if (!form.startsWith("c=") || form.contains(u'\n')) continue;
    const QString value = Credentials::WithoutValueCredentials(form.mid(2));
    EXPECT_FALSE(value.contains("w1")) << form.toStdString();
    EXPECT_EQ(Credentials::WithoutValueCredentials(value), value) << form.toStdString();
  }
  // What is past the stop is not read: a body broken there is still cleaned.
  EXPECT_EQ(Credentials::WithoutJsonCredentials("{\"password\":\"pw1\",\"a\":\"" + pad + "\", oops", 20),
            "{\"password\":\"\",\"a\":\"" + pad + "\"");
}

}  // namespace

namespace {

// Names of credentials in the shapes configuration takes: environment keys
// in name/value pairs and .env text, Vault's secret_id, XML key/value
// attributes, and the value spelt as "text" or "values". Each beside its
// ordinary look-alike.
TEST(CredentialsTest, EnvironmentKeysAndPairedValues) {
  EXPECT_TRUE(Credentials::IsCredentialName(u"STRIPE_KEY"));
  EXPECT_TRUE(Credentials::IsCredentialName(u"OPENAI_KEY"));
  EXPECT_TRUE(Credentials::IsCredentialName(u"secret_id"));
  for (const char* name : {"PRIMARY_KEY", "STRIPE_PUBLISHABLE_KEY", "SORT_KEY", "Stripe_Key", "SecretId", "role_id"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;

  for (const auto& [body, clean] : Cases{
           {R"({"key":"STRIPE_KEY","value":"SK1"})", R"({"key":"STRIPE_KEY","value":""})"},
           {R"({"key":"PRIMARY_KEY","value":"id"})", R"({"key":"PRIMARY_KEY","value":"id"})"},
           {R"({"name":"API_TOKEN","text":"T1"})", R"({"name":"API_TOKEN","text":""})"},
           {R"({"values":["V1","V2"],"name":"DB_PASSWORD"})", R"({"values":["",""],"name":"DB_PASSWORD"})"},
           {R"({"role_id":"r1","secret_id":"S1"})", R"({"role_id":"r1","secret_id":""})"},
           {R"({"SecretId":"prod/db","VersionStage":"AWSCURRENT"})",
            R"({"SecretId":"prod/db","VersionStage":"AWSCURRENT"})"},
       })
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
  EXPECT_EQ(Credentials::WithoutFormCredentials("key=SENDGRID_KEY&value=SG1&key2=x"), "key=SENDGRID_KEY&value=&key2=x");
  EXPECT_EQ(Credentials::WithoutTextCredentials("OPENAI_KEY=O1\nMODE=prod\nPRIMARY_KEY=id\n"),
            "OPENAI_KEY=\nMODE=prod\nPRIMARY_KEY=id\n");
  EXPECT_EQ(Credentials::WithoutXmlCredentials(
                "<appSettings><add key=\"StripeSecretKey\" value=\"X1\"/><add value=\"X2\" key=\"DB:Password\"/>"
                "<add key=\"Region\" value=\"eu\"/></appSettings>"),
            "<appSettings><add key=\"StripeSecretKey\" value=\"\"/><add value=\"\" key=\"DB:Password\"/>"
            "<add key=\"Region\" value=\"eu\"/></appSettings>");
}

// What describes a credential rather than holds it is data under any
// parent: measures and switches as numbers, algorithms, types and
// references as text, a way to authenticate. The credential beside them
// still goes.
TEST(CredentialsTest, WhatDescribesACredentialIsData) {
  for (const auto& [body, clean] : Cases{
           {R"({"password":{"complexity":{"minLength":8},"age":{"maxAgeDays":90,"historyCount":4},"value":"P1"}})",
            R"({"password":{"complexity":{"minLength":8},"age":{"maxAgeDays":90,"historyCount":4},"value":""}})"},
           {R"({"PasswordPolicy":{"MinimumLength":8,"TemporaryPasswordValidityDays":7},"PasswordReusePrevention":5})",
            R"({"PasswordPolicy":{"MinimumLength":8,"TemporaryPasswordValidityDays":7},"PasswordReusePrevention":5})"},
           {R"({"pass_rate":0.9317,"pin":1234,"pin_length":4})", R"({"pass_rate":0.9317,"pin":0,"pin_length":4})"},
           {R"({"secretArn":"arn:aws:secretsmanager:eu-west-1:1:secret:db","secrets":[{"name":"DB_PASSWORD",)"
            R"("valueFrom":"arn:aws:ssm:eu-west-1:1:parameter/db"}]})",
            R"({"secretArn":"arn:aws:secretsmanager:eu-west-1:1:secret:db","secrets":[{"name":"DB_PASSWORD",)"
            R"("valueFrom":"arn:aws:ssm:eu-west-1:1:parameter/db"}]})"},
           {R"({"passwordCredential":{"displayName":"CI","endDateTime":"2027-01-01"}})",
            R"({"passwordCredential":{"displayName":"CI","endDateTime":"2027-01-01"}})"},
           {R"({"signatureAlgorithm":"RS256","id_token_signing_alg_values_supported":["RS256","ES256"]})",
            R"({"signatureAlgorithm":"RS256","id_token_signing_alg_values_supported":["RS256","ES256"]})"},
           {R"({"authentication":{"type":"oauth2","audience":"api://x","secret":"A1"}})",
            R"({"authentication":{"type":"oauth2","audience":"api://x","secret":""}})"},
           {R"({"auth":"basic","oauth":"none"})", R"({"auth":"basic","oauth":"none"})"},
           // A reference to where a secret is kept names it, and holds none.
           {R"({"name":"DB_PASSWORD","valueFrom":{"secretKeyRef":{"name":"db","key":"password"}}})",
            R"({"name":"DB_PASSWORD","valueFrom":{"secretKeyRef":{"name":"db","key":"password"}}})"},
           {R"({"auth":"dXNlcjpwYXNz1"})", R"({"auth":""})"},
       })
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
  for (const auto& [body, clean] : Cases{
           {"<wsse:UsernameToken><wsse:Username>bob</wsse:Username><wsse:Password>P2</wsse:Password>"
            "</wsse:UsernameToken>",
            "<wsse:UsernameToken><wsse:Username>bob</wsse:Username><wsse:Password></wsse:Password>"
            "</wsse:UsernameToken>"},
           {"<Context><Resource name=\"jdbc/db\" auth=\"Container\" password=\"P3\" maxTotal=\"20\"/></Context>",
            "<Context><Resource name=\"jdbc/db\" auth=\"Container\" password=\"\" maxTotal=\"20\"/></Context>"},
           {"<password minLength=\"8\"><value>P4</value></password>",
            "<password minLength=\"8\"><value></value></password>"},
       })
    EXPECT_EQ(Credentials::WithoutXmlCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
  EXPECT_EQ(
      Credentials::WithoutFormCredentials("passwordCredential[displayName]=CI&password[min_length]=8&password=P5"),
      "passwordCredential[displayName]=CI&password[min_length]=8&password=");
  // A connection string's pair ends at the ";" before the next one.
  EXPECT_EQ(Credentials::WithoutTextCredentials("DB=Server=db;Password=P6;Encrypt=True\nPassword=P7;Encrypt=False"),
            "DB=Server=db;Password=;Encrypt=True\nPassword=;Encrypt=False");
}

// Credentials written inside values and files: a URL's query inside a
// value (a JDBC URL), a batch request's Authorization line, .netrc and
// .pgpass lines.
TEST(CredentialsTest, CredentialsInsideValuesAndFiles) {
  const QString jdbc = "jdbc:postgresql://db/app?user=u&password=P1&ssl=true";
  const QString jdbcClean = "jdbc:postgresql://db/app?user=u&password=&ssl=true";
  EXPECT_EQ(Credentials::WithoutValueCredentials(jdbc), jdbcClean);
  EXPECT_EQ(Credentials::WithoutValueCredentials("url: " + jdbc + " (prod)"), "url: " + jdbcClean + " (prod)");
  EXPECT_EQ(Credentials::WithoutValueCredentials("jdbc:sqlserver://db:1433;databaseName=app;user=sa;password=P2"),
            "jdbc:sqlserver://db:1433;databaseName=app;user=sa;password=");
  EXPECT_EQ(Credentials::WithoutValueCredentials("jdbc:mysql://u:P3@db/app"), "jdbc:mysql://db/app");
  EXPECT_EQ(Credentials::WithoutJsonCredentials(R"({"url":")" + jdbc + R"("})"), R"({"url":")" + jdbcClean + R"("})");
  EXPECT_EQ(Credentials::WithoutXmlCredentials("<ds url=\"" + jdbc.toHtmlEscaped() + "\"/>"),
            "<ds url=\"" + jdbcClean.toHtmlEscaped() + "\"/>");
  EXPECT_EQ(Credentials::WithoutFormCredentials("url=" + QString::fromLatin1(QUrl::toPercentEncoding(jdbc))),
            "url=" + QString::fromLatin1(QUrl::toPercentEncoding(jdbcClean)));

  const QString batch =
      "--batch_1\r\nContent-Type: application/http\r\n\r\nGET /v1/users/me HTTP/1.1\r\n"
      "Authorization: Bearer B1\r\nAccept: application/json\r\n\r\n--batch_1--\r\n";
  const std::optional<QString> parts =
      Credentials::WithoutMultipartCredentials(batch, u"multipart/mixed; boundary=batch_1");
  ASSERT_TRUE(parts.has_value());
  EXPECT_FALSE(parts->contains("B1"));
  EXPECT_TRUE(parts->contains("GET /v1/users/me HTTP/1.1\r\nAuthorization:"));
  EXPECT_TRUE(parts->contains("Accept: application/json"));

  for (const auto& [text, clean] : Cases{
           {"machine api.heroku.com\n  login me@h.test\n  password N1\nmachine git.h.test login u password N2 account "
            "a\n",
            "machine api.heroku.com\n  login me@h.test\n  password \nmachine git.h.test login u password ... account "
            "a\n"},
           // The password is the one word after its keyword, as .netrc's
           // words are parted by blanks.
           {"default login u password two words macdef init\n", "default login u password ... words macdef init\n"},
           {"db.h.test:5432:app:admin:G1\n*:*:*:ro:G2\n# host:port:db:user:password\n",
            "db.h.test:5432:app:admin:\n*:*:*:ro:\n# host:port:db:user:password\n"},
           // An entry's password goes whole, whatever another reader finds
           // in the fields before it: a host that names a secret (whose
           // fields then go as its value), a tag, quotes or "&" in the
           // password.
           {"secret.h.test:5432:app:admin:pw\"x\"y\napi-token.h.test:*:app:admin:pw&a=1\n",
            "secret.h.test:\napi-token.h.test:*:app:admin:\n"},
           {"<password>h.test:5432:db:u:pw</password>\n", "<password>h.test:5432:db:u:\n"},
           // Times and addresses with colons, and words about a password, stay.
           {"12:30:45:00:99\nthe password is reset daily\n", "12:30:45:00:99\nthe password is reset daily\n"},
       }) {
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(Credentials::WithoutTextCredentials(QString::fromUtf8(text)), QString::fromUtf8(clean)) << text;
    EXPECT_EQ(Redactions::Refused(), refused) << text;
    EXPECT_EQ(Credentials::WithoutTextCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << text;
  }
  // A user that begins as a server key does, whose run of key characters
  // goes on into the password.
  const QString user = "AAAA" + QString("bR4x").repeated(18);
  const QString password = QString("Zq9w").repeated(20);
  const qsizetype refused = Redactions::Refused();
  EXPECT_EQ(Credentials::WithoutTextCredentials("h.test:5432:db:" + user + ":" + password + "!x\n"),
            "h.test:5432:db:" + user + ":\n");
  EXPECT_EQ(Redactions::Refused(), refused);
}

// A pair written inside a URL's user info ends at its "@", where the user
// info the URLs' reader takes whole ends too: the host stays, nothing is
// refused, and cleaning again changes nothing. In text and in a header's
// value alike.
TEST(CredentialsTest, APairInAUrlsUserInfoEndsAtItsAt) {
  for (const auto& [text, clean] : Cases{
           {"see https://aPwd=p1:pw@h/x ok", "see https://h/x ok"},
           {"see https://aPwd=p1\xEF\xBF\xBD:pw@h\"x\"y", "see https://h\"x\"y"},
           {"see https://aPwd=secret@h/x ok", "see https://aPwd=@h/x ok"},
           {"see https://user=ann@h/x ok", "see https://user=ann@h/x ok"},
           {"see https://a@b/?password=x@y z", "see https://a@b/?password=... z"},
       }) {
    const qsizetype refused = Redactions::Refused();
    const QString input = QString::fromUtf8(text);
    EXPECT_EQ(Credentials::WithoutTextCredentials(input), QString::fromUtf8(clean)) << text;
    EXPECT_EQ(Credentials::WithoutTextCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << text;
    const QString header = Credentials::WithoutHeaderValueCredentials(input);
    EXPECT_EQ(Credentials::WithoutHeaderValueCredentials(header), header) << text;
    EXPECT_FALSE(header.contains(u"p1") || header.contains(u"secret")) << text;
    EXPECT_EQ(Redactions::Refused(), refused) << text;
  }
}

// Shapes where one rule's cleaning once changed what another then read:
// cleaning any of them again changes nothing, and the secret is gone.
TEST(CredentialsTest, CleaningAgainChangesNothing) {
  for (const auto& [text, secret] : Cases{
           // Emptying a connection pair took a URL's "#" with it.
           {"https://h/?q=1;password=PW1&x=1#b;c=2#id_token=t", "PW1"},
           // Emptying a pair's value took the blank that told a line from .pgpass.
           {"h.test:5432:db:u:p~w&api_key=K1 x\n", "K1"},
           {"h.test:5432:db:u:p~w\"password\":K4 x\n", "K4"},
           // A URL's user info in what looked like a .pgpass field.
           {"h.test:5:db:ps://q=V@h:alu:K5\n", "q=V@"},
           // A .netrc password followed by more words.
           {"machine h login u password P2 x=y\n", "P2"},
           // A token's end joined a key block's label.
           {"-----BEGIN RSA PRIVATE KE----\nxoxb-1------END RSA PRIVATE KEY-----\nxoxb-1-2-abcdefghij", "abcdefghij"},
           // A key block after a parameter that held a URL until its
           // cleaning.
           {"https://h/#v=#pass\n-----BEGIN RSA PRIVATE KEY-----\nMIIE#k=#pass-pw s://u:p;x", "MIIE"},
           // A key block in what reads as a URL's authority and path.
           {"a-----BEGIN RSA PRIVATE KEY-----\nM/I\n-----END RSA PRIVATE KEY-----\nb@h/?token=T4", "T4"},
           // A URL in text whose user info holds a ";".
           {"see tps://u;p@h/?token=T3&a=1 now", "T3"},
           // A parameter's value of several lines, which no name takes
           // whole, under a name that holds user info or names a
           // credential: its token goes either way.
           {"h/~?x https://admin:pw@h/?note=\"a\"\nghp_aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5 x", "aB3dE5"},
           // A .pgpass password at the end of a cut text, after a user
           // that begins as a token does: once the password is out, the
           // user runs to the cut.
           {"h.test:5432:db:AAAA:P!W5", "P!W5"},
           {"h.test:5432:db:AAAA:\"PW6\"", "PW6"},
       }) {
    const QString input = QString::fromUtf8(text);
    const QString value = Credentials::WithoutValueCredentials(input);
    const QString plain = Credentials::WithoutTextCredentials(input);
    const QString url = Credentials::WithoutUrlCredentials(input);
    const QString cut = Credentials::WithoutCutTextCredentials(input);
    EXPECT_EQ(Credentials::WithoutValueCredentials(value), value) << text;
    EXPECT_EQ(Credentials::WithoutTextCredentials(plain), plain) << text;
    EXPECT_EQ(Credentials::WithoutUrlCredentials(url), url) << text;
    EXPECT_EQ(Credentials::WithoutCutTextCredentials(cut), cut) << text;
    EXPECT_FALSE(plain.contains(QString::fromUtf8(secret))) << text;
    EXPECT_FALSE(cut.contains(QString::fromUtf8(secret))) << text;
  }
}

}  // namespace

namespace {

// Containers whose kind or members make values secret: a Kubernetes
// Secret's data, a JSON Web Key's private members, a secret store's unseal
// keys, an ACL token's SecretID, a key beside its nonce. The same members
// in other containers stay.
TEST(CredentialsTest, ContainersThatMakeTheirValuesSecret) {
  for (const auto& [body, clean] : Cases{
           // Kubernetes: kind after the data, as kubectl writes it.
           {R"({"apiVersion":"v1","data":{"password":"UHcx","host":"ZGI="},"kind":"Secret",)"
            R"("metadata":{"name":"db"},"stringData":{"url":"postgres://db/app"},"type":"Opaque"})",
            R"({"apiVersion":"v1","data":{"password":"","host":""},"kind":"Secret",)"
            R"("metadata":{"name":"db"},"stringData":{"url":""},"type":"Opaque"})"},
           {R"({"kind":"ConfigMap","data":{"mode":"fast"}})", R"({"kind":"ConfigMap","data":{"mode":"fast"}})"},
           {R"({"kind":"List","items":[{"kind":"Secret","data":{"a":"Yg=="}},{"kind":"ConfigMap","data":{"a":"b"}}]})",
            R"({"kind":"List","items":[{"kind":"Secret","data":{"a":""}},{"kind":"ConfigMap","data":{"a":"b"}}]})"},
           // JSON Web Keys (RFC 7517): private members go, public ones stay.
           {R"({"keys":[{"kty":"RSA","n":"0vx7","e":"AQAB","d":"X4cT","p":"83i","q":"3dfO","dp":"G4sP",)"
            R"("dq":"s9lA","qi":"GyM_","kid":"k1"}]})",
            R"({"keys":[{"kty":"RSA","n":"0vx7","e":"AQAB","d":"","p":"","q":"","dp":"",)"
            R"("dq":"","qi":"","kid":"k1"}]})"},
           {R"({"d":"Ym9i","crv":"Ed25519","x":"11qY","kty":"OKP"})",
            R"({"d":"","crv":"Ed25519","x":"11qY","kty":"OKP"})"},
           {R"({"kty":"oct","k":"GawgguFyGrWKav7AX4VKUg","alg":"HS256"})", R"({"kty":"oct","k":"","alg":"HS256"})"},
           {R"({"d":"2024-01-01","p":1,"q":"search"})", R"({"d":"2024-01-01","p":1,"q":"search"})"},
           // Vault: init and rekey responses; the counts of its request stay.
           {R"({"keys":["a1"],"keys_base64":["b1"],"recovery_keys":[],"root_token":"r1"})",
            R"({"keys":[""],"keys_base64":[""],"recovery_keys":[],"root_token":""})"},
           {R"({"unseal_keys_b64":["u1"],"unseal_keys_hex":["h1"],"unseal_shares":5,"unseal_threshold":3})",
            R"({"unseal_keys_b64":[""],"unseal_keys_hex":[""],"unseal_shares":5,"unseal_threshold":3})"},
           {R"({"secret_shares":5,"secret_threshold":3,"pgp_keys":["keybase:ann"]})",
            R"({"secret_shares":5,"secret_threshold":3,"pgp_keys":["keybase:ann"]})"},
           {R"({"keys":["a","b"],"total":2})", R"({"keys":["a","b"],"total":2})"},
           // Consul and Nomad ACL tokens; AWS's SecretId names a secret.
           {R"({"AccessorID":"6a1253d2","SecretID":"45a3bd52","Description":"agent"})",
            R"({"AccessorID":"6a1253d2","SecretID":"","Description":"agent"})"},
           {R"({"SecretId":"prod/db"})", R"({"SecretId":"prod/db"})"},
           // A key beside its nonce; a key-value store's key.
           {R"({"key":"Pw1","nonce":"n1"})", R"({"key":"","nonce":"n1"})"},
           {R"({"key":"user:1","value":"v"})", R"({"key":"user:1","value":"v"})"},
       }) {
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  for (const auto& [body, clean] : Cases{
           // Java's properties in XML, Hadoop's and Spring's settings,
           // XML-RPC's structs, ASP.NET's machine key, .NET's RSA key.
           {R"(<properties><entry key="db.password">Pw1</entry><entry key="db.url">jdbc:h2:mem</entry></properties>)",
            R"(<properties><entry key="db.password"></entry><entry key="db.url">jdbc:h2:mem</entry></properties>)"},
           {"<configuration><property><name>fs.s3a.secret.key</name><value>Pw2</value></property>"
            "<property><name>fs.defaultFS</name><value>hdfs://nn</value></property></configuration>",
            "<configuration><property><name>fs.s3a.secret.key</name><value></value></property>"
            "<property><name>fs.defaultFS</name><value>hdfs://nn</value></property></configuration>"},
           {R"(<bean><property name="password"><value>Pw3</value></property><property name="user" value="sa"/></bean>)",
            R"(<bean><property name="password"><value></value></property><property name="user" value="sa"/></bean>)"},
           {"<struct><member><name>password</name><value><string>Pw4</string></value></member>"
            "<member><name>user</name><value><string>ann</string></value></member></struct>",
            "<struct><member><name>password</name><value><string></string></value></member>"
            "<member><name>user</name><value><string>ann</string></value></member></struct>"},
           {R"(<machineKey validationKey="AB12" decryptionKey="CD34" validation="SHA1" decryption="AES"/>)",
            R"(<machineKey validationKey="" decryptionKey="" validation="SHA1" decryption="AES"/>)"},
           {"<RSAKeyValue><Modulus>m</Modulus><Exponent>AQAB</Exponent><P>p</P><Q>q</Q><DP>dp</DP><DQ>dq</DQ>"
            "<InverseQ>iq</InverseQ><D>d</D></RSAKeyValue>",
            "<RSAKeyValue><Modulus>m</Modulus><Exponent>AQAB</Exponent><P></P><Q></Q><DP></DP><DQ></DQ>"
            "<InverseQ></InverseQ><D></D></RSAKeyValue>"},
       }) {
    EXPECT_EQ(Credentials::WithoutXmlCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutXmlCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  // Subsonic's API: p beside u, and t beside u and s; alone they are data.
  for (const auto& [url, clean] : Cases{
           {"https://m.test/rest/ping.view?u=joe&p=Pw1&v=1.16&c=app",
            "https://m.test/rest/ping.view?u=joe&p=&v=1.16&c=app"},
           {"https://m.test/rest/ping.view?u=joe&t=26719a1196d2&s=c19b2d",
            "https://m.test/rest/ping.view?u=joe&t=&s=c19b2d"},
           {"https://shop.test/list?p=2&t=grid&s=price", "https://shop.test/list?p=2&t=grid&s=price"},
       }) {
    EXPECT_EQ(Credentials::WithoutUrlCredentials(QString::fromUtf8(url)), QString::fromUtf8(clean)) << url;
    EXPECT_EQ(Credentials::WithoutUrlCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << url;
  }
  EXPECT_EQ(Credentials::WithoutFormCredentials("u=joe&p=Pw2"), "u=joe&p=");
}

// What state files, exports and templates keep of a secret where no name
// tells it: Terraform's random_password, a password manager's hidden
// field, a hidden template parameter's default, and a Secret that kubectl
// keeps again in its annotation.
TEST(CredentialsTest, StateExportsAndTemplatesKeepNoSecret) {
  for (
      const auto& [body, clean] : Cases{
          // Terraform state: random_password's result and hash, at any
          // depth of its resource; random_pet's result is a name.
          {R"({"resources":[{"mode":"managed","type":"random_password","name":"db","instances":[{"attributes":)"
           R"({"bcrypt_hash":"$2a$10$Pw1","id":"none","length":16,"result":"Pw2","special":true}}]},)"
           R"({"type":"random_pet","instances":[{"attributes":{"id":"happy-cat","result":"happy-cat"}}]}]})",
           R"({"resources":[{"mode":"managed","type":"random_password","name":"db","instances":[{"attributes":)"
           R"({"bcrypt_hash":"","id":"none","length":16,"result":"","special":true}}]},)"
           R"({"type":"random_pet","instances":[{"attributes":{"id":"happy-cat","result":"happy-cat"}}]}]})"},
          {R"({"instances":[{"attributes":{"result":"Pw3"}}],"type":"random_password"})",
           R"({"instances":[{"attributes":{"result":""}}],"type":"random_password"})"},
          // Bitwarden's export: custom fields of type 1 are hidden; text (0)
          // and boolean (2) ones, and a type elsewhere, are data.
          {R"({"items":[{"type":1,"name":"shop","fields":[{"name":"recovery","value":"Pw4","type":1},)"
           R"({"name":"color","value":"blue","type":0},{"name":"2fa","value":"true","type":2}]}]})",
           R"({"items":[{"type":1,"name":"shop","fields":[{"name":"recovery","value":"","type":1},)"
           R"({"name":"color","value":"blue","type":0},{"name":"2fa","value":"true","type":2}]}]})"},
          {R"({"options":[{"value":"small","type":1}]})", R"({"options":[{"value":"small","type":1}]})"},
          // CloudFormation's NoEcho and ARM's secureString parameters.
          {R"({"Parameters":{"DBPassword":{"Type":"String","NoEcho":true,"Default":"Pw5"},)"
           R"("Env":{"Type":"String","Default":"prod"},"Key":{"NoEcho":"false","Default":"k1"}}})",
           R"({"Parameters":{"DBPassword":{"Type":"String","NoEcho":true,"Default":""},)"
           R"("Env":{"Type":"String","Default":"prod"},"Key":{"NoEcho":"false","Default":"k1"}}})"},
          {R"({"parameters":{"adminPassword":{"type":"secureString","defaultValue":"Pw6"},)"
           R"("sku":{"type":"string","defaultValue":"S1"}}})",
           R"({"parameters":{"adminPassword":{"type":"secureString","defaultValue":""},)"
           R"("sku":{"type":"string","defaultValue":"S1"}}})"},
          // Variables and parameters whose value is hidden: Postman,
          // GitLab, Azure DevOps, Terraform's outputs, AWS SSM.
          {R"({"values":[{"key":"stripe","value":"Pw7","type":"secret"},{"key":"base","value":"b","type":"default"}]})",
           R"({"values":[{"key":"stripe","value":"","type":"secret"},{"key":"base","value":"b","type":"default"}]})"},
          {R"([{"key":"DEPLOY","value":"Pw8","masked":true},{"key":"REGION","value":"eu","masked":false}])",
           R"([{"key":"DEPLOY","value":"","masked":true},{"key":"REGION","value":"eu","masked":false}])"},
          {R"({"variables":{"dbPass":{"value":"Pw9","isSecret":true},"region":{"value":"eu"}}})",
           R"({"variables":{"dbPass":{"value":"","isSecret":true},"region":{"value":"eu"}}})"},
          {R"({"outputs":{"db":{"value":"Pw10","sensitive":true},"host":{"value":"db.test","sensitive":false}}})",
           R"({"outputs":{"db":{"value":"","sensitive":true},"host":{"value":"db.test","sensitive":false}}})"},
          {R"({"Parameter":{"Name":"/prod/db","Type":"SecureString","Value":"Pw11","Version":3}})",
           R"({"Parameter":{"Name":"/prod/db","Type":"SecureString","Value":"","Version":3}})"},
          {R"({"Parameter":{"Name":"/prod/region","Type":"String","Value":"eu"}})",
           R"({"Parameter":{"Name":"/prod/region","Type":"String","Value":"eu"}})"},
          // Enpass's sensitive fields, a form's password input.
          {R"({"fields":[{"label":"Recovery","sensitive":1,"value":"Pw14"},{"label":"Site","sensitive":0,"value":"s"}]})",
           R"({"fields":[{"label":"Recovery","sensitive":1,"value":""},{"label":"Site","sensitive":0,"value":"s"}]})"},
          {R"({"inputs":[{"id":"pin2","type":"password","value":"Pw15"},{"id":"q","type":"text","value":"shoes"}]})",
           R"({"inputs":[{"id":"pin2","type":"password","value":""},{"id":"q","type":"text","value":"shoes"}]})"},
          {R"({"inputs":[{"id":"q","type":"search","value":"password"}]})",
           R"({"inputs":[{"id":"q","type":"search","value":"password"}]})"},
          // 1Password's exports: a concealed field.
          {R"({"fields":[{"k":"concealed","n":"pin","v":"Pw12"},{"k":"string","n":"user","v":"ann"}]})",
           R"({"fields":[{"k":"concealed","n":"pin","v":""},{"k":"string","n":"user","v":"ann"}]})"},
          {R"({"title":"Recovery","value":{"concealed":"Pw13"}})", R"({"title":"Recovery","value":{"concealed":""}})"},
          // kubectl's annotation holds the manifest it applied, as a string.
          {R"({"kind":"Secret","metadata":{"annotations":{"kubectl.kubernetes.io/last-applied-configuration":)"
           R"("{\"apiVersion\":\"v1\",\"data\":{\"tls.key\":\"UHc3\"},\"kind\":\"Secret\",)"
           R"(\"metadata\":{\"name\":\"web\"}}\n"},"name":"web"},"data":{"tls.key":"UHc3"}})",
           R"({"kind":"Secret","metadata":{"annotations":{"kubectl.kubernetes.io/last-applied-configuration":)"
           R"("{\"apiVersion\":\"v1\",\"data\":{\"tls.key\":\"\"},\"kind\":\"Secret\",)"
           R"(\"metadata\":{\"name\":\"web\"}}\n"},"name":"web"},"data":{"tls.key":""}})"},
          {R"({"kind":"ConfigMap","metadata":{"annotations":{"kubectl.kubernetes.io/last-applied-configuration":)"
           R"("{\"data\":{\"mode\":\"fast\"},\"kind\":\"ConfigMap\"}\n"}},"data":{"mode":"fast"}})",
           R"({"kind":"ConfigMap","metadata":{"annotations":{"kubectl.kubernetes.io/last-applied-configuration":)"
           R"("{\"data\":{\"mode\":\"fast\"},\"kind\":\"ConfigMap\"}\n"}},"data":{"mode":"fast"}})"},
      }) {
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  // The annotation under a YAML manifest is a line of JSON.
  const QString yaml = QStringLiteral(
      "apiVersion: v1\nkind: Secret\nmetadata:\n  annotations:\n    kubectl.kubernetes.io/last-applied-configuration: "
      "|\n"
      "      {\"apiVersion\":\"v1\",\"data\":{\"ca.key\":\"UHc4\"},\"kind\":\"Secret\"}\n"
      "  name: web\ndata:\n  ca.key: UHc4\n");
  const QString kept = Credentials::WithoutTextCredentials(yaml);
  EXPECT_FALSE(kept.contains(QLatin1StringView("UHc4"))) << kept.toStdString();
  EXPECT_TRUE(
      kept.contains(QLatin1StringView("{\"apiVersion\":\"v1\",\"data\":{\"ca.key\":\"\"},\"kind\":\"Secret\"}")))
      << kept.toStdString();
  EXPECT_EQ(Credentials::WithoutTextCredentials(kept), kept);
}

// A property list's value stands after its key, in the element that
// follows it (all of it, when that is a dict of its own); KeePass marks
// the strings it keeps protected.
TEST(CredentialsTest, PropertyListsAndKeePassFilesLoseTheirSecrets) {
  for (const auto& [body, clean] : Cases{
           {"<plist><dict><key>Password</key><string>Pw1</string><key>Host</key><string>imap.test</string>"
            "<key>AuthToken</key><data>UHcy</data><key>Port</key><integer>993</integer></dict></plist>",
            "<plist><dict><key>Password</key><string></string><key>Host</key><string>imap.test</string>"
            "<key>AuthToken</key><data></data><key>Port</key><integer>993</integer></dict></plist>"},
           {"<plist><dict><key>Password</key><dict><key>Kind</key><string>keychain</string></dict>"
            "<key>User</key><string>ann</string></dict></plist>",
            "<plist><dict><key>Password</key><dict><key></key><string></string></dict>"
            "<key>User</key><string>ann</string></dict></plist>"},
           {"<map><key>password</key><note>kept</note></map>", "<map><key>password</key><note>kept</note></map>"},
           // KeePass's XML: a string kept protected in memory.
           {R"(<Entry><String><Key>Recovery</Key><Value ProtectInMemory="True">Pw3</Value></String>)"
            R"(<String><Key>URL</Key><Value>https://a.test</Value></String></Entry>)",
            R"(<Entry><String><Key>Recovery</Key><Value ProtectInMemory="True"></Value></String>)"
            R"(<String><Key>URL</Key><Value>https://a.test</Value></String></Entry>)"},
       }) {
    EXPECT_EQ(Credentials::WithoutXmlCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutXmlCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
}

// A token sent as a WebSocket subprotocol goes; the subprotocols stay. A
// form without "&" separates its fields by ";".
TEST(CredentialsTest, SubprotocolTokensAndSemicolonFormsLoseTheirSecrets) {
  EXPECT_EQ(Credentials::WithoutHeaderCredentials("Sec-WebSocket-Protocol: graphql-ws, access_token, Pw1\n"
                                                  "sec-websocket-protocol: bearer.Pw2\nX-Trace: 1"),
            "Sec-WebSocket-Protocol: graphql-ws, access_token, ...\nsec-websocket-protocol: bearer....\nX-Trace: 1");
  EXPECT_EQ(Credentials::WithoutHeaderCredentials("Sec-WebSocket-Protocol: chat, superchat"),
            "Sec-WebSocket-Protocol: chat, superchat");
  for (const auto& [body, clean] : Cases{
           {"a=1;user[password]=Pw3;b=2", "a=1;user[password]=;b=2"},
           {"token=Pw4;lang=en\nsid=Pw5", "token=;lang=en\nsid="},
           // With "&", a ";" is a value's.
           {"q=a;b&n=1", "q=a;b&n=1"},
           {"a=1;b=2", "a=1;b=2"},
       }) {
    EXPECT_EQ(Credentials::WithoutFormCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutFormCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
}

// A Secret manifest written as YAML loses what its data holds, a block
// scalar too, whatever its lines; another kind in the same text keeps its
// data.
TEST(CredentialsTest, YamlSecretManifestsLoseTheirData) {
  const QString manifest =
      "apiVersion: v1\nkind: Secret\nmetadata:\n  name: db\ntype: Opaque\ndata:\n  api: UHcx\n  tls.crt: |\n"
      "    MIIBPw2\n    AAAA\n  tls.key: |\n    UHcy\nstringData:\n  url: postgres://db/app\n---\napiVersion: v1\n"
      "kind: ConfigMap\ndata:\n  mode: fast\n";
  const QString expected =
      "apiVersion: v1\nkind: Secret\nmetadata:\n  name: db\ntype: Opaque\ndata:\n  api: \n  tls.crt: |\n"
      "    \n  tls.key: |\n    \nstringData:\n  url: \n---\napiVersion: v1\nkind: ConfigMap\n"
      "data:\n  mode: fast\n";
  EXPECT_EQ(Credentials::WithoutTextCredentials(manifest), expected);
  EXPECT_EQ(Credentials::WithoutTextCredentials(expected), expected);
  // kind after the data, and a value flowed on one line.
  EXPECT_EQ(Credentials::WithoutTextCredentials("data: {api: UHcx}\nkind: Secret\n"), "data: {api: }\nkind: Secret\n");
  const QString config = "kind: ConfigMap\ndata:\n  secretName: tls\n  mode: fast\n";
  EXPECT_EQ(Credentials::WithoutTextCredentials(config), config);
}

// What says where a secret is kept, and counts of a secret's parts, are
// data; the secret beside them still goes.
TEST(CredentialsTest, WhereASecretIsKeptIsData) {
  for (const char* name : {"existingSecret", "existing_secret", "existingSecretPasswordKey", "existingPasswordSecret",
                           "passwordKey", "adminPasswordKey", "secretName", "tlsSecretName", "secretRef",
                           "secretKeyRef", "credentialsRef", "password_changed_at", "token_created_at"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name :
       {"existing_password", "secretKey", "tokenKey", "unseal_keys_b64", "api_keys", "validationKey", "PresharedKey"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const auto& [body, clean] : Cases{
           {R"({"auth":{"existingSecret":"pg-credentials","existingSecretPasswordKey":"password",)"
            R"("adminPasswordKey":"admin-password","password":"Pw1"},"tls":{"secretName":"tls-cert"}})",
            R"({"auth":{"existingSecret":"pg-credentials","existingSecretPasswordKey":"password",)"
            R"("adminPasswordKey":"admin-password","password":""},"tls":{"secretName":"tls-cert"}})"},
           {R"({"secret_shares":5,"secret_threshold":3,"token_num_uses":2,"private_key_bits":4096,"pin":1234})",
            R"({"secret_shares":5,"secret_threshold":3,"token_num_uses":2,"private_key_bits":4096,"pin":0})"},
       })
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
  EXPECT_EQ(Credentials::WithoutTextCredentials("auth:\n  existingSecret: pg-credentials\n  password: Pw2\n"),
            "auth:\n  existingSecret: pg-credentials\n  password: \n");
  EXPECT_EQ(Credentials::WithoutFormCredentials("secret_shares=5&secret_threshold=3&secret=Pw3"),
            "secret_shares=5&secret_threshold=3&secret=");
}

}  // namespace

namespace {

// A scalar under a credential's word that only counts, switches or names
// how it is protected or sent is data; its near neighbour, the credential
// itself, goes.
TEST(CredentialsTest, CountsSwitchesModesAndAlgorithmsUnderACredentialsWord) {
  // A number under a quantity or under the plural of a credential's word
  // counts; under the word itself (a PIN, a one-time code) it is the
  // credential.
  for (const char* name : {"active_tokens", "refresh_tokens", "api_keys", "passwords", "token_pack", "pin_pack",
                           "token_balance", "tokens_used", "token_credits", "token_quantity", "secret_shares"})
    EXPECT_TRUE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;
  for (const char* name : {"pin", "otp", "cvv", "password", "passcode", "token", "api_key", "pin_code", "card_pin"})
    EXPECT_FALSE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;

  const std::tuple<const char*, const char*, bool> cases[] = {
      // name, value, kept
      {"token_pack", "500", true},
      {"pin", "1234", false},
      {"otp", "123456", false},
      {"token_preview", "false", true},
      {"password_reset", "enabled", true},
      {"password_reset", "Pw1", false},
      // How a credential is sent or asked for.
      {"credentials", "include", true},
      {"credentials", "same-origin", true},
      {"password", "prompt", true},
      {"credentials", "Pw2", false},
      // An algorithm's name where the name goes on past its credential's
      // word; under the word itself it is the value.
      {"token_signing", "RS256", true},
      {"password_storage", "argon2id", true},
      {"password_storage", "pbkdf2_sha256", true},
      {"secret_wrapping", "aes-256-gcm", true},
      {"auth", "hmac-sha256", true},
      {"password", "md5", false},
      {"db_password", "scram-sha-256", false},
      {"password_storage", "rsa-secret-2024", false},
      {"password_storage", "shared", false},
      {"token_signing", "Pw3", false},
  };
  for (const auto& [name, value, kept] : cases)
    EXPECT_EQ(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value)), kept) << name << " " << value;
  // A setting named for the algorithm is no credential's at all.
  EXPECT_FALSE(Credentials::IsCredentialName(u"password_encryption"));
  EXPECT_FALSE(Credentials::IsCredentialName(u"sasl_auth_mechanism"));
}

// A plain URL under a name that is an action on a credential, or that goes
// on past its word, is a link; where the credential itself stands, or with
// user info, a credential parameter, a token in its path or a webhook's
// key, it is a secret.
TEST(CredentialsTest, PlainLinksStayWhereACredentialsActionIsNamed) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      // name, value, kept
      {"reset_password", "https://h.test/account/reset", true},
      {"change_password", "https://h.test/settings/password?lang=en", true},
      {"password_recovery", "https://h.test/recover", true},
      {"verify_token", "https://h.test/verify", true},
      {"auth", "https://auth.h.test/", true},
      {"reset_password", "Pw1", false},
      {"password", "https://h.test/x", false},
      {"new_password", "https://h.test/x", false},
      {"api_token", "https://h.test/x", false},
      {"reset_password", "https://h.test/reset/123e4567-e89b-12d3-a456-426614174000", false},
      {"reset_password", "https://h.test/r/p7x2k9m4n6q8r1t3v5w7", false},
      {"reset_password", "https://h.test/reset?token=abc", false},
      {"reset_password", "https://ann:Pw2@h.test/reset", false},
      {"change_password", "https://hooks.slack.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX", false},
      {"reset_password", "see https://h.test/reset", false},
  };
  for (const auto& [name, value, kept] : cases)
    EXPECT_EQ(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value)), kept) << name << " " << value;
  // Named for the place itself, the value is a link whatever it holds.
  for (const char* name : {"password_url", "token_endpoint", "forgot_password_link", "password_page", "reset_href"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
}

// What says where a secret is kept or what gives it is data: a program
// that gives it, a file, the Secret object a chart reads. The secret
// beside each goes.
TEST(CredentialsTest, HelpersFilesAndSecretObjectsAreData) {
  for (const char* name :
       {"credential.helper", "credential_helper", "credHelpers", "credential_process", "password_command", "PassCmd",
        "token_helper", "passwordFile", "tokenPath", "DB_PASSWORD_FILE", "SSH_AUTH_SOCK", "auth_source"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name : {"credential", "credentials.password", "LoadCredential", "helper_password", "command_token"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  const std::tuple<const char*, const char*, bool> cases[] = {
      // name, value, kept
      {"extraEnvVarsSecret", "orders-db-extra", true}, {"tlsSecret", "web-tls", true},
      {"imagePullSecrets", "regcred", true},           {"envFromSecret", "orders.env", true},
      {"extraEnvVarsSecret", "Xk9$mQ2!", false},       {"tlsSecret", "-----BEGIN", false},
      {"client_secret", "orders-db-extra", false},     {"secret", "orders-db-extra", false},
  };
  for (const auto& [name, value, kept] : cases)
    EXPECT_EQ(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value)), kept) << name << " " << value;
}

// A credential's word that means something else beside the words around
// it makes no credential's name; the same word alone, or beside others,
// still does.
TEST(CredentialsTest, CredentialWordsInAnotherSense) {
  for (const char* name :
       {// A proxy's directives pass requests on; passing through, a stage, a ticket.
        "proxy_pass", "fastcgi_pass", "uwsgi_pass", "scgi_pass", "grpc_pass", "memcached_pass", "proxy_pass_header",
        "proxy_pass_request_body", "PassEnv", "pass_through", "passthrough", "bypass", "render_pass", "boarding_pass",
        // A certificate's or a board's pin; a text's signature.
        "cert_pin", "certificatePins", "gpio_pin", "led_pin", "email_signature", "time_signature",
        // A tokenizer's tokens, a rate limiter's bucket.
        "eos_token", "pad_token", "bos_token", "token_bucket"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name : {"pass", "db_pass", "user_pass", "auth_pass", "smtp_pass", "pin", "pin_code", "card_pin",
                           "signature", "webhook_signature", "access_token", "bot_token", "passthrough_token"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  // A reader that takes a directive by its last word alone still keeps it.
  EXPECT_TRUE(Credentials::KeptAsData(u"proxy_pass", u"http://orders:8080;"));
  EXPECT_TRUE(Credentials::KeptAsData(u"gpio_pin", u"17"));
  EXPECT_FALSE(Credentials::KeptAsData(u"auth_pass", u"Pw1"));
}

// A URL's user info goes when it holds a password or its user name is
// itself a token; a user name alone stays.
TEST(CredentialsTest, UserNamesAloneAreNoSecret) {
  for (const char* userInfo : {"orders", "git", "orders:", "deploy-bot", "firstname.lastname2024", "x-access-token",
                               "ann%40h.test", "svc_orders_production_readonly", "AKIAIOSFODNN7EXAMPLE", ""})
    EXPECT_FALSE(Credentials::UserNameIsSecret(QString::fromUtf8(userInfo))) << userInfo;
  for (const char* userInfo :
       {"orders:Pw1", ":Pw2", "x-access-token:ghs_abc", "ghp_aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5",
        "sk_live_abcdefghijklmnopqrstuvwx:", "glpat-abcdefghijklmnopqrst", "3f9a0b7c2d4e6f8a1b3c5d7e9f0a2b4c6d8e0f1a",
        "ujw3ct5ojbyf3wbvpnvlxsirkkxbafvnw4fa6dlwjnq5bnuplvdq", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln"})
    EXPECT_TRUE(Credentials::UserNameIsSecret(QString::fromUtf8(userInfo))) << userInfo;
}

// A pair's naming member may be its path, field, attribute or property as
// well as its name or key; what names how a credential is sent, or an
// ordinary path, names no credential.
TEST(CredentialsTest, PairsNamedByPathFieldOrAttribute) {
  for (const char* field : {"name", "Key", "path", "field", "attribute", "property", "parameter", "param", "variable"})
    EXPECT_TRUE(Credentials::NamesThePair(QString::fromUtf8(field))) << field;
  for (const char* field : {"value", "op", "paths", "fieldName", "id"})
    EXPECT_FALSE(Credentials::NamesThePair(QString::fromUtf8(field))) << field;
  for (const auto& [body, clean] : Cases{
           // SCIM and JSON Patch operations.
           {R"({"Operations":[{"op":"replace","path":"password","value":"Pw1"},)"
            R"({"op":"replace","path":"displayName","value":"Ann"}]})",
            R"({"Operations":[{"op":"replace","path":"password","value":""},)"
            R"({"op":"replace","path":"displayName","value":"Ann"}]})"},
           {R"([{"op":"add","path":"/data/password","value":"Pw2"},{"op":"add","path":"/v1/users","value":"u"}])",
            R"([{"op":"add","path":"/data/password","value":""},{"op":"add","path":"/v1/users","value":"u"}])"},
           // A form's rejected field, an LDAP attribute.
           {R"({"errors":[{"field":"password","value":"Pw3","message":"too short"},{"field":"email","value":"a"}]})",
            R"({"errors":[{"field":"password","value":"","message":"too short"},{"field":"email","value":"a"}]})"},
           {R"({"attribute":"userPassword","value":"Pw4"})", R"({"attribute":"userPassword","value":""})"},
           // How a credential is sent, beneath one.
           {R"({"token":{"key":"in","value":"header"}})", R"({"token":{"key":"in","value":"header"}})"},
       }) {
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  EXPECT_EQ(Credentials::WithoutXmlCredentials(R"(<mod><set attribute="userPassword" value="Pw5"/></mod>)"),
            R"(<mod><set attribute="userPassword" value=""/></mod>)");
}

// The judgements hold where the readers already ask them: a JSON body, a
// form, and text in the shapes that carry each kind (a SQL setting, a
// unit file, git's settings, a chart's values, a proxy's configuration).
TEST(CredentialsTest, JudgementsHoldThroughTheReaders) {
  for (const auto& [body, clean] : Cases{
           {R"({"active_tokens":1532,"token_pack":500,"token_preview":"false","password_reset":"enabled",)"
            R"("pin":1234,"otp":123456,"password":1234})",
            R"({"active_tokens":1532,"token_pack":500,"token_preview":"false","password_reset":"enabled",)"
            R"("pin":0,"otp":0,"password":0})"},
           {R"({"credentials":"include","token_signing":"RS256","auth":"hmac-sha256","password":"md5"})",
            R"({"credentials":"include","token_signing":"RS256","auth":"hmac-sha256","password":""})"},
           {R"({"reset_password":"https://h.test/account/reset","password":"https://h.test/Pw1",)"
            R"("new_password":"https://h.test/reset/123e4567-e89b-12d3-a456-426614174000"})",
            R"({"reset_password":"https://h.test/account/reset","password":"","new_password":""})"},
           {R"({"extraEnvVarsSecret":"orders-db-extra","client_secret":"orders-db-extra"})",
            R"({"extraEnvVarsSecret":"orders-db-extra","client_secret":""})"},
           {R"({"password":"{{ .Values.auth.password | b64enc | quote }}","token":"Bearer {{token}}",)"
            R"("secret":"Pw2${X}","api_key":"prefix-${X}"})",
            R"({"password":"{{ .Values.auth.password | b64enc | quote }}","token":"Bearer {{token}}",)"
            R"("secret":"","api_key":""})"},
           {R"({"proxy_pass":"http://orders:8080","gpio_pin":17,"eos_token":{"content":"</s>"},"db_pass":"Pw3"})",
            R"({"proxy_pass":"http://orders:8080","gpio_pin":17,"eos_token":{"content":"</s>"},"db_pass":""})"},
       }) {
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  EXPECT_EQ(Credentials::WithoutFormCredentials("metadata[token_pack]=500&pin=1234"), "metadata[token_pack]=500&pin=");

  // Text: what stays is kept as written, the secret beside it goes.
  const std::tuple<const char*, const char*, const char*> texts[] = {
      // text, a line that stays, the secret
      {"SET password_encryption = 'scram-sha-256';\nSET password = 'Pw4';\n",
       "SET password_encryption = 'scram-sha-256';", "Pw4"},
      {"[Service]\nLoadCredential=db-password:/etc/orders/credentials/db-password\nEnvironment=DB_PASSWORD=Pw5\n",
       "LoadCredential=db-password:/etc/orders/credentials/db-password", "Pw5"},
      {"git config credential.helper 'store --file ~/.git-credentials'\nexport GIT_PASSWORD=Pw6\n",
       "git config credential.helper 'store --file ~/.git-credentials'", "Pw6"},
      {"auth:\n  extraEnvVarsSecret: orders-db-extra\n  password: Pw7\n", "extraEnvVarsSecret: orders-db-extra", "Pw7"},
      {"auth:\n  token: %[env(UPSTREAM_TOKEN)]\n  password: Pw8\n", "token: %[env(UPSTREAM_TOKEN)]", "Pw8"},
      {"auth:\n  apiToken: {{ .Values.auth.apiToken | quote }}\n  password: Pw9\n",
       "apiToken: {{ .Values.auth.apiToken | quote }}", "Pw9"},
      {"location / {\n  proxy_pass http://orders:8080;\n}\nvrrp_instance x {\n  auth_pass Pw10\n}\n",
       "proxy_pass http://orders:8080;", "Pw10"},
      {"reset_password: https://h.test/account/reset\npassword: https://h.test/Pw11\n",
       "reset_password: https://h.test/account/reset", "Pw11"},
      {"credentials = include\ncredentials = Pw12\n", "credentials = include", "Pw12"},
      // References: a store's field inside a template, a provider's
      // expansion, a pattern of credentials' names; a size said of a value.
      {"token = {{ lookup('community.hashi_vault.hashi_vault', 'secret=kv/data/app:token') }}\nsecret=Pw13\n",
       "token = {{ lookup('community.hashi_vault.hashi_vault', 'secret=kv/data/app:token') }}", "Pw13"},
      {"admin_password = \"$__file{/run/secrets/grafana-admin}\";\nadmin_password = \"Pw14\";\n",
       "admin_password = \"$__file{/run/secrets/grafana-admin}\";", "Pw14"},
      {"[Service]\nImportCredential=orders.*\nEnvironment=DB_PASSWORD=Pw15\n", "ImportCredential=orders.*", "Pw15"},
      {"Data\n====\npassword:  16 bytes\n\ndata:\n  password: Pw16\n", "password:  16 bytes", "Pw16"},
  };
  for (const auto& [text, kept, secret] : texts) {
    const QString clean = Credentials::WithoutTextCredentials(QString::fromUtf8(text));
    EXPECT_TRUE(clean.contains(QString::fromUtf8(kept))) << text << " gives " << clean.toStdString();
    EXPECT_FALSE(clean.contains(QString::fromUtf8(secret))) << text << " gives " << clean.toStdString();
  }
}

// A number that counts what happens to a credential, or a test run's
// outcomes, is data; a number under the credential's own word goes.
TEST(CredentialsTest, CountsOfEventsAndTestOutcomesAreData) {
  for (const char* name : {"password_resets_today", "token_refreshes", "password_changes_daily", "otp_failures",
                           "api_key_rotations", "token_requests", "pin_lockouts", "secret_expirations"})
    EXPECT_TRUE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;
  for (const char* name : {"pin", "otp", "cvv", "password", "token", "pass", "reset_pin", "refresh_token"})
    EXPECT_FALSE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;
  // InfluxDB's line protocol writes an integer with "i".
  const std::tuple<const char*, const char*, bool> values[] = {
      // name, value, kept
      {"token_refreshes", "1532i", true}, {"password_resets", "4u", true},
      {"password", "1234i", false},       {"pin", "4i", false},
      {"token_refreshes", "Pw1i", false},
  };
  for (const auto& [name, value, kept] : values)
    EXPECT_EQ(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value)), kept) << name << " " << value;

  // Under what gathers a run's outcomes, "pass" counts the tests that
  // passed; anywhere else it still holds a password.
  EXPECT_EQ(Credentials::Judge(u"summary", u"pass"), Verdict::Ordinary);
  EXPECT_EQ(Credentials::Judge(u"test_results", u"pass"), Verdict::Ordinary);
  EXPECT_EQ(Credentials::Judge(u"login", u"pass"), Verdict::Group);
  EXPECT_EQ(Credentials::Judge({}, u"pass"), Verdict::Group);
  EXPECT_EQ(Credentials::Judge(u"summary", u"password"), Verdict::Secret);

  for (const auto& [body, clean] : Cases{
           {R"({"summary":{"pass":412,"fail":3,"skip":5,"pass_rate":0.98},"login":{"user":"ann","pass":1234}})",
            R"({"summary":{"pass":412,"fail":3,"skip":5,"pass_rate":0.98},"login":{"user":"ann","pass":0}})"},
           {R"({"counters":{"password_resets_today":4,"token_refreshes":1532},"pin":1234,"password":5678})",
            R"({"counters":{"password_resets_today":4,"token_refreshes":1532},"pin":0,"password":0})"},
       }) {
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  const QString influx = "auth,host=web-1 password_resets=4i,token_refreshes=1532i 1714644000\n";
  EXPECT_EQ(Credentials::WithoutTextCredentials(influx), influx);
  EXPECT_EQ(Credentials::WithoutTextCredentials("auth,host=web-1 password=1234i 1714644000"),
            "auth,host=web-1 password=... 1714644000");
}

// Names whose head is a part of a user interface or a feature flag, a
// token that makes a request idempotent, a permission a token is granted
// and a recovery question are data; the credentials beside them go.
TEST(CredentialsTest, InterfaceFlagsIdempotencyAndPermissionsAreData) {
  for (const char* name :
       {"new-password-meter", "password_strength_widget", "PasswordResetModal", "password-visibility-toggle",
        "api-key-scopes-ui", "token_refresh_flag", "ClientRequestToken", "client_request_token", "idempotency_token",
        "IdempotencyToken", "dedupe_token", "security_question"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name : {"new_password", "password_input", "request_token", "oauth_token", "client_token",
                           "ClientToken", "csrf_token", "recovery_code"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;

  const std::tuple<const char*, const char*, bool> values[] = {
      // name, value, kept
      {"id-token", "write", true}, {"secrets", "read", true},    {"api_token", "read-only", true},
      {"id-token", "Pw1", false},  {"password", "write", false}, {"client_secret", "read", false},
  };
  for (const auto& [name, value, kept] : values)
    EXPECT_EQ(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value)), kept) << name << " " << value;
  for (const char* word : {"incorrect", "Expired", "invalid", "changed"})
    EXPECT_TRUE(Credentials::IsStatusWord(QString::fromUtf8(word))) << word;
  for (const char* word : {"Pw2", "correct horse", "hunter2", ""})
    EXPECT_FALSE(Credentials::IsStatusWord(QString::fromUtf8(word))) << word;

  for (const auto& [body, clean] : Cases{
           {R"({"new-password-meter":{"enabled":true,"rollout":25},"new_password":"Pw3"})",
            R"({"new-password-meter":{"enabled":true,"rollout":25},"new_password":""})"},
           {R"({"ClientRequestToken":"c1f2a3b4-5d6e-4f70-8192-a3b4c5d6e7f8","oauth_token":"Pw4",)"
            R"("request_token":"Pw5"})",
            R"({"ClientRequestToken":"c1f2a3b4-5d6e-4f70-8192-a3b4c5d6e7f8","oauth_token":"","request_token":""})"},
           {R"({"credentials":{"recovery_question":{"question":"First pet?","answer":"Pw6"}}})",
            R"({"credentials":{"recovery_question":{"question":"First pet?","answer":""}}})"},
       }) {
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(body)), QString::fromUtf8(clean)) << body;
    EXPECT_EQ(Credentials::WithoutJsonCredentials(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << body;
  }
  EXPECT_EQ(Credentials::WithoutTextCredentials("permissions:\n  contents: read\n  id-token: write\nid-token: Pw7\n"),
            "permissions:\n  contents: read\n  id-token: write\nid-token: \n");
}

// Each JSON body gives its clean text, which stays as it is when cleaned
// again, and the writer refuses nothing proposed for either.
void ExpectJson(const Cases& cases) {
  for (const auto& [body, clean] : cases) {
    const QString input = QString::fromUtf8(body);
    const QString expected = QString::fromUtf8(clean);
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(Credentials::WithoutNearJsonCredentials(input), expected) << body;
    EXPECT_EQ(Credentials::WithoutNearJsonCredentials(expected), expected) << body;
    EXPECT_EQ(Redactions::Refused(), refused) << body;
  }
}

// Other languages' words for a credential name one in a member, a field,
// a setting or an element, in any letter case and with any separator,
// German and Dutch ones inside a compound too; what follows one as the
// head of the name ("passwort_länge", "密码长度") makes it data.
TEST(CredentialsTest, OtherLanguagesCredentialWordsAsNames) {
  for (const char* name : {"passwort",
                           "Kennwort",
                           "db_passwort",
                           "datenbankPasswort",
                           "wachtwoord",
                           "beheerderWachtwoord",
                           "senha",
                           "senha_atual",
                           "contraseña",
                           "contrasena_nueva",
                           "mot_de_passe",
                           "motDePasse",
                           "mdp",
                           "hasło",
                           "haslo",
                           "пароль",
                           "новый_пароль",
                           "密码",
                           "用户密码",
                           "口令",
                           "비밀번호",
                           "パスワード",
                           "şifre",
                           "parola",
                           "पासवर्ड",
                           "mật_khẩu",
                           "mat_khau",
                           "كلمة_المرور",
                           "סיסמה",
                           "รหัสผ่าน",
                           "salasana",
                           "lösenord",
                           "adgangskode",
                           "passord",
                           "heslo",
                           "jelszó",
                           "κωδικός",
                           "lozinka",
                           "contrasenya",
                           "kata_sandi",
                           "geheimnis",
                           "jeton",
                           "токен",
                           "토큰",
                           "令牌",
                           "clé_api",
                           "chave_api",
                           "secreto",
                           "segredo",
                           "passwort2",
                           "κωδικός_πρόσβασης"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  for (const char* name : {"passwort_länge",
                           "senha_dica",
                           "contraseña_tipo",
                           "密码长度",
                           "パスワード_policy",
                           "mot",
                           "passe",
                           "kata",
                           "parole",
                           "contact",
                           "remote_url",
                           "motor",
                           "benutzername",
                           "nombre_usuario",
                           "用户名",
                           "사용자",
                           "clave_primaria",
                           "palabra_clave",
                           "κωδικός_προϊόντος",
                           "ταχυδρομικός_κωδικός"})
    EXPECT_FALSE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;

  ExpectJson({
      {R"({"用户名":"li","密码":"x9QPw2m","비밀번호":"Pw-7781"})", R"({"用户名":"li","密码":"","비밀번호":""})"},
      {R"({"usuario":"ana","senha":"Pw!Rio22","label":"Senha"})", R"({"usuario":"ana","senha":"","label":"Senha"})"},
      // A label names the credential; the value under the word is it.
      {R"({"passwort":"Passwort","kennwort":"k9Pw-xQ2"})", R"({"passwort":"Passwort","kennwort":""})"},
      {R"({"şifre":"Pw_1907","pin_uzunluk":4})", R"({"şifre":"","pin_uzunluk":4})"},
  });
  EXPECT_EQ(Credentials::WithoutFormCredentials("gebruiker=jan&wachtwoord=Pw1x&taal=nl"),
            "gebruiker=jan&wachtwoord=&taal=nl");
  EXPECT_EQ(Credentials::WithoutXmlCredentials(
                QString::fromUtf8("<login><usuario>ana</usuario><contraseña>Pw2</contraseña></login>")),
            QString::fromUtf8("<login><usuario>ana</usuario><contraseña></contraseña></login>"));
  EXPECT_EQ(Credentials::WithoutTextCredentials("SPRACHE=de\nPASSWORT=Pw3x"), "SPRACHE=de\nPASSWORT=");
}

// A key of a cipher, a token signer or a one-time password's seed is a
// credential by its own name or under one; a cache's key is data.
TEST(CredentialsTest, KeysOfCiphersSignersAndSeedsAreCredentials) {
  for (const char* name : {"aes_key", "jwt_key", "totp_keys", "cipher.key", "crypto[key]", "cookie_key"})
    EXPECT_TRUE(Credentials::IsCredentialName(QString::fromUtf8(name))) << name;
  EXPECT_EQ(Credentials::Judge(u"crypto", u"key"), Verdict::Secret);
  EXPECT_EQ(Credentials::Judge(u"cache", u"key"), Verdict::Ordinary);
  ExpectJson({{R"({"crypto":{"key":"Pw-aes-1","mode":"gcm"},"cache":{"key":"user:42"}})",
               R"({"crypto":{"key":"","mode":"gcm"},"cache":{"key":"user:42"}})"}});
}

// A credential's word inside a longer name whose head is something else
// names data about the credential: its life, its figures, its lineage,
// when it changed. A name that ends with the credential, or with a word
// that only says which one, still holds it.
TEST(CredentialsTest, ACredentialsWordBeforeAnotherHeadNamesData) {
  for (const char* name :
       {"accessTokenLifespan", "refreshTokenMaxReuse", "token_family", "token_stats", "password_last_changed_at",
        "client.secret.creation.time", "api_key_created", "secretRotationPeriod", "sessionTokenTtlSeconds",
        "tokenGeneration", "credential_owner", "password_history_depth", "apiKeyFingerprint", "token_claims",
        "otp_attempts", "pin_entry_count", "api_key_id", "token_preview"})
    EXPECT_FALSE(Credentials::Judge({}, QString::fromUtf8(name)) == Verdict::Secret &&
                 !Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Text))
        << name;
  for (const char* name : {"access_token", "DB_PASSWORD_PROD", "api_key_v2", "password_confirmation", "secret_id",
                           "session_id", "client_secret_value", "SECRET_KEY_BASE", "new_password"}) {
    EXPECT_EQ(Credentials::Judge({}, QString::fromUtf8(name)), Verdict::Secret) << name;
    EXPECT_FALSE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Text)) << name;
    EXPECT_FALSE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;
  }
  ExpectJson({
      {R"({"accessTokenLifespan":300,"refreshTokenMaxReuse":0,"token_family":"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f",)"
       R"("password_last_changed_at":"2026-01-02T10:00:00Z","client.secret.creation.time":"1767225600",)"
       R"("access_token":"Pw.aB3dE5gH7jK9"})",
       R"({"accessTokenLifespan":300,"refreshTokenMaxReuse":0,"token_family":"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f",)"
       R"("password_last_changed_at":"2026-01-02T10:00:00Z","client.secret.creation.time":"1767225600",)"
       R"("access_token":""})"},
      {R"({"token_stats":{"active_tokens":1532,"expired_last_24h":17,"revoked":{"today":2}}})",
       R"({"token_stats":{"active_tokens":1532,"expired_last_24h":17,"revoked":{"today":2}}})"},
      {R"({"secretRotationPeriod":"30d","sessionTokenTtlSeconds":900,"DB_PASSWORD_PROD":"Pw-prod-9"})",
       R"({"secretRotationPeriod":"30d","sessionTokenTtlSeconds":900,"DB_PASSWORD_PROD":""})"},
  });
}

// Under a credential's name, a member whose own name says what it is
// (a prefix, a digest, a count, a time, an id, a user, privileges, a
// policy's dictionary) is data; "value", "secret" or a name that says
// nothing else holds the credential. A number is taken only where the
// name rule makes it a secret.
TEST(CredentialsTest, MembersThatSayWhatTheyAreStayUnderACredential) {
  for (const char* name : {"prefix", "created", "created_at", "expires_in", "expiry", "last_used", "privileges",
                           "dictionary", "fingerprint", "username", "email", "updatedAt", "key_id", "owner"}) {
    EXPECT_TRUE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Text)) << name;
    EXPECT_TRUE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;
  }
  for (const char* name : {"value", "data", "secret", "key", "x", "password", "pin", "otp", "code", "items"})
    EXPECT_FALSE(Credentials::DescribesCredential(QString::fromUtf8(name), Credentials::Scalar::Number)) << name;
  const std::tuple<const char*, const char*, bool> values[] = {
      // name, value, kept
      {"hash", "sha256", true},
      {"key_hash", "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", true},
      {"password_hash", "$2b$12$Pw.aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5oQ7sU9", false},
      {"passwordHash", "{SSHA}Pw9aB3dE5gH7jK9mN1pQ", false},
      {"pin", "GPIO14", true},
      {"led_pin", "D4", true},
      {"pin", "A0", true},
      {"PIN", "GPIO_NUM_4", true},
      {"pin", "P1.3", true},
      {"pin", "4821", false},
      {"pin", "Pw4821", false},
      {"pin", "PW3", false},
      {"pin", "AB12", false},
      {"otp", "123456", false},
      {"code", "401", true},
      {"code", "482913", false},
      {"code", "Pw4k2", false},
      {"ticket", "88231", true},
      {"ticket", "ST-1-Pw9aB3dE5gH7jK9mN1pQ", false},
  };
  for (const auto& [name, value, kept] : values)
    EXPECT_EQ(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value)), kept) << name << " " << value;

  ExpectJson({
      {R"({"api_keys":{"prefix":"ak_live_","hash":"sha256","max_per_user":5,"created_at":"2026-03-01",)"
       R"("privileges":"read","value":"Pw-ak-1"}})",
       R"({"api_keys":{"prefix":"ak_live_","hash":"sha256","max_per_user":5,"created_at":"2026-03-01",)"
       R"("privileges":"read","value":""}})"},
      {R"({"credentials":{"username":"bob","email":"bob@acme.test","password":"Pw!b0b"}})",
       R"({"credentials":{"username":"bob","email":"bob@acme.test","password":""}})"},
      {R"({"client_secret":{"expiry":"2027-01-01","fingerprint":"ab:cd:ef","secret":"Pw~cs~1"}})",
       R"({"client_secret":{"expiry":"2027-01-01","fingerprint":"ab:cd:ef","secret":""}})"},
      {R"({"pin":1234,"otp":123456,"board":{"pin":"GPIO14","led_pin":"D4"},"door":{"pin":"Pw4821"}})",
       R"({"pin":0,"otp":0,"board":{"pin":"GPIO14","led_pin":"D4"},"door":{"pin":""}})"},
  });
  EXPECT_EQ(Credentials::WithoutTextCredentials("sensor:\n  pin: GPIO14\nlock:\n  pin: 4821\n"),
            "sensor:\n  pin: GPIO14\nlock:\n  pin: \n");
}

// What is public by design stays whatever name it goes by: a publishable
// key, a public key, a signature, a version, the name of the header a key
// is sent in. A secret beside it goes.
TEST(CredentialsTest, WhatIsPublicByDesignBeatsEveryName) {
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"secret", "pk_live_51HxYzAbCdEfGhIjKlMnOpQrStUv"},
           {"api_key", "phc_aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5"},
           {"token", "pk.eyJ1IjoiYWNtZSIsImEiOiJjbDEyMyJ9.AbCdEfGhIjKl"},
           {"key", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIMkB3dE5gH7jK9mN1pQ3sT5vX7zA9 ops@acme"},
           {"signature", "-----BEGIN PGP SIGNATURE-----\n\niQEzBAABCAAdFiEE\n-----END PGP SIGNATURE-----"},
           {"password", "v9.0.2"},
           {"value", "X-Api-Key"},
       })
    EXPECT_TRUE(Credentials::KeptAsData(QString::fromUtf8(name), QString::fromUtf8(value))) << name << " " << value;
  ExpectJson({
      {R"({"stripe":{"publishable_key":"pk_test_51HxYzAbCdEfGhIjKlMnOpQrStUv","secret_key":"Pw_sk_9"}})",
       R"({"stripe":{"publishable_key":"pk_test_51HxYzAbCdEfGhIjKlMnOpQrStUv","secret_key":""}})"},
      {R"({"secret":"pk_live_51HxYzAbCdEfGhIjKlMnOpQrStUv","password":"Pw-2"})",
       R"({"secret":"pk_live_51HxYzAbCdEfGhIjKlMnOpQrStUv","password":""})"},
      {R"({"commit":{"signature":"-----BEGIN PGP SIGNATURE-----\n\niQEzBAABCAAdFiEE\n=Ab1c\n-----END PGP SIGNATURE-----"}})",
       R"({"commit":{"signature":"-----BEGIN PGP SIGNATURE-----\n\niQEzBAABCAAdFiEE\n=Ab1c\n-----END PGP SIGNATURE-----"}})"},
      {R"({"deploy_key":{"key":"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7 ci@acme","private_key":"Pw-pk"}})",
       R"({"deploy_key":{"key":"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7 ci@acme","private_key":""}})"},
      {R"({"name":"api_key","in":"header","value":"X-Api-Key"})",
       R"({"name":"api_key","in":"header","value":"X-Api-Key"})"},
      {R"({"name":"api_key","value":"Pw-live-31"})", R"({"name":"api_key","value":""})"},
  });
}

// The order holds in every syntax: a publishable key, a public key and a
// version stay under a credential's name in settings, forms and XML, and
// other languages' names and a CSV header take their values there too.
TEST(CredentialsTest, TheOrderOfRulesHoldsThroughEveryReader) {
  const QString publishable = "pk_live_51HxYzAbCdEfGhIjKlMnOpQrStUv";
  EXPECT_EQ(Credentials::WithoutTextCredentials("STRIPE_SECRET=" + publishable + "\nDB_PASSWORD=Pw-9x"),
            "STRIPE_SECRET=" + publishable + "\nDB_PASSWORD=");
  EXPECT_EQ(
      Credentials::WithoutTextCredentials("api_key: v2.4.1\ndeploy_key: ssh-ed25519 AAAAC3NzaC1lZDI1NTE5 ci@acme"),
      "api_key: v2.4.1\ndeploy_key: ssh-ed25519 AAAAC3NzaC1lZDI1NTE5 ci@acme");
  EXPECT_EQ(Credentials::WithoutFormCredentials("secret=" + publishable + "&password=Pw1"),
            "secret=" + publishable + "&password=");
  EXPECT_EQ(Credentials::WithoutXmlCredentials("<cfg><apiKey>" + publishable + "</apiKey><token>Pw2</token></cfg>"),
            "<cfg><apiKey>" + publishable + "</apiKey><token></token></cfg>");
  EXPECT_EQ(Credentials::WithoutFormCredentials(QString::fromUtf8("usuario=ana&contrase%C3%B1a=Pw3&idioma=es")),
            QString::fromUtf8("usuario=ana&contrase%C3%B1a=&idioma=es"));
  EXPECT_EQ(Credentials::WithoutTextCredentials("email,senha\nana@acme.test,Pw4\n"), "email,senha\nana@acme.test,\n");
  EXPECT_EQ(Credentials::WithoutTextCredentials("email,apelido\nana@acme.test,Aninha\n"),
            "email,apelido\nana@acme.test,Aninha\n");
}

// Of a URL's user info that must go, a user name that is no token of its
// own stays, and only its password goes with the ":" before it.
TEST(CredentialsTest, OnlyThePasswordOfAUserInfoGoesBesideAPlainUserName) {
  const std::pair<const char*, qsizetype> cases[] = {
      {"ci-bot:Pw1", 6},
      {"orders-app:M0ngo:Pw2", 10},
      {":Pw3", 0},
      {"ghp_aB3dE5gH7jK9mN1pQ3sT5vX7zA9cE1gI3kM5:x-oauth-basic", 0},
      {"sk_live_abcdefghijklmnopqrstuvwx:", 0},
      {"orders", -1},
      {"orders:", -1},
      {"", -1},
  };
  for (const auto& [userInfo, secret] : cases)
    EXPECT_EQ(Credentials::SecretPartOfUserInfo(QString::fromUtf8(userInfo)), secret) << userInfo;
}

}  // namespace
