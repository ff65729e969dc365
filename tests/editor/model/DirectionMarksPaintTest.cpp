#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/TextLine.h"
#include "tests/editor/model/PaintSurface.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ToolkitRow.h"

#include <gtest/gtest.h>

#include <string>

using namespace DerizeVizo;

// Rows whose marks of direction the toolkit reads in its own way are drawn
// as its layout of the whole row, pixel for pixel, in both kinds of font:
// the Arabic letter mark inside a word keeps the word joined (the other
// marks cut it where the toolkit cuts it), and an override left open
// before a paragraph separator forces what follows it left to right until
// an embedding or an isolate opens.
TEST(DirectionMarks, RowsAreDrawnAsTheToolkitLaysThemOut) {
  const QString rows[] = {
      u"\u0628\u0628\u061C\u0628\u0628"_qs,
      u"\u0628\u061C\u0628 \u061C\u0628\u0628\u061C a\u061Cb \u0628\u061C\u061C\u0628 12"_qs,
      u"\u0628\u0628\u200F\u0628\u0628 \u0628\u0628\u200E\u0628\u0628"_qs,
      u"\u202Ea\u2029 \u05D0"_qs,
      u"\u202E12\u2029 34 \u05D0\u05D1\t"_qs,
      u"\u202Da\u2029\u05D0\u05D1\u202C\u05D2 c\u2029\u05D3\u05D4"_qs,
      u"\u202Ea\u2029\u2066\u05D0\u05D1\u2069\u05D2\u05D3 \u202B\u05D4 5"_qs,
      u"\u202E\u202B\u05D0\u2029\u05D0\u05D1 c"_qs,
  };
  for (const char* name : {"Menlo", "System"}) {
    for (const QString& text : rows) {
      SCOPED_TRACE(std::string(name) + ": " + text.toStdString());
      PaintSurface s(400, 30);
      s.g->SetFont(QString::fromLatin1(name), 12, false, false, false);
      GapBuffer buffer;
      buffer.SetText(text);
      const TextLinePtr line = MakeTextLine(0, buffer.Length(), 0, 4, 0, -1);
      line->Paint(buffer, *s.g, 5, 20, {.textColor = kBlack});
      ToolkitRow whole(text, QFont(Graphics::MakeFont(QString::fromLatin1(name), 12, false, false, false), &s.image),
                       {}, s.g->TextWidth(line->TabText()));
      EXPECT_EQ(s.image, whole.Drawn(s.image.width(), 5));
    }
  }
}
