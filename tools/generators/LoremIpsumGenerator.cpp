/*
 * Builds placeholder text from the bottom up: random words make sentences and sentences make
 * paragraphs, while the words unit joins words directly. Generate clamps the count, takes the
 * unit's path and adds the paragraph tags. All draws share one random range, made on first use and
 * then kept, so a text depends on the draws made before it as well as on the options.
 */
#include "tools/generators/LoremIpsumGenerator.h"

#include "tools/generators/LeadingInteger.h"

#include <algorithm>

const QString LoremIpsumGenerator::kWordList = QStringLiteral(
    "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut "
    "labore et dolore magna aliqua enim ad minim veniam quis nostrud exercitation ullamco laboris "
    "nisi aliquip ex ea commodo consequat duis aute irure in reprehenderit voluptate velit esse "
    "cillum eu fugiat nulla pariatur excepteur sint occaecat cupidatat non proident sunt culpa qui "
    "officia deserunt mollit anim id est laborum");
const QString LoremIpsumGenerator::kOpeningSentence =
    QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit.");
// The opening sentence without capital, comma and full stop. WordsText splits it at single spaces
// and capitalises the first word itself.
const QString LoremIpsumGenerator::kOpeningWords =
    QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit");

namespace {

QString Capitalised(const QString& word) {
  if (word.isEmpty()) return word;
  return word.left(1).toUpper() + word.mid(1);
}

QString Wrapped(const QString& text) { return QStringLiteral("<p>") + text + QStringLiteral("</p>"); }

}  // namespace

LoremIpsumGenerator::LoremIpsumGenerator(RandomSource::RangeFactory newRange) : mNewRange(std::move(newRange)) {}

// Any unit other than the first two counts as words, matching the last branch of Generate.
qint64 LoremIpsumGenerator::LargestCount(int unit) {
  switch (unit) {
    case kParagraphs:
      return 100;
    case kSentences:
      return 500;
    default:
      return 5000;
  }
}

// The result is at least 1: "abc" reads as 0 and becomes 1, and 900 sentences become 500.
qint64 LoremIpsumGenerator::ClampCount(const QString& countText, int unit) {
  return std::clamp<qint64>(LeadingInteger::Read(countText), 1, LargestCount(unit));
}

qint64 LoremIpsumGenerator::Draw(qint64 low, qint64 high) {
  // The public methods can be called without Generate, so the range is made here too if it is
  // still absent.
  if (!mRandom) mRandom = mNewRange();
  return mRandom->Between(low, high);
}

QString LoremIpsumGenerator::RandomWord() {
  if (mWords.isEmpty()) mWords = kWordList.split(QLatin1Char(' '));
  return mWords[Draw(0, mWords.size() - 1)];
}

QString LoremIpsumGenerator::Sentence(bool start) {
  if (start) return kOpeningSentence;
  const qint64 n = Draw(8, 16);
  QStringList words;
  for (qint64 i = 0; i < n; ++i) {
    // A word equal to the one before it is drawn again. Comma and capital are added after the
    // loop, so bare words are compared.
    QString word = RandomWord();
    while (!words.isEmpty() && word == words.last()) word = RandomWord();
    words.append(word);
  }
  // At most one comma, with at least three words on either side of it.
  if (n >= 10 && Draw(0, 2) != 0) {
    // With n = 10, p runs from 3 to 6, so four to seven words end at the comma and six to three
    // follow it.
    const qint64 p = Draw(3, n - 4);
    words[p] += QLatin1Char(',');
  }
  words[0] = Capitalised(words[0]);
  return words.join(QLatin1Char(' ')) + QLatin1Char('.');
}

QString LoremIpsumGenerator::Paragraph(bool start) {
  const qint64 m = Draw(4, 7);
  QStringList sentences;
  for (qint64 i = 0; i < m; ++i) sentences.append(Sentence(i == 0 && start));
  return sentences.join(QLatin1Char(' '));
}

QString LoremIpsumGenerator::WordsText(qint64 count, bool start) {
  QStringList words;
  if (start) {
    const QStringList opening = kOpeningWords.split(QLatin1Char(' '));
    // A count below the opening's eight words cuts it short: 3 gives "Lorem ipsum dolor".
    words = opening.mid(0, std::min<qint64>(count, opening.size()));
  }
  while (words.size() < count) words.append(RandomWord());
  // Needs a count of at least 1, or the list would be empty here; Generate's clamp ensures it.
  words[0] = Capitalised(words[0]);
  return words.join(QLatin1Char(' '));
}

LoremIpsumGenerator::Output LoremIpsumGenerator::Generate(int unit, const QString& countText, bool start, bool html) {
  Output output;
  output.count = ClampCount(countText, unit);
  if (!mRandom) mRandom = mNewRange();

  if (unit == kParagraphs) {
    QStringList paragraphs;
    for (qint64 i = 0; i < output.count; ++i) {
      const QString paragraph = Paragraph(i == 0 && start);
      paragraphs.append(html ? Wrapped(paragraph) : paragraph);
    }
    // Tagged paragraphs stand on consecutive lines; plain ones need a blank line between them to
    // stay apart.
    output.text = paragraphs.join(html ? QStringLiteral("\n") : QStringLiteral("\n\n"));
    output.noun = output.count == 1 ? QStringLiteral("paragraph") : QStringLiteral("paragraphs");
  } else if (unit == kSentences) {
    QStringList sentences;
    for (qint64 i = 0; i < output.count; ++i) sentences.append(Sentence(i == 0 && start));
    output.text = sentences.join(QLatin1Char(' '));
    if (html) output.text = Wrapped(output.text);
    output.noun = output.count == 1 ? QStringLiteral("sentence") : QStringLiteral("sentences");
  } else {
    output.text = WordsText(output.count, start);
    if (html) output.text = Wrapped(output.text);
    output.noun = output.count == 1 ? QStringLiteral("word") : QStringLiteral("words");
  }
  return output;
}
