// Text that puts a combining mark after what is not its base letter: every
// mark of Unicode after a digit, a blank, a replacement character, a
// control character or at a line's start, and files in legacy encodings
// read as UTF-8 (whose bytes decode to marks beside replacement
// characters). The editor loads it, finds every character's place and
// paints it, wrapped or not, whether or not a font has the mark's script.

#include "tests/editor_control/EditorHarness.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <vector>

using EditorTesting::EditorHarness;

namespace {

class MarkAfterAnything : public EditorHarness {
 protected:
  // Loads text and walks it: every character has a place, and every stretch
  // of lines paints.
  void LoadAndWalk(const QString& text) {
    const qint64 length = static_cast<qint64>(text.toStdU32String().size());
    const qint64 lines = text.count(u'\n') + 1;
    for (const bool wrap : {false, true}) {
      SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
      editor->SetWrapLines(wrap);
      editor->SetText(text);
      ASSERT_EQ(editor->TextLength(), length);
      int badPlaces = 0;
      for (qint64 offset = 0; offset <= length; ++offset) {
        double x = -1, y = -1;
        editor->XYAtCharPos(offset, x, y);
        if (!std::isfinite(x) || !std::isfinite(y) || x < 0) ++badPlaces;
      }
      EXPECT_EQ(badPlaces, 0);
      for (qint64 line = 0; line < lines; line += 200) {
        editor->SetScrollPosition(line);
        EXPECT_FALSE(Paint().isNull()) << line;
      }
    }
  }
};

}  // namespace

TEST_F(MarkAfterAnything, EveryMarkAfterWhatIsNotItsBase) {
  QString text;
  int marks = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const QChar::Category category = QChar::category(c);
    if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
        category != QChar::Mark_Enclosing)
      continue;
    ++marks;
    const QString mark = QString::fromUcs4(&c, 1);
    for (const QString& before : {u"1"_qs, u" "_qs, u"\uFFFD"_qs, u"\u0001"_qs, QString()})
      text += before + mark + u'\n';
  }
  ASSERT_GT(marks, 2000);
  LoadAndWalk(text);
}

// Bytes of legacy encodings whose pairs and triples are valid UTF-8 of a
// mark: Latin-1 "Þ¨" is U+07A8 (Thaana), "à¤¿" U+093F (Devanagari), "Ì\x81"
// U+0301; after a byte that is no UTF-8 of its own, each mark follows a
// replacement character.
TEST_F(MarkAfterAnything, LegacyEncodedTextReadAsUtf8) {
  const QByteArray samples[] = {
      "Caf\xE9 \xDE\xDE\xA8 na\xEFve\n\xE9\xE0\xA4\xBF 12\xB0 \xCC\x81\xCC\x81\n",         // Latin-1
      "\xCF\xF0\xE8\xE2\xE5\xF2 \xFF\xDC\x80\xD7\x9B\xEF\xE0\xB8\xB4\xE4\xE0\xA5\x82\n",   // CP1251
      "\x93\xFA\x96\x7B\x8C\xEA\xE0\xA4\xBF\x82\xC5\x82\xB7\xDE\xA8\x81\x40\xE1\x9F\x89",  // Shift-JIS
  };
  for (const QByteArray& bytes : samples) {
    const QString text = QString::fromUtf8(bytes);
    int markAfterReplacement = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
      if (text[i - 1] == QChar(0xFFFD) && text[i].category() == QChar::Mark_NonSpacing) ++markAfterReplacement;
    ASSERT_GT(markAfterReplacement, 0) << bytes.toHex().toStdString();
    LoadAndWalk(text);
  }
}
