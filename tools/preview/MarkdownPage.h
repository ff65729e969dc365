#pragma once

#include "tools/preview/ParseCut.h"

#include <QString>

#include <optional>

// The Markdown preview's page: one line of HTML around a rendered fragment,
// with a content policy that lets in no script, no fetch but https and data
// images, and only the page's own styles; and the script that swaps a new
// fragment into the loaded page without reloading it.
namespace MarkdownPage {

// The stylesheet, light with a dark variant for a dark appearance.
QString Stylesheet();

// The rules the stylesheet applies in a dark appearance.
QString DarkRules();

// The complete page; the fragment goes in unchanged, inside the div "c".
// Saved, it follows the appearance of the browser that shows it.
QString PageHTML(const QString& fragment);

// The page as the preview shows it. The web engine does not take the
// application's appearance for "prefers-color-scheme", so the page carries
// a style element of its own that holds the dark rules while the
// application is dark, and AppearanceScript switches it as the appearance
// changes.
QString ViewerPageHTML(const QString& fragment, bool dark);
QString AppearanceScript(bool dark);

// A script that sets the div "c" to exactly `fragment`, whatever characters
// it holds: the fragment travels as a JSON string.
QString UpdateScript(const QString& fragment);

// UpdateScript's swap as the live preview makes it. An image the page's
// policy refuses (any address but https: and data:, relative ones above
// all) fails to load and shows as a broken image; the engine also reports
// each refusal on the page's console, which in a long document with many
// such images costs a good part of every update. So, before any load
// starts, each such image is given an empty data address instead: it fails
// and shows in the same way, without a refusal. The script's value is the
// number of nodes the container then holds. The page keeps the fragment
// under `serial`, for LiveEditScript.
QString LiveUpdateScript(const QString& fragment, quint64 serial = 0);

// LiveUpdateScript's update to `fragment`, made by a page that kept `shown`
// under `base` from an earlier live update: only the characters that
// differ travel. The page keeps the new fragment under `serial`. The
// script's value is -1, and the page is left as it was, when the page does
// not hold `shown` under `base`.
//
// With `cut`, EditCut(shown, fragment), the page first tries to parse only
// what follows the cut and to replace only the nodes that made: it does so
// when the nodes after the point are what a parse from it gives for
// `shown`, and otherwise updates as without it. The page counts the
// updates it made so in window.mossglintCuts.
QString LiveEditScript(quint64 base, const QString& shown, const QString& fragment, quint64 serial,
                       const std::optional<ParseCut::Cut>& cut = std::nullopt);

// The point an edit from `shown` to `fragment` parses from, when they
// differ only near their end (ParseCut::Last before the first difference).
std::optional<ParseCut::Cut> EditCut(const QString& shown, const QString& fragment);

// Replaces `removed` nodes of the container from node `first` on with the
// nodes `html` parses into, images treated as LiveUpdateScript treats
// them. The script's value is true when it did so; it is false, and the
// page is left as it was, unless the container held `pageNodes` nodes and
// `html` parses into `inserted` nodes.
// For a page just loaded: treats the container's images as LiveUpdateScript
// treats those of an update, so the page holds what an update to the same
// fragment would leave, and answers the number of nodes the container holds.
QString LoadedPageScript();

QString PatchScript(qsizetype pageNodes, qsizetype first, qsizetype removed, qsizetype inserted, const QString& html);

}  // namespace MarkdownPage
