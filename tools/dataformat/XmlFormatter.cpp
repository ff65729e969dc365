#include "tools/dataformat/XmlFormatter.h"

#include "base/LargeBuffers.h"
#include "tools/dataformat/XmlNesting.h"
#include "tools/dataformat/XmlScanner.h"
#include "tools/dataformat/XmlWellFormedness.h"

#include <QVarLengthArray>

namespace {

using Kind = XmlTokenKind;

bool HasNonSpace(QStringView text) {
  for (QChar c : text)
    if (!XmlFormatter::IsSpace(c)) return true;
  return false;
}

// Whether the tag sets xml:space, and to what: 1 preserve, 0 default,
// -1 not set (or an unknown value, which changes nothing).
int XmlSpaceOf(const XmlAttributes& attributes) {
  for (const XmlAttribute& attribute : attributes) {
    if (!attribute.HasValue || attribute.Name != u"xml:space") continue;
    QStringView value = attribute.Value;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    if (value == u"preserve") return 1;
    if (value == u"default") return 0;
  }
  return -1;
}

// Writes checked pieces straight into one string: items are joined with LF
// when pretty-printing and with nothing when minifying. An element kept on
// one line (xml:space="preserve") is written as one item too.
class Writer {
 public:
  Writer(QString& out, QStringView unit, bool minify, bool onePerLine, bool removeComments)
      : mOut(out),
        mUnit(unit),
        mMinify(minify),
        mOnePerLine(onePerLine),
        mRemoveComments(removeComments),
        // An attribute line stands one level deeper than its tag.
        mIndent(minify ? QString() : unit.toString().repeated(XmlFormatter::kMaxIndentDepth + 1)) {}

  // The line of the start tag that would have opened a level deeper than
  // the formatter indents; 0 while there is none. Nothing is written from
  // that tag on.
  qint64 TooDeepAt() const { return mTooDeepAt; }
  QStringView TooDeepName() const { return mTooDeepName; }

  // Writes `piece`; `next` and `afterNext` are the pieces after it (null
  // past the end), which an element written on one line takes along.
  // `siblingBefore`: there is a piece before this one and it is not a start
  // tag. Returns how many pieces it wrote, 1 to 3.
  int Write(const XmlPiece& piece, const XmlPiece* next, const XmlPiece* afterNext, bool siblingBefore) {
    switch (piece.Kind) {
      case Kind::Text:
        WriteText(piece.Text, siblingBefore, next != nullptr && next->Kind != Kind::EndTag);
        return 1;
      case Kind::Comment:
        if (!mRemoveComments) Verbatim(piece.Text);
        return 1;
      case Kind::CData:
      case Kind::Instruction:
      case Kind::Declaration:
        Verbatim(piece.Text);
        return 1;
      case Kind::EmptyTag:
        XmlScanner::SplitAttributes(piece.Attributes, mAttributes);
        BeginItem();
        AppendTag(piece.Name, u"/>", TagPerLine());
        return 1;
      case Kind::EndTag:
        WriteEndTag(piece.Name);
        return 1;
      case Kind::StartTag:
        return WriteStartTag(piece, next, afterNext);
    }
    return 1;
  }

 private:
  bool Preserving() const { return !mPreserve.isEmpty() && mPreserve.back(); }
  // Inside an element written on one line, tags are never split.
  bool TagPerLine() const { return mOnePerLine && !mMinify && mInline == 0; }

  // Starts an item: a line break after the one before and the indent, when
  // pretty-printing outside a one-line element.
  void BeginItem() {
    if (mInline > 0 || mMinify) return;
    if (!mFirst) mOut += u'\n';
    mFirst = false;
    AppendIndent(mDepth);
  }

  // One slice of the prepared indentation: no loop over the levels.
  void AppendIndent(qint64 levels) { mOut += QStringView(mIndent).left(levels * mUnit.size()); }

  void Verbatim(QStringView text) {
    BeginItem();
    mOut += text;
  }

  // Collapses white space runs to one space. The edges go, except where the
  // text meets a neighbouring item with white space between: "Hello <b>"
  // must not become "Hello<b>".
  void AppendCollapsed(QStringView text, bool keepLeadingSpace, bool keepTrailingSpace) {
    const qsizetype n = text.size();
    bool wrote = false;
    bool pendingSpace = false;
    qsizetype i = 0;
    while (i < n) {
      if (XmlFormatter::IsSpace(text[i])) {
        pendingSpace = true;
        ++i;
        continue;
      }
      qsizetype j = i + 1;
      while (j < n && !XmlFormatter::IsSpace(text[j])) ++j;
      if (pendingSpace && (wrote || keepLeadingSpace)) mOut += u' ';
      mOut += text.mid(i, j - i);
      wrote = true;
      pendingSpace = false;
      i = j;
    }
    if (pendingSpace && keepTrailingSpace && wrote) mOut += u' ';
  }

