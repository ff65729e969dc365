#pragma once

#include "tools/generators/RandomSource.h"

#include <QString>
#include <QStringList>

#include <memory>

// Placeholder text from a fixed list of 63 pseudo-Latin words, in
// paragraphs, sentences or words, optionally opening with "Lorem ipsum" and
// wrapped in HTML paragraph tags. One generator serves a view for its whole
// life: it is made at the first generation and never seeded again.
class LoremIpsumGenerator {
 public:
  // Indexes of the unit selector's segments.
  enum Unit { kParagraphs = 0, kSentences = 1, kWords = 2 };

  static const QString kWordList;
  static const QString kOpeningSentence;
  static const QString kOpeningWords;

  struct Output {
    qint64 count = 0;  // the count used, to be written back into the field
    QString text;
    QString noun;  // "paragraph", "sentences", ... for the status line
  };

  explicit LoremIpsumGenerator(RandomSource::RangeFactory newRange = RandomSource::NewRange);

  static qint64 LargestCount(int unit);
  static qint64 ClampCount(const QString& countText, int unit);

  Output Generate(int unit, const QString& countText, bool start, bool html);
  QString Paragraph(bool start);
  QString Sentence(bool start);
  QString WordsText(qint64 count, bool start);
  QString RandomWord();

 private:
  qint64 Draw(qint64 low, qint64 high);

  RandomSource::RangeFactory mNewRange;
  std::unique_ptr<RandomSource::Range> mRandom;
  QStringList mWords;
};
