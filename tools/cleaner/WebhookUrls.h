#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class Reading;

// Webhook URLs whose path holds the token that lets anyone post to them: a
// chat service's incoming webhook (hooks.slack.com/services/T.../B.../<token>),
// a bot's API path (api.telegram.org/bot<token>/...), a deploy or alert
// hook. Each service is in one table (WebhookUrls.cpp) with the host and
// the path segments that hold its token; the token goes, as one word with
// the "/" between its segments when it has several, and the rest of the
// URL stays. (Services that put the token in the query,
// as Google Chat's key and token or a Logic App's sig, lose it by the name
// rule.)
//
// URLs are found wherever they stand in a text, with or without their
// scheme; what is emptied leaves segments that no longer hold a token, so
// cleaning again changes nothing.
namespace WebhookUrls {

// The words [from, to) of a text that hold a secret.
using Words = std::vector<std::pair<qsizetype, qsizetype>>;

// Adds to `words` the webhook tokens of `text`, in no order.
void Find(QStringView text, Words& words);

// Proposes each as one word.
void Propose(const Reading& text);

}  // namespace WebhookUrls
