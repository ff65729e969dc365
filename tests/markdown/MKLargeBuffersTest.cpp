// Large buffers ask for huge pages; their contents must be exactly what an
// ordinary buffer would hold, at the sizes on either side of the threshold.

#include "markdown/model/MKLargeBuffers.h"
#include "markdown/render/ToHTML.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using DuvavozeZiz::MKLargeBuffers::kLeast;
using DuvavozeZiz::MKLargeBuffers::TextRoom;

TEST(MKLargeBuffers, TextRoomHoldsEveryCodePointAskedFor) {
  for (const size_t count : {size_t(0), size_t(1), kLeast / 4 - 1, kLeast / 4, kLeast / 4 + 12345}) {
    SCOPED_TRACE(count);
    const DuvavozeZiz::MKLargeBuffers::TextBuffer room = TextRoom(count);
    ASSERT_NE(room.get(), nullptr);
    for (size_t i = 0; i < count; ++i) room[i] = char32_t(i);
    for (size_t i = 0; i < count; i += 4093) ASSERT_EQ(room[i], char32_t(i));
    if (count > 0) {
      EXPECT_EQ(room[count - 1], char32_t(count - 1));
    }
  }
}

// A document whose code points take more than the threshold is split into
// the same lines as a small one: each paragraph renders as it does alone,
// line endings of every kind included. Tables write three times the text
// they come from, so their output outgrows the room made for it ahead and
// moves, large, to room of its own.
TEST(MKLargeBuffers, LargeDocumentRendersAsItsPieces) {
  const QString pieces[] = {
      QStringLiteral("Some *text* with \U0001F600 and `code`\r\nnext line\rlast\n\n"),
      QStringLiteral("| a | b | \U0001F600 |\n|---|:-:|--:|\n| c | | e |\n|||\n\n"),
  };
  for (const QString& piece : pieces) {
    const QString pieceHtml = DuvavozeZiz::ToHTML(piece);
    const qsizetype repetitions = qsizetype(kLeast / sizeof(char32_t)) / piece.size() + 100;
    const QString html = DuvavozeZiz::ToHTML(piece.repeated(repetitions));
    ASSERT_EQ(html.size(), pieceHtml.size() * repetitions) << piece.toStdString();
    EXPECT_EQ(html, pieceHtml.repeated(repetitions)) << piece.toStdString();
  }
}

}  // namespace