  // A start or empty-element tag from its name and mAttributes.
  void AppendTag(QStringView name, QStringView closer, bool onePerLine) {
    mOut += u'<';
    mOut += name;
    const bool split = onePerLine && mAttributes.size() >= 2;
    for (const XmlAttribute& attribute : mAttributes) {
      if (split) {
        mOut += u'\n';
        AppendIndent(mDepth + 1);
      } else {
        mOut += u' ';
      }
      mOut += attribute.Name;
      if (attribute.HasValue) {
        mOut += u'=';
        mOut += attribute.Value;
      }
    }
    // A start tag whose last word ends in "/" (as in <a b/ >) keeps a space
    // before its ">": written together they would read as an empty tag.
    if (closer == u">" && mOut.back() == u'/') mOut += u' ';
    mOut += closer;
  }

  void AppendEndTag(QStringView name) {
    mOut += u"</";
    mOut += name;
    mOut += u'>';
  }

  void WriteText(QStringView text, bool siblingBefore, bool siblingAfter) {
    if (Preserving()) {
      Verbatim(text);
      return;
    }
    // White space alone is dropped.
    if (!HasNonSpace(text)) return;
    BeginItem();
    AppendCollapsed(text, siblingBefore, siblingAfter);
  }

  void WriteEndTag(QStringView name) {
    if (!mPreserve.isEmpty()) mPreserve.pop_back();
    if (mInline > 0) {
      AppendEndTag(name);
      --mInline;
      return;
    }
    --mDepth;
    BeginItem();
    AppendEndTag(name);
  }

  int WriteStartTag(const XmlPiece& piece, const XmlPiece* next, const XmlPiece* afterNext) {
    XmlScanner::SplitAttributes(piece.Attributes, mAttributes);
    const int space = XmlSpaceOf(mAttributes);
    const bool preserve = space < 0 ? Preserving() : space == 1;
    if (mInline > 0) {
      ++mInline;
      mPreserve.push_back(preserve);
      AppendTag(piece.Name, u">", false);
      return 1;
    }
    if (preserve && !mMinify) {
      // Text kept as written must not gain line breaks or indentation, so
      // the whole element goes on one line.
      BeginItem();
      mInline = 1;
      mPreserve.push_back(true);
      AppendTag(piece.Name, u">", false);
      return 1;
    }
    if (!preserve && next != nullptr) {
      if (next->Kind == Kind::EndTag) {
        BeginItem();
        AppendTag(piece.Name, u">", TagPerLine());
        AppendEndTag(next->Name);
        return 2;
      }
      if (afterNext != nullptr && next->Kind == Kind::Text && afterNext->Kind == Kind::EndTag &&
          !(mOnePerLine && mAttributes.size() >= 2 && !mMinify) && !next->Text.contains(u'\n') &&
          HasNonSpace(next->Text)) {
        BeginItem();
        AppendTag(piece.Name, u">", false);
        AppendCollapsed(next->Text, false, false);
        AppendEndTag(afterNext->Name);
        return 3;
      }
    }
    if (!mMinify && mDepth == XmlFormatter::kMaxIndentDepth) {
      mTooDeepAt = piece.Line;
      mTooDeepName = piece.Name;
      return 1;
    }
    BeginItem();
    AppendTag(piece.Name, u">", TagPerLine());
    mPreserve.push_back(preserve);
    ++mDepth;
    return 1;
  }

  QString& mOut;
  const QStringView mUnit;
  const bool mMinify;
  const bool mOnePerLine;
  const bool mRemoveComments;
  bool mFirst = true;
  qint64 mDepth = 0;
  // xml:space="preserve" in force, one entry per open element.
  QVarLengthArray<bool, 32> mPreserve;
  // Open elements of the one-line item being written.
  qint64 mInline = 0;
  // The attributes of the tag being written, reused from tag to tag.
  XmlAttributes mAttributes;
  // The indent unit repeated for the deepest line that can be written.
  const QString mIndent;
  qint64 mTooDeepAt = 0;
  QStringView mTooDeepName;
};

// The scanner's pieces with room to look two ahead; every piece passes the
// nesting check and the well-formedness check as it is read.
class Lookahead {
 public:
  Lookahead(XmlScanner& scanner, XmlNesting& nesting, XmlWellFormedness& rules)
      : mScanner(scanner), mNesting(nesting), mRules(rules) {}

  // The piece k places ahead of the current one (0: the current one), or
  // null past the end of the text or a fault. k is at most 2.
  const XmlPiece* Peek(int k) {
    while (mCount <= k) {
      XmlPiece& slot = mRing[(mHead + mCount) % 3];
      if (!mScanner.Next(slot)) return nullptr;
      mNesting.Visit(slot.Kind, slot.Name, slot.Line);
      mRules.Visit(slot);
      ++mCount;
    }
    return &mRing[(mHead + k) % 3];
  }

  // Moves past the current piece, which Peek(0) has returned.
  Kind Advance() {
    const Kind kind = mRing[mHead].Kind;
    mHead = (mHead + 1) % 3;
    --mCount;
    return kind;
  }

 private:
  XmlScanner& mScanner;
  XmlNesting& mNesting;
  XmlWellFormedness& mRules;
  XmlPiece mRing[3];
  int mHead = 0;
  int mCount = 0;
};

}  // namespace

QString XmlFormatter::ErrorMessage() const { return mError; }

