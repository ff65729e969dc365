#pragma once

#include "tools/sql/SqlToken.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <optional>

// The SQL Formatter's engine: a tokenizer, a merger of multi-word keyword
// phrases, spacing and case rules shared by both outputs, a line-breaking
// printer (Format) and a one-line writer (Minify). Any text is accepted: an
// unclosed comment or quoted text is kept and reported through Warning.
// One object serves one call at a time; the view makes a new one per run.
//
// Format and Minify read the text as a stream: tokens are cut, merged and
// written a few at a time, and the output is one growing text, so a run
// holds the input, the output and a handful of tokens, whatever the size.
//
// Format indents at most kMaxIndentDepth levels: every line's indentation is
// written out, so deeper nesting (sub-queries, CASE in CASE) would cost
// memory with the square of its depth. Text that would need a deeper line is
// not laid out: Format returns the empty text and Fault says why; Minify has
// no limit.
class SqlFormatter {
 public:
  static constexpr qint64 kMaxIndentDepth = 100;

  virtual ~SqlFormatter() = default;

  // caseChoice: 0 upper-cases keywords, 1 lower-cases them, anything else
  // keeps them as typed. indentUnit is written once per indent level.
  virtual QString Format(const QString& sql, const QString& indentUnit, qint64 caseChoice);
  virtual QString Minify(const QString& sql, qint64 caseChoice);
  // Of the last Format or Minify run; 0 before any.
  virtual qint64 StatementCount() const;
  // Of the last run: empty, "A comment is not closed." or "A quoted string
  // or name is not closed.".
  virtual QString Warning() const;
  // Of the last Format run: empty, or why it wrote nothing (nesting too deep
  // to indent, or "Cancelled.").
  QString Fault() const { return mFault; }
  // Format and Minify ask `cancelled` now and then, from the thread they run
  // on; once it answers true they stop and return the empty text, with the
  // fault "Cancelled.".
  void SetCancel(std::function<bool()> cancelled) { mCancelled = std::move(cancelled); }

  // The stages, public so that each can be checked on its own.
  void Load();
  bool IsLoaded() const { return mKeywords.has_value(); }
  static bool IsLetterCode(qint64 code);
  static bool IsSpace(const QString& character);
  QList<SqlTokenPtr> Tokenize(const QString& sql);
  static QString JoinChars(const std::u32string& chars, qsizetype start, qsizetype end);
  static void AddToken(QList<SqlTokenPtr>& tokens, qint64 kind, const QString& text, bool spaceBefore);
  QList<SqlTokenPtr> Merge(const QList<SqlTokenPtr>& tokens) const;
  QString ApplyCase(const SqlToken& token) const;
  static bool IsUnaryPosition(const SqlToken* previous);
  bool NeedSpace(const SqlToken* previous, const SqlToken& current) const;
  static bool IsClauseStart(const QString& upper, const SqlToken* previous);
  static bool IsJoin(const QString& upper);

 private:
  // Tokens pulled one at a time from a source, with room to look ahead.
  struct Lookahead {
    std::function<SqlTokenPtr()> pull;
    std::deque<SqlTokenPtr> ahead;
    // The token k places ahead, or null past the end.
    const SqlToken* At(qsizetype k);
    // The next token, or null at the end.
    SqlTokenPtr Take();
  };
  class Reader;

  // The next token of the merged stream, or null at the end.
  SqlTokenPtr MergeNext(Lookahead& tokens) const;
  qint64 Base() const;
  void BreakLine(qint64 indent);
  qint64 CtxKind() const;
  void Emit(const QString& text, bool spaceBefore);
  void PrintCloseParen();
  void PrintOpenParen(const SqlToken& token, const SqlToken* next);
  void PrintPlain(const SqlToken& token);
  void PrintWord(const SqlToken& token);
  void PrintWordAt(const SqlToken& token);
  void PutLine(const QString& line);

  bool mAtLineStart = false;
  bool mBetween = false;
  QList<qint64> mCaseIndents;
  qint64 mCase = 0;
  QString mClause;
  QList<qint64> mCtxBase;
  QStringList mCtxClause;
  QList<qint64> mCtxKind;
  QString mCur;
  bool mForceBreak = false;
  std::optional<QSet<QString>> mFunctions;
  std::optional<QSet<QString>> mKeywords;
  qint64 mLineIndent = 0;
  // The lines written so far, joined by line feeds; blank lines wait in
  // mBlankLines until a line with text follows them, so none trail.
  QString mOut;
  qsizetype mLinesOut = 0;
  qsizetype mBlankLines = 0;
  bool mPendingBreak = false;
  std::optional<QSet<QString>> mPhrases;
  SqlTokenPtr mPrev;
  bool mPrevUnary = false;
  qint64 mStatements = 0;
  bool mTopNumber = false;
  QString mUnit;
  // mUnit repeated for the deepest line Format writes.
  QString mIndent;
  QString mWarning;
  QString mFault;
  bool mTooDeep = false;
  std::function<bool()> mCancelled;
};
