#include "tools/cleaner/SecretFormats.h"

#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/SecretShapes.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WebhookUrls.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace SecretFormats {

namespace {

using TextLexer::IsBlank;
using TextLexer::IsLineEnd;
using TextLexer::IsQuote;
using TextLexer::LineStart;

// The characters that may follow a token's prefix.
enum class Chars {
  Alnum,           // A-Z a-z 0-9
  AlnumUnder,      // and "_"
  AlnumDash,       // and "-"
  Base64Url,       // A-Z a-z 0-9 "-" "_"
  Base64UrlDot,    // and "."
  Base64UrlEqual,  // and "="
  Hex,             // 0-9 a-f A-F
  Letters,         // A-Z a-z
  Base64,          // A-Z a-z 0-9 "+" "/" "="
  Base64Under,     // and "_"
  Base64Comma,     // and ","
  Base64UrlColon,  // A-Z a-z 0-9 "-" "_" ":"
  UrlEncoded,      // A-Z a-z 0-9 "-" "_" "%"
  AlnumDot,        // A-Z a-z 0-9 "."
  AlnumDollar,     // A-Z a-z 0-9 "$"
  AlnumBangDot,    // A-Z a-z 0-9 "!" "."
  HexDash,         // 0-9 a-f A-F "-"
  UpperDash,       // A-Z 0-9 "-"
};

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiAlnum(char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

bool Allows(Chars chars, char16_t c) {
  switch (chars) {
    case Chars::Alnum:
      return IsAsciiAlnum(c);
    case Chars::AlnumUnder:
      return IsAsciiAlnum(c) || c == u'_';
    case Chars::AlnumDash:
      return IsAsciiAlnum(c) || c == u'-';
    case Chars::Base64Url:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_';
    case Chars::Base64UrlDot:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u'.';
    case Chars::Base64UrlEqual:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u'=';
    case Chars::Hex:
      return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    case Chars::Letters:
      return IsAsciiLetter(c);
    case Chars::Base64:
      return IsAsciiAlnum(c) || c == u'+' || c == u'/' || c == u'=';
    case Chars::Base64Under:
      return IsAsciiAlnum(c) || c == u'+' || c == u'/' || c == u'=' || c == u'_';
    case Chars::Base64Comma:
      return IsAsciiAlnum(c) || c == u'+' || c == u'/' || c == u'=' || c == u',';
    case Chars::Base64UrlColon:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u':';
    case Chars::UrlEncoded:
      return IsAsciiAlnum(c) || c == u'-' || c == u'_' || c == u'%';
    case Chars::AlnumDot:
      return IsAsciiAlnum(c) || c == u'.';
    case Chars::AlnumDollar:
      return IsAsciiAlnum(c) || c == u'$';
    case Chars::AlnumBangDot:
      return IsAsciiAlnum(c) || c == u'!' || c == u'.';
    case Chars::HexDash:
      return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'-';
    case Chars::UpperDash:
      return IsAsciiDigit(c) || (c >= u'A' && c <= u'Z') || c == u'-';
  }
  return false;
}

struct Format {
  QLatin1StringView prefix;
  Chars chars;
  // How many characters follow the prefix.
  int least;
  int most;
  // What follows mixes capitals, small letters and digits, as random keys
  // do and words joined by dashes do not.
  bool mixed = false;
};

// Prefixes are matched as written (letter case counts). The shapes are the
// issuers' own, a little wider where an issuer has changed a length.
const Format kFormats[] = {
    // GitHub: personal access token (classic), OAuth access token,
    // user-to-server, server-to-server and refresh tokens; fine-grained
    // personal access token.
    {QLatin1StringView("ghp_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("gho_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("ghu_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("ghs_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("ghr_"), Chars::Alnum, 30, 255},
    {QLatin1StringView("github_pat_"), Chars::AlnumUnder, 40, 255},
    // GitLab: personal, deploy, runner, pipeline trigger, CI/CD job, feed,
    // incoming mail, agent, SCIM and OAuth application tokens.
    {QLatin1StringView("glpat-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("gldt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glrt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glptt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glcbt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glft-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glimt-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glagent-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("glsoat-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("gloas-"), Chars::Base64Url, 20, 255},
    // Slack: bot, user, workspace access, refresh and configuration tokens,
    // app-level tokens.
    {QLatin1StringView("xoxb-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxp-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxa-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxr-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxs-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxe-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxe.xoxp-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xapp-"), Chars::AlnumDash, 10, 255},
    // Slack: client tokens, and the "d" cookie that goes with them
    // (percent-encoded).
    {QLatin1StringView("xoxc-"), Chars::AlnumDash, 10, 255},
    {QLatin1StringView("xoxd-"), Chars::UrlEncoded, 10, 512},
    // Stripe: secret and restricted keys, live and test; webhook signing
    // secrets, which Svix (and the services that sign with it) writes in
    // base64. (Publishable keys, pk_, are public.)
    {QLatin1StringView("sk_live_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("sk_test_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("rk_live_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("rk_test_"), Chars::Alnum, 16, 255},
    {QLatin1StringView("whsec_"), Chars::Base64, 16, 255},
    // OpenAI ("sk-", "sk-proj-", "sk-svcacct-") and Anthropic ("sk-ant-")
    // API keys.
    {QLatin1StringView("sk-"), Chars::Base64Url, 32, 255, true},
    // Google API keys.
    {QLatin1StringView("AIza"), Chars::Base64Url, 35, 35},
    // npm access tokens.
    {QLatin1StringView("npm_"), Chars::Alnum, 36, 36},
    // PyPI API tokens (a macaroon whose header names pypi.org).
    {QLatin1StringView("pypi-AgEIcHlwaS5vcmc"), Chars::Base64Url, 50, 1000},
    // SendGrid API keys: SG.<22>.<43>.
    {QLatin1StringView("SG."), Chars::Base64UrlDot, 60, 80},
    // Shopify: admin API access, custom app, partner and shared secrets.
    {QLatin1StringView("shpat_"), Chars::Hex, 32, 32},
    {QLatin1StringView("shpca_"), Chars::Hex, 32, 32},
    {QLatin1StringView("shppa_"), Chars::Hex, 32, 32},
    {QLatin1StringView("shpss_"), Chars::Hex, 32, 32},
    // Hugging Face user access tokens.
    {QLatin1StringView("hf_"), Chars::Letters, 30, 40},
    // DigitalOcean: personal access, OAuth and refresh tokens.
    {QLatin1StringView("dop_v1_"), Chars::Hex, 64, 64},
    {QLatin1StringView("doo_v1_"), Chars::Hex, 64, 64},
    {QLatin1StringView("dor_v1_"), Chars::Hex, 64, 64},
    // HashiCorp Vault: service, batch and recovery tokens.
    {QLatin1StringView("hvs."), Chars::Base64Url, 24, 255},
    {QLatin1StringView("hvb."), Chars::Base64Url, 24, 255},
    {QLatin1StringView("hvr."), Chars::Base64Url, 24, 255},
    // Postman API keys.
    {QLatin1StringView("PMAK-"), Chars::AlnumDash, 50, 80},
    // Linear API keys.
    {QLatin1StringView("lin_api_"), Chars::Alnum, 32, 64},
    // Databricks personal access tokens.
    {QLatin1StringView("dapi"), Chars::Hex, 32, 32},
    // Atlassian API tokens.
    {QLatin1StringView("ATATT"), Chars::Base64UrlEqual, 50, 300},
    // Mailgun API keys.
    {QLatin1StringView("key-"), Chars::Hex, 32, 32},
    // Square access tokens and application secrets.
    {QLatin1StringView("sq0atp-"), Chars::Base64Url, 22, 64},
    {QLatin1StringView("sq0csp-"), Chars::Base64Url, 22, 64},
    // Doppler: personal, service, service account and CLI tokens.
    {QLatin1StringView("dp.pt."), Chars::Alnum, 40, 64},
    {QLatin1StringView("dp.st."), Chars::Base64UrlDot, 40, 80},
    {QLatin1StringView("dp.sa."), Chars::Alnum, 40, 64},
    {QLatin1StringView("dp.ct."), Chars::Alnum, 40, 64},
    // Notion integration tokens.
    {QLatin1StringView("secret_"), Chars::Alnum, 43, 43},
    {QLatin1StringView("ntn_"), Chars::Alnum, 40, 60},
    // Grafana service account tokens.
    {QLatin1StringView("glsa_"), Chars::AlnumUnder, 32, 64},
    // age encryption secret keys.
    {QLatin1StringView("AGE-SECRET-KEY-1"), Chars::Alnum, 58, 58},

    // Cloud providers.
    // Google: OAuth 2.0 access tokens, OAuth client secrets, refresh tokens.
    {QLatin1StringView("ya29."), Chars::Base64Url, 30, 2048},
    {QLatin1StringView("GOCSPX-"), Chars::Base64Url, 28, 28},
    {QLatin1StringView("1//0"), Chars::Base64Url, 40, 512},
    // AWS: session tokens of the security token service (the base64 of
    // their fixed header, in the older and the current form).
    {QLatin1StringView("FwoGZXIvYXdzE"), Chars::Base64, 100, 2048},
    {QLatin1StringView("IQoJb3JpZ2luX2Vj"), Chars::Base64, 100, 2048},
    // Cloudflare: Origin CA keys, v1.0-<24 hex>-<146 hex>.
    {QLatin1StringView("v1.0-"), Chars::HexDash, 171, 171},
    // Yandex Cloud: OAuth tokens and API keys.
    {QLatin1StringView("y0_"), Chars::Base64Url, 50, 80},
    {QLatin1StringView("AQVN"), Chars::Base64Url, 35, 38},
    // Salesforce: session ids and access tokens, <org id>!<token>.
    {QLatin1StringView("00D"), Chars::AlnumBangDot, 100, 130},

    // Platforms that run and host applications.
    // Heroku: API keys.
    {QLatin1StringView("HRKU-"), Chars::Base64Url, 58, 64},
    // Fly.io: deploy and org tokens, and the macaroons ("FlyV1 fm2_...,fm2_...").
    {QLatin1StringView("fo1_"), Chars::Base64Url, 43, 43},
    {QLatin1StringView("fm1a_"), Chars::Base64Comma, 100, 4096},
    {QLatin1StringView("fm1r_"), Chars::Base64Comma, 100, 4096},
    {QLatin1StringView("fm2_"), Chars::Base64Comma, 100, 4096},
    // Netlify: personal access tokens.
    {QLatin1StringView("nfp_"), Chars::Alnum, 36, 40},
    // Render: API keys.
    {QLatin1StringView("rnd_"), Chars::Alnum, 28, 40},
    // Deno Deploy: personal access tokens.
    {QLatin1StringView("ddp_"), Chars::Alnum, 36, 36},
    // Neon: API keys.
    {QLatin1StringView("napi_"), Chars::Alnum, 60, 70},
    // Supabase: management API tokens and secret API keys.
    {QLatin1StringView("sbp_"), Chars::Hex, 40, 40},
    {QLatin1StringView("sb_secret_"), Chars::Base64Url, 20, 80},
    // PlanetScale: service tokens, database passwords, OAuth tokens.
    {QLatin1StringView("pscale_tkn_"), Chars::Base64UrlEqual, 32, 64},
    {QLatin1StringView("pscale_pw_"), Chars::Base64UrlEqual, 32, 64},
    {QLatin1StringView("pscale_oauth_"), Chars::Base64UrlEqual, 32, 64},
    // Tailscale: auth, API, OAuth client, SCIM and webhook keys.
    {QLatin1StringView("tskey-"), Chars::AlnumDash, 30, 120},

    // Observability and error tracking.
    // Dynatrace: API tokens (dt0c01.<24>.<64>) and platform tokens.
    {QLatin1StringView("dt0c01."), Chars::AlnumDot, 89, 89},
    {QLatin1StringView("dt0s01."), Chars::AlnumDot, 80, 120},
    {QLatin1StringView("dt0s02."), Chars::AlnumDot, 80, 120},
    // New Relic: user and admin API keys, insights insert and query keys,
    // browser keys, REST API keys.
    {QLatin1StringView("NRAK-"), Chars::Alnum, 27, 27},
    {QLatin1StringView("NRAA-"), Chars::Alnum, 27, 27},
    {QLatin1StringView("NRII-"), Chars::Base64Url, 32, 32},
    {QLatin1StringView("NRIQ-"), Chars::Base64Url, 32, 32},
    {QLatin1StringView("NRJS-"), Chars::Hex, 19, 19},
    {QLatin1StringView("NRRA-"), Chars::Alnum, 42, 42},
    // Grafana: Cloud access policy tokens, and API keys (the base64 of
    // {"k":...).
    {QLatin1StringView("glc_"), Chars::Base64, 32, 400},
    {QLatin1StringView("eyJrIjoi"), Chars::Base64, 50, 200},
    // Honeycomb: ingest and management keys, classic and environment.
    {QLatin1StringView("hcaik_"), Chars::Alnum, 20, 80},
    {QLatin1StringView("hcxik_"), Chars::Alnum, 20, 80},
    {QLatin1StringView("hcamk_"), Chars::Alnum, 20, 80},
    {QLatin1StringView("hcxmk_"), Chars::Alnum, 20, 80},
    // Axiom: API and personal tokens.
    {QLatin1StringView("xaat-"), Chars::HexDash, 36, 36},
    {QLatin1StringView("xapt-"), Chars::HexDash, 36, 36},
    // Sentry: organization and user auth tokens.
    {QLatin1StringView("sntrys_"), Chars::Base64Under, 60, 512},
    {QLatin1StringView("sntryu_"), Chars::Hex, 64, 64},
    // Honeybadger: personal auth tokens.
    {QLatin1StringView("hbp_"), Chars::Alnum, 36, 36},

    // Infrastructure as code, secrets and build services.
    // Pulumi: access tokens.
    {QLatin1StringView("pul-"), Chars::Hex, 40, 40},
    // Doppler: SCIM and audit tokens.
    {QLatin1StringView("dp.scim."), Chars::Alnum, 40, 64},
    {QLatin1StringView("dp.audit."), Chars::Alnum, 40, 64},
    // 1Password: service account tokens and account secret keys.
    {QLatin1StringView("ops_eyJ"), Chars::Base64UrlEqual, 100, 2048},
    {QLatin1StringView("A3-"), Chars::UpperDash, 34, 40},
    // GitLab: feature flag client tokens, runner registration tokens.
    {QLatin1StringView("glffct-"), Chars::Base64Url, 20, 255},
    {QLatin1StringView("GR1348941"), Chars::Base64Url, 20, 20},
    // Atlassian: organization admin API keys.
    {QLatin1StringView("ATCTT"), Chars::Base64UrlEqual, 50, 300},
    // Bitbucket: app passwords.
    {QLatin1StringView("ATBB"), Chars::Alnum, 28, 40},
    // JFrog: reference tokens (the base64 of "reftkn:01:") and API keys.
    {QLatin1StringView("cmVmdGtuOjAxOj"), Chars::Alnum, 50, 60},
    {QLatin1StringView("AKCp"), Chars::Alnum, 65, 75},
    // Docker Hub: personal and organization access tokens.
    {QLatin1StringView("dckr_pat_"), Chars::Base64Url, 27, 32},
    {QLatin1StringView("dckr_oat_"), Chars::Base64Url, 27, 32},
    // CircleCI: personal API tokens.
    {QLatin1StringView("CCIPAT_"), Chars::AlnumUnder, 60, 66},
    // Buildkite: user API access tokens.
    {QLatin1StringView("bkua_"), Chars::Hex, 40, 40},
    // SonarQube: user, project and global analysis tokens.
    {QLatin1StringView("squ_"), Chars::Hex, 40, 40},
    {QLatin1StringView("sqp_"), Chars::Hex, 40, 40},
    {QLatin1StringView("sqa_"), Chars::Hex, 40, 40},
    // Package registries: RubyGems, NuGet, crates.io, Clojars API keys.
    {QLatin1StringView("rubygems_"), Chars::Hex, 48, 48},
    {QLatin1StringView("oy2"), Chars::Alnum, 43, 43},
    {QLatin1StringView("cio"), Chars::Alnum, 32, 32, true},
    {QLatin1StringView("CLOJARS_"), Chars::Hex, 60, 60},

    // Models and data services.
    // OpenRouter and DeepSeek-style keys of lower-case hex, Langfuse secret
    // keys, ElevenLabs API keys: "sk" keys that are not of mixed case.
    {QLatin1StringView("sk-or-v1-"), Chars::Hex, 64, 64},
    {QLatin1StringView("sk-lf-"), Chars::HexDash, 36, 36},
    {QLatin1StringView("sk_"), Chars::Hex, 48, 48},
    // Groq, Perplexity, Replicate and xAI API keys.
    {QLatin1StringView("gsk_"), Chars::Alnum, 52, 52},
    {QLatin1StringView("pplx-"), Chars::Alnum, 48, 48},
    {QLatin1StringView("r8_"), Chars::Alnum, 37, 37},
    {QLatin1StringView("xai-"), Chars::Alnum, 80, 80},
    // LangSmith: personal and service keys (lsv2_pt_..., lsv2_sk_...).
    {QLatin1StringView("lsv2_"), Chars::AlnumUnder, 40, 60},
    // Hugging Face: organization API tokens.
    {QLatin1StringView("api_org_"), Chars::Letters, 34, 34},
    // Pinecone: API keys.
    {QLatin1StringView("pcsk_"), Chars::AlnumUnder, 50, 80},

    // Services for work, design and content.
    // Figma: personal access tokens.
    {QLatin1StringView("figd_"), Chars::Base64Url, 38, 45},
    // Airtable: personal access tokens, pat<14>.<64 hex>.
    {QLatin1StringView("pat"), Chars::AlnumDot, 79, 79, true},
    // Contentful: personal access tokens.
    {QLatin1StringView("CFPAT-"), Chars::Base64Url, 43, 43},
    // Dropbox: short-lived access tokens.
    {QLatin1StringView("sl."), Chars::Base64Url, 130, 1500},
    {QLatin1StringView("sl.u."), Chars::Base64Url, 130, 1500},
    // Linear: OAuth access tokens.
    {QLatin1StringView("lin_oauth_"), Chars::Hex, 64, 64},
    // Prefect: user and service account API keys.
    {QLatin1StringView("pnu_"), Chars::Alnum, 36, 36},
    {QLatin1StringView("pnb_"), Chars::Alnum, 36, 36},
    // ClickUp: personal API tokens, pk_<user id>_<32>.
    {QLatin1StringView("pk_"), Chars::AlnumUnder, 40, 44},
    // Typeform and Frame.io: personal access tokens.
    {QLatin1StringView("tfp_"), Chars::Base64UrlDot, 40, 70},
    {QLatin1StringView("fio-u-"), Chars::Base64Url, 64, 64},
    // ReadMe: API keys.
    {QLatin1StringView("rdme_"), Chars::Alnum, 70, 70},
    // HubSpot: private app access tokens, by data centre.
    {QLatin1StringView("pat-na1-"), Chars::HexDash, 36, 36},
    {QLatin1StringView("pat-eu1-"), Chars::HexDash, 36, 36},
    // Intercom: access tokens (the base64 of "tok:").
    {QLatin1StringView("dG9rOi"), Chars::Base64, 40, 80},
    // Mapbox: secret access tokens (public ones begin "pk.").
    {QLatin1StringView("sk.eyJ"), Chars::Base64UrlDot, 60, 300},

    // Mail, payments and shipping.
    // Brevo (Sendinblue): API and SMTP keys.
    {QLatin1StringView("xkeysib-"), Chars::AlnumDash, 81, 81},
    {QLatin1StringView("xsmtpsib-"), Chars::AlnumDash, 81, 81},
    // Mailchimp Transactional (Mandrill): API keys.
    {QLatin1StringView("md-"), Chars::Base64Url, 22, 22, true},
    // PayPal Braintree: access tokens.
    {QLatin1StringView("access_token$production$"), Chars::AlnumDollar, 49, 49},
    {QLatin1StringView("access_token$sandbox$"), Chars::AlnumDollar, 49, 49},
    // Plaid: access tokens by environment.
    {QLatin1StringView("access-production-"), Chars::HexDash, 36, 36},
    {QLatin1StringView("access-development-"), Chars::HexDash, 36, 36},
    {QLatin1StringView("access-sandbox-"), Chars::HexDash, 36, 36},
    // Square: access tokens of the current form.
    {QLatin1StringView("EAAA"), Chars::Base64Url, 60, 60},
    // Flutterwave: secret keys, live and test.
    {QLatin1StringView("FLWSECK-"), Chars::AlnumDash, 34, 34},
    {QLatin1StringView("FLWSECK_TEST-"), Chars::AlnumDash, 34, 34},
    // Shippo, EasyPost and Duffel: API keys, live and test.
    {QLatin1StringView("shippo_live_"), Chars::Hex, 40, 40},
    {QLatin1StringView("shippo_test_"), Chars::Hex, 40, 40},
    {QLatin1StringView("EZAK"), Chars::Alnum, 54, 54},
    {QLatin1StringView("EZTK"), Chars::Alnum, 54, 54},
    {QLatin1StringView("duffel_live_"), Chars::Base64Url, 43, 43},
    {QLatin1StringView("duffel_test_"), Chars::Base64Url, 43, 43},

    // Social and chat platforms.
    // Meta (Facebook, Instagram, WhatsApp Business): access tokens.
    {QLatin1StringView("EAA"), Chars::Alnum, 100, 512, true},
    // X (Twitter): app-only bearer tokens.
    {QLatin1StringView("AAAAAAAAAAAAAAAAAAAAA"), Chars::UrlEncoded, 50, 200},
    // Firebase Cloud Messaging: legacy server keys, AAAA<7>:APA91b<134>.
    {QLatin1StringView("AAAA"), Chars::Base64UrlColon, 140, 160, true},
    // Twitch: chat (IRC) OAuth tokens.
    {QLatin1StringView("oauth:"), Chars::Alnum, 30, 30},
};

// Keys their issuers make to be published: written into web pages and apps,
// they name an account and open nothing that must be kept. They stay
// whatever name they go by, and no secret format is read inside one (a
// Stripe "pk_live_" key is no ClickUp "pk_" token).
const Format kPublicFormats[] = {
    // Stripe, Clerk and Paystack publishable keys.
    {QLatin1StringView("pk_live_"), Chars::AlnumUnder, 8, 255},
    // AWS access key ids, which name the key whose secret goes beside
    // them (long-lived and temporary).
    {QLatin1StringView("AKIA"), Chars::Alnum, 16, 16},
    {QLatin1StringView("ASIA"), Chars::Alnum, 16, 16},
    {QLatin1StringView("pk_test_"), Chars::AlnumUnder, 8, 255},
    // Mapbox public access tokens (secret ones begin "sk.").
    {QLatin1StringView("pk.eyJ"), Chars::Base64UrlDot, 20, 1000},
    // PostHog project API keys, which its browser library sends.
    {QLatin1StringView("phc_"), Chars::Alnum, 20, 80},
    // Supabase publishable keys.
    {QLatin1StringView("sb_publishable_"), Chars::Base64Url, 16, 80},
    // Flutterwave public keys.
    {QLatin1StringView("FLWPUBK-"), Chars::AlnumDash, 20, 64},
    {QLatin1StringView("FLWPUBK_TEST-"), Chars::AlnumDash, 20, 64},
    // Razorpay key ids (the secret beside one has no prefix).
    {QLatin1StringView("rzp_live_"), Chars::Alnum, 8, 32},
    {QLatin1StringView("rzp_test_"), Chars::Alnum, 8, 32},
    // Square application ids.
    {QLatin1StringView("sq0idp-"), Chars::Base64Url, 16, 64},
    {QLatin1StringView("sandbox-sq0idb-"), Chars::Base64Url, 16, 64},
    // Datadog client tokens, which browser monitoring sends.
    {QLatin1StringView("pub"), Chars::Hex, 32, 32},
    // age recipients and Nostr public keys (bech32).
    {QLatin1StringView("age1"), Chars::Alnum, 58, 58},
    {QLatin1StringView("npub1"), Chars::Alnum, 58, 58},
};

// AWS access key ids: long-term (AKIA), temporary (ASIA) and the older
// kinds (ABIA, ACCA), each followed by 16 capitals and digits.
const QLatin1StringView kAwsKeyIdPrefixes[] = {QLatin1StringView("AKIA"), QLatin1StringView("ASIA"),
                                               QLatin1StringView("ABIA"), QLatin1StringView("ACCA")};
constexpr int kAwsKeyIdTail = 16;
// AWS secret access keys: 40 characters of base64 without padding.
constexpr int kAwsSecretLength = 40;

// The formats whose prefix begins with each ASCII character, in the
// table's order, for a quick test of each place.
const std::vector<const Format*>& FormatsBeginningWith(char16_t c) {
  static const auto byFirst = [] {
    std::array<std::vector<const Format*>, 128> formats;
    for (const Format& format : kFormats) formats[format.prefix.front().unicode()].push_back(&format);
    return formats;
  }();
  static const std::vector<const Format*> none;
  return c < byFirst.size() ? byFirst[c] : none;
}

// True when `text` holds `prefix` at `at`; its first character is known to.
bool HoldsPrefix(QStringView text, qsizetype at, QLatin1StringView prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (qsizetype i = 1; i < prefix.size(); ++i)
    if (text.at(at + i).unicode() != static_cast<uchar>(prefix.at(i).toLatin1())) return false;
  return true;
}

// True when nothing that would join a token stands before `at`.
bool StartsWord(QStringView text, qsizetype at) { return at == 0 || !IsAsciiAlnum(text.at(at - 1).unicode()); }

// The ends of runs of a kind of character, each run walked once however
// many places inside it are asked about: a run of a prefix written again
// and again ("xoxb-xoxb-...") costs what its length does.
class Runs {
 public:
  explicit Runs(QStringView text) : mText(text) {}

  // Where the run of `chars` characters that begins at `from` ends.
  qsizetype EndFrom(Chars chars, qsizetype from) {
    Known* known = nullptr;
    for (Known& candidate : mKnown)
      if (candidate.chars == chars) known = &candidate;
    if (known == nullptr) known = &mKnown.emplace_back(Known{chars, 0, -1});
    // Every character from `start` up to `end` is of the kind.
    if (from >= known->start && from <= known->end) return known->end;
    qsizetype end = from;
    while (end < mText.size() && Allows(chars, mText.at(end).unicode()) && !TextLexer::IsKeyMarkerAt(mText, end)) ++end;
    *known = {chars, from, end};
    return end;
  }

 private:
  struct Known {
    Chars chars;
    qsizetype start;
    qsizetype end;
  };
  QStringView mText;
  std::vector<Known> mKnown;
};

// What a place holds for one format: where the run of its characters after
// its prefix ends, and whether that run is its token.
struct Candidate {
  bool prefixed = false;
  bool token = false;
  qsizetype end = 0;
};

// The token of `format` at `at`, where a word starts. With `cutAtEnd`, a run
// that reaches the end of the text may have gone on past it: unless it is
// too long already, it may be a token, whatever its length and letters.
Candidate TokenAt(QStringView text, qsizetype at, const Format& format, Runs& runs, bool cutAtEnd) {
  if (!HoldsPrefix(text, at, format.prefix)) return {};
  const qsizetype start = at + format.prefix.size();
  const qsizetype end = runs.EndFrom(format.chars, start);
  const qsizetype length = end - start;
  if (length > format.most) return {true, false, end};
  if (cutAtEnd && end == text.size()) return {true, true, end};
  if (length < format.least) return {true, false, end};
  if (format.mixed) {
    const QStringView tail = text.sliced(start, length);
    const auto has = [&](auto test) {
      return std::any_of(tail.begin(), tail.end(), [&](QChar c) { return test(c.unicode()); });
    };
    if (!has([](char16_t c) { return c >= u'A' && c <= u'Z'; }) ||
        !has([](char16_t c) { return c >= u'a' && c <= u'z'; }) || !has(IsAsciiDigit))
      return {true, false, end};
  }
  return {true, true, end};
}

bool IsAwsSecretChar(char16_t c) { return IsAsciiAlnum(c) || c == u'/' || c == u'+'; }

// A run of 40 characters at `at` shaped as an AWS secret access key: none of
// its characters around it, capitals and small letters mixed (a hex digest
// of the same length has one case), and a digit, "/" or "+" in it.
bool AwsSecretAt(QStringView text, qsizetype at) {
  if (at > 0 && (IsAwsSecretChar(text.at(at - 1).unicode()) || text.at(at - 1) == u'=')) return false;
  if (at + kAwsSecretLength > text.size()) return false;
  const qsizetype end = at + kAwsSecretLength;
  if (end < text.size() && (IsAwsSecretChar(text.at(end).unicode()) || text.at(end) == u'=')) return false;
  bool upper = false, lower = false, other = false;
  for (qsizetype i = at; i < end; ++i) {
    const char16_t c = text.at(i).unicode();
    if (!IsAwsSecretChar(c)) return false;
    upper = upper || (c >= u'A' && c <= u'Z');
    lower = lower || (c >= u'a' && c <= u'z');
    other = other || !IsAsciiLetter(c);
  }
  return upper && lower && other;
}

constexpr QLatin1StringView kPemBegin("-----BEGIN ");
constexpr QLatin1StringView kPemEnd("-----END ");
constexpr QLatin1StringView kPemDashes("-----");

// Where the marker at `at` that `opening` begins ("-----BEGIN ") ends: a
// label of capitals, digits and spaces, then dashes. -1 when there is
// none.
qsizetype MarkerEnd(QStringView text, qsizetype at, QLatin1StringView opening, QStringView* label = nullptr) {
  if (!text.sliced(at).startsWith(opening)) return -1;
  const qsizetype labelStart = at + opening.size();
  qsizetype labelEnd = labelStart;
  while (labelEnd < text.size() && labelEnd - labelStart <= 64) {
    const QChar c = text.at(labelEnd);
    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ')) break;
    ++labelEnd;
  }
  if (!text.sliced(labelEnd).startsWith(kPemDashes)) return -1;
  if (label != nullptr) *label = text.sliced(labelStart, labelEnd - labelStart);
  return labelEnd + kPemDashes.size();
}

// For a PEM BEGIN marker at `at` whose label names a private key ("RSA
// PRIVATE KEY", "OPENSSH PRIVATE KEY", "PGP PRIVATE KEY BLOCK"): where the
// marker ends. -1 for any other text.
qsizetype PrivateKeyBeginAt(QStringView text, qsizetype at) {
  QStringView label;
  const qsizetype end = MarkerEnd(text, at, kPemBegin, &label);
  if (end < 0 ||
      !(label.endsWith(QLatin1StringView("PRIVATE KEY")) || label.endsWith(QLatin1StringView("PRIVATE KEY BLOCK"))))
    return -1;
  return end;
}

bool OnlyBlanks(QStringView text, qsizetype from, qsizetype to) {
  for (qsizetype at = from; at < to; ++at)
    if (!IsBlank(text.at(at))) return false;
  return true;
}

// The first BEGIN or END marker at or after `from`, or -1.
qsizetype NextMarker(QStringView text, qsizetype from) {
  for (qsizetype at = text.indexOf(kPemDashes, from); at >= 0; at = text.indexOf(kPemDashes, at + 1)) {
    const QStringView rest = text.sliced(at + kPemDashes.size());
    if (rest.startsWith(QLatin1StringView("BEGIN")) || rest.startsWith(QLatin1StringView("END"))) return at;
  }
  return -1;
}

// The length of a line end written as an escape at `at` ("\n" in a JSON
// string shown as text), or 0.
qsizetype EscapedLineEndAt(QStringView text, qsizetype at) {
  for (QLatin1StringView end : {QLatin1StringView("\\r\\n"), QLatin1StringView("\\n"), QLatin1StringView("\\r")})
    if (text.sliced(at).startsWith(end)) return end.size();
  return 0;
}

// The end of the string that a key block written with escaped line ends
// stands in: its closing quote, else the end of its line.
qsizetype EscapedBlockEnd(QStringView text, qsizetype from) {
  for (qsizetype at = from; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (c == u'\\') {
      ++at;
      continue;
    }
    if (IsQuote(c) || IsLineEnd(c)) return at;
  }
  return text.size();
}

// A piece [from, to) of a text.
struct Span {
  qsizetype from;
  qsizetype to;
};

// The key of the block whose BEGIN marker ends at `markerEnd`, where the
// key begins on the marker's line: on that line alone, up to its END
// marker (or to the end of a text that ends there), it is one word, or the
// content of the string that holds the whole block. Returns where reading
// goes on; adds the key proposed to `keys`.
qsizetype ProposeOneLineKey(const Reading& reading, qsizetype begin, qsizetype markerEnd, std::vector<Span>& keys) {
  const QStringView text = reading.Text();
  // (Read no further than the next marker, so that many blocks on one
  // line cost what the line does.)
  const qsizetype marker = NextMarker(text, markerEnd);
  qsizetype keyEnd = marker < 0 ? text.size() : marker;
  for (qsizetype at = markerEnd; at < keyEnd; ++at)
    if (IsLineEnd(text.at(at))) return at;  // the key runs on to lines of its own
  qsizetype keyStart = markerEnd;
  while (keyStart < keyEnd && IsBlank(text.at(keyStart))) ++keyStart;
  while (keyEnd > keyStart && IsBlank(text.at(keyEnd - 1))) --keyEnd;
  if (keyStart == keyEnd) return markerEnd;
  // A key is base64, its line ends turned into blanks at most: any other
  // text after the marker is none.
  bool blank = false;
  for (qsizetype at = keyStart; at < keyEnd; ++at) {
    const char16_t c = text.at(at).unicode();
    if (IsBlank(text.at(at)))
      blank = true;
    else if (!IsAsciiAlnum(c) && c != u'+' && c != u'/' && c != u'=')
      return keyEnd;
  }
  ValueKind kind = ValueKind::Word;
  if (blank) {
    // Its line ends turned into blanks, inside a string that holds the
    // block whole.
    const qsizetype close =
        marker >= 0 && begin > 0 && IsQuote(text.at(begin - 1)) ? MarkerEnd(text, marker, kPemEnd) : -1;
    if (close < 0 || close >= text.size() || text.at(close) != text.at(begin - 1)) return keyEnd;
    // (Its quote must open a string as its line reads: one inside another
    // string holds no block of its own.)
    const QChar quote = text.at(begin - 1);
    if (TextLexer::QuoteState(text).OpenAt(keyStart) != quote ||
        TextLexer::ClosingQuote(text, keyStart, quote) < keyEnd)
      return keyEnd;
    kind = ValueKind::Quoted;
  }
  reading.Take(keyStart, keyEnd, kind);
  keys.push_back({keyStart, keyEnd});
  return keyEnd;
}

// Where the run of a publishable key whose prefix stands at `at` ends, or
// -1 when none does.
qsizetype PublicRunEnd(QStringView text, qsizetype at) {
  for (const Format& format : kPublicFormats) {
    if (text.at(at) != format.prefix.front() || !HoldsPrefix(text, at, format.prefix)) continue;
    qsizetype end = at + format.prefix.size();
    while (end < text.size() && Allows(format.chars, text.at(end).unicode()) && !TextLexer::IsKeyMarkerAt(text, end))
      ++end;
    return end;
  }
  return -1;
}

// PEM labels of what is published by design: public keys, certificates and
// their requests and revocation lists, and signatures (a signed commit's or
// tag's).
const QLatin1StringView kPublicLabels[] = {
    QLatin1StringView("PUBLIC KEY"),
    QLatin1StringView("RSA PUBLIC KEY"),
    QLatin1StringView("EC PUBLIC KEY"),
    QLatin1StringView("DSA PUBLIC KEY"),
    QLatin1StringView("SSH2 PUBLIC KEY"),
    QLatin1StringView("CERTIFICATE"),
    QLatin1StringView("TRUSTED CERTIFICATE"),
    QLatin1StringView("CERTIFICATE REQUEST"),
    QLatin1StringView("NEW CERTIFICATE REQUEST"),
    QLatin1StringView("X509 CRL"),
    QLatin1StringView("PGP PUBLIC KEY BLOCK"),
    QLatin1StringView("PGP SIGNATURE"),
    QLatin1StringView("SSH SIGNATURE"),
    QLatin1StringView("SIGNATURE"),
};

// A line of an authorized_keys or known_hosts file: a key's kind
// ("ssh-ed25519", "ecdsa-sha2-nistp256", "sk-ssh-ed25519@openssh.com"), its
// base64 (which begins "AAAA", the length of the kind's name) and a
// comment.
bool IsSshPublicKeyLine(QStringView line) {
  qsizetype kindEnd = 0;
  while (kindEnd < line.size() && !IsBlank(line.at(kindEnd))) ++kindEnd;
  const QStringView kind = line.first(kindEnd);
  if (!(kind.startsWith(QLatin1StringView("ssh-")) || kind.startsWith(QLatin1StringView("ecdsa-sha2-")) ||
        kind.startsWith(QLatin1StringView("sk-ssh-")) || kind.startsWith(QLatin1StringView("sk-ecdsa-sha2-"))))
    return false;
  if (!std::all_of(kind.begin(), kind.end(),
                   [](QChar c) { return IsAsciiAlnum(c.unicode()) || c == u'-' || c == u'@' || c == u'.'; }))
    return false;
  const QStringView key = line.sliced(kindEnd).trimmed();
  return key.startsWith(QLatin1StringView("AAAA"));
}

// A value that is public keys or a signature whole: a PEM block of a public
// label (and no private key anywhere in it), or lines of SSH public keys.
bool IsPublicKeyText(QStringView value) {
  QStringView label;
  if (MarkerEnd(value, 0, kPemBegin, &label) > 0)
    return std::any_of(std::begin(kPublicLabels), std::end(kPublicLabels),
                       [&](QLatin1StringView known) { return label == known; }) &&
           !value.contains(QLatin1StringView("PRIVATE KEY"));
  bool key = false;
  for (qsizetype at = 0; at < value.size(); at = TextLexer::NextLine(value, TextLexer::LineEnd(value, at))) {
    const QStringView line = value.sliced(at, TextLexer::LineEnd(value, at) - at).trimmed();
    if (line.isEmpty()) continue;
    if (!IsSshPublicKeyLine(line)) return false;
    key = true;
  }
  return key;
}

}  // namespace

bool HoldsAwsKeyId(QStringView text) {
  for (qsizetype at = text.indexOf(QLatin1Char('A')); at >= 0; at = text.indexOf(QLatin1Char('A'), at + 1)) {
    if (!StartsWord(text, at) || at + 4 + kAwsKeyIdTail > text.size()) continue;
    const QStringView candidate = text.sliced(at);
    if (std::none_of(std::begin(kAwsKeyIdPrefixes), std::end(kAwsKeyIdPrefixes),
                     [&](QLatin1StringView prefix) { return candidate.startsWith(prefix); }))
      continue;
    const QStringView tail = candidate.sliced(4, kAwsKeyIdTail);
    const bool shaped = std::all_of(tail.begin(), tail.end(),
                                    [](QChar c) { return (c >= u'A' && c <= u'Z') || IsAsciiDigit(c.unicode()); });
    const qsizetype after = at + 4 + kAwsKeyIdTail;
    if (shaped && (after == text.size() || !IsAsciiAlnum(text.at(after).unicode()))) return true;
  }
  return false;
}

bool IsPublicByDesign(QStringView value) {
  const QStringView text = value.trimmed();
  if (text.isEmpty()) return false;
  for (const Format& format : kPublicFormats) {
    if (!text.startsWith(format.prefix)) continue;
    const QStringView rest = text.sliced(format.prefix.size());
    if (rest.size() >= format.least && rest.size() <= format.most &&
        std::all_of(rest.begin(), rest.end(), [&](QChar c) { return Allows(format.chars, c.unicode()); }))
      return true;
  }
  return IsPublicKeyText(text);
}

namespace {

using Words = std::vector<std::pair<qsizetype, qsizetype>>;

// Adds the tokens of the table to `words`. `cutAtEnd`: the text ends where
// a longer one was cut.
void FindTokens(QStringView text, bool awsKeyIdBeside, bool cutAtEnd, Words& words) {
  Runs runs(text);
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t c = text.at(at).unicode();
    if (!StartsWord(text, at)) continue;
    if (const qsizetype published = PublicRunEnd(text, at); published > 0) {
      at = published - 1;
      continue;
    }
    // The first format whose token stands here; else the end of the
    // shortest run too long for the format whose prefix begins it.
    qsizetype tokenPrefix = 0;
    qsizetype tokenEnd = 0;
    qsizetype passed = 0;
    for (const Format* format : FormatsBeginningWith(c)) {
      const Candidate candidate = TokenAt(text, at, *format, runs, cutAtEnd);
      if (candidate.token) {
        tokenPrefix = format->prefix.size();
        tokenEnd = candidate.end;
        break;
      }
      if (candidate.prefixed && candidate.end - at - format->prefix.size() > format->most)
        passed = passed == 0 ? candidate.end : qMin(passed, candidate.end);
    }
    if (tokenEnd > 0) {
      // A list of macaroons is written with commas between them (the only
      // separator a format's characters hold): each one is a token of its
      // own, and the commas stay.
      for (qsizetype start = at + tokenPrefix; start < tokenEnd;) {
        qsizetype end = start;
        while (end < tokenEnd && text.at(end) != u',') ++end;
        if (end > start) words.push_back({start, end});
        start = end + 1;
      }
      at = tokenEnd - 1;
      continue;
    }
    // A run too long for its format holds no token further in ("xoxb-"
    // written again and again): it is passed over whole, so what lies in it
    // is read once, and taking a token out of it later cannot make one of
    // what was left.
    if (passed > 0) {
      at = passed - 1;
      continue;
    }
    if (awsKeyIdBeside && IsAwsSecretChar(c) && AwsSecretAt(text, at)) {
      words.push_back({at, at + kAwsSecretLength});
      at += kAwsSecretLength - 1;
    }
  }
}

// Each private key block's key: the lines between its BEGIN and END lines
// (or up to the end of the text, when it has no END line) as one block.
// Adds to `keys` what each key proposed covers in `reading`.
void ProposeKeyBlocks(const Reading& reading, std::vector<Span>& keys) {
  const QStringView text = reading.Text();
  for (qsizetype at = text.indexOf(kPemBegin); at >= 0; at = text.indexOf(kPemBegin, at + 1)) {
    const qsizetype markerEnd = PrivateKeyBeginAt(text, at);
    if (markerEnd < 0) continue;
    qsizetype after = markerEnd;
    while (after < text.size() && IsBlank(text.at(after))) ++after;
    if (after == text.size()) break;
    if (const qsizetype escape = EscapedLineEndAt(text, after); escape > 0) {
      // Its line ends are a string's escapes: the block is read in the
      // string's text, from its BEGIN marker on.
      const qsizetype end = EscapedBlockEnd(text, after + escape);
      std::vector<Span> inner;
      ProposeKeyBlocks(reading.Decoded(at, end, Escapes::Json), inner);
      if (!inner.empty()) keys.push_back({after + escape, end});
      at = end - 1;
      continue;
    }
    if (!IsLineEnd(text.at(after))) {
      at = ProposeOneLineKey(reading, at, markerEnd, keys) - 1;
      continue;
    }
    const qsizetype contentStart = TextLexer::NextLine(text, after);
    const qsizetype marker = NextMarker(text, contentStart);
    const qsizetype contentEnd = marker < 0 ? text.size() : LineStart(text, marker);
    // Lines of its own: the BEGIN marker ends its line (a note may stand
    // before it), and nothing but blanks stands before the END marker on
    // its line.
    const bool lines = marker < 0 || (OnlyBlanks(text, contentEnd, marker) && text.sliced(marker).startsWith(kPemEnd));
    if (lines && contentEnd > contentStart) {
      reading.Take(contentStart, contentEnd, ValueKind::KeyBlock);
      keys.push_back({contentStart, contentEnd});
    }
    at = contentEnd - 1;
  }
}

// The tokens of the table, those of other shapes, and webhook URLs'
// tokens, all read in the same text. Where two run into each other (text
// that runs tokens together), the first is taken and the other waits for
// the text to be read again, so nothing proposed is more than one word.
void ProposeAllTokens(const Reading& reading, bool awsKeyIdBeside, bool cutAtEnd) {
  const QStringView text = reading.Text();
  // Tokens of the table and of other shapes hold no blank, quote, bracket
  // or separator: each is one word. A webhook's token is read in a URL's
  // path, whose ends its reader tells.
  struct Found {
    qsizetype from;
    qsizetype to;
    bool word;
  };
  Words tokens;
  FindTokens(text, awsKeyIdBeside, cutAtEnd, tokens);
  SecretShapes::Find(text, tokens);
  Words hooks;
  WebhookUrls::Find(text, hooks);
  std::vector<Found> found;
  found.reserve(tokens.size() + hooks.size());
  for (const auto& [from, to] : tokens) found.push_back({from, to, true});
  for (const auto& [from, to] : hooks) found.push_back({from, to, false});
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
  qsizetype taken = 0;
  for (const Found& token : found) {
    // (One inside a word taken adds nothing.)
    if (token.from < taken) continue;
    if (token.word)
      reading.Take(token.from, token.to, ValueKind::Word);
    else
      reading.Take(token.from, token.to, ValueKind::Word);
    taken = token.to;
  }
}

// The key blocks, then the tokens of the text around their keys: a key
// goes whole, and nothing that begins before it (an escaped line end read
// as the start of a word) may take a part of it.
void ProposeWithKeyBlocks(const Reading& reading, bool awsKeyIdBeside, bool cutAtEnd) {
  std::vector<Span> keys;
  ProposeKeyBlocks(reading, keys);
  if (keys.empty()) {
    ProposeAllTokens(reading, awsKeyIdBeside, cutAtEnd);
    return;
  }
  qsizetype from = 0;
  for (const Span& key : keys) {
    if (key.from > from) ProposeAllTokens(reading.Mid(from, key.from), awsKeyIdBeside, false);
    from = key.to;
  }
  ProposeAllTokens(reading.Mid(from, reading.Size()), awsKeyIdBeside, cutAtEnd);
}

}  // namespace

bool HoldsToken(QStringView text) {
  Words words;
  FindTokens(text, false, false, words);
  SecretShapes::Find(text, words);
  WebhookUrls::Find(text, words);
  return !words.empty();
}

void ProposeTokens(const Reading& text, bool awsKeyIdBeside) { ProposeAllTokens(text, awsKeyIdBeside, false); }

void Propose(const Reading& text, bool awsKeyIdBeside) { ProposeWithKeyBlocks(text, awsKeyIdBeside, false); }

void ProposeBeforeCut(const Reading& text, bool awsKeyIdBeside) { ProposeWithKeyBlocks(text, awsKeyIdBeside, true); }

}  // namespace SecretFormats
