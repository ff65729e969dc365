#pragma once

#include "tools/cleaner/TextLexer.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// The one writer of the cleaner. Readers read the text as it was sent and
// propose each secret they find as a span with the kind of value it is;
// Apply alone writes the kept text, and takes a span only when it is one
// value of its declared kind, read in the text it was proposed in:
//   Word         one unquoted word, or a part of one: it holds no blank,
//                line end, quote (but one escaped by a backslash), bracket
//                or one of ",;&";
//   Quoted       the whole content of one quoted string on its line (a
//                quote no backslash escapes, up to the same quote), or a
//                part of it that stays on its line, which quotes open read
//                from the line's start (TextLexer.h);
//                in the decoded text of a JSON string or an XML attribute,
//                also the whole text or one whole line of it;
//   Setting      the rest of a setting's line after its "=" or ":" (and the
//                blanks after them), up to a comment ("#", ";" or "//"
//                after a blank) or the line's end;
//   ElementText  the text of an XML element between its tags, or the
//                content of a CDATA section or a comment;
//   PartContent  the content of a multipart part: after the blank line
//                that ends its headers, up to the line end before the next
//                boundary line;
//   KeyBlock     the lines between a key block's BEGIN line (which ends
//                with its marker) and its END line, or up to the end of a
//                text cut inside the block;
//   OpenQuote    what follows a quote that does not close on its line, up
//                to the line's end;
//   BlockLines   the lines of a block under a key (a YAML block scalar's,
//                a value written on the lines below its key): whole lines
//                but the first one's indent, each blank or indented more
//                than the key's line before them, up to the last one's end;
//   AnswerLine   a client's answer in an exchange written line by line:
//                the rest of its line after its blanks and a "C:" that
//                says who speaks;
//   Field        a value between the separators of a row or a list of
//                pairs (a CSV cell, a form field's value, a connection
//                string's): after a line's start, "=", ":", ",", ";", "&"
//                or a tab (and the blanks after it), up to ",", ";", "&",
//                a tab, a line end or the text's end (and the blanks
//                before it); it holds no line end;
//   DigitGroups  a run of groups of digits joined by single blanks or by
//                single dashes (one kind in a run), whole: from its first
//                digit to its last, no digit beside it and no further
//                group joined to it; it always leaves "...", one mark for
//                the whole run.
// Lines, blanks, quotes and words are read as TextLexer.h reads them, by
// the readers and the writer alike. A proposal that is not one value
// of its kind, that splits a character, or that crosses one already taken
// is refused and counted; one inside a value already taken adds nothing.
// No call splits a range into several proposals: a reader proposes what it
// found, and it is taken whole or not at all.
//
// What stands in a value's place: nothing, or "..." where the value was a
// word or the rest of a setting and a blank, a quote or an opening bracket
// follows it, so what follows it is never read as the value when the text
// is cleaned again ("0" for a JSON number, and "..." where a reader asks
// for it). A quoted, element, part or block value is emptied. A value that already reads as
// its mark is left alone, so cleaning what was cleaned writes nothing.
//
// Text read through its escapes (a JSON string's, a percent-encoded
// value's) is a decoded text of its own, with a table from each of its
// units to the piece of the sent text that wrote it: spans are judged on
// the decoded text and written over what wrote them, never splitting an
// escape (a surrogate pair written as two escapes is one character). Marks
// are plain ASCII that needs no escape anywhere.
//
// The one exception, as the history has always kept them: a credential
// header line (with its folded lines) becomes "# <Name>: (not saved)".
enum class ValueKind : std::uint8_t {
  Word,
  Quoted,
  Setting,
  ElementText,
  PartContent,
  KeyBlock,
  OpenQuote,
  BlockLines,
  AnswerLine,
  Field,
  DigitGroups,
  // The exception above: whole header lines, replaced by their comment.
  CredentialHeader,
};

// What a value taken becomes (see above).
enum class Mark : std::uint8_t { Auto, Empty, Ellipsis, Zero };

// How a decoded text is read from what wrote it.
enum class Escapes : std::uint8_t {
  // A JSON string's content: "\n", "\u0041", and as JSON is written by
  // hand, "\x41" and a backslash before any other character.
  Json,
  // Percent-encoded UTF-8.
  Percent,
  // Percent-encoded UTF-8 where "+" is a blank, as forms write it.
  Form,
  // An XML attribute's value between its quotes: "&amp;", "&#39;" and the
  // other references.
  Xml,
};

class Redactions;

// A text the readers read: the text as sent, a piece of it, or a decoded
// text of its own. Proposals made through it are in its own offsets.
class Reading {
 public:
  QStringView Text() const { return mText; }
  qsizetype Size() const { return mText.size(); }

