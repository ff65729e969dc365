#include "tools/cleaner/WebhookUrls.h"

#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/TextLexer.h"

#include <QStringView>

#include <algorithm>
#include <iterator>
#include <vector>

namespace WebhookUrls {

namespace {

// A service's webhook URLs: the host (any host that ends in it, a "*"
// standing for one label; empty for every host) and the path, segment by
// segment:
//   a word     that segment, in any letter case;
//   "*"        any segment, kept (an id the service gives the hook);
//   "#"        the token, emptied;
//   "bot#"     "bot" kept, the token after it emptied;
//   "**"       every segment left is the token's;
//   "~"        on every host: a segment that looks random (16 or more
//              letters and digits, both) is a token and goes; any other
//              ends the match.
// A row with a host matches from the start of the path; one for every host
// wherever its first word stands in the path.
struct Hook {
  QStringView host;
  QStringView path;
};

const Hook kHooks[] = {
    // Slack: incoming webhooks, workflow and trigger webhooks (and the
    // GovSlack host).
    {QStringView(u"hooks.slack.com"), QStringView(u"services/*/*/#")},
    {QStringView(u"hooks.slack.com"), QStringView(u"workflows/*/*/*/#")},
    {QStringView(u"hooks.slack.com"), QStringView(u"triggers/*/*/#")},
    {QStringView(u"hooks.slack-gov.com"), QStringView(u"services/*/*/#")},
    // Discord (and its older host): webhooks/<id>/<token>, with or without
    // the API's version.
    {QStringView(u"discord.com"), QStringView(u"api/webhooks/*/#")},
    {QStringView(u"discord.com"), QStringView(u"api/*/webhooks/*/#")},
    {QStringView(u"discordapp.com"), QStringView(u"api/webhooks/*/#")},
    {QStringView(u"discordapp.com"), QStringView(u"api/*/webhooks/*/#")},
    // Guilded.
    {QStringView(u"media.guilded.gg"), QStringView(u"webhooks/*/#")},
    // Microsoft Teams / Office 365 connectors: .../IncomingWebhook/<key>/<id>[/<token>].
    {QStringView(u"webhook.office.com"), QStringView(u"webhookb2/*/IncomingWebhook/**")},
    {QStringView(u"outlook.office.com"), QStringView(u"webhook/*/IncomingWebhook/**")},
    {QStringView(u"outlook.office.com"), QStringView(u"webhookb2/*/IncomingWebhook/**")},
    {QStringView(u"outlook.office365.com"), QStringView(u"webhook/*/IncomingWebhook/**")},
    // Telegram Bot API: /bot<token>/<method> and /file/bot<token>/<path>.
    {QStringView(u"api.telegram.org"), QStringView(u"bot#")},
    {QStringView(u"api.telegram.org"), QStringView(u"file/bot#")},
    // Webex incoming webhooks (and the older Spark host).
    {QStringView(u"webexapis.com"), QStringView(u"v1/webhooks/incoming/#")},
    {QStringView(u"api.ciscospark.com"), QStringView(u"v1/webhooks/incoming/#")},
    // Feishu and Lark custom bots.
    {QStringView(u"open.feishu.cn"), QStringView(u"open-apis/bot/v2/hook/#")},
    {QStringView(u"open.larksuite.com"), QStringView(u"open-apis/bot/v2/hook/#")},
    // Zoom Team Chat incoming webhooks.
    {QStringView(u"integrations.zoom.us"), QStringView(u"chat/webhooks/incomingwebhook/#")},
    // Flock, Pumble, RingCentral (Glip) and Keybase incoming webhooks.
    {QStringView(u"api.flock.com"), QStringView(u"hooks/sendMessage/#")},
    {QStringView(u"api.pumble.com"), QStringView(u"workspaces/*/incomingWebhooks/postMessage/#")},
    {QStringView(u"hooks.glip.com"), QStringView(u"webhook/#")},
    {QStringView(u"hooks.ringcentral.com"), QStringView(u"webhook/#")},
    {QStringView(u"hooks.ringcentral.com"), QStringView(u"webhook/v2/#")},
    {QStringView(u"bots.keybase.io"), QStringView(u"webhookbot/#")},
    // Mattermost (/hooks/<token>) and Rocket.Chat (/hooks/<id>/<token>),
    // hosted anywhere.
    {QStringView(), QStringView(u"hooks/~/~")},
    // Bitrix24 inbound webhooks: /rest/<user id>/<token>/<method>.
    {QStringView(u"bitrix24.com"), QStringView(u"rest/*/#")},
    {QStringView(u"bitrix24.ru"), QStringView(u"rest/*/#")},
    {QStringView(u"bitrix24.de"), QStringView(u"rest/*/#")},
    {QStringView(u"bitrix24.eu"), QStringView(u"rest/*/#")},
    // Zapier catch hooks, Make (Integromat) hooks, IFTTT Webhooks.
    {QStringView(u"hooks.zapier.com"), QStringView(u"hooks/catch/*/#")},
    {QStringView(u"hooks.zapier.com"), QStringView(u"hooks/standard/*/#")},
    {QStringView(u"hook.integromat.com"), QStringView(u"#")},
    {QStringView(u"hook.*.make.com"), QStringView(u"#")},
    {QStringView(u"maker.ifttt.com"), QStringView(u"trigger/*/with/key/#")},
    {QStringView(u"maker.ifttt.com"), QStringView(u"trigger/*/json/with/key/#")},
    {QStringView(u"maker.ifttt.com"), QStringView(u"use/#")},
    // Jira and Confluence automation incoming webhooks.
    {QStringView(u"automation.atlassian.com"), QStringView(u"pro/hooks/#")},
    // Home Assistant webhook triggers, hosted anywhere.
    {QStringView(), QStringView(u"api/webhook/~")},
    // Alerting: PagerDuty's Events API v1 integration key, Splunk On-Call
    // (VictorOps) REST endpoint key.
    {QStringView(u"events.pagerduty.com"), QStringView(u"integration/#")},
    {QStringView(u"alert.victorops.com"), QStringView(u"integrations/generic/*/alert/#")},
    // Deploy hooks: Netlify build hooks, Vercel deploy hooks, Cloudflare
    // Pages deploy hooks.
    {QStringView(u"api.netlify.com"), QStringView(u"build_hooks/#")},
    {QStringView(u"api.vercel.com"), QStringView(u"v1/integrations/deploy/*/#")},
    {QStringView(u"api.cloudflare.com"), QStringView(u"client/v4/pages/webhooks/deploy_hooks/#")},
};

// Each hook's path, segment by segment.
const std::vector<std::vector<QStringView>>& Patterns() {
  static const std::vector<std::vector<QStringView>> patterns = [] {
    std::vector<std::vector<QStringView>> all;
    for (const Hook& hook : kHooks) {
      std::vector<QStringView> parts;
      for (QStringView part : hook.path.tokenize(u'/')) parts.push_back(part);
      all.push_back(std::move(parts));
    }
    return all;
  }();
  return patterns;
}

// The last labels of the hooks' hosts ("com", "org", "gg").
const std::vector<QStringView>& TopLabels() {
  static const std::vector<QStringView> labels = [] {
    std::vector<QStringView> all;
    for (const Hook& hook : kHooks) {
      if (hook.host.isEmpty()) continue;
      const QStringView label = hook.host.sliced(hook.host.lastIndexOf(QLatin1Char('.')) + 1);
      if (std::find(all.begin(), all.end(), label) == all.end()) all.push_back(label);
    }
    return all;
  }();
  return labels;
}

bool IsHostChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

// What ends a URL's path in text: white space, a query or fragment, and
// what commonly closes a quoted or bracketed address.
bool EndsPath(QChar c) { return c.isSpace() || QStringView(u"?#\"'<>`\\)]}").contains(c); }

// The characters a token's segment is made of; anything else ends it.
bool IsTokenChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         QStringView(u"-_.~%:=+").contains(c);
}

struct Segment {
  qsizetype start;
  qsizetype end;
};

// The part of a segment at its start that a token may take.
qsizetype TokenEnd(QStringView text, const Segment& segment, qsizetype from) {
  qsizetype end = from;
  while (end < segment.end && IsTokenChar(text.at(end))) ++end;
  return end;
}

bool LooksRandom(QStringView segment) {
  if (segment.size() < 16) return false;
  bool letter = false, digit = false;
  for (QChar c : segment) {
    if (c.isDigit())
      digit = true;
    else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
      letter = true;
    else if (c != u'-' && c != u'_')
      return false;
  }
  return letter && digit;
}

// True when `host` is `pattern`, or a host below it; "*" in the pattern
// stands for one label.
bool HostMatches(QStringView host, QStringView pattern) {
  qsizetype h = host.size();
  qsizetype p = pattern.size();
  while (p > 0) {
    const qsizetype labelStart = pattern.lastIndexOf(QLatin1Char('.'), p - 1) + 1;
    const QStringView label = pattern.sliced(labelStart, p - labelStart);
    if (h <= 0) return false;
    const qsizetype hostStart = host.lastIndexOf(QLatin1Char('.'), h - 1) + 1;
    if (label != QLatin1StringView("*") &&
        host.sliced(hostStart, h - hostStart).compare(label, Qt::CaseInsensitive) != 0)
      return false;
    h = hostStart - 1;
    p = labelStart - 1;
  }
  return h < 0 || host.at(h) == u'.';
}

// Adds the token of a hook whose path pattern matches the segments from
// `first` on.
void Match(QStringView text, const std::vector<Segment>& segments, std::size_t first,
           const std::vector<QStringView>& pattern, Words& words) {
  struct Piece {
    qsizetype from;
    qsizetype to;
    bool whole;  // it is its segment whole
  };
  std::vector<Piece> tokens;
  const auto piece = [&](const Segment& segment, qsizetype from) {
    const qsizetype to = TokenEnd(text, segment, from);
    tokens.push_back({from, to, to == segment.end});
  };
  std::size_t at = first;
  for (QStringView part : pattern) {
    if (part == QLatin1StringView("**")) {
      for (; at < segments.size(); ++at) piece(segments[at], segments[at].start);
      break;
    }
    // A path shorter than the hook's holds no token where the hook has it.
    if (at >= segments.size()) break;
    const Segment& segment = segments[at];
    const QStringView value = text.sliced(segment.start, segment.end - segment.start);
    if (part == QLatin1StringView("#")) {
      piece(segment, segment.start);
    } else if (part == QLatin1StringView("bot#")) {
      if (!value.startsWith(QLatin1StringView("bot"))) return;
      piece(segment, segment.start + 3);
    } else if (part == QLatin1StringView("~")) {
      if (!LooksRandom(value)) break;
      tokens.push_back({segment.start, segment.end, true});
    } else if (part != QLatin1StringView("*") && value.compare(part, Qt::CaseInsensitive) != 0) {
      return;
    }
    ++at;
  }
  // A token of several segments is one word, "/" and all: from its first
  // segment that holds anything to its last, as long as each segment
  // before the last is the token's whole.
  std::size_t k = 0;
  while (k < tokens.size() && tokens[k].from == tokens[k].to) ++k;
  if (k == tokens.size()) return;
  const qsizetype from = tokens[k].from;
  qsizetype to = tokens[k].to;
  for (; k + 1 < tokens.size() && tokens[k].whole; ++k)
    if (tokens[k + 1].to > tokens[k + 1].from) to = tokens[k + 1].to;
  // (A path may hold what ends a word in text, "T0/B0/XXXX,next": the
  // token is the word it begins.)
  to = TextLexer::WordSpanEnd(text, from, to);
  if (to > from) words.push_back({from, to});
}

// The hooks' paths are read this far: a hook's token stands within its
// first segments.
constexpr std::size_t kMostSegments = 16;

// The segments of the path that begins with the "/" at `slash`, up to its
// end or kMostSegments of them.
void ReadPath(QStringView text, qsizetype slash, std::vector<Segment>& segments) {
  segments.clear();
  qsizetype at = slash;
  while (at < text.size() && text.at(at) == u'/' && segments.size() < kMostSegments) {
    const qsizetype start = at + 1;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'/' && !EndsPath(text.at(end))) ++end;
    segments.push_back({start, end});
    at = end;
  }
}

}  // namespace

