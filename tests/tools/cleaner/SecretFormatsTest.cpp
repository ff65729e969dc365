#include "tests/support/ReadOnce.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"
#include "tools/cleaner/LoginCalls.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/WebhookUrls.h"

#include <gtest/gtest.h>

namespace {

// Random-looking key material of `length` characters from `alphabet`, the
// same on every run.
QString Key(int length, QStringView alphabet = u"aZ3kQ9mX2pL7vB5nC8dR4tY6wE1") {
  QString key;
  for (int i = 0; i < length; ++i) key += alphabet.at((i * 7 + i / 3) % alphabet.size());
  return key;
}

// While one lives, the one writer refuses nothing: every proposal made is
// one value of its kind.
class NothingRefused {
 public:
  NothingRefused() : mBefore(Redactions::Refused()) {}
  ~NothingRefused() { EXPECT_EQ(Redactions::Refused(), mBefore) << "a proposal was refused"; }
  NothingRefused(const NothingRefused&) = delete;
  NothingRefused& operator=(const NothingRefused&) = delete;

 private:
  qsizetype mBefore;
};

// A text that ends where a longer one was cut, cleaned in one pass.
QString WithoutBeforeCut(const QString& text) {
  return Redactions::Once(text, [](const Reading& reading) { SecretFormats::ProposeBeforeCut(reading); });
}

const QString kAwsId = QStringLiteral("AKIAIOSFODNN7EXAMPLE");
const QString kAwsSecret = QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY");

// Each issuer's token is taken out wherever it stands, keeping its prefix;
// text that only resembles one stays.
TEST(SecretFormatsTest, TokensOfKnownIssuersGoWhereverTheyStand) {
  const NothingRefused check;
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
    // Alone, in free text, after a name that is no credential's; before a
    // blank or a quote, "..." stands for it. What is left is left as it is.
    for (const auto& [text, clean] : std::initializer_list<std::pair<QString, QString>>{
             {token, kept},
             {"use " + token + ", then", "use " + kept + ", then"},
             {"note=" + token, "note=" + kept},
             {"'" + token + "' x", "'" + kept + "...' x"},
         }) {
      EXPECT_EQ(ReadOnce::Formats(text), clean) << text.toStdString();
      EXPECT_EQ(ReadOnce::Formats(clean), clean) << text.toStdString();
    }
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
    EXPECT_EQ(ReadOnce::Formats(ordinary), ordinary) << ordinary.toStdString();
}

// The wider table: each issuer's token, at its real length and with its
// characters, loses all but its prefix wherever it stands; look-alikes of
// each (a slug, a word, a value one character short or of the wrong
// characters) stay.
TEST(SecretFormatsTest, EveryIssuerOfTheTableIsKnown) {
  const NothingRefused check;
  const QString hex = Key(160, u"0123456789abcdef");
  const QString upper = Key(60, u"ABCDEFGHJKLMNPQRSTUVWXYZ0123456789");
  const QString base64 = Key(400, u"aZ3k+Q9m/X2pL7=vB5nC8dR4tY6wE1");
  const QString uuid = "3fa85f64-5717-4562-b3fc-2c963f66afa6";
  const std::pair<QString, QString> tokens[] = {
      // Cloud providers.
      {"ya29." + Key(160), "ya29."},
      {"GOCSPX-" + Key(28), "GOCSPX-"},
      {"1//0" + Key(100), "1//0"},
      {"FwoGZXIvYXdzE" + base64.left(300), "FwoGZXIvYXdzE"},
      {"IQoJb3JpZ2luX2Vj" + base64.left(380), "IQoJb3JpZ2luX2Vj"},
      {"v1.0-" + hex.left(24) + "-" + hex.left(146), "v1.0-"},
      {"y0_" + Key(58), "y0_"},
      {"AQVN" + Key(36), "AQVN"},
      {"00D" + Key(15) + "!" + Key(96), "00D"},
      // Platforms.
      {"HRKU-AA" + Key(58), "HRKU-"},
      {"fo1_" + Key(43), "fo1_"},
      {"fm2_" + base64.left(300) + "," + base64.left(200), "fm2_,"},
      {"nfp_" + Key(36), "nfp_"},
      {"rnd_" + Key(32), "rnd_"},
      {"ddp_" + Key(36), "ddp_"},
      {"napi_" + Key(64), "napi_"},
      {"sbp_" + hex.left(40), "sbp_"},
      {"sb_secret_" + Key(31), "sb_secret_"},
      {"pscale_tkn_" + Key(43), "pscale_tkn_"},
      {"pscale_pw_" + Key(43), "pscale_pw_"},
      {"tskey-auth-k" + Key(16) + "-" + Key(33), "tskey-"},
      // Observability and error tracking.
      {"dt0c01." + upper.left(24) + "." + upper.left(60) + "ABCD", "dt0c01."},
      {"NRAK-" + upper.left(27), "NRAK-"},
      {"NRJS-" + hex.left(19), "NRJS-"},
      {"NRII-" + Key(32), "NRII-"},
      {"glc_" + base64.left(120), "glc_"},
      {"eyJrIjoi" + base64.left(80), "eyJrIjoi"},
      {"hcaik_01" + Key(56), "hcaik_"},
      {"xaat-" + uuid, "xaat-"},
      {"sntrys_eyJpYXQiOjE2" + base64.left(100) + "_" + Key(43), "sntrys_"},
      {"sntryu_" + hex.left(64), "sntryu_"},
      {"hbp_" + Key(36), "hbp_"},
      // Infrastructure as code, secrets, builds and registries.
      {"pul-" + hex.left(40), "pul-"},
      {"dp.scim." + Key(43), "dp.scim."},
      {"ops_eyJ" + Key(400), "ops_eyJ"},
      {"A3-ASWWYB-798JRY-LJVD4-23DC2-86TVM-H43EB", "A3-"},
      {"glffct-" + Key(20), "glffct-"},
      {"GR1348941" + Key(20), "GR1348941"},
      {"ATCTT3xFfGN0" + Key(180), "ATCTT"},
      {"ATBB" + Key(32), "ATBB"},
      {"cmVmdGtuOjAxOj" + Key(50), "cmVmdGtuOjAxOj"},
      {"AKCp" + Key(69), "AKCp"},
      {"dckr_pat_" + Key(27), "dckr_pat_"},
      {"CCIPAT_" + Key(22) + "_" + hex.left(40), "CCIPAT_"},
      {"bkua_" + hex.left(40), "bkua_"},
      {"squ_" + hex.left(40), "squ_"},
      {"rubygems_" + hex.left(48), "rubygems_"},
      {"oy2" + Key(43, u"abcdefghijklmnopqrstuvwxyz234567"), "oy2"},
      {"cio" + Key(32), "cio"},
      {"CLOJARS_" + hex.left(60), "CLOJARS_"},
      // Models and data services.
      {"sk-or-v1-" + hex.left(64), "sk-or-v1-"},
      {"sk-lf-" + uuid, "sk-lf-"},
      {"sk_" + hex.left(48), "sk_"},
      {"gsk_" + Key(52), "gsk_"},
      {"pplx-" + Key(48), "pplx-"},
      {"r8_" + Key(37), "r8_"},
      {"xai-" + Key(80), "xai-"},
      {"lsv2_pt_" + hex.left(32) + "_" + hex.left(10), "lsv2_"},
      {"api_org_" + Key(34, u"abcdefghijklmnopqrstuvwxyzABCDEFGH"), "api_org_"},
      {"pcsk_" + Key(6) + "_" + Key(60), "pcsk_"},
      // Work, design, content.
      {"figd_" + Key(40), "figd_"},
      {"pat" + Key(14) + "." + hex.left(64), "pat"},
      {"CFPAT-" + Key(43), "CFPAT-"},
      {"sl." + Key(140), "sl."},
      {"lin_oauth_" + hex.left(64), "lin_oauth_"},
      {"pnu_" + Key(36), "pnu_"},
      {"pk_1234567_" + Key(32, u"ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"), "pk_"},
      {"tfp_" + Key(44) + "_" + Key(14), "tfp_"},
      {"rdme_" + Key(70, u"abcdefghijklmnopqrstuvwxyz0123456789"), "rdme_"},
      {"pat-na1-" + uuid, "pat-na1-"},
      {"sk.eyJ" + Key(80) + "." + Key(22), "sk.eyJ"},
      // Mail, payments, shipping.
      {"xkeysib-" + hex.left(64) + "-" + Key(16), "xkeysib-"},
      {"md-" + Key(22), "md-"},
      {"access_token$production$" + Key(16) + "$" + hex.left(32), "access_token$production$"},
      {"access-sandbox-" + uuid, "access-sandbox-"},
      {"EAAA" + Key(60), "EAAA"},
      {"FLWSECK-" + hex.left(32) + "-X", "FLWSECK-"},
      {"shippo_live_" + hex.left(40), "shippo_live_"},
      {"EZAK" + Key(54), "EZAK"},
      {"duffel_test_" + Key(43), "duffel_test_"},
      // Social and chat platforms.
      {"EAACEdEose0cBA" + Key(150), "EAA"},
      {"AAAAAAAAAAAAAAAAAAAAA" + Key(20) + "%2B" + Key(60), "AAAAAAAAAAAAAAAAAAAAA"},
      {"AAAA" + Key(7) + ":APA91b" + Key(134), "AAAA"},
      {"oauth:" + Key(30, u"abcdefghijklmnopqrstuvwxyz0123456789"), "oauth:"},
      {"xoxc-" + Key(60), "xoxc-"},
      // Webhook signing secrets in base64 (Svix and the services on it).
      {"whsec_MfKQ9r8GKYqrTwjUPD8ILPZIo2LaLaSw", "whsec_"},
      {"whsec_" + base64.left(44), "whsec_"},
  };
  for (const auto& [token, kept] : tokens) {
    for (const auto& [text, clean] : std::initializer_list<std::pair<QString, QString>>{
             {token, kept},
             {"key " + token + "\n", "key " + kept + "\n"},
             {"\"" + token + "\"", "\"" + kept + "...\""},
         }) {
      EXPECT_EQ(ReadOnce::Formats(text), clean) << text.toStdString();
      EXPECT_EQ(ReadOnce::Formats(clean), clean) << text.toStdString();
    }
  }
  for (const QString& ordinary : {
           // Slugs and words that begin as a prefix does.
           QStringLiteral("ya29.html"),
           QStringLiteral("v1.0-beta-release-notes"),
           QStringLiteral("A3-landscape-poster-print-for-the-hall-way"),
           QStringLiteral("pat-na1-roadmap"),
           QStringLiteral("md-toolbar-button-large-x"),
           QStringLiteral("pattern.matching.for.very.long.identifiers.in.the.code.base.written.by.us.here"),
           QStringLiteral("sl.") + Key(40),
           QStringLiteral("oauth:callback"),
           QStringLiteral("sk_live_is_a_prefix"),
           QStringLiteral("pk_live_") + Key(24),
           QStringLiteral("00") + Key(40),
           QStringLiteral("%00") + QString(17, '0') + Key(23),
           QStringLiteral("session-") + uuid,
           QStringLiteral("access-production-notes"),
           // One short of its length, or with a character it never holds.
           QStringLiteral("GOCSPX-") + Key(27),
           QStringLiteral("NRAK-") + upper.left(26),
           QStringLiteral("dckr_pat_") + Key(26),
           QStringLiteral("sbp_") + Key(40, u"ghijklmnopqrstuvwxyz"),
       })
    EXPECT_EQ(ReadOnce::Formats(ordinary), ordinary) << ordinary.toStdString();
}

// Tokens known by a shape other than a prefix: bot tokens of chat
// platforms, a client secret with its marker inside, keys with their mark
// at the end, and a secret beside its account's id.
TEST(SecretFormatsTest, TokensOfOtherShapesGo) {
  const NothingRefused check;
  const QString hex = Key(64, u"0123456789abcdef");
  for (const auto& [text, clean] : std::initializer_list<std::pair<QString, QString>>{
           // Telegram bot tokens, alone and in the Bot API's path.
           {"TOKEN 1234567890:AAH" + Key(32) + " end", "TOKEN 1234567890:... end"},
           {"/bot123456789:AAH" + Key(32) + "/getMe", "/bot123456789:/getMe"},
           // Discord bot tokens: the bot's id stays.
           {"Bot MTA4NzY1NDMyMTA5ODc2NTQzMjE." + Key(6) + "." + Key(38), "Bot MTA4NzY1NDMyMTA5ODc2NTQzMjE"},
           // Microsoft Entra ID client secrets.
           {"secret: abc8Q~" + Key(34) + "\n", "secret: \n"},
           // HCP Terraform tokens.
           {"cloud " + Key(14) + ".atlasv1." + Key(67) + "\n", "cloud " + Key(14) + ".atlasv1.\n"},
           // New Relic license keys, Mailchimp API keys, Asana tokens.
           {"license " + hex.left(36) + "NRAL", "license NRAL"},
           {"mc " + hex.left(32) + "-us21 ok", "mc -us21 ok"},
           {"asana 1/1204567890123456:" + hex.left(32), "asana 1/1204567890123456:"},
           {"asana 2/1204567890123/1204567890456:" + hex.left(32), "asana 2/1204567890123/1204567890456:"},
           // A Twilio account's auth token beside its SID.
           {"AC" + hex.left(32) + ":" + Key(32), "AC" + hex.left(32) + ":"},
       }) {
    EXPECT_EQ(ReadOnce::Formats(text), clean) << text.toStdString();
    EXPECT_EQ(ReadOnce::Formats(clean), clean) << text.toStdString();
  }
  for (const QString& ordinary : {
           // A time, a ratio, a port, a version; a hash without a SID.
           QStringLiteral("12:30:45 and 1234567890:short"),
           QStringLiteral("MTA4NzY1NDMyMTA5ODc2NTQzMjE.txt"),
           // Parts chained on by another dot are no token's.
           "MTA4NzY1NDMyMTA5ODc2NTQzMjE.abcdef." + Key(33) + ".abcdef." + Key(30),
           QStringLiteral("a.b.c and x.y.z"),
           QStringLiteral("Q~ in a sentence"),
           hex.left(32) + QStringLiteral("-usa"),
           QStringLiteral("1/2 of 3:4"),
           Key(32) + QStringLiteral(" is a digest"),
           QStringLiteral("SK") + hex.left(32),
       })
    EXPECT_EQ(ReadOnce::Formats(ordinary), ordinary) << ordinary.toStdString();
}

// Webhook URLs lose the path segments that hold their token, as the
// request's URL, in free text and in a JSON value; other URLs of the same
// hosts, and paths of the same words with ids, stay.
TEST(SecretFormatsTest, WebhookUrlsLoseTheirToken) {
  const NothingRefused check;
  const QString token = Key(24);
  struct Hook {
    QString url;
    QString clean;
    // What it leaves in text, where a blank follows it: "..." stands for a
    // token that ends the URL.
    QString inText;
  };
  const auto last = [](const QString& clean) { return clean + "..."; };
  for (const auto& [url, clean, inText] : std::initializer_list<Hook>{
           {"https://hooks.slack.com/services/T0123ABCD/B0456EFGH/" + token,
            "https://hooks.slack.com/services/T0123ABCD/B0456EFGH/",
            last("https://hooks.slack.com/services/T0123ABCD/B0456EFGH/")},
           {"https://hooks.slack.com/workflows/T01/A02/1234/" + token,
            "https://hooks.slack.com/workflows/T01/A02/1234/", last("https://hooks.slack.com/workflows/T01/A02/1234/")},
           {"https://discord.com/api/webhooks/1234567890/" + token + "?wait=true",
            "https://discord.com/api/webhooks/1234567890/?wait=true",
            "https://discord.com/api/webhooks/1234567890/?wait=true"},
           {"https://canary.discordapp.com/api/v10/webhooks/1234567890/" + token,
            "https://canary.discordapp.com/api/v10/webhooks/1234567890/",
            last("https://canary.discordapp.com/api/v10/webhooks/1234567890/")},
           // A token of several segments goes as one word, the "/" between
           // them with it.
           {"https://contoso.webhook.office.com/webhookb2/" + QString("a1b2@c3d4") + "/IncomingWebhook/" + token +
                "/e5f6/V2" + token,
            "https://contoso.webhook.office.com/webhookb2/a1b2@c3d4/IncomingWebhook/",
            last("https://contoso.webhook.office.com/webhookb2/a1b2@c3d4/IncomingWebhook/")},
           {"https://api.telegram.org/bot123456789:" + Key(35) + "/sendMessage",
            "https://api.telegram.org/bot/sendMessage", "https://api.telegram.org/bot/sendMessage"},
           {"https://chat.team.test/hooks/" + Key(26, u"abcdefghijkmnopqrstuwxyz13"), "https://chat.team.test/hooks/",
            last("https://chat.team.test/hooks/")},
           {"https://chat.team.test/hooks/" + Key(17) + "/" + Key(48), "https://chat.team.test/hooks/",
            last("https://chat.team.test/hooks/")},
           {"https://hooks.zapier.com/hooks/catch/123456/" + token + "/",
            "https://hooks.zapier.com/hooks/catch/123456//", "https://hooks.zapier.com/hooks/catch/123456//"},
           {"https://maker.ifttt.com/trigger/door/with/key/" + token, "https://maker.ifttt.com/trigger/door/with/key/",
            last("https://maker.ifttt.com/trigger/door/with/key/")},
           {"https://hook.eu1.make.com/" + token, "https://hook.eu1.make.com/", last("https://hook.eu1.make.com/")},
           {"https://open.feishu.cn/open-apis/bot/v2/hook/" + token, "https://open.feishu.cn/open-apis/bot/v2/hook/",
            last("https://open.feishu.cn/open-apis/bot/v2/hook/")},
           {"https://webexapis.com/v1/webhooks/incoming/" + token, "https://webexapis.com/v1/webhooks/incoming/",
            last("https://webexapis.com/v1/webhooks/incoming/")},
           {"https://api.netlify.com/build_hooks/" + token, "https://api.netlify.com/build_hooks/",
            last("https://api.netlify.com/build_hooks/")},
           {"hooks.slack.com:443/services/T1/B2/" + token, "hooks.slack.com:443/services/T1/B2/",
            last("hooks.slack.com:443/services/T1/B2/")},
           // A webhook URL in another URL's path.
           {"https://a.test/go//hooks.slack.com/services/T1/B2/" + token,
            "https://a.test/go//hooks.slack.com/services/T1/B2/",
            last("https://a.test/go//hooks.slack.com/services/T1/B2/")},
       }) {
    EXPECT_EQ(ReadOnce::Webhooks(url), clean) << url.toStdString();
    EXPECT_EQ(ReadOnce::Webhooks(clean), clean) << url.toStdString();
    EXPECT_EQ(Credentials::WithoutUrlCredentials(url), clean) << url.toStdString();
    EXPECT_EQ(Credentials::WithoutUrlCredentials(clean), clean) << url.toStdString();
    const QString text = Credentials::WithoutTextCredentials("post to " + url + " now");
    EXPECT_EQ(text, "post to " + inText + " now") << url.toStdString();
    EXPECT_EQ(Credentials::WithoutTextCredentials(text), text) << url.toStdString();
    const QString json = "{\"url\":\"" + QString(url).replace("/", "\\/") + "\"}";
    // (The string keeps what it shares with the one written, escapes and
    // all.)
    EXPECT_EQ(Credentials::WithoutJsonCredentials(json).value_or("").replace("\\/", "/"), "{\"url\":\"" + clean + "\"}")
        << url.toStdString();
  }
  // Google Chat and Logic Apps put theirs in the query, which loses it by
  // its name.
  EXPECT_EQ(Credentials::WithoutUrlCredentials("https://chat.googleapis.com/v1/spaces/AAA/messages?key=K1&token=T1"),
            "https://chat.googleapis.com/v1/spaces/AAA/messages?key=&token=");
  for (const QString& url : {
           QStringLiteral("https://api.slack.com/services/T1/B2/docs"),
           QStringLiteral("https://hooks.slack.com/services/"),
           QStringLiteral("https://discord.com/channels/123/456"),
           QStringLiteral("https://api.github.com/repos/o/r/hooks/12345678/pings"),
           QStringLiteral("https://gitlab.test/api/v4/projects/7/hooks/99"),
           QStringLiteral("https://chat.team.test/hooks/incoming-messages-overview"),
           QStringLiteral("https://www.make.com/en/pricing"),
           QStringLiteral("https://api.telegram.org/file/"),
           QStringLiteral("https://notwebhook.office.com/webhookb2/a/IncomingWebhook/b"),
       }) {
    EXPECT_EQ(Credentials::WithoutUrlCredentials(url), url) << url.toStdString();
    EXPECT_EQ(ReadOnce::Formats(url), url) << url.toStdString();
  }
}

// An AWS secret access key goes when its access key id stands beside it,
// in the same value or elsewhere in the same body.
TEST(SecretFormatsTest, AnAwsSecretGoesBesideItsKeyId) {
  const NothingRefused check;
  EXPECT_TRUE(SecretFormats::HoldsAwsKeyId("id " + kAwsId));
  EXPECT_FALSE(SecretFormats::HoldsAwsKeyId("X" + kAwsId));
  EXPECT_EQ(ReadOnce::Formats(kAwsId + " " + kAwsSecret, true), kAwsId + " ");
  // A hex digest of the same length has one letter case: it stays.
  const QString digest = QString("9fceb02d0ae598e95dc970b74767f19372d61af8");
  EXPECT_EQ(ReadOnce::Formats(digest, true), digest);
  const QString json = R"({"params":[")" + kAwsId + R"(",")" + kAwsSecret + R"(","eu-west-1"]})";
  EXPECT_EQ(Credentials::WithoutJsonCredentials(json), R"({"params":[")" + kAwsId + R"(","","eu-west-1"]})");
  EXPECT_EQ(Credentials::WithoutTextCredentials("id=" + kAwsId + "\nsecret " + kAwsSecret + "\n"),
            "id=" + kAwsId + "\nsecret \n");
}

// A private key block keeps its BEGIN and END lines and loses the lines
// between as one block, in text, in a file part, and in JSON under any
// name.
TEST(SecretFormatsTest, PrivateKeyBlocksLoseTheirKey) {
  const NothingRefused check;
  const QString begin = "-----BEGIN RSA PRIVATE KEY-----";
  const QString end = "-----END RSA PRIVATE KEY-----";
  const QString block = begin + "\nMIIEowIBAAKCAQEA" + Key(64) + "\n" + Key(64) + "\n" + end;
  const std::pair<QString, QString> cases[] = {
      {block, begin + "\n" + end},
      {"key:\n" + block + "\ndone", "key:\n" + begin + "\n" + end + "\ndone"},
      {QString(block).replace("\n", "\r\n"), begin + "\r\n" + end},
      // Blanks after the BEGIN marker; a block indented under a YAML key;
      // a token in the key, which goes with it.
      {begin + "  \n" + Key(64) + "\n" + end, begin + "  \n" + end},
      {"key: |\n  " + begin + "\n  " + Key(64) + "\n  sk-proj-" + Key(48) + "\n  " + end + "\nnext: 1",
       "key: |\n  " + begin + "\n  " + end + "\nnext: 1"},
      // An END line of another label ends it too.
      {begin + "\n" + Key(64) + "\n-----END OPENSSH PRIVATE KEY-----", begin + "\n-----END OPENSSH PRIVATE KEY-----"},
      // Without its END line (a cut body), to the end.
      {block.left(60), begin + "\n"},
      // Written on one line: the key as one word, or as the content of the
      // string that holds the block, its line ends turned into blanks.
      {begin + "MIIEow" + Key(40) + "==" + end, begin + end},
      {"KEY=\"" + begin + " MIIEow " + Key(40) + " " + end + "\" x", "KEY=\"" + begin + "  " + end + "\" x"},
      // In a JSON string, its line ends escaped: read through the escapes.
      {"{\"key\":\"" + QString(block).replace("\n", "\\n") + "\\n\",\"name\":\"deploy\"}",
       "{\"key\":\"" + begin + "\\n" + end + "\\n\",\"name\":\"deploy\"}"},
      // Its first line read as a word from the escape before it ("n" and 39
      // characters, shaped as an AWS secret beside its key id): the block
      // still goes whole.
      {"{\"id\":\"" + kAwsId + "\",\"key\":\"" + begin + "\\n" + Key(39) + "\\n" + end + "\"}",
       "{\"id\":\"" + kAwsId + "\",\"key\":\"" + begin + "\\n" + end + "\"}"},
      // Other text before the BEGIN marker on its line: its lines are still
      // a block. Another BEGIN line where the END line should be is no
      // block of lines, whose own block still goes.
      {"a " + block, "a " + begin + "\n" + end},
      {begin + "\nAAAA\n-----BEGIN EC PRIVATE KEY-----\nBBBB\n-----END EC PRIVATE KEY-----",
       begin + "\nAAAA\n-----BEGIN EC PRIVATE KEY-----\n-----END EC PRIVATE KEY-----"},
  };
  for (const auto& [text, kept] : cases) {
    EXPECT_EQ(ReadOnce::Formats(text, true), kept) << text.toStdString();
    EXPECT_EQ(ReadOnce::Formats(kept, true), kept) << text.toStdString();
  }
  for (const char* label :
       {"OPENSSH PRIVATE KEY", "EC PRIVATE KEY", "ENCRYPTED PRIVATE KEY", "PGP PRIVATE KEY BLOCK"}) {
    const QString labelBegin = QStringLiteral("-----BEGIN %1-----\n").arg(label);
    const QString labelEnd = QStringLiteral("-----END %1-----").arg(label);
    EXPECT_EQ(ReadOnce::Formats(labelBegin + Key(70) + "\n" + labelEnd), labelBegin + labelEnd) << label;
  }
  // A public key or a certificate is no secret.
  const QString certificate = "-----BEGIN CERTIFICATE-----\n" + Key(64) + "\n-----END CERTIFICATE-----";
  EXPECT_EQ(ReadOnce::Formats(certificate), certificate);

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

// A Secret manifest loses its data, each value as what it is: the rest of
// a key's line, the content of its quotes, a word of a collection written
// on one line, a block scalar's one line; in JSON (the text, or a line of
// it, or a string read through its escapes), each string's content and
// each number. A block of several lines goes as one value.
TEST(SecretFormatsTest, ManifestsLoseTheirSecretData) {
  const NothingRefused check;
  const std::pair<const char*, const char*> yaml[] = {
      {"kind: Secret\ndata:\n  api: UHcx\n  token: \"UHcy\"\n  note: UHcz # rotated\n  'tls.key': UHc0\n",
       "kind: Secret\ndata:\n  api: \n  token: \"\"\n  note: ... # rotated\n  'tls.key': \n"},
      {"stringData: {a: Pw15, b: 'Pw 16'}\nkind: 'Secret'\n", "stringData: {a: , b: ''}\nkind: 'Secret'\n"},
      {"kind: Secret\ndata: [UHcx, UHcy]\n", "kind: Secret\ndata: [, ]\n"},
      {"kind: Secret\ndata:\n  key: |\n    UHcx\n  crt: |\n    AAAA\n    BBBB\n  next: UHcy\n",
       "kind: Secret\ndata:\n  key: |\n    \n  crt: |\n    \n  next: \n"},
      // A plain value that goes on on the lines below its key goes with them.
      {"kind: Secret\ndata:\n  a: UHcx |\n    UHcy\n  b: c\n", "kind: Secret\ndata:\n  a: \n    \n  b: \n"},
      {"kind: Secret\ndata:\n  list: [UHcx, \"UHcy\"]\n", "kind: Secret\ndata:\n  list: [, \"\"]\n"},
      // A line of the keys' level that is no key keeps its first character.
      {"kind: Secret\ndata:\n  a: b\n  c d\n", "kind: Secret\ndata:\n  a: \n  c \n"},
      {"kind: ConfigMap\ndata:\n  mode: fast\n---\nkind: Secret\ndata:\n  k: UHcx\n",
       "kind: ConfigMap\ndata:\n  mode: fast\n---\nkind: Secret\ndata:\n  k: \n"},
  };
  for (const auto& [text, kept] : yaml) {
    const QString input = QString::fromUtf8(text);
    EXPECT_EQ(ReadOnce::Manifests(input), QString::fromUtf8(kept)) << text;
    EXPECT_EQ(ReadOnce::Manifests(QString::fromUtf8(kept)), QString::fromUtf8(kept)) << text;
  }
  const std::pair<const char*, const char*> json[] = {
      {"metadata:\n  annotations:\n    last-applied: |\n"
       "      {\"data\":{\"ca.key\":\"UHc4\",\"n\":12},\"kind\":\"Secret\",\"metadata\":{\"name\":\"web\"}}\n",
       "metadata:\n  annotations:\n    last-applied: |\n"
       "      {\"data\":{\"ca.key\":\"\",\"n\":0},\"kind\":\"Secret\",\"metadata\":{\"name\":\"web\"}}\n"},
      {R"({"kind":"Secret","metadata":{"annotations":{"a":"{\"data\":{\"k\":\"UHc3\"},\"kind\":\"Secret\"}\n"}},)"
       R"("data":{"k":"UHc3"}})",
       R"({"kind":"Secret","metadata":{"annotations":{"a":"{\"data\":{\"k\":\"\"},\"kind\":\"Secret\"}\n"}},)"
       R"("data":{"k":""}})"},
      {R"({"kind":"ConfigMap","data":{"secretName":"Secret"}})",
       R"({"kind":"ConfigMap","data":{"secretName":"Secret"}})"},
  };
  for (const auto& [text, kept] : json) {
    const QString input = QString::fromUtf8(text);
    EXPECT_EQ(ReadOnce::EmbeddedManifests(input), QString::fromUtf8(kept)) << text;
    EXPECT_EQ(ReadOnce::EmbeddedManifests(QString::fromUtf8(kept)), QString::fromUtf8(kept)) << text;
  }
}

