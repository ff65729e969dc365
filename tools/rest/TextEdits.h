#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

// Pieces of a text replaced by others, found in any order and applied in
// one copy of the text. Of two pieces that overlap, the one that begins
// first is kept (the longer when both begin at once).
class TextEdits {
 public:
  void Replace(qsizetype from, qsizetype to, QString with = {}) { mEdits.push_back({from, to, std::move(with)}); }
  void Drop(qsizetype from, qsizetype to) { Replace(from, to); }

  // Takes out what [from, to) of `text` holds but its quotes, the blanks
  // and line ends between them and the backslashes that escape either, so
  // that which quote pairs with which, where words end and which lines a
  // backslash joins read the same when the text is cleaned again. With a
  // placeholder, a piece left without a quote becomes it (a value that
  // must still stand as a word). Nothing when that changes nothing.
  void Blank(QStringView text, qsizetype from, qsizetype to, QStringView placeholder = {}) {
    if (to <= from) return;
    QString kept;
    bool quoted = false;
    for (qsizetype i = from; i < to; ++i) {
      const QChar c = text.at(i);
      if (c == u'\\') {
        // An escape is kept or goes whole; one whose character lies past
        // the piece stays.
        if (i + 1 >= to) {
          kept += c;
        } else if (text.at(i + 1) == u'"' || text.at(i + 1) == u'\'') {
          kept += c;
          kept += text.at(i + 1);
          quoted = true;
        } else if (text.at(i + 1) == u'\n' || text.at(i + 1) == u'\r') {
          kept += c;
          kept += text.at(i + 1);
        }
        ++i;
      } else if (c == u'"' || c == u'\'') {
        kept += c;
        quoted = true;
      } else if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
        kept += c;
      }
    }
    if (!quoted && !placeholder.isEmpty()) kept = placeholder.toString();
    if (text.sliced(from, to - from) != kept) Replace(from, to, kept);
  }
  bool IsEmpty() const { return mEdits.empty(); }

  // The text with the pieces replaced; the text itself when there are none.
  QString Apply(const QString& text) {
    if (mEdits.empty()) return text;
    std::stable_sort(mEdits.begin(), mEdits.end(),
                     [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const Edit& edit : mEdits) {
      if (edit.from < copied) continue;
      out += QStringView(text).sliced(copied, edit.from - copied);
      out += edit.with;
      copied = edit.to;
    }
    out += QStringView(text).sliced(copied);
    return out;
  }

 private:
  struct Edit {
    qsizetype from;
    qsizetype to;
    QString with;
  };
  std::vector<Edit> mEdits;
};
