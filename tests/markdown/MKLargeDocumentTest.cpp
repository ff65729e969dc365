// A large document's text and output live in room of their own (see
// LargeBuffers); what it renders to must be what its pieces render to.

#include "base/LargeBuffers.h"
#include "markdown/render/ToHTML.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// A document whose code points take more than the threshold is split into
// the same lines as a small one: each paragraph renders as it does alone,
// line endings of every kind included. Tables write three times the text
// they come from, so their output outgrows the room made for it ahead and
// moves, large, to room of its own.
TEST(MKLargeDocument, RendersAsItsPieces) {
  const QString pieces[] = {
      QStringLiteral("Some *text* with \U0001F600 and `code`\r\nnext line\rlast\n\n"),
      QStringLiteral("| a | b | \U0001F600 |\n|---|:-:|--:|\n| c | | e |\n|||\n\n"),
  };
  for (const QString& piece : pieces) {
    const QString pieceHtml = DuvavozeZiz::ToHTML(piece);
    const qsizetype repetitions = qsizetype(LargeBuffers::kWorthFrom / sizeof(char32_t)) / piece.size() + 100;
    const QString html = DuvavozeZiz::ToHTML(piece.repeated(repetitions));
    ASSERT_EQ(html.size(), pieceHtml.size() * repetitions) << piece.toStdString();
    EXPECT_EQ(html, pieceHtml.repeated(repetitions)) << piece.toStdString();
  }
}

}  // namespace
