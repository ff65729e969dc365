#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Where a rendered fragment can be parsed again from the middle.
//
// A browser parses a fragment from left to right. At some points its tree
// builder holds nothing but a stack of ordinary open elements and a list of
// formatting elements to reopen: no table, form, template or foreign
// context, and the tokenizer between tokens. Parsing start tags that open
// that state again, followed by the fragment's rest from such a point, each
// replayed element receives, after the next replayed one, exactly the nodes
// the whole parse appends to its open counterpart after the point. So a
// page that keeps every node before the point can take the rest of a
// changed fragment from a parse of the rest alone.
//
// Last follows the parser's rules for the part of HTML it knows (the body's
// elements, implied end tags, formatting elements and their repair, raw
// text, comments, tables that open and close again) and stops at the first
// thing it does not, or where browsers have differed: it then answers the
// last point it was sure of, if any.
//
// It earns its size where the preview cannot patch block by block: raw HTML
// in a 1 MB Markdown document makes a keystroke at its end an edit of the
// whole fragment, which the page parses and walks whole. bench_preview
// (keystroke, from the end of the typing pause to the page showing it,
// median of 5; 8 cores shared with other builds, load average 14 to 20):
// with raw HTML spread through the document, 182 ms with a cut against
// 1158 ms whole; below a div never closed, 133 ms against 888 ms. In four
// runs at load averages from 14 to 35, no median of a whole-fragment edit
// came below 600 ms.
namespace ParseCut {

struct Cut {
  qsizetype Position = 0;  // the "<" of a start tag that inserts an element
  QStringList Open;        // the open elements' names there, outermost first
  QList<bool> Marked;      // whether each replayed one has the attribute "mossglint-cut"
  // What the page parses before the rest to be where the parser was: a
  // start tag for each open element, and when formatting elements wait to
  // be reopened, one more element inside the innermost (Leftover) holding
  // them, which the page leaves out.
  QString Replay;
  bool Leftover = false;
};

// The last such point whose start tag ends at or before `limit`, if it is
// at or after `earliest`.
std::optional<Cut> Last(QStringView fragment, qsizetype limit, qsizetype earliest = 0);

}  // namespace ParseCut