  // The whole text this one is a piece of (itself when it is no piece),
  // and where this piece begins in it: a value at a piece's edge ends
  // where the whole text's lexer ends it, which may be past the piece.
  QStringView WholeText() const;
  qsizetype Offset() const { return mBase; }

  // The quote open just before `at`, as the whole text's line reads its
  // quotes from the line's start (TextLexer::QuoteState), or a null
  // character. Read once for the readers and the writer alike.
  QChar QuoteOpenAt(qsizetype at) const;

  // True when this text is a JSON string's or an XML attribute's decoded
  // content, which is one quoted string's whole: its whole, or one whole
  // line of it, is a ValueKind::Quoted value.
  bool IsStringText() const;

  // The piece [from, to), read as written.
  Reading Mid(qsizetype from, qsizetype to) const;
  // The piece [from, to), read through `escapes` (Escapes::Json: the
  // content between a string's quotes).
  Reading Decoded(qsizetype from, qsizetype to, Escapes escapes) const;

  // Proposes the value [from, to) of kind `kind`.
  void Take(qsizetype from, qsizetype to, ValueKind kind, Mark mark = Mark::Auto) const;

  // The exception (see above), in the text as sent only: the whole lines
  // [from, to) become `with`, "# <Name>: (not saved)".
  void ReplaceHeaderLines(qsizetype from, qsizetype to, QString with) const;

 private:
  friend class Redactions;
  Reading(Redactions* owner, int frame, qsizetype base, QStringView text)
      : mOwner(owner), mFrame(frame), mBase(base), mText(text) {}

  Redactions* mOwner;
  int mFrame;
  qsizetype mBase;
  QStringView mText;
};

class Redactions {
 public:
  // `sent` must outlive this object and every Reading of it.
  explicit Redactions(QStringView sent);
  ~Redactions();
  Redactions(const Redactions&) = delete;
  Redactions& operator=(const Redactions&) = delete;

  Reading Whole() { return Reading(this, 0, 0, mSent); }

  // The kept text: the sent text with every proposal that is one value
  // taken. Called once. With `upTo`, only the kept text of the sent text's
  // first `upTo` units (and of a value taken that runs past them, whole).
  QString Apply(qsizetype upTo = -1);

  // A change Apply made, for checks: [from, to) of the sent text became
  // `with`. It was proposed in the decoded text that `through` leads to,
  // outermost first (each step a piece [from, to) of the text before it,
  // decoded), as [valueFrom, valueTo) of that text.
  struct Step {
    Escapes escapes;
    qsizetype from;
    qsizetype to;
  };
  struct Change {
    qsizetype from;
    qsizetype to;
    QString with;
    ValueKind kind;
    std::vector<Step> through;
    qsizetype valueFrom;
    qsizetype valueTo;
  };

  // How many proposals Apply refused, in this object and over the whole
  // process (for tests).
  qsizetype RefusedHere() const { return mRefused; }
  static qsizetype Refused();

  // One Apply, as a Trace records it.
  struct Pass {
    QString before;
    QString after;
    std::vector<Change> changes;
  };
  // While one lives, every Apply on its thread is recorded in it (for the
  // checks of tests and fuzz targets).
  class Trace {
   public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    const std::vector<Pass>& Passes() const { return mPasses; }

   private:
    friend class Redactions;
    std::vector<Pass> mPasses;
    Trace* mOuter;
  };

  // `text` cleaned by `propose` in one pass.
  template <typename Propose>
  static QString Once(const QString& text, Propose propose) {
    Redactions edits(text);
    propose(edits.Whole());
    return edits.Apply();
  }

 private:
  friend class Reading;

  struct Frame {
    int parent = -1;
    Escapes escapes = Escapes::Json;
    // The piece of the parent's text it was decoded from.
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
    // Where each unit of `text` begins in the sent text; one more for the
    // end of the last.
    std::vector<qsizetype> starts;
  };
  struct Proposal {
    int frame;
    qsizetype from;
    qsizetype to;
    ValueKind kind;
    Mark mark;
    QString with;  // for CredentialHeader
  };

  QStringView FrameText(int frame) const;
  int AddFrame(int parent, qsizetype from, qsizetype to, Escapes escapes);
  bool Fits(int frame, qsizetype from, qsizetype to, ValueKind kind, QStringView with = {});
  QChar QuoteOpenAt(int frame, qsizetype at);

  // Where the quotes of one text were last read (see Fits).
  int mQuotesFrame = -1;
  TextLexer::QuoteState mQuotes;

  QStringView mSent;
  struct Markup;
  std::map<int, std::unique_ptr<Markup>> mMarkup;  // by frame, found when first asked
  std::deque<Frame> mFrames;                       // frame i + 1; frame 0 is the sent text
  std::vector<Proposal> mProposals;
  qsizetype mRefused = 0;
  bool mApplied = false;
};
