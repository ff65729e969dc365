#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The one applier every reader of the cleaner proposes its changes to. A
// change replaces one value by its mark (or empties it) and nothing else:
// it is applied only when, in the text it was proposed for, it spans
//   - the content of one quoted string, or a part of it: it lies between a
//     quote and the same quote, and holds no line end nor that quote
//     unescaped; or
//   - one unquoted word, or a part of it: it holds no blank, line end,
//     quote, bracket or separator (see IsStop).
// Anything wider is refused (counted, so tests can tell), so no reader can
// take a line end, a bracket, a quote, a separator or a neighbouring word.
// Of two changes that overlap, the one that begins first is kept (the
// longer when both begin at once).
class LegacyEdits {
 public:
  // True for what ends an unquoted value: white space and line ends,
  // quotes, brackets, and the separators "," ";" "&".
  static bool IsStop(QChar c);

  // True when [from, to) of `text` is one value or a part of one, as above.
  // Which quotes open a string is read from the start of each line.
  static bool SpansOneValue(QStringView text, qsizetype from, qsizetype to);

  // The quote whose string stands open at `at` (read from the start of its
  // line, a backslash escaping), or none. Asked at places that only grow,
  // it reads each line once.
  class OpenQuotes {
   public:
    explicit OpenQuotes(QStringView text) : mText(text) {}
    QChar At(qsizetype at);

   private:
    QStringView mText;
    qsizetype mRead = 0;
    QChar mOpen;
  };

  // True when `kept` differs from `sent` only inside values: the two read
  // as the same run of stops, quotes and words, where a word (or a quoted
  // string's content) of one may stand for another word (or content) of
  // the other. The property every cleaning keeps.
  static bool DiffersOnlyInValues(QStringView sent, QStringView kept);

  void Replace(qsizetype from, qsizetype to, QString with = {}) { mEdits.push_back({from, to, std::move(with)}); }
  void Drop(qsizetype from, qsizetype to) { Replace(from, to); }

  // Takes out the words [from, to) of `text` holds, each alone: quotes,
  // blanks, brackets and separators keep their places, so the text reads
  // the same when it is cleaned again, and what is left holds no word (a
  // quoted value of two words leaves its quotes and the blank between).
  // With a placeholder, a word becomes it, so that a value must still
  // stand as a word; a piece that begins with a quote takes none.
  void Blank(QStringView text, qsizetype from, qsizetype to, QStringView placeholder = {});

  // `piece` as Blank leaves it, taken whole.
  static QString Blanked(QStringView piece, QStringView placeholder = {});

  bool IsEmpty() const { return mEdits.empty(); }

  // The text with the changes that span one value applied; the text itself
  // when there are none.
  QString Apply(const QString& text);

  // How many changes Apply refused, over the whole process (for tests).
  static qsizetype Refused();

 private:
  struct Edit {
    qsizetype from;
    qsizetype to;
    QString with;
  };
  std::vector<Edit> mEdits;
};
