#include "tools/preview/ParseCut.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>
#include <initializer_list>
#include <vector>

namespace ParseCut {

namespace {

bool IsSpace(QChar c) {
  // A carriage return reaches the tokenizer as a line feed.
  return c == u' ' || c == u'\n' || c == u'\t' || c == u'\f' || c == u'\r';
}

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

QChar Lower(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

bool OneOf(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

enum Kind : unsigned {
  kHeading = 1,
  kFormatting = 2,
  kSpecial = 4,       // stops the walks of end tags, list items and the repair
  kClosesP = 8,       // a start tag that closes an open paragraph, then opens
  kClosesBlock = 16,  // an end tag that closes its element when in scope
  kUnknown = 32,      // a start tag beyond this walk, or handled differently by browsers
  kScope = 64,        // bounds the default scope
  kImplied = 128,     // closed by implied end tags
  kTablePart = 256,
};

unsigned Flags(const QString& name) {
  static const QHash<QString, unsigned> table = [] {
    QHash<QString, unsigned> t;
    const auto mark = [&t](std::initializer_list<const char*> names, unsigned flag) {
      for (const char* n : names) t[QLatin1String(n)] |= flag;
    };
    mark({"h1", "h2", "h3", "h4", "h5", "h6"}, kHeading | kSpecial);
    mark({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"},
         kFormatting);
    mark({"address",   "applet", "area",     "article",  "aside",    "base",     "basefont",   "bgsound", "blockquote",
          "body",      "br",     "button",   "caption",  "center",   "col",      "colgroup",   "dd",      "details",
          "dir",       "div",    "dl",       "dt",       "embed",    "fieldset", "figcaption", "figure",  "footer",
          "form",      "frame",  "frameset", "head",     "header",   "hgroup",   "hr",         "html",    "iframe",
          "img",       "input",  "keygen",   "li",       "link",     "listing",  "main",       "marquee", "menu",
          "meta",      "nav",    "noembed",  "noframes", "noscript", "object",   "ol",         "p",       "param",
          "plaintext", "pre",    "script",   "search",   "section",  "select",   "source",     "style",   "summary",
          "table",     "tbody",  "td",       "template", "textarea", "tfoot",    "th",         "thead",   "title",
          "tr",        "track",  "ul",       "wbr",      "xmp"},
         kSpecial);
    mark({"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
          "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
          "main",    "menu",    "nav",      "ol",         "p",      "section", "summary", "ul"},
         kClosesP);
    mark({"address", "article", "aside",    "blockquote", "button", "center",  "details", "dialog", "dir",
          "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup", "listing",
          "main",    "menu",    "nav",      "ol",         "pre",    "section", "summary", "ul"},
         kClosesBlock);
    mark({"template", "select",  "option",  "optgroup", "rb",        "rp",       "rt",     "rtc",      "math",
          "svg",      "image",   "isindex", "noscript", "plaintext", "frameset", "search", "menuitem", "keygen",
          "applet",   "marquee", "object",  "caption",  "colgroup",  "col",      "frame",  "head",     "body",
          "html",     "listing", "xmp",     "iframe",   "noembed",   "noframes", "form",   "input",    "dialog"},
         kUnknown);
    mark({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"}, kScope);
    mark({"dd", "dt", "li", "p"}, kImplied);
    mark({"table", "tbody", "thead", "tfoot", "tr", "td", "th"}, kTablePart);
    return t;
  }();
  return table.value(name);
}

bool IsHeading(const QString& name) { return Flags(name) & kHeading; }
bool IsFormatting(const QString& name) { return Flags(name) & kFormatting; }

// Elements that stop the walks of "any other end tag", list items and the
// formatting repair.
bool IsSpecial(const QString& name) { return Flags(name) & kSpecial; }

// Start tags that close an open paragraph and insert an ordinary element.
bool ClosesParagraph(const QString& name) { return Flags(name) & kClosesP; }

// End tags that close their element when it is in scope.
bool ClosesBlock(const QString& name) { return Flags(name) & kClosesBlock; }

// Start tags whose handling is beyond this walk, or has changed between
// browser versions: the walk stops at them.
bool Unknown(const QString& name) { return Flags(name) & kUnknown; }

enum class Mode { Body, Table, TableBody, Row, Cell };

// Where the start tag an element was made for lies in the text, for a
// formatting element, whose copies carry the tag's attributes.
struct Source {
  qsizetype Start = -1;
  qsizetype End = -1;
};

struct Element {
  QString Name;
  int Id = 0;
  Source Tag;
};

struct Entry {  // of the formatting elements to reopen; Id 0 is a marker
  QString Name;
  QString Attributes;
  int Id = 0;
  Source Tag;
};

struct Tag {
  QString Name;
  QString Attributes;  // sorted "name=value" lines, for comparing elements
  bool End = false;
};

class Walk {
 public:
  Walk(QStringView text, qsizetype limit, qsizetype earliest = 0) : s(text), limit(limit), earliest(earliest) {}

  // The parser's state just before a point.
  struct State {
    std::vector<Element> Stack;
    std::vector<Entry> Active;
    qsizetype Position = -1;
  };
  // The state at the last point found at or after `earliest`.
  std::optional<State> kept;

  void Restore(const State& state) {
    stack = state.Stack;
    active = state.Active;
    ids.clear();
    for (const Element& e : stack) ids.insert(e.Id);
    i = state.Position;
  }

  // The position of the last point, or -1; the walk ends before the
  // first token that starts at the limit.
  qsizetype Run() {
    while (!stopped && i < s.size()) Step();
    return best;
  }

  // The cut at the point the walk stopped at: the stack's elements as bare
  // start tags, formatting ones with their own tags, then those waiting to
  // be reopened inside a throwaway element closed at once.
  Cut Here() const {
    Cut cut;
    cut.Position = i;
    for (const Element& e : stack) {
      cut.Open.append(e.Name);
      // The other elements carry a mark by which the page can tell that
      // they stayed where they were opened; the marks travel no further.
      const bool formatting = IsFormatting(e.Name);
      cut.Marked.append(!formatting);
      cut.Replay += formatting ? s.mid(e.Tag.Start, e.Tag.End - e.Tag.Start).toString()
                               : u'<' + e.Name + QStringLiteral(" mossglint-cut>");
    }
    QString waiting;
    for (const Entry& e : active)
      if (!OnStack(e.Id)) waiting += s.mid(e.Tag.Start, e.Tag.End - e.Tag.Start);
    if (!waiting.isEmpty()) {
      cut.Replay += QStringLiteral("<mossglint-cut>") + waiting + QStringLiteral("</mossglint-cut>");
      cut.Leftover = true;
    }
    return cut;
  }

  // The formatting elements listed, and where each is open.
  QStringList Listed() const {
    QStringList listed;
    for (const Entry& e : active)
      listed.append(e.Name + u' ' + e.Attributes + u' ' + QString::number(OnStack(e.Id) ? StackIndex(e.Id) : -1));
    return listed;
  }

  // Whether the cut's replay leaves the parser as the walk left it.
  bool Replays(const Cut& cut) const {
    Walk w(cut.Replay, cut.Replay.size());
    w.Run();
    if (w.i < cut.Replay.size() || !w.Clean() || w.stack.size() != stack.size()) return false;
    for (size_t k = 0; k < stack.size(); ++k)
      if (w.stack[k].Name != stack[k].Name) return false;
    return w.Listed() == Listed();
  }

 private:
  QStringView s;
  qsizetype limit;
  qsizetype i = 0;
  bool stopped = false;
  qsizetype earliest;
  qsizetype best = -1;

  std::vector<Element> stack;
  std::vector<Entry> active;
  Mode mode = Mode::Body;
  int nextId = 1;
  int inserted = 0;  // elements created so far
  int unusual = 0;   // elements on the stack that no point may have open
  QHash<QString, int> names;
  std::unordered_set<int> ids;
  Source tagSource;  // of the start tag being handled

  QChar At(qsizetype k) const { return k < s.size() ? s[k] : QChar(); }

  bool StartsWith(qsizetype k, const char* word) const {
    for (qsizetype n = 0; word[n]; ++n)
      if (Lower(At(k + n)) != QLatin1Char(word[n])) return false;
    return true;
  }

  void Stop() { stopped = true; }

  // ---- the tokenizer, between tokens

  void Step() {
    const qsizetype lt = s.indexOf(u'<', i);
    const qsizetype textEnd = lt < 0 ? s.size() : lt;
    if (textEnd > i) Text(s.mid(i, textEnd - i));
    i = textEnd;
    if (stopped || i >= s.size()) return;
    if (i >= limit) return Stop();
    const QChar next = At(i + 1);
    if (IsAsciiLetter(next)) {
      const qsizetype start = i;
      std::optional<Tag> tag = LexTag(i + 1, false);
      if (!tag) return Stop();  // the tag runs to the end
      StartTag(*tag, start);
    } else if (next == u'/') {
      const QChar after = At(i + 2);
      if (IsAsciiLetter(after)) {
        std::optional<Tag> tag = LexTag(i + 2, true);
        if (!tag) return Stop();
        EndTag(tag->Name);
      } else if (after == u'>') {
        i += 3;  // "</>" is dropped
      } else if (after.isNull()) {
        Text(s.mid(i));
        i = s.size();
      } else {
        SkipTo(i + 2, u'>');
        Comment();
      }
    } else if (next == u'!') {
      if (At(i + 2) == u'-' && At(i + 3) == u'-')
        SkipComment(i + 4);
      else
        SkipTo(i + 2, u'>');  // doctype, CDATA or a bogus comment
      Comment();
    } else if (next == u'?') {
      SkipTo(i + 2, u'>');
      Comment();
    } else {
      Text(s.mid(i, 1));
      ++i;
    }
  }

  void SkipTo(qsizetype from, QChar end) {
    const qsizetype k = s.indexOf(end, from);
    i = k < 0 ? s.size() : k + 1;
  }

  void SkipComment(qsizetype k) {
    if (At(k) == u'>') {
      i = k + 1;
      return;
    }
    if (At(k) == u'-' && At(k + 1) == u'>') {
      i = k + 2;
      return;
    }
    while (k < s.size()) {
      if (s[k] == u'-' && At(k + 1) == u'-') {
        qsizetype m = k + 2;
        while (At(m) == u'-') ++m;
        if (At(m) == u'>') {
          i = m + 1;
          return;
        }
        if (At(m) == u'!' && At(m + 1) == u'>') {
          i = m + 2;
          return;
        }
        k = m;
      } else {
        ++k;
      }
    }
    i = s.size();
  }

  // A tag whose name starts at k; i ends after its ">". Nothing when the
  // text ends inside it, which drops the tag.
  std::optional<Tag> LexTag(qsizetype k, bool end) {
    Tag tag;
    tag.End = end;
    const auto nameChar = [](QChar c) { return c.isNull() ? QChar(0xFFFD) : Lower(c); };
    while (k < s.size() && !IsSpace(s[k]) && s[k] != u'/' && s[k] != u'>') tag.Name += nameChar(s[k++]);
    std::vector<std::pair<QString, QString>> attributes;
    const auto add = [&](QString name, QString value) {
      for (const auto& a : attributes)
        if (a.first == name) return;
      attributes.emplace_back(std::move(name), std::move(value));
    };
    for (;;) {
      while (k < s.size() && (IsSpace(s[k]) || s[k] == u'/')) {
        // A "/" not right before ">" is ignored, as white space.
        ++k;
      }
      if (k >= s.size()) return std::nullopt;
      if (s[k] == u'>') break;
      // An attribute: its name may start with "=".
      QString name(nameChar(s[k++]));
      while (k < s.size() && !IsSpace(s[k]) && s[k] != u'/' && s[k] != u'>' && s[k] != u'=') name += nameChar(s[k++]);
      while (k < s.size() && IsSpace(s[k])) ++k;
      if (k >= s.size()) return std::nullopt;
      if (s[k] != u'=') {
        add(name, QString());
        continue;  // "/", ">" or the next attribute
      }
      ++k;
      while (k < s.size() && IsSpace(s[k])) ++k;
      if (k >= s.size()) return std::nullopt;
      QString value;
      if (s[k] == u'"' || s[k] == u'\'') {
        const QChar quote = s[k++];
        const qsizetype close = s.indexOf(quote, k);
        if (close < 0) return std::nullopt;
        value = s.mid(k, close - k).toString();
        k = close + 1;
        // After a quoted value anything but white space, "/" and ">"
        // starts the next attribute.
      } else if (s[k] != u'>') {
        while (k < s.size() && !IsSpace(s[k]) && s[k] != u'>') value += s[k++];
      }
      add(name, value);
    }
    i = k + 1;
    std::sort(attributes.begin(), attributes.end());
    for (const auto& a : attributes) tag.Attributes += a.first + u'=' + a.second + u'\n';
    return tag;
  }

  // ---- raw text elements: the text up to their end tag, then the end tag

  // Skips to just past "</name" followed by white space, "/" or ">", and
  // that end tag's own rest; false when the element runs to the end.
  bool SkipRawText(const QString& name) {
    qsizetype k = i;
    for (;;) {
      k = s.indexOf(QLatin1String("</"), k);
      if (k < 0) return false;
      if (EndTagAt(k, name)) break;
      k += 2;
    }
    return FinishEndTagAt(k + 2 + name.size());
  }

  bool EndTagAt(qsizetype k, const QString& name) const {
    for (qsizetype n = 0; n < name.size(); ++n)
      if (Lower(At(k + 2 + n)) != name[n]) return false;
    const QChar after = At(k + 2 + name.size());
    return IsSpace(after) || after == u'/' || after == u'>';
  }

  bool FinishEndTagAt(qsizetype k) {
    const qsizetype save = i;
    i = k;
    // The end tag's attributes, read as a start tag's are, end it.
    Walk rest(s, limit);
    std::optional<Tag> tag = rest.LexTag(k, true);
    if (!tag) {
      i = save;
      return false;
    }
    i = rest.i;
    return true;
  }

  // A script's text: "<!--" starts an escaped part, inside which
  // "<script" starts a part that "</script" does not end.
  bool SkipScript() {
    enum { Data, Escaped, Double } state = Data;
    qsizetype k = i;
    while (k < s.size()) {
      const QChar c = s[k];
      if (state == Data) {
        if (c == u'<' && At(k + 1) == u'!' && At(k + 2) == u'-' && At(k + 3) == u'-') {
          state = Escaped;
          // "<!--" leaves two dashes read: a ">" right after ends it.
          k += 4;
          while (At(k) == u'-') ++k;
          if (At(k) == u'>') state = Data, ++k;
          continue;
        }
        if (c == u'<' && At(k + 1) == u'/' && EndTagAt(k, QStringLiteral("script"))) return FinishEndTagAt(k + 8);
        ++k;
      } else if (state == Escaped) {
        if (c == u'-' && At(k + 1) == u'-') {
          k += 2;
          while (At(k) == u'-') ++k;
          if (At(k) == u'>') state = Data, ++k;
          continue;
        }
        if (c == u'<' && At(k + 1) == u'/' && EndTagAt(k, QStringLiteral("script"))) return FinishEndTagAt(k + 8);
        if (c == u'<' && StartsWith(k + 1, "script") &&
            (IsSpace(At(k + 7)) || At(k + 7) == u'/' || At(k + 7) == u'>')) {
          state = Double;
          k += 7;
          continue;
        }
        ++k;
      } else {
        if (c == u'-' && At(k + 1) == u'-') {
          k += 2;
          while (At(k) == u'-') ++k;
          if (At(k) == u'>') state = Data, ++k;
          continue;
        }
        if (c == u'<' && At(k + 1) == u'/' && StartsWith(k + 2, "script") &&
            (IsSpace(At(k + 8)) || At(k + 8) == u'/' || At(k + 8) == u'>')) {
          state = Escaped;
          k += 8;
          continue;
        }
        ++k;
      }
    }
    return false;
  }

  // ---- the tree builder

  bool Clean() const {
    if (mode != Mode::Body || unusual != 0) return false;
    // The replay opens the formatting elements on the stack with their own
    // tags, then those waiting to be reopened in a throwaway element: they
    // must be listed in that order.
    bool waiting = false;
    for (const Entry& e : active) {
      if (e.Id == 0) return false;
      if (OnStack(e.Id)) {
        if (waiting) return false;
      } else {
        waiting = true;
      }
    }
    return true;
  }

  static bool IsOrdinary(const QString& name) { return !(Flags(name) & (kTablePart | kUnknown)); }

  // Every change of the stack goes through these, which keep count of the
  // names on it and of the elements that make a point unusable.
  void Count(const Element& e, int by) {
    if (!IsOrdinary(e.Name)) unusual += by;
    names[e.Name] += by;
    if (by > 0)
      ids.insert(e.Id);
    else
      ids.erase(e.Id);
  }
  bool OnStack(int id) const { return ids.count(id) > 0; }
  void PushElement(Element e) {
    Count(e, 1);
    stack.push_back(std::move(e));
  }
  void PopBack() {
    Count(stack.back(), -1);
    stack.pop_back();
  }
  void Truncate(qsizetype k) {
    while (qsizetype(stack.size()) > k) PopBack();
  }
  void EraseAt(qsizetype k) {
    Count(stack[k], -1);
    stack.erase(stack.begin() + k);
  }
  void InsertAt(qsizetype k, Element e) {
    Count(e, 1);
    stack.insert(stack.begin() + k, std::move(e));
  }
  bool OnStack(const QString& name) const { return names.value(name) > 0; }

  int Insert(const QString& name) {
    ++inserted;
    PushElement({name, nextId, {}});
    return nextId++;
  }

  void InsertVoid(const QString& name) {
    Insert(name);
    PopBack();
  }

  QString Current() const { return stack.empty() ? QString() : stack.back().Name; }

  bool InScope(const QString& name, std::initializer_list<const char*> extra = {}) const {
    if (!OnStack(name)) return false;
    for (auto e = stack.rbegin(); e != stack.rend(); ++e) {
      if (e->Name == name) return true;
      if ((Flags(e->Name) & kScope) || (extra.size() && OneOf(e->Name, extra))) return false;
    }
    return false;
  }
  bool InButtonScope(const QString& name) const { return InScope(name, {"button"}); }
  bool InTableScope(const QString& name) const {
    if (!OnStack(name)) return false;
    for (auto e = stack.rbegin(); e != stack.rend(); ++e) {
      if (e->Name == name) return true;
      if (OneOf(e->Name, {"html", "table", "template"})) return false;
    }
    return false;
  }

  void ImpliedEndTags(const QString& except = QString()) {
    while (!stack.empty() && (Flags(Current()) & kImplied) && Current() != except) PopBack();
  }

  void PopUntil(const QString& name) {
    while (!stack.empty()) {
      const bool last = Current() == name;
      PopBack();
      if (last) return;
    }
  }

  void CloseParagraph() {
    if (!InButtonScope(QStringLiteral("p"))) return;
    ImpliedEndTags(QStringLiteral("p"));
    PopUntil(QStringLiteral("p"));
  }

  qsizetype StackIndex(int id) const {
    for (qsizetype k = qsizetype(stack.size()) - 1; k >= 0; --k)
      if (stack[k].Id == id) return k;
    return -1;
  }

  void Reconstruct() {
    if (active.empty() || active.back().Id == 0 || OnStack(active.back().Id)) return;
    qsizetype k = qsizetype(active.size()) - 1;
    while (k > 0 && active[k - 1].Id != 0 && !OnStack(active[k - 1].Id)) --k;
    for (; k < qsizetype(active.size()); ++k) {
      active[k].Id = Insert(active[k].Name);
      stack.back().Tag = active[k].Tag;
    }
  }

  void PushFormatting(const QString& name, const QString& attributes) {
    // Three equal ones already after the last marker: the earliest goes.
    if (attributes.contains(u'&') || attributes.contains(QChar())) {
      // Equal after decoding is beyond this walk; only matters with three.
      int same = 0;
      for (qsizetype k = qsizetype(active.size()) - 1; k >= 0 && active[k].Id != 0; --k)
        if (active[k].Name == name) ++same;
      if (same >= 3) return Stop();
    }
    qsizetype earliest = -1;
    int same = 0;
    for (qsizetype k = qsizetype(active.size()) - 1; k >= 0 && active[k].Id != 0; --k)
      if (active[k].Name == name && active[k].Attributes == attributes) {
        ++same;
        earliest = k;
      }
    if (same >= 3) active.erase(active.begin() + earliest);
    const int id = Insert(name);
    stack.back().Tag = tagSource;
    active.push_back({name, attributes, id, tagSource});
  }

  qsizetype LastActive(const QString& name) const {
    for (qsizetype k = qsizetype(active.size()) - 1; k >= 0 && active[k].Id != 0; --k)
      if (active[k].Name == name) return k;
    return -1;
  }

  void AnyOtherEndTag(const QString& name) {
    for (qsizetype k = qsizetype(stack.size()) - 1; k >= 0; --k) {
      if (stack[k].Name == name) {
        ImpliedEndTags(name);
        Truncate(k);
        return;
      }
      if (IsSpecial(stack[k].Name)) return;
    }
  }

  // The repair of misnested formatting elements, as far as every browser
  // has done it alike.
  void Adoption(const QString& name) {
    if (Current() == name) {
      bool listed = false;
      for (const Entry& e : active)
        if (e.Id == stack.back().Id) listed = true;
      if (!listed) {
        PopBack();
        return;
      }
    }
    for (int outer = 0; outer < 8; ++outer) {
      const qsizetype f = LastActive(name);
      if (f < 0) return AnyOtherEndTag(name);
      const int formattingId = active[f].Id;
      if (!OnStack(formattingId)) {
        active.erase(active.begin() + f);
        return;
      }
      const qsizetype fs = StackIndex(formattingId);
      if (!OnStack(formattingId)) {
        active.erase(active.begin() + f);
        return;
      }
      if (!InScopeId(formattingId)) return;
      qsizetype furthest = -1;
      for (qsizetype k = fs + 1; k < qsizetype(stack.size()); ++k)
        if (IsSpecial(stack[k].Name)) {
          furthest = k;
          break;
        }
      if (furthest < 0) {
        Truncate(fs);
        active.erase(active.begin() + f);
        return;
      }
      qsizetype bookmark = f;
      const int furthestId = stack[furthest].Id;
      int nodeId = furthestId;
      qsizetype nodeIndex = furthest;
      int lastId = furthestId;
      for (int inner = 1;; ++inner) {
        nodeIndex = nodeIndex - 1;  // the element above, removed or not
        nodeId = stack[nodeIndex].Id;
        if (nodeId == formattingId) break;
        if (inner > 3) return Stop();  // browsers have differed here
        qsizetype listed = -1;
        for (qsizetype k = 0; k < qsizetype(active.size()); ++k)
          if (active[k].Id == nodeId) listed = k;
        if (listed < 0) {
          EraseAt(nodeIndex);
          continue;
        }
        const int fresh = nextId++;
        ++inserted;
        active[listed].Id = fresh;
        ids.erase(stack[nodeIndex].Id);
        ids.insert(fresh);
        stack[nodeIndex].Id = fresh;
        if (lastId == furthestId) bookmark = listed + 1;
        lastId = fresh;
      }
      // The formatting element is made anew below the furthest block.
      const qsizetype f2 = [&] {
        for (qsizetype k = 0; k < qsizetype(active.size()); ++k)
          if (active[k].Id == formattingId) return k;
        return qsizetype(-1);
      }();
      Entry made = active[f2];
      made.Id = nextId++;
      ++inserted;
      active.insert(active.begin() + bookmark, made);
      active.erase(active.begin() + (f2 < bookmark ? f2 : f2 + 1));
      const qsizetype fsNow = StackIndex(formattingId);
      EraseAt(fsNow);
      const qsizetype below = StackIndex(furthestId);
      InsertAt(below + 1, {made.Name, made.Id, made.Tag});
    }
  }

  bool InScopeId(int id) const {
    for (auto e = stack.rbegin(); e != stack.rend(); ++e) {
      if (e->Id == id) return true;
      if (Flags(e->Name) & kScope) return false;
    }
    return false;
  }

  void Text(QStringView text) {
    if ((mode == Mode::Table || mode == Mode::TableBody || mode == Mode::Row) && TableLike(Current())) {
      // Text other than white space goes before the table, as the body's
      // text would, formatting elements reopened there first.
      for (QChar c : text)
        if (!IsSpace(c)) {
          Reconstruct();
          return;
        }
      return;
    }
    for (QChar c : text)
      if (!c.isNull()) {
        Reconstruct();
        return;
      }
  }

  void Comment() {}

  static bool TableLike(const QString& name) { return OneOf(name, {"table", "tbody", "thead", "tfoot", "tr"}); }

  // What a table does not take goes before it, handled as the body
  // handles it: the stack changes the same way.
  void MovedOutOfTable(const Tag& tag) {
    if (OneOf(tag.Name, {"table", "caption", "col", "colgroup", "td", "th", "tr", "tbody", "thead", "tfoot"}))
      return Stop();
    BodyStart(tag);
  }

  void StartTag(const Tag& tag, qsizetype start) {
    const bool candidate = mode == Mode::Body && i <= limit && Clean();
    tagSource = {start, i};
    const int before = inserted;
    // A copy of the state at every point would cost more than the walk;
    // only the points late enough to be taken keep one.
    std::optional<State> state;
    if (candidate && start >= earliest) state = State{stack, active, start};
    if (mode == Mode::Body || mode == Mode::Cell)
      BodyStart(tag);
    else
      TableStart(tag);
    if (candidate && !stopped && inserted > before) {
      best = start;
      kept = std::move(state);
    }
  }

  void BodyStart(const Tag& tag) {
    const QString& n = tag.Name;
    if (Unknown(n)) return Stop();
    if (mode == Mode::Cell && OneOf(n, {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"})) {
      if (!CloseCell()) return Stop();
      return TableStart(tag);
    }
    if (ClosesParagraph(n)) {
      CloseParagraph();
      Insert(n);
    } else if (IsHeading(n)) {
      CloseParagraph();
      if (IsHeading(Current())) PopBack();
      Insert(n);
    } else if (n == u"pre") {
      CloseParagraph();
      Insert(n);
      if (At(i) == u'\n')
        ++i;  // the first line end belongs to the tag
      else if (At(i) == u'\r')
        i += At(i + 1) == u'\n' ? 2 : 1;
    } else if (n == u"li" || n == u"dd" || n == u"dt") {
      for (qsizetype k = qsizetype(stack.size()) - 1; k >= 0; --k) {
        const QString& node = stack[k].Name;
        const bool match = n == u"li" ? node == u"li" : (node == u"dd" || node == u"dt");
        if (match) {
          ImpliedEndTags(node);
          PopUntil(node);
          break;
        }
        if (IsSpecial(node) && !OneOf(node, {"address", "div", "p"})) break;
      }
      CloseParagraph();
      Insert(n);
    } else if (n == u"button") {
      if (InScope(n)) {
        ImpliedEndTags();
        PopUntil(n);
      }
      Reconstruct();
      Insert(n);
    } else if (n == u"a") {
      const qsizetype open = LastActive(n);
      if (open >= 0) {
        const int id = active[open].Id;
        Adoption(n);
        if (stopped) return;
        for (qsizetype k = 0; k < qsizetype(active.size()); ++k)
          if (active[k].Id == id) {
            active.erase(active.begin() + k);
            break;
          }
        const qsizetype at = StackIndex(id);
        if (at >= 0) EraseAt(at);
      }
      Reconstruct();
      PushFormatting(n, tag.Attributes);
    } else if (n == u"nobr") {
      Reconstruct();
      if (InScope(n)) return Stop();
      PushFormatting(n, tag.Attributes);
    } else if (IsFormatting(n)) {
      Reconstruct();
      PushFormatting(n, tag.Attributes);
    } else if (n == u"table") {
      CloseParagraph();
      Insert(n);
      mode = Mode::Table;
    } else if (OneOf(n, {"area", "br", "embed", "img", "wbr"})) {
      Reconstruct();
      InsertVoid(n);
    } else if (OneOf(n, {"param", "source", "track", "base", "basefont", "bgsound", "link", "meta"})) {
      InsertVoid(n);
    } else if (n == u"hr") {
      CloseParagraph();
      InsertVoid(n);
    } else if (n == u"textarea" || n == u"title") {
      Insert(n);
      if (n == u"textarea") {
        if (At(i) == u'\n')
          ++i;
        else if (At(i) == u'\r')
          i += At(i + 1) == u'\n' ? 2 : 1;
      }
      if (!SkipRawText(n)) return Stop();
      PopBack();
    } else if (n == u"style") {
      Insert(n);
      if (!SkipRawText(n)) return Stop();
      PopBack();
    } else if (n == u"script") {
      Insert(n);
      if (!SkipScript()) return Stop();
      PopBack();
    } else if (OneOf(n, {"tbody", "td", "tfoot", "th", "thead", "tr"})) {
      // Out of a table these are dropped.
    } else {
      Reconstruct();
      Insert(n);
    }
  }

  bool CloseCell() {
    const QString cell = InTableScope(QStringLiteral("td")) ? QStringLiteral("td") : QStringLiteral("th");
    if (!InTableScope(cell)) return false;
    ImpliedEndTags();
    PopUntil(cell);
    ClearToLastMarker();
    mode = Mode::Row;
    return true;
  }

  // Leaving a cell drops the formatting elements opened inside it, up to
  // and with the marker the cell put on the list.
  void ClearToLastMarker() {
    while (!active.empty()) {
      const bool marker = active.back().Id == 0;
      active.pop_back();
      if (marker) break;
    }
  }

  void ClearBackTo(std::initializer_list<const char*> names) {
    while (!stack.empty() && !OneOf(Current(), names)) PopBack();
  }

  void TableStart(const Tag& tag) {
    const QString& n = tag.Name;
    if (mode == Mode::Table) {
      if (OneOf(n, {"tbody", "thead", "tfoot"})) {
        ClearBackTo({"table"});
        Insert(n);
        mode = Mode::TableBody;
      } else if (OneOf(n, {"tr", "td", "th"})) {
        ClearBackTo({"table"});
        Insert(QStringLiteral("tbody"));
        mode = Mode::TableBody;
        TableStart(tag);
      } else {
        MovedOutOfTable(tag);
      }
    } else if (mode == Mode::TableBody) {
      if (n == u"tr") {
        ClearBackTo({"tbody", "thead", "tfoot"});
        Insert(n);
        mode = Mode::Row;
      } else if (n == u"td" || n == u"th") {
        ClearBackTo({"tbody", "thead", "tfoot"});
        Insert(QStringLiteral("tr"));
        mode = Mode::Row;
        TableStart(tag);
      } else if (OneOf(n, {"tbody", "thead", "tfoot"})) {
        ClearBackTo({"tbody", "thead", "tfoot"});
        PopBack();
        mode = Mode::Table;
        TableStart(tag);
      } else {
        MovedOutOfTable(tag);
      }
    } else if (mode == Mode::Row) {
      if (n == u"td" || n == u"th") {
        ClearBackTo({"tr"});
        Insert(n);
        mode = Mode::Cell;
        active.push_back({QString(), QString(), 0, {}});
      } else if (OneOf(n, {"tr", "tbody", "thead", "tfoot"})) {
        ClearBackTo({"tr"});
        PopBack();
        mode = Mode::TableBody;
        TableStart(tag);
      } else {
        MovedOutOfTable(tag);
      }
    } else {
      Stop();
    }
  }

  // After a table's end, the mode its surroundings give.
  void ResetMode() {
    mode = Mode::Body;
    for (auto e = stack.rbegin(); e != stack.rend(); ++e) {
      if (e->Name == u"td" || e->Name == u"th") {
        mode = Mode::Cell;
        return;
      }
      if (OneOf(e->Name, {"tr", "tbody", "thead", "tfoot", "table"})) return Stop();
    }
  }

  void EndTag(const QString& n) {
    if (mode == Mode::Body) return BodyEnd(n);
    if (mode == Mode::Cell) {
      if (n == u"td" || n == u"th") {
        if (!InTableScope(n)) return Stop();
        ImpliedEndTags();
        PopUntil(n);
        ClearToLastMarker();
        mode = Mode::Row;
        return;
      }
      if (OneOf(n, {"table", "tbody", "tfoot", "thead", "tr"})) {
        if (!InTableScope(n) || !CloseCell()) return Stop();
        return EndTag(n);
      }
      if (OneOf(n, {"body", "caption", "col", "colgroup", "html"})) return Stop();
      return BodyEnd(n);
    }
    if (mode == Mode::Row) {
      if (n == u"tr") {
        if (!InTableScope(n)) return Stop();
        ClearBackTo({"tr"});
        PopBack();
        mode = Mode::TableBody;
        return;
      }
      if (OneOf(n, {"table", "tbody", "tfoot", "thead"})) {
        if (!InTableScope(n) || !InTableScope(QStringLiteral("tr"))) return Stop();
        ClearBackTo({"tr"});
        PopBack();
        mode = Mode::TableBody;
        return EndTag(n);
      }
      return EndOutOfTable(n);
    }
    if (mode == Mode::TableBody) {
      if (OneOf(n, {"tbody", "tfoot", "thead"})) {
        if (!InTableScope(n)) return Stop();
        ClearBackTo({"tbody", "thead", "tfoot"});
        PopBack();
        mode = Mode::Table;
        return;
      }
      if (n == u"table") {
        if (!InTableScope(QStringLiteral("tbody")) && !InTableScope(QStringLiteral("thead")) &&
            !InTableScope(QStringLiteral("tfoot")))
          return Stop();
        ClearBackTo({"tbody", "thead", "tfoot"});
        PopBack();
        mode = Mode::Table;
        return EndTag(n);
      }
      return EndOutOfTable(n);
    }
    // In the table itself.
    if (n == u"table") {
      if (!InTableScope(n)) return Stop();
      PopUntil(n);
      return ResetMode();
    }
    EndOutOfTable(n);
  }

  void EndOutOfTable(const QString& n) {
    if (OneOf(n, {"body", "caption", "col", "colgroup", "html", "tbody", "td", "tfoot", "th", "thead", "tr", "table"}))
      return Stop();
    BodyEnd(n);
  }

  void BodyEnd(const QString& n) {
    if (n == u"body" || n == u"html") return;  // ignored in a fragment
    if (ClosesBlock(n)) {
      if (!InScope(n)) return;
      ImpliedEndTags();
      PopUntil(n);
    } else if (n == u"p") {
      if (!InButtonScope(n)) {
        Insert(n);  // an empty paragraph
      }
      CloseParagraph();
    } else if (n == u"li") {
      if (!InScope(n, {"ol", "ul"})) return;
      ImpliedEndTags(n);
      PopUntil(n);
    } else if (n == u"dd" || n == u"dt") {
      if (!InScope(n)) return;
      ImpliedEndTags(n);
      PopUntil(n);
    } else if (IsHeading(n)) {
      bool any = false;
      for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"}) any = any || InScope(QLatin1String(h));
      if (!any) return;
      ImpliedEndTags();
      while (!stack.empty()) {
        const bool heading = IsHeading(Current());
        PopBack();
        if (heading) break;
      }
    } else if (IsFormatting(n)) {
      Adoption(n);
    } else if (n == u"br") {
      Reconstruct();
      InsertVoid(n);
    } else if (OneOf(n, {"form", "template", "applet", "marquee", "object", "sarcasm"}) || Unknown(n)) {
      // Their end tags touch state this walk does not keep.
      if (n == u"sarcasm") return AnyOtherEndTag(n);
      Stop();
    } else {
      AnyOtherEndTag(n);
    }
  }
};

}  // namespace

std::optional<Cut> Last(QStringView fragment, qsizetype limit, qsizetype earliest) {
  limit = std::clamp(limit, qsizetype(0), fragment.size());
  Walk walk(fragment, limit, earliest);
  walk.Run();
  if (!walk.kept) return std::nullopt;
  Walk at(fragment, limit);
  at.Restore(*walk.kept);
  Cut cut = at.Here();
  if (!at.Replays(cut)) return std::nullopt;
  return cut;
}

}  // namespace ParseCut
