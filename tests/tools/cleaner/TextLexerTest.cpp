#include "tools/cleaner/TextLexer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// The tokens of `text`, walked from its start: a word as "w:<word>", a
// quoted string as "q:<whole>" ("q!:" when its quote does not close on
// its line), blanks as "_", a line end as "/" and a word stop as "s:<c>".
QString Walk(const QString& text) {
  QStringList out;
  for (qsizetype at = 0; at < text.size();) {
    const TextLexer::Token token = TextLexer::TokenAt(text, at);
    EXPECT_GT(token.to, at) << qPrintable(text);
    if (token.to <= at) break;
    const QString whole = text.sliced(token.from, token.to - token.from);
    switch (token.kind) {
      case TextLexer::TokenKind::Word:
        out << QStringLiteral("w:") + whole;
        break;
      case TextLexer::TokenKind::Quoted:
        out << (token.closed ? QStringLiteral("q:") : QStringLiteral("q!:")) + whole;
        break;
      case TextLexer::TokenKind::Blank:
        out << QStringLiteral("_");
        break;
      case TextLexer::TokenKind::LineEnd:
        out << QStringLiteral("/");
        break;
      case TextLexer::TokenKind::Stop:
        out << QStringLiteral("s:") + whole;
        break;
    }
    at = token.to;
  }
  return out.join(u' ');
}

// Free text's tokens: where words, strings, blanks and line ends begin and
// end, as every reader and the writer read them.
TEST(TextLexerTest, FreeTextIsReadAsOneStreamOfTokens) {
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"a=b 'x y' \"z", "w:a=b _ q:'x y' _ q!:\"z"},
      // An apostrophe between letters is a word's; a quote a backslash
      // escapes neither opens nor closes a string.
      {"don't \"it's\" it", "w:don't _ q:\"it's\" _ w:it"},
      {"a\\\"b c", "w:a\\\"b _ w:c"},
      {"'a\\'b' c", "q:'a\\'b' _ w:c"},
      // A literal's one-letter prefix opens its string.
      {"N'x' b'y'", "w:N q:'x' _ w:b q:'y'"},
      {"f(x),y;", "w:f s:( w:x s:) s:, w:y s:;"},
      // Every line end ends a line, and an open string with it.
      {"x\r\ny\u2028'z\nw", "w:x / w:y / q!:'z / w:w"},
      {"`cmd arg`\t-p", "q:`cmd arg` _ w:-p"},
  };
  for (const auto& c : cases) EXPECT_EQ(Walk(QString::fromUtf8(c.text)), QString::fromUtf8(c.tokens)) << c.text;
}

// The tokens agree with the reading of quotes the writer judges strings
// by: inside each string the token reads, that string's quote is open.
TEST(TextLexerTest, TokensAgreeWithTheQuotesOfTheirLine) {
  for (const char* sent : {"say \"it's 'x'\" now 'a\\'b' `c`", "N'x''y' z \"open", "a \\'b' 'c' d\n'e"}) {
    const QString text = QString::fromUtf8(sent);
    TextLexer::QuoteState quotes(text);
    for (qsizetype at = 0; at < text.size();) {
      const TextLexer::Token token = TextLexer::TokenAt(text, at);
      if (token.kind == TextLexer::TokenKind::Quoted && token.contentTo > token.contentFrom) {
        EXPECT_EQ(quotes.OpenAt(token.contentFrom), text.at(token.from)) << sent << " at " << token.from;
      }
      if (token.kind != TextLexer::TokenKind::Quoted || token.closed) {
        EXPECT_TRUE(quotes.OpenAt(token.to).isNull()) << sent << " at " << token.to;
      }
      at = token.to;
    }
  }
}

}  // namespace

// A command line's words as a shell splits them: at blanks and line ends,
// but a backslash keeps the blank after it in the word and a line end after
// it continues the line; quotes split nothing here.
TEST(TextLexerTest, ShellWordsEndAtBlanksNoBackslashEscapes) {
  const struct {
    const char* text;
    const char* word;
  } cases[] = {
      {"-pPw1 db", "-pPw1"},  {"pass\\ word x", "pass\\ word"},
      {"a\\\nb c", "a\\\nb"}, {"a\\\r\nb c", "a\\\r\nb"},
      {"'p w' x", "'p"},      {"x\ty", "x"},
      {"x\u2028y", "x"},      {"tail\\", "tail\\"},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(text.first(TextLexer::ShellWordEnd(text, 0)), QString::fromUtf8(c.word)) << c.text;
  }
  EXPECT_EQ(TextLexer::PastContinuation(u"\\\r\nx", 0), 3);
  EXPECT_EQ(TextLexer::PastContinuation(u"\\ x", 0), 0);
}

// Whether a place stands in a string its line closes: asked of every place
// in turn, as a reader walks a line, and of places out of order.
TEST(TextLexerTest, APlaceIsInAClosedStringWhereItsLineClosesTheString) {
  const QString text = QStringLiteral("a=\"x;y\";b='p;q\nc=`r;s`;d");
  // For each character: 1 inside a string that closes on its line.
  const QString inside = QStringLiteral("000111100000000000111100");
  ASSERT_EQ(inside.size(), text.size());
  TextLexer::QuoteState walked(text);
  for (qsizetype at = 0; at < inside.size(); ++at)
    EXPECT_EQ(walked.InClosedString(at), inside.at(at) == u'1') << "at " << at;
  TextLexer::QuoteState asked(text);
  for (const qsizetype at : {19, 4, 12, 5, 20, 3})
    EXPECT_EQ(asked.InClosedString(at), inside.at(at) == u'1') << "at " << at;
}
