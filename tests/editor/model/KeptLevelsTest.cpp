#include "editor/model/KeptLevels.h"

#include "editor/model/BidiLevels.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/LineManager.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/FakeEditor.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace DerizeVizo;

namespace {

// The levels of the text a buffer holds, read whole.
std::vector<quint8> Whole(const QString& text) { return BidiLevels::Of(text.toStdU32String()); }

// Hebrew words, about `length` characters.
QString HebrewWords(int length) {
  QString text;
  for (int i = 0; text.size() < length; ++i) text += u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "_qs;
  return text;
}

}  // namespace

// Random texts of everything levels depend on (both directions, numbers
// and their signs, brackets, marks, isolates, embeddings, overrides,
// paragraph separators, tabs), edited at random places a few times between
// reads, in every width the store keeps: each read after edits gives the
// levels of the whole text, read on from the last one.
TEST(KeptLevels, ReadAgainAfterEditsGivesTheLevelsOfTheWholeText) {
  const QString pieces[] = {
      u"\u05E9\u05DC\u05D5\u05DD"_qs,
      u"\u0645\u0631\u062D\u0628\u0627"_qs,
      u"hello"_qs,
      u" "_qs,
      u"(\u05D0 1)"_qs,
      u"[a]"_qs,
      u"  "_qs,
      u"\t"_qs,
      u"12"_qs,
      u"\u0661\u0662"_qs,
      u"1.5"_qs,
      u"-3"_qs,
      u"%"_qs,
      u"$"_qs,
      u", "_qs,
      u"("_qs,
      u")"_qs,
      u"["_qs,
      u"]"_qs,
      u"\u2329"_qs,
      u"\u3009"_qs,
      u"\u05B0"_qs,
      u"\u064E"_qs,
      u"\u200D"_qs,
      u"\u200E"_qs,
      u"\u200F"_qs,
      u"\U0001F600"_qs,
      u"\u2067"_qs,
      u"\u2068"_qs,
      u"\u2069"_qs,
      u"\u202B"_qs,
      u"\u202E"_qs,
      u"\u202C"_qs,
      u"\u2029"_qs,
  };
  constexpr int kPieces = static_cast<int>(std::size(pieces));
  constexpr int kImplicit = kPieces - 8;  // the pieces before the explicit marks and separators
  std::mt19937 random(7);
  int round = 0;
  int reads = 0, reusing = 0;
  // Mostly words and blanks, the rest now and then; explicit marks and
  // separators in every fourth text only (levels are read whole past them).
  const auto piece = [&]() -> const QString& {
    const unsigned pick = random() % 100;
    return pick < 70 ? pieces[pick % 6] : pieces[random() % (round % 4 == 3 ? kPieces : kImplicit)];
  };
  for (; round < 80; ++round) {
    QString text;
    const int length = 300 + static_cast<int>(random() % 3000);
    while (text.size() < length) text += piece();
    // (Latin only, or a few wide characters, or many: the store's widths.)
    if (round % 3 == 0) text += u"\U0001F600"_qs;
    GapBuffer buffer;
    buffer.SetText(text);
    KeptLevels levels(buffer.GetSpans(0, buffer.Length()));
    for (int read = 0; read < 12; ++read) {
      qint64 unchanged = buffer.Length();
      for (int edit = 1 + static_cast<int>(random() % 3); edit > 0; --edit) {
        const qint64 at = static_cast<qint64>(random() % static_cast<unsigned>(buffer.Length() + 1));
        const qint64 removed = random() % 2 ? std::min<qint64>(buffer.Length() - at, random() % 40) : 0;
        const QString typed = random() % 3 ? piece() : QString();
        buffer.Replace(at, removed, typed);
        unchanged = std::min(unchanged, at);
      }
      levels = KeptLevels(levels, buffer.GetSpans(0, buffer.Length()), unchanged);
      ++reads;
      if (levels.Reused() > 0) ++reusing;
      const QString now = buffer.GetText(0, buffer.Length());
      ASSERT_EQ(levels.Levels(), Whole(now)) << "round " << round << ", read " << read << ": " << now.toStdString();
    }
  }
  // (Most reads took levels over.)
  EXPECT_GT(reusing, reads / 2);
}

// A key at the end of a long right-to-left row reads the levels of its last
// few hundred characters only.
TEST(KeptLevels, AKeyAtTheEndReadsTheEndOnly) {
  GapBuffer buffer;
  buffer.SetText(HebrewWords(20000));
  const KeptLevels before(buffer.GetSpans(0, buffer.Length()));
  const qint64 end = buffer.Length();
  buffer.Replace(end, 0, u"\u05D0"_qs);
  const KeptLevels after(before, buffer.GetSpans(0, buffer.Length()), end);
  EXPECT_EQ(after.Levels(), Whole(buffer.GetText(0, buffer.Length())));
  EXPECT_GE(after.Reused(), end - 2 * KeptLevels::kSpacing);
}

// Too many brackets opened after an edit: no pair counts anywhere then, so
// a pair long before the edit reads otherwise and the text is read whole.
TEST(KeptLevels, TooManyOpenBracketsAfterAnEditReadTheWholeText) {
  const QString start = u"a(\u05D0, )\u05D1 "_qs + HebrewWords(2000);
  GapBuffer buffer;
  buffer.SetText(start);
  const KeptLevels before(buffer.GetSpans(0, buffer.Length()));
  buffer.Replace(buffer.Length(), 0, QString(70, u'('));
  const KeptLevels after(before, buffer.GetSpans(0, buffer.Length()), start.size());
  const std::vector<quint8> whole = Whole(buffer.GetText(0, buffer.Length()));
  EXPECT_EQ(after.Levels(), whole);
  // (The pair's levels do change.)
  EXPECT_NE(std::vector<quint8>(whole.begin(), whole.begin() + 8),
            std::vector<quint8>(before.Levels().begin(), before.Levels().begin() + 8));
  EXPECT_EQ(after.Reused(), 0);
}

// A long line edited in the editor (a key, Backspace, a paste, several edits
// between reads, an edit that lays a long line down to a short one and up
// again) reads the levels of its text as it is.
TEST(KeptLevels, AnEditedLineReadsTheLevelsOfItsText) {
  using DerizeVizo::Testing::FakeEditor;
  FakeEditor editor;
  editor.SetText(u"ab "_qs + HebrewWords(6000) + u" (\u05D0 12) 3.5% end"_qs);
  struct Edit {
    qint64 at, removed;
    QString typed;
  };
  const std::vector<std::vector<Edit>> edits = {
      {{6000, 0, u"\u05D0"_qs}},     {{6000, 1, {}}},  {{100, 0, u"x"_qs}, {3000, 0, u"[\u05D1"_qs}, {50, 2, {}}},
      {{6010, 0, u"12 (\u0645"_qs}}, {{10, 5000, {}}}, {{10, 0, HebrewWords(5000)}},
      {{0, 0, u"\u202Eq"_qs}},       {{0, 2, {}}},
  };
  for (const auto& group : edits) {
    for (const Edit& e : group) editor.PrivateReplace(e.at, e.removed, e.typed, true, -1, false, false, true);
    const TextLinePtr line = editor.lines->GetLine(0);
    const auto levels = line->VisualLevels(*editor.buffer);
    ASSERT_TRUE(levels);
    EXPECT_EQ(*levels, Whole(editor.buffer->GetText(0, editor.buffer->Length()))) << group.front().at;
  }
}