void XmlFormatter::SetCancel(std::function<bool()> cancelled) { mCancelled = std::move(cancelled); }

QString XmlFormatter::Cancel() {
  mError = QStringLiteral("Cancelled.");
  mWellFormedFault.clear();
  return {};
}

QString XmlFormatter::WellFormedFault() const { return mWellFormedFault; }

QString XmlFormatter::Format(const QString& text, const QString& indentUnit, bool minify, bool oneAttributePerLine,
                             bool removeComments) {
  mError.clear();
  mWellFormedFault.clear();
  // A byte-order mark may stand before the document; the result is written
  // without it.
  QStringView chars(text);
  if (chars.startsWith(QChar(0xFEFF))) chars = chars.mid(1);
  QString normalised;
  if (chars.contains(u'\r')) {
    normalised = chars.toString();
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    chars = normalised;
  }

  // One pass: each piece is checked as it is read and written as soon as
  // the pieces after it that its layout depends on are known. Writing stops
  // at the first fault and the output is dropped there; reading goes on
  // only to find an unclosed construct, whose message comes first.
  QString out;
  out.reserve(chars.size() + (minify ? 0 : chars.size() / 2));
  LargeBuffers::AdviseHugePages(out.data(), std::size_t(out.capacity()) * sizeof(QChar));
  XmlScanner scanner(chars);
  XmlNesting nesting;
  XmlWellFormedness rules;
  Writer writer(out, indentUnit, minify, oneAttributePerLine, removeComments);
  Lookahead pieces(scanner, nesting, rules);
  bool hasBefore = false;
  Kind before = Kind::Text;
  // Asked every so many pieces: often enough to stop within a frame or two,
  // seldom enough to cost nothing.
  constexpr int kCancelEvery = 4096;
  int untilCancelCheck = kCancelEvery;
  const auto cancelled = [&] {
    if (!mCancelled || --untilCancelCheck > 0) return false;
    untilCancelCheck = kCancelEvery;
    return mCancelled();
  };
  while (const XmlPiece* piece = pieces.Peek(0)) {
    const XmlPiece* next = pieces.Peek(1);
    const XmlPiece* afterNext = next != nullptr ? pieces.Peek(2) : nullptr;
    if (!nesting.Fault().isEmpty()) break;
    const int used = writer.Write(*piece, next, afterNext, hasBefore && before != Kind::StartTag);
    if (writer.TooDeepAt() > 0) break;
    for (int i = 0; i < used; ++i) before = pieces.Advance();
    hasBefore = true;
    if (cancelled()) return Cancel();
  }
  const bool faulted = !nesting.Fault().isEmpty() || writer.TooDeepAt() > 0;
  if (faulted) out = QString();
  XmlPiece rest;
  while (scanner.Next(rest)) {
    // After a fault only the scanner's own faults matter.
    if (!faulted) rules.Visit(rest);
    if (cancelled()) return Cancel();
  }
  if (!scanner.Fault().isEmpty()) {
    mError = scanner.Fault();
    return {};
  }
  if (nesting.Fault().isEmpty() && writer.TooDeepAt() > 0) {
    mError = QStringLiteral("Line ") + QString::number(writer.TooDeepAt()) + QStringLiteral(": <") +
             writer.TooDeepName().toString() + QStringLiteral("> nests more than ") + QString::number(kMaxIndentDepth) +
             QStringLiteral(" levels deep, too deep to indent; Minify writes it without indentation.");
    return {};
  }
  if (!nesting.Finish()) {
    mError = nesting.Fault();
    return {};
  }
  rules.Finish();
  mWellFormedFault = rules.Fault();
  return out.isEmpty() ? QString() : out;
}

QList<XmlToken> XmlFormatter::Tokenize(const QString& text) {
  QList<XmlToken> tokens;
  XmlScanner scanner(text);
  XmlPiece piece;
  while (scanner.Next(piece)) {
    XmlToken token;
    token.Kind = piece.Kind;
    token.Line = piece.Line;
    token.Name = piece.Name.toString();
    token.Text = piece.Text.toString();
    if (piece.Kind == Kind::StartTag || piece.Kind == Kind::EmptyTag)
      token.AttrList = NormalizeAttributes(piece.Attributes);
    tokens.append(std::move(token));
  }
  if (!scanner.Fault().isEmpty()) mError = scanner.Fault();
  return tokens;
}

bool XmlFormatter::Validate(const QList<XmlToken>& tokens) {
  XmlNesting nesting;
  for (const XmlToken& token : tokens) {
    if (!nesting.Visit(token.Kind, token.Name, token.Line)) break;
  }
  if (nesting.Finish()) return true;
  mError = nesting.Fault();
  return false;
}

QStringList XmlFormatter::NormalizeAttributes(QStringView text) {
  XmlAttributes attributes;
  XmlScanner::SplitAttributes(text, attributes);
  QStringList result;
  result.reserve(attributes.size());
  for (const XmlAttribute& attribute : attributes) {
    QString written = attribute.Name.toString();
    if (attribute.HasValue) written.append(u'=').append(attribute.Value);
    result.append(written);
  }
  return result;
}