// Keys their issuers publish, public keys, certificates and signatures are
// public by design: no token is read inside one, and a private key beside
// a public block or a secret key of the same issuer still goes.
TEST(SecretFormatsTest, WhatIsPublicByDesignIsKnownWhole) {
  const QString sshKey = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI" + Key(43) + " ops@acme";
  for (const QString& value : std::initializer_list<QString>{
           "pk_live_51" + Key(30),
           "pk_test_51" + Key(30),
           "pk.eyJ1IjoiYWNtZSIsImEiOiJjbDEyMyJ9." + Key(22),
           "phc_" + Key(43),
           "sb_publishable_" + Key(30),
           "FLWPUBK_TEST-" + Key(32) + "-X",
           "rzp_live_" + Key(14),
           "pub" + Key(32, u"0123456789abcdef"),
           "  " + sshKey + "  ",
           sshKey + "\n" + "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTY " + Key(40) + "\n",
           "-----BEGIN PUBLIC KEY-----\nMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE\n-----END PUBLIC KEY-----",
           "-----BEGIN PGP SIGNATURE-----\n\niQEzBAABCAAdFiEE" + Key(40) + "\n=Ab1c\n-----END PGP SIGNATURE-----\n",
           "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----",
       })
    EXPECT_TRUE(SecretFormats::IsPublicByDesign(value)) << value.toStdString();
  for (const QString& value : std::initializer_list<QString>{
           "sk_live_51" + Key(30),
           "rk_test_51" + Key(30),
           "sk.eyJ1IjoiYWNtZSIsImEiOiJjbDEyMyJ9." + Key(22),
           QString("pk_live_"),
           "pk_live_51" + Key(30) + " and more",
           QString("ssh-ed25519"),
           "ssh-ed25519 " + Key(40),
           "AGE-SECRET-KEY-1" + Key(58),
           "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----",
           "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n-----BEGIN EC PRIVATE KEY-----\nMHcC\n"
           "-----END EC PRIVATE KEY-----",
           QString(""),
       })
    EXPECT_FALSE(SecretFormats::IsPublicByDesign(value)) << value.toStdString();

  // A publishable key's run holds no other issuer's token (ClickUp's "pk_"
  // beside Stripe's "pk_live_" of the same length).
  const NothingRefused check;
  const QString clickUp = "pk_12345678_" + Key(32, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  const QString publishable = "pk_live_" + Key(40);
  EXPECT_EQ(ReadOnce::Formats("a=" + publishable + " b=" + clickUp), "a=" + publishable + " b=pk_");
  EXPECT_TRUE(SecretFormats::HoldsToken(clickUp));
  EXPECT_FALSE(SecretFormats::HoldsToken(publishable));
  EXPECT_FALSE(SecretFormats::HoldsToken(sshKey));
}

// What is no one value of a kind stays: the readers leave it, and the
// writer would refuse it as the value it is not.
TEST(SecretFormatsTest, WhatIsNoValueOfItsKindStays) {
  const QString key = "-----BEGIN RSA PRIVATE KEY-----\nMIIE\n-----END RSA PRIVATE KEY-----";
  struct Case {
    QString (*reader)(const QString&);
    QString text;
    // The value the reader leaves, and the kind it is not.
    QString value;
    ValueKind kind;
  };
  const Case cases[] = {
      // A frame's password of several words; a subprotocol of two; an
      // argument that holds a separator.
      {ReadOnce::Protocols, "*2\r\n$4\r\nAUTH\r\n$6\r\nPw a b\r\n", "Pw a b", ValueKind::Word},
      {ReadOnce::Protocols, "Sec-WebSocket-Protocol: access_token, two words", "two words", ValueKind::Word},
      {ReadOnce::Protocols, "MIGRATE h 6379 k 0 5000 AUTH2 ann p,w", "p,w", ValueKind::Word},
      // A word of a collection that holds a quote.
      {ReadOnce::Manifests, "kind: Secret\ndata: {a: Pw\"1}\n", "Pw\"1", ValueKind::Word},
      // A certificate is no secret; its lines with the END line are no key
      // block's lines.
      {[](const QString& t) { return ReadOnce::Formats(t); },
       "-----BEGIN CERTIFICATE-----\nMIIE\n-----END CERTIFICATE-----", "MIIE\n-----END", ValueKind::KeyBlock},
  };
  for (const Case& c : cases) {
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(c.reader(c.text), c.text) << c.text.toStdString();
    EXPECT_EQ(Redactions::Refused(), refused) << c.text.toStdString();
    Redactions edits(c.text);
    const qsizetype from = c.text.indexOf(c.value);
    ASSERT_GE(from, 0) << c.value.toStdString();
    edits.Whole().Take(from, from + c.value.size(), c.kind);
    EXPECT_EQ(edits.Apply(), c.text) << c.text.toStdString();
    EXPECT_EQ(edits.RefusedHere(), 1) << c.text.toStdString();
  }
}

// A token written against a key block's BEGIN or END marker stops where
// the marker's dashes begin: the marker stays for the block's reading, and
// the text reads the same when it is cleaned again. Dashes that begin no
// marker are the token's own.
TEST(SecretFormatsTest, ATokenStopsAtAKeyBlocksMarker) {
  const NothingRefused check;
  const QString begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
  const QString end = "-----END OPENSSH PRIVATE KEY-----";
  const QString slack = "xoxb-" + Key(24);
  const std::pair<QString, QString> cases[] = {
      {slack + begin + "\n" + Key(64) + "\n" + end, "xoxb-" + begin + "\n" + end},
      // Another block's BEGIN line after a token ends no block of lines:
      // the first block stays, the second goes to the text's end.
      {begin + "\nAAAA\n" + slack + begin + "\nBBBB\n", begin + "\nAAAA\nxoxb-" + begin + "\n"},
      {begin + "\nAAAA\n" + slack + end, begin + "\nAAAA\nxoxb-" + end},
      {"sk-proj-" + Key(48) + "-----BEGIN", "sk------BEGIN"},
      {slack + "----- " + Key(8), "xoxb-... " + Key(8)},
  };
  for (const auto& [text, kept] : cases) {
    EXPECT_EQ(ReadOnce::Formats(text), kept) << text.toStdString();
    EXPECT_EQ(ReadOnce::Formats(kept), kept) << text.toStdString();
  }
}

// A run of a format's characters too long for it holds no token, wherever
// a prefix stands in it, so taking tokens out of it again finds none
// either.
TEST(SecretFormatsTest, RunsTooLongForTheirFormatHoldNoToken) {
  const NothingRefused check;
  const QString runs[] = {
      QString("xoxb-").repeated(2000), QString("pypi-AgEIcHlwaS5vcmc-").repeated(100),
      QString("sk-").repeated(1000),   "ghp_" + Key(300),
      "sk-proj-" + Key(300),           "a.xoxb-" + QString("0123456789-").repeated(30),
  };
  for (const QString& run : runs) {
    EXPECT_EQ(ReadOnce::Formats(run), run) << run.left(40).toStdString();
    // A token beside the run still goes.
    EXPECT_EQ(ReadOnce::Formats(run + " xoxb-" + Key(24)), run + " xoxb-") << run.left(40).toStdString();
  }
}

// Text that ends where a longer one was cut: a token or key block the cut
// may have run through goes up to the cut, and what is left stays as it is.
TEST(SecretFormatsTest, WhatACutRunsThroughGoesUpToTheCut) {
  const NothingRefused check;
  const std::pair<QString, QString> cases[] = {
      {"note ghp_" + Key(10), "note ghp_"},
      {"xoxb-" + Key(200), "xoxb-"},
      {"sk-fashion-collec", "sk-"},
      // Too long for a token already: it was none.
      {QString("xoxb-").repeated(2000), QString("xoxb-").repeated(2000)},
      {"a\n-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXkt", "a\n-----BEGIN OPENSSH PRIVATE KEY-----\n"},
      {"-----BEGIN OPENSSH PRIVATE KEY-----b3BlbnNzaC1rZXkt", "-----BEGIN OPENSSH PRIVATE KEY-----"},
      // (Other text before its BEGIN marker on its line.)
      {"a -----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXkt", "a -----BEGIN OPENSSH PRIVATE KEY-----\n"},
      // An END line cut short still ends the block.
      {"-----BEGIN RSA PRIVATE KEY-----\nMIIE\n-----END RSA PRI", "-----BEGIN RSA PRIVATE KEY-----\n-----END RSA PRI"},
      // A JSON string shown as text: its escaped line end ends the BEGIN line.
      {"[\"-----BEGIN RSA PRIVATE KEY-----\\nMIIEowIBAAKCAQEA", "[\"-----BEGIN RSA PRIVATE KEY-----\\n"},
      // Before the cut, as anywhere.
      {"ghp_" + Key(36) + " then xoxb-" + Key(300) + " x", "ghp_... then xoxb-" + Key(300) + " x"},
      // A list of macaroons: each up to the cut.
      {"FlyV1 fm2_" + Key(120) + "," + Key(20), "FlyV1 fm2_,"},
      {"-----BEGIN", "-----BEGIN"},
  };
  for (const auto& [text, kept] : cases) {
    EXPECT_EQ(WithoutBeforeCut(text), kept) << text.left(60).toStdString();
    EXPECT_EQ(WithoutBeforeCut(kept), kept) << kept.left(60).toStdString();
  }
  // A whole key block written in a JSON string loses its key and nothing
  // else, its escaped line ends included.
  const QString json = "\"-----BEGIN RSA PRIVATE KEY-----\\n" + Key(64) + "\\n-----END RSA PRIVATE KEY-----\\n\"";
  EXPECT_EQ(ReadOnce::Formats(json), "\"-----BEGIN RSA PRIVATE KEY-----\\n-----END RSA PRIVATE KEY-----\\n\"");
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