void Find(QStringView view, Words& words) {
  if (!view.contains(QLatin1Char('/'))) return;
  std::vector<Segment> segments;
  for (qsizetype at = 0; at < view.size();) {
    if (!IsHostChar(view.at(at))) {
      ++at;
      continue;
    }
    // A run that may be a host, then a port, then a path. Every such run
    // is read as one but a segment of a path (after a single "/"), so what
    // other rules take out around a URL never changes where one is read.
    qsizetype end = at;
    while (end < view.size() && IsHostChar(view.at(end))) ++end;
    const bool segment = at >= 1 && view.at(at - 1) == u'/' && !(at >= 2 && view.at(at - 2) == u'/');
    if (segment) {
      at = end;
      continue;
    }
    const QStringView host = view.sliced(at, end - at);
    qsizetype path = end;
    if (path < view.size() && view.at(path) == u':') {
      qsizetype digits = path + 1;
      while (digits < view.size() && view.at(digits).isDigit()) ++digits;
      if (digits > path + 1) path = digits;
    }
    if (path >= view.size() || view.at(path) != u'/' || (path + 1 < view.size() && view.at(path + 1) == u'/')) {
      at = end;
      continue;
    }
    ReadPath(view, path, segments);
    // Only a host whose last label one of the hooks' has can be theirs.
    const qsizetype dot = host.lastIndexOf(QLatin1Char('.'));
    const QStringView top = dot < 0 ? QStringView() : host.sliced(dot + 1);
    const std::vector<QStringView>& tops = TopLabels();
    const bool known = !top.isEmpty() && std::any_of(tops.begin(), tops.end(), [&](QStringView label) {
      return label.compare(top, Qt::CaseInsensitive) == 0;
    });
    for (std::size_t row = 0; row < std::size(kHooks); ++row) {
      const Hook& hook = kHooks[row];
      const std::vector<QStringView>& pattern = Patterns()[row];
      if (hook.host.isEmpty()) {
        const QStringView anchor = pattern.front();
        for (std::size_t i = 0; i < segments.size(); ++i) {
          const Segment& segment = segments[i];
          if (segment.end - segment.start == anchor.size() &&
              view.sliced(segment.start, anchor.size()).compare(anchor, Qt::CaseInsensitive) == 0)
            Match(view, segments, i, pattern, words);
        }
      } else if (known && HostMatches(host, hook.host)) {
        Match(view, segments, 0, pattern, words);
      }
    }
    at = end;
  }
}

void Propose(const Reading& reading) {
  Words words;
  Find(reading.Text(), words);
  for (const auto& [from, to] : words) reading.Take(from, to, ValueKind::Word);
}

}  // namespace WebhookUrls
