#include "tools/preview/MarkdownBlocks.h"

#include <vector>

namespace MarkdownBlocks {

namespace {

enum Kind : unsigned {
  kBlock = 1,     // may stand at the top level or inside a flow container
  kInline = 2,    // phrasing content
  kVoid = 4,      // has no end tag
  kPhrasing = 8,  // holds phrasing content only
  kFlow = 16,     // holds blocks and phrasing content
  kListItem = 32,
  kList = 64,        // holds list items only
  kTableRows = 128,  // thead, tbody: hold rows only
  kTable = 256,      // holds thead and tbody only
  kRow = 512,        // holds cells only
  kCell = 1024,
};

struct Tag {
  const char* Name;
  unsigned Flags;
};

// The elements the renderer writes. Anything else may carry parser rules
// (raw text, foster parenting, implied end tags) that make a block parse
// differently on its own.
constexpr Tag kTags[] = {
    {"p", kBlock | kPhrasing},
    {"h1", kBlock | kPhrasing},
    {"h2", kBlock | kPhrasing},
    {"h3", kBlock | kPhrasing},
    {"h4", kBlock | kPhrasing},
    {"h5", kBlock | kPhrasing},
    {"h6", kBlock | kPhrasing},
    {"pre", kBlock | kPhrasing},
    {"blockquote", kBlock | kFlow},
    {"hr", kBlock | kVoid},
    {"ul", kBlock | kList},
    {"ol", kBlock | kList},
    {"li", kListItem | kFlow},
    {"table", kBlock | kTable},
    {"thead", kTableRows},
    {"tbody", kTableRows},
    {"tr", kRow},
    {"th", kCell | kPhrasing},
    {"td", kCell | kPhrasing},
    {"em", kInline | kPhrasing},
    {"strong", kInline | kPhrasing},
    {"code", kInline | kPhrasing},
    {"a", kInline | kPhrasing},
    {"img", kInline | kVoid},
    {"br", kInline | kVoid},
};

const Tag* FindTag(QStringView name) {
  for (const Tag& tag : kTags)
    if (name.compare(QLatin1String(tag.Name), Qt::CaseInsensitive) == 0) return &tag;
  return nullptr;
}

bool IsSpace(QChar c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f'; }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Whether `child` may stand directly inside `parent` (nullptr: the top level)
// without the parser closing, moving or wrapping anything.
bool Allowed(const Tag* parent, const Tag& child) {
  if (!parent) return child.Flags & kBlock;
  if (parent->Flags & kList) return child.Flags & kListItem;
  if (parent->Flags & kTable) return child.Flags & kTableRows;
  if (parent->Flags & kTableRows) return child.Flags & kRow;
  if (parent->Flags & kRow) return child.Flags & kCell;
  if (parent->Flags & kFlow) return child.Flags & (kBlock | kInline);
  if (parent->Flags & kPhrasing) return child.Flags & kInline;
  return false;
}

// Whether text other than white space may stand directly inside `parent`.
bool TextAllowed(const Tag* parent) { return parent && (parent->Flags & (kFlow | kPhrasing)); }

}  // namespace

qsizetype Blocks::NodeCount(qsizetype from, qsizetype count) const {
  const qsizetype end = count < 0 ? Nodes.size() : from + count;
  qsizetype sum = 0;
  for (qsizetype k = from; k < end; ++k) sum += Nodes[k];
  return sum;
}

std::optional<Blocks> Split(const QString& fragment) {
  Blocks blocks;
  std::vector<const Tag*> open;
  const qsizetype length = fragment.size();
  qsizetype blockStart = 0;
  qsizetype i = 0;

  // Ends the block at i, with the white space that follows taken in.
  const auto endBlock = [&](bool element) {
    const qsizetype elementEnd = i;
    while (i < length && IsSpace(fragment[i])) ++i;
    blocks.Html.append(fragment.mid(blockStart, i - blockStart));
    blocks.Nodes.append(element ? (i > elementEnd ? 2 : 1) : 1);
    blockStart = i;
  };

  // White space before the first element is a text node of its own.
  while (i < length && IsSpace(fragment[i])) ++i;
  if (i > 0) {
    i = 0;
    endBlock(false);
  }

  while (i < length) {
    const QChar c = fragment[i];
    if (c != u'<') {
      // Text: at the top level and inside lists and tables only white space
      // stays where it is written.
      if (!IsSpace(c) && !TextAllowed(open.empty() ? nullptr : open.back())) return std::nullopt;
      ++i;
      continue;
    }
    const bool closing = i + 1 < length && fragment[i + 1] == u'/';
    const qsizetype nameStart = i + (closing ? 2 : 1);
    if (nameStart >= length || !IsAsciiLetter(fragment[nameStart])) return std::nullopt;  // comment, doctype...
    qsizetype nameEnd = nameStart;
    while (nameEnd < length && (IsAsciiLetter(fragment[nameEnd]) || fragment[nameEnd].isDigit())) ++nameEnd;
    const Tag* tag = FindTag(QStringView(fragment).mid(nameStart, nameEnd - nameStart));
    if (!tag) return std::nullopt;

    // The rest of the tag, with quoted attribute values that may hold ">".
    qsizetype j = nameEnd;
    QChar quote;
    QChar last;
    while (j < length) {
      const QChar d = fragment[j];
      if (!quote.isNull()) {
        if (d == quote) quote = QChar();
      } else if (d == u'"' || d == u'\'') {
        quote = d;
      } else if (d == u'>') {
        break;
      } else if (!IsSpace(d)) {
        last = d;
      }
      ++j;
    }
    if (j >= length) return std::nullopt;
    if (j > nameEnd && !IsSpace(fragment[nameEnd]) && fragment[nameEnd] != u'/') return std::nullopt;
    const bool selfClosing = last == u'/';
    i = j + 1;

    if (closing) {
      if (open.empty() || open.back() != tag || j != nameEnd) return std::nullopt;
      open.pop_back();
      if (open.empty()) endBlock(true);
      continue;
    }
    if (!Allowed(open.empty() ? nullptr : open.back(), *tag)) return std::nullopt;
    if (tag->Flags & kVoid) {
      if (open.empty()) endBlock(true);
      continue;
    }
    // The parser ignores "/>" on an element that is not void and leaves it
    // open, which is not what the writer meant.
    if (selfClosing) return std::nullopt;
    // A link inside a link is closed by the parser.
    if (tag->Name[0] == 'a' && tag->Name[1] == 0)
      for (const Tag* outer : open)
        if (outer == tag) return std::nullopt;
    open.push_back(tag);
  }
  if (!open.empty()) return std::nullopt;
  return blocks;
}

Change Difference(const Blocks& before, const Blocks& after) {
  const qsizetype oldCount = before.Html.size();
  const qsizetype newCount = after.Html.size();
  qsizetype head = 0;
  while (head < oldCount && head < newCount && before.Html[head] == after.Html[head]) ++head;
  qsizetype tail = 0;
  while (tail < oldCount - head && tail < newCount - head &&
         before.Html[oldCount - 1 - tail] == after.Html[newCount - 1 - tail])
    ++tail;
  return {head, oldCount - head - tail, newCount - head - tail};
}

}  // namespace MarkdownBlocks
