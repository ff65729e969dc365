#pragma once

// What a line shows of its tokenizing, described so that two ways of
// highlighting the same text can be compared: the lines as the highlighter
// leaves them (the long-line path keeps and mends its steps across edits)
// against each line's text tokenized whole by the definition.

#include "editor/model/HighlightDefinition.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/EachContext.h"
#include "tests/editor/model/FakeEditor.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace DerizeVizo::Testing {

constexpr Color kTextColor = 0x00202020;

// Everything a line shows of its tokenizing.
struct Run {
  qint64 offset, length;
  int type;
  Color color, background;
  bool bold, italic, underline, hasBackground, usesDefault;
  qint64 labelOffset = -1, labelLength = -1;
  Color placeholderBackground = 0;
  bool operator==(const Run&) const = default;
};

struct LineState {
  qint64 offset, length;
  std::vector<Run> runs;
  std::vector<std::pair<qint64, qint64>> placeholders;
  const HighlightContext* open;     // what Highlight returned: the next line starts in it
  const HighlightContext* context;  // the line's Context
  std::vector<QString> symbols;
  bool blockStart, blockEnd;
  qint64 blockIndent;
  QString stateOut;
  bool operator==(const LineState&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Run& r) {
  return os << r.offset << "+" << r.length << " type " << r.type << " colour " << std::hex << r.color << " back "
            << r.background << std::dec << (r.bold ? " bold" : "") << (r.italic ? " italic" : "")
            << (r.underline ? " underline" : "") << (r.hasBackground ? " has-back" : "")
            << (r.usesDefault ? " default" : "") << " label " << r.labelOffset << "+" << r.labelLength;
}

// Where two descriptions of a line first differ.
inline std::string FirstDifference(const LineState& got, const LineState& want) {
  std::ostringstream os;
  if (got.offset != want.offset || got.length != want.length)
    os << "line range " << got.offset << "+" << got.length << " vs " << want.offset << "+" << want.length << "; ";
  for (size_t i = 0; i < std::max(got.runs.size(), want.runs.size()); ++i) {
    if (i < got.runs.size() && i < want.runs.size() && got.runs[i] == want.runs[i]) continue;
    os << "run " << i << ": got ";
    if (i < got.runs.size())
      os << got.runs[i];
    else
      os << "none";
    os << ", fresh ";
    if (i < want.runs.size())
      os << want.runs[i];
    else
      os << "none";
    return os.str();
  }
  if (got.placeholders != want.placeholders) os << "placeholders differ; ";
  if (got.open != want.open) os << "open context differs; ";
  if (got.context != want.context) os << "Context differs; ";
  if (got.symbols != want.symbols) os << "symbols differ; ";
  if (got.blockStart != want.blockStart || got.blockEnd != want.blockEnd || got.blockIndent != want.blockIndent ||
      got.stateOut != want.stateOut)
    os << "block marks differ; ";
  return os.str();
}

// The runs, placeholders and symbols the definition itself gives for a
// line's text, walked whole, as a line that keeps nothing is tokenized.
struct Tokenized {
  std::vector<TextSegmentPtr> runs;
  TextSegmentPtr lineEnd;  // the run of the extra line end, left out of runs
  std::vector<TextPlaceholderPtr> placeholders;
  SymbolDictionaryPtr symbols;
  HighlightContextPtr open;
};

inline Tokenized TokenizeWhole(HighlightDefinition& definition, const QString& lineText,
                               const HighlightContextPtr& incoming) {
  Tokenized t;
  if (lineText.isEmpty()) return t;
  t.open = definition.Highlight(lineText + u"\r"_qs, t.runs, t.placeholders, incoming);
  if (!t.runs.empty()) {
    t.lineEnd = std::move(t.runs.back());
    t.runs.pop_back();
  }
  t.symbols = definition.ScanSymbols(lineText);
  return t;
}

// Highlights every line as the highlighter does, each starting in the
// context the line above left open.
inline void HighlightLines(FakeEditor& editor, HighlightDefinition& definition) {
  HighlightContextPtr incoming;
  for (qint64 i = 0; i < editor.lines->Count(); ++i)
    incoming = editor.lines->GetLine(i)->Highlight(&definition, *editor.buffer, incoming, kTextColor, true);
}

// Highlights every line as HighlightLines does, and describes them. As the
// oracle, each line's text is instead tokenized whole by the definition;
// `kept`, if given, then receives each line's tokenization.
inline std::vector<LineState> HighlightAll(FakeEditor& editor, HighlightDefinition& definition, bool oracle = false,
                                           std::vector<Tokenized>* kept = nullptr) {
  std::vector<LineState> out;
  out.reserve(editor.lines->Count());
  if (kept) kept->clear();
  HighlightContextPtr incoming;
  QString state;
  for (qint64 i = 0; i < editor.lines->Count(); ++i) {
    const TextLinePtr line = editor.lines->GetLine(i);
    Tokenized whole;
    HighlightContextPtr open;
    if (oracle)
      open = (whole = TokenizeWhole(definition, editor.buffer->GetText(line->Offset(), line->Length()), incoming)).open;
    else
      open = line->Highlight(&definition, *editor.buffer, incoming, kTextColor, true);
    const std::vector<TextSegmentPtr>& words = oracle ? whole.runs : line->Words();
    // (An empty line is not tokenized: its Context keeps whatever it was.)
    const HighlightContext* context = line->Length() == 0 ? nullptr : oracle ? open.get() : line->Context().get();
    LineState s{line->Offset(), line->Length(), {}, {}, open.get(), context, {}, false, false, 0, {}};
    s.runs.reserve(words.size());
    for (const TextSegmentPtr& w : words) {
      Run r{w->Offset(), w->Length(), w->Type,      w->TextColor,          w->BackgroundColor,
            w->Bold,     w->Italic,   w->Underline, w->HasBackgroundColor, w->UsesDefaultColor};
      if (const auto* p = dynamic_cast<const TextPlaceholder*>(w.get())) {
        r.labelOffset = p->TextRange.Offset();
        r.labelLength = p->TextRange.Length();
        r.placeholderBackground = p->PlaceholderBackgroundColor;
      }
      s.runs.push_back(r);
    }
    for (const TextPlaceholderPtr& p : oracle ? whole.placeholders : line->Placeholders().View())
      s.placeholders.emplace_back(p->Offset(), p->Length());
    if (const SymbolDictionaryPtr& symbols = oracle ? whole.symbols : line->LineSymbols())
      for (const auto& sym : symbols->Symbols())
        s.symbols.push_back(sym->Name + u"@"_qs + QString::number(sym->Offset) + u":"_qs + sym->Type);
    // Block marks, found on the line as the editor gives it to the block
    // rules: no line end, no leading blanks.
    QString text = editor.buffer->GetText(line->Offset(), line->Length() - line->DelimiterLength);
    qsizetype lead = 0;
    while (lead < text.size() && (text[lead] == u' ' || text[lead] == u'\t')) ++lead;
    text.remove(0, lead);
    TextLine probe(0, 1, 0, 4, 0, -1);
    probe.UpdateIndentationState(&definition, state, text);
    s.blockStart = probe.IsBlockStart();
    s.blockEnd = probe.IsBlockEnd();
    s.blockIndent = probe.BlockIndentation();
    s.stateOut = state = probe.IndentationStateOut();
    out.push_back(std::move(s));
    if (kept) kept->push_back(std::move(whole));
    incoming = open;
  }
  return out;
}

// Gives every context a colour of its own, so that a run found by another
// context than a fresh tokenization finds shows.
inline void ColourEveryContext(FakeEditor& editor, HighlightDefinition& definition) {
  Testing::ForEachContext(definition, [&](HighlightContext& c) {
    editor.AddStyle(c.Name(), static_cast<Color>(qHash(c.Name().toCaseFolded())) & 0x00FFFFFFu,
                    (qHash(c.Name()) & 1) != 0);
  });
}

// Edits the text, highlights it again and compares every line with a fresh
// tokenization of the same text.
class Bench {
 public:
  explicit Bench(const QString& language, const QString& toml = QString()) : mLanguage(language) {
    mEditor.requestExtension = [this](const QString& name) { return Testing::LoadBuiltIn(&mEditor, name); };
    if (toml.isEmpty()) {
      mDefinition = Testing::LoadBuiltIn(&mEditor, language);
    } else {
      mDefinition = HighlightDefinition::Create(&mEditor);
      mDefinition->LoadFromTOML(toml);
    }
    ColourEveryContext(mEditor, *mDefinition);
  }
  // The line tables' notices are queued; they are delivered while their
  // receivers live, so that no later test finds them in the queue.
  ~Bench() { DeliverNotices(); }
  static void DeliverNotices() {
    while (MessageCentre::Queue() && MessageCentre::Queue()->Count() > 0) MessageCentre::Queue()->Action();
  }
  bool Loaded() const { return mDefinition != nullptr; }
  void SetText(const QString& text) {
    mEditor.SetText(text);
    HighlightLines(mEditor, *mDefinition);
  }
  // Drops both texts and what was made for them, so that a run of many
  // texts (a fuzz target's inputs) frees within each what it allocated.
  void Clear() {
    mEditor.SetText(QString());
    mFresh.SetText(QString());
    mFreshLines.clear();
  }
  FakeEditor& Editor() { return mEditor; }
  // Each line's fresh tokenization in the last comparison.
  const std::vector<Tokenized>& FreshLines() const { return mFreshLines; }
  HighlightDefinition& Definition() { return *mDefinition; }
  // Replaces and compares; on a difference, says where (empty when the same).
  // With plainFirst, the edited line is split into plain words before it is
  // highlighted, as when the editor measures the caret before the
  // highlighter comes by.
  std::string Edit(qint64 at, qint64 removed, const QString& text, bool plainFirst = false) {
    Replace(at, removed, text, plainFirst);
    const std::string difference = Difference();
    if (difference.empty()) return {};
    QString shown = text;
    shown.replace(u"\r"_qs, u"\\r"_qs).replace(u"\n"_qs, u"\\n"_qs);
    return mLanguage.toStdString() + ": replacing " + std::to_string(removed) + " at " + std::to_string(at) +
           " with \"" + shown.toStdString() + "\", " + difference;
  }
  // Highlights the lines again and compares them with a fresh tokenization
  // of the same text: where they first differ, or empty.
  std::string Difference() {
    const std::vector<LineState> got = HighlightAll(mEditor, *mDefinition);
    mFresh.SetText(mEditor.buffer->GetText(0, mEditor.buffer->Length()));
    const std::vector<LineState> want = HighlightAll(mFresh, *mDefinition, true, &mFreshLines);
    std::ostringstream os;
    if (got.size() != want.size()) {
      os << got.size() << " lines, a fresh text has " << want.size();
    } else {
      for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i]) continue;
        os << "line " << i << ": " << FirstDifference(got[i], want[i]);
        break;
      }
    }
    return os.str();
  }

  // Replaces and highlights the lines again, as Edit does, comparing
  // nothing: typing that goes on before the comparison.
  void Type(qint64 at, qint64 removed, const QString& text, bool plainFirst = false) {
    Replace(at, removed, text, plainFirst);
    HighlightLines(mEditor, *mDefinition);
  }

 private:
  void Replace(qint64 at, qint64 removed, const QString& text, bool plainFirst) {
    mEditor.PrivateReplace(at, removed, text, true, -1, false, false, true);
    if (plainFirst) {
      const TextLinePtr line = mEditor.lines->GetLine(mEditor.lines->GetLineNumberForOffset(at, 0));
      if (line) line->ParseLine(*mEditor.buffer, kTextColor);
    }
  }

  QString mLanguage;
  FakeEditor mEditor;
  FakeEditor mFresh;
  std::vector<Tokenized> mFreshLines;
  std::shared_ptr<HighlightDefinition> mDefinition;
};

}  // namespace DerizeVizo::Testing
