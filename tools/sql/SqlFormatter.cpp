#include "tools/sql/SqlFormatter.h"

#include "base/ByteOrderMark.h"

#include <algorithm>

namespace {

const char* const kKeywords =
    "SELECT FROM WHERE AND OR NOT IN IS NULL LIKE ILIKE BETWEEN EXISTS ANY ALL SOME AS ON USING JOIN INNER "
    "LEFT RIGHT FULL OUTER CROSS NATURAL UNION INTERSECT EXCEPT GROUP BY ORDER HAVING LIMIT OFFSET FETCH "
    "FIRST NEXT ROWS ONLY DISTINCT TOP INSERT INTO VALUES UPDATE SET DELETE CREATE TABLE VIEW INDEX UNIQUE "
    "DROP ALTER ADD COLUMN CONSTRAINT PRIMARY KEY FOREIGN REFERENCES CHECK DEFAULT CASE WHEN THEN ELSE END "
    "ASC DESC WITH RECURSIVE OVER PARTITION RETURNING IF CASCADE TRUNCATE BEGIN COMMIT ROLLBACK TRANSACTION "
    "INT INTEGER BIGINT SMALLINT TINYINT VARCHAR CHAR TEXT BOOLEAN BOOL DATE TIME TIMESTAMP DATETIME DECIMAL "
    "NUMERIC FLOAT DOUBLE REAL SERIAL AUTO_INCREMENT TRUE FALSE COLLATE FOR LOCK SHARE NULLS LAST INTERVAL "
    "EXPLAIN ANALYZE TEMP TEMPORARY MERGE MATCHED WINDOW ROW RANGE UNBOUNDED PRECEDING FOLLOWING CURRENT "
    "LATERAL CONFLICT DO NOTHING DUPLICATE";

const char* const kFunctions =
    "COUNT SUM AVG MIN MAX COALESCE NULLIF IFNULL ISNULL LENGTH LOWER UPPER TRIM LTRIM RTRIM SUBSTRING "
    "SUBSTR CONCAT REPLACE ROUND FLOOR CEIL CEILING ABS NOW DATE_TRUNC EXTRACT CAST ROW_NUMBER RANK "
    "DENSE_RANK LAG LEAD FIRST_VALUE LAST_VALUE STRING_AGG ARRAY_AGG GROUP_CONCAT JSON_EXTRACT TO_CHAR "
    "TO_DATE DATEDIFF DATEADD GREATEST LEAST EXISTS";

const char* const kPhrases =
    "GROUP BY|ORDER BY|PARTITION BY|INSERT INTO|DELETE FROM|UNION ALL|UNION DISTINCT|LEFT JOIN|"
    "LEFT OUTER JOIN|RIGHT JOIN|RIGHT OUTER JOIN|FULL JOIN|FULL OUTER JOIN|INNER JOIN|CROSS JOIN|"
    "NATURAL JOIN|ON CONFLICT|ON DUPLICATE KEY UPDATE|CREATE TABLE|CREATE VIEW|CREATE INDEX|"
    "CREATE UNIQUE INDEX|ALTER TABLE|DROP TABLE|IS NOT NULL|IS NULL|NOT NULL|NOT IN|NOT LIKE|NOT EXISTS|"
    "NOT BETWEEN|PRIMARY KEY|FOREIGN KEY|IF NOT EXISTS|IF EXISTS|DO NOTHING|NULLS FIRST|NULLS LAST";

// Kinds of an open parenthesis.
constexpr qint64 kNoContext = -1;
constexpr qint64 kSubquery = 0;
constexpr qint64 kInline = 1;
constexpr qint64 kTableDef = 2;

QSet<QString> SplitList(const char* literal, QChar separator) {
  QSet<QString> set;
  for (const QString& piece : QString::fromLatin1(literal).split(separator)) {
    if (!piece.isEmpty()) set.insert(piece);
  }
  return set;
}

bool IsSpaceCode(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }
bool IsSignRun(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'+' || c == u'-'; });
}
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsHigh(char32_t c) { return c > 127; }

// Characters that run together into one operator token. Brackets stay out,
// so a subscript's "[" and "]" are tokens of their own.
bool IsOperatorChar(char32_t c) {
  switch (c) {
    case U'+':
    case U'-':
    case U'*':
    case U'/':
    case U'%':
    case U'=':
    case U'<':
    case U'>':
    case U'!':
    case U'|':
    case U'&':
    case U'^':
    case U'~':
      return true;
    default:
      return false;
  }
}

// Keywords that name a data type, which may carry an array's brackets
// ("text[]", "int[3]"); every other keyword stands before a name, a value or
// a clause, never before a subscript.
bool IsTypeKeyword(const QString& upper) {
  static const QSet<QString> types = {"INT",     "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "VARCHAR",   "CHAR",
                                      "TEXT",    "BOOLEAN", "BOOL",   "DATE",     "TIME",    "TIMESTAMP", "DATETIME",
                                      "DECIMAL", "NUMERIC", "FLOAT",  "DOUBLE",   "REAL",    "SERIAL",    "INTERVAL"};
  return types.contains(upper);
}

bool IsBracketedName(const SqlToken& token) {
  return token.Kind == SqlToken::QuotedName && token.Text.startsWith(QLatin1Char('['));
}

// Whether a "[" written directly after `token` is a subscript: after a name,
// a type, a parameter, ")" or "]". A merged phrase ends in a keyword that
// takes none.
bool SubscriptMayFollow(const SqlToken& token, const QSet<QString>& keywords) {
  switch (token.Kind) {
    case SqlToken::Word: {
      const QString upper = token.Text.section(QLatin1Char(' '), -1).toUpper();
      return !keywords.contains(upper) || IsTypeKeyword(upper);
    }
    case SqlToken::QuotedName:
    case SqlToken::Parameter:
    case SqlToken::CloseParen:
      return true;
    case SqlToken::Operator:
      return token.Text == QLatin1String("]");
    default:
      return false;
  }
}

const QSet<QString>& ClauseWords() {
  static const QSet<QString> words = {
      "SELECT",       "FROM",         "WHERE",
      "GROUP BY",     "ORDER BY",     "HAVING",
      "LIMIT",        "OFFSET",       "WINDOW",
      "UNION",        "UNION ALL",    "UNION DISTINCT",
      "INTERSECT",    "EXCEPT",       "INSERT INTO",
      "VALUES",       "SET",          "DELETE FROM",
      "RETURNING",    "ON CONFLICT",  "ON DUPLICATE KEY UPDATE",
      "WITH",         "CREATE TABLE", "CREATE VIEW",
      "CREATE INDEX", "ALTER TABLE",  "DROP TABLE",
  };
  return words;
}

// Blank means the tokenizer's own blanks: any other character (a form feed,
// a no-break space) is part of a token and must reach the output.
bool HasText(const QString& line) {
  return std::any_of(line.begin(), line.end(), [](QChar c) { return !IsSpaceCode(c.unicode()); });
}

QString TrimEnd(const QString& line) {
  qsizetype end = line.size();
  while (end > 0 && IsSpaceCode(line.at(end - 1).unicode())) --end;
  return line.left(end);
}

}  // namespace

void SqlFormatter::Load() {
  if (mKeywords) return;
  // The tables never change: they are built once, and every formatter holds
  // a shared copy of them (a QSet copies by reference).
  static const QSet<QString> keywords = SplitList(kKeywords, QLatin1Char(' '));
  static const QSet<QString> functions = SplitList(kFunctions, QLatin1Char(' '));
  static const QSet<QString> phrases = SplitList(kPhrases, QLatin1Char('|'));
  mKeywords = keywords;
  mFunctions = functions;
  mPhrases = phrases;
}

bool SqlFormatter::IsLetterCode(qint64 code) { return (code >= 65 && code <= 90) || (code >= 97 && code <= 122); }

bool SqlFormatter::IsSpace(const QString& character) {
  return character == QLatin1String(" ") || character == QLatin1String("\t") || character == QLatin1String("\n") ||
         character == QLatin1String("\r");
}

QString SqlFormatter::JoinChars(const std::u32string& chars, qsizetype start, qsizetype end) {
  if (start >= end) return {};
  return QString::fromUcs4(chars.data() + start, end - start);
}

void SqlFormatter::AddToken(QList<SqlTokenPtr>& tokens, qint64 kind, const QString& text, bool spaceBefore) {
  auto token = std::make_shared<SqlToken>();
  token->Kind = kind;
  token->Text = text;
  token->SpaceBefore = spaceBefore;
  tokens.append(token);
}

// Cuts tokens from the text one at a time. The text is read in UTF-16 units:
// every rule looks for ASCII characters, and both halves of a surrogate pair
// count as letters, as the character they make up does.
//
// A "[" is a bracketed name, "[order id]", read whole and kept as written
// ("]]" inside it stands for one "]"), unless it is written directly against
// what a subscript follows: a name, a type, a parameter, ")" or "]"
// ("arr[1]", "ARRAY[1,2]", "text[]", "(f(x))[2]", "m[1][2]"). Such a
// subscript's brackets, and a "[" that never closes, are one-character
// tokens.
class SqlFormatter::Reader {
 public:
  // A file's byte-order mark is no token: it would glue itself to the first
  // word. `keywords` is the loaded keyword list.
  Reader(QStringView text, QString& warning, const QSet<QString>& keywords)
      : mText(text), mWarning(warning), mKeywords(keywords), mAt(ByteOrderMark::LengthAtStart(text)) {}

  SqlTokenPtr Next();

 private:
  char32_t At(qsizetype k) const { return k < mText.size() ? mText[k].unicode() : U'\0'; }
  template <typename Accepts>
  qsizetype RunOn(qsizetype from, Accepts accepts) const {
    qsizetype end = from;
    while (end < mText.size() && accepts(char32_t(mText[end].unicode()))) ++end;
    return end;
  }
  SqlTokenPtr Take(qint64 kind, qsizetype end);
  // The end of the bracketed name whose "[" stands at `open`, or -1 when it
  // never closes.
  qsizetype BracketedNameEnd(qsizetype open);

  QStringView mText;
  QString& mWarning;
  const QSet<QString>& mKeywords;
  qsizetype mAt;
  bool mPendingSpace = false;
  // The last token, which decides whether a "[" written against it is a
  // subscript.
  SqlTokenPtr mLast;
  // No "[" after this position closes: a "]" that closes a name ends an odd
  // run of "]", and the search from here found none. Remembered, so that
  // many "[" that never close cost one search, not one each.
  qsizetype mNoCloseAfter = -1;
};

SqlTokenPtr SqlFormatter::Reader::Take(qint64 kind, qsizetype end) {
  auto token = std::make_shared<SqlToken>();
  token->Kind = kind;
  token->Text = mText.sliced(mAt, end - mAt).toString();
  token->SpaceBefore = mPendingSpace;
  mPendingSpace = false;
  mAt = end;
  mLast = token;
  return token;
}

qsizetype SqlFormatter::Reader::BracketedNameEnd(qsizetype open) {
  if (mNoCloseAfter >= 0 && open > mNoCloseAfter) return -1;
  const qsizetype n = mText.size();
  for (qsizetype k = open + 1; k < n; ++k) {
    if (mText[k] != u']') continue;
    if (k + 1 < n && mText[k + 1] == u']') {
      ++k;
      continue;
    }
    return k + 1;
  }
  mNoCloseAfter = open;
  return -1;
}

SqlTokenPtr SqlFormatter::Reader::Next() {
  const qsizetype n = mText.size();
  while (mAt < n && IsSpaceCode(mText[mAt].unicode())) {
    mPendingSpace = true;
    ++mAt;
  }
  if (mAt >= n) return nullptr;
  const qsizetype i = mAt;
  const char32_t c = mText[i].unicode();
  const bool hasNext = i + 1 < n;
  const char32_t next = At(i + 1);
  if (c == U'-' && hasNext && next == U'-') {
    return Take(SqlToken::LineComment, RunOn(i, [](char32_t ch) { return ch != U'\r' && ch != U'\n'; }));
  }
  if (c == U'/' && hasNext && next == U'*') {
    const qsizetype close = mText.indexOf(u"*/", i + 2);
    if (close < 0) mWarning = QStringLiteral("A comment is not closed.");
    return Take(SqlToken::BlockComment, close < 0 ? n : close + 2);
  }
  if (c == U'\'' || c == U'"' || c == U'`') {
    qsizetype k = i + 1;
    bool closed = false;
    while (k < n && !closed) {
      if (mText[k].unicode() == c && k + 1 < n && mText[k + 1].unicode() == c) {
        k += 2;
      } else if (mText[k].unicode() == c) {
        ++k;
        closed = true;
      } else {
        ++k;
      }
    }
    if (!closed) mWarning = QStringLiteral("A quoted string or name is not closed.");
    return Take(c == U'\'' ? SqlToken::String : SqlToken::QuotedName, k);
  }
  if (IsDigit(c)) {
    qsizetype k = i + 1;
    const bool hex = hasNext && c == U'0' && (next == U'x' || next == U'X');
    while (k < n) {
      const char32_t ch = mText[k].unicode();
      const char32_t before = mText[k - 1].unicode();
      if (IsDigit(ch) || ch == U'.' || IsLetterCode(ch) ||
          ((ch == U'+' || ch == U'-') && (before == U'e' || before == U'E') && !hex)) {
        ++k;
      } else {
        break;
      }
    }
    return Take(SqlToken::Number, k);
  }
  if (IsLetterCode(c) || c == U'_' || c == U'#' || IsHigh(c)) {
    return Take(SqlToken::Word, RunOn(i + 1, [](char32_t ch) {
                  return IsDigit(ch) || IsLetterCode(ch) || ch == U'_' || ch == U'$' || IsHigh(ch);
                }));
  }
  if (c == U'[' && !(mLast && !mPendingSpace && SubscriptMayFollow(*mLast, mKeywords))) {
    const qsizetype end = BracketedNameEnd(i);
    if (end > 0) return Take(SqlToken::QuotedName, end);
  }
  switch (c) {
    case U'(':
      return Take(SqlToken::OpenParen, i + 1);
    case U')':
      return Take(SqlToken::CloseParen, i + 1);
    case U',':
      return Take(SqlToken::Comma, i + 1);
    case U';':
      return Take(SqlToken::Semicolon, i + 1);
    case U'.':
      return Take(SqlToken::Period, i + 1);
    default:
      break;
  }
  if (c == U':' && hasNext && next == U':') return Take(SqlToken::Operator, i + 2);
  if (((c == U':' || c == U'@') && hasNext && (IsLetterCode(next) || next == U'_')) ||
      (c == U'@' && hasNext && next == U'@')) {
    return Take(SqlToken::Parameter, RunOn(i + 1, [](char32_t ch) {
                  return IsDigit(ch) || IsLetterCode(ch) || ch == U'_' || ch == U'@' || IsHigh(ch);
                }));
  }
  if (c == U'$' && hasNext && IsDigit(next)) return Take(SqlToken::Parameter, RunOn(i + 1, IsDigit));
  if (c == U'?') return Take(SqlToken::Parameter, i + 1);
  if (IsOperatorChar(c)) {
    qsizetype k = i + 1;
    while (k < n && k - i < 3) {
      const char32_t ch = mText[k].unicode();
      if (!IsOperatorChar(ch)) break;
      if (ch == U'-' && At(k + 1) == U'-' && k + 1 < n) break;
      if (ch == U'/' && At(k + 1) == U'*' && k + 1 < n) break;
      ++k;
    }
    return Take(SqlToken::Operator, k);
  }
  return Take(SqlToken::Operator, i + 1);
}

const SqlToken* SqlFormatter::Lookahead::At(qsizetype k) {
  while (qsizetype(ahead.size()) <= k) {
    SqlTokenPtr token = pull();
    if (!token) return nullptr;
    ahead.push_back(std::move(token));
  }
  return ahead[size_t(k)].get();
}

SqlTokenPtr SqlFormatter::Lookahead::Take() {
  if (At(0) == nullptr) return nullptr;
  SqlTokenPtr token = std::move(ahead.front());
  ahead.pop_front();
  return token;
}

QList<SqlTokenPtr> SqlFormatter::Tokenize(const QString& sql) {
  Load();
  Reader reader(sql, mWarning, *mKeywords);
  QList<SqlTokenPtr> tokens;
  while (SqlTokenPtr token = reader.Next()) tokens.append(std::move(token));
  return tokens;
}

QList<SqlTokenPtr> SqlFormatter::Merge(const QList<SqlTokenPtr>& tokens) const {
  qsizetype next = 0;
  Lookahead source{[&]() { return next < tokens.size() ? tokens.at(next++) : SqlTokenPtr(); }, {}};
  QList<SqlTokenPtr> merged;
  merged.reserve(tokens.size());
  while (SqlTokenPtr token = MergeNext(source)) merged.append(std::move(token));
  return merged;
}

SqlTokenPtr SqlFormatter::MergeNext(Lookahead& tokens) const {
  const SqlToken* first = tokens.At(0);
  if (first == nullptr) return nullptr;
  if (first->Kind != SqlToken::Word) return tokens.Take();
  // The words ahead, at most as many as the longest phrase, each upper-cased
  // once; the longest run of them that is a phrase becomes one token.
  QString uppers[4];
  qsizetype words = 0;
  for (; words < 4; ++words) {
    const SqlToken* token = tokens.At(words);
    if (token == nullptr || token->Kind != SqlToken::Word) break;
    uppers[words] = token->Text.toUpper();
  }
  for (qsizetype length = words; length >= 2; --length) {
    QString key = uppers[0];
    for (qsizetype k = 1; k < length; ++k) key += QLatin1Char(' ') + uppers[k];
    if (!mPhrases->contains(key)) continue;
    auto phrase = std::make_shared<SqlToken>();
    phrase->Kind = SqlToken::Word;
    phrase->Text = first->Text;
    for (qsizetype k = 1; k < length; ++k) phrase->Text += QLatin1Char(' ') + tokens.At(k)->Text;
    phrase->Upper = key;
    phrase->IsKeyword = true;
    phrase->SpaceBefore = first->SpaceBefore;
    for (qsizetype k = 0; k < length; ++k) tokens.Take();
    return phrase;
  }
  SqlTokenPtr token = tokens.Take();
  token->Upper = std::move(uppers[0]);
  token->IsKeyword = mKeywords->contains(token->Upper);
  const SqlToken* after = tokens.At(0);
  if (mFunctions->contains(token->Upper) && after != nullptr && after->Kind == SqlToken::OpenParen) {
    token->IsKeyword = true;
    token->IsFunction = true;
  }
  return token;
}

QString SqlFormatter::ApplyCase(const SqlToken& token) const {
  if (!token.IsKeyword) return token.Text;
  if (mCase == 0) return token.Text.toUpper();
  if (mCase == 1) return token.Text.toLower();
  return token.Text;
}

bool SqlFormatter::IsUnaryPosition(const SqlToken* previous) {
  if (!previous) return true;
  const qint64 kind = previous->Kind;
  if (kind == SqlToken::Operator || kind == SqlToken::OpenParen || kind == SqlToken::Comma) return true;
  if (kind != SqlToken::Word) return false;
  static const QSet<QString> values = {"END", "NULL", "TRUE", "FALSE"};
  return previous->IsKeyword && !previous->IsFunction && !values.contains(previous->Upper);
}

bool SqlFormatter::NeedSpace(const SqlToken* previous, const SqlToken& current) const {
  if (!previous) return false;
  // Two dashes written together would start a line comment and swallow the
  // rest of the line, so a minus after a minus always keeps its space.
  if (previous->Text.endsWith(QLatin1Char('-')) && current.Text.startsWith(QLatin1Char('-'))) return true;
  const qint64 kind = current.Kind;
  // A point straight after a number would read as its decimal point, and a
  // colon against a "::" cast as another cast or a parameter.
  if (kind == SqlToken::Period && previous->Kind == SqlToken::Number) return true;
  if (previous->Text.endsWith(QLatin1Char(':')) && current.Text.startsWith(QLatin1Char(':'))) return true;
  // A "]" against a bracketed name would read as "]]" inside it, and a
  // bracketed name against what a subscript follows as a subscript.
  if (IsBracketedName(*previous) && current.Text.startsWith(QLatin1Char(']'))) return true;
  if (IsBracketedName(current) && mKeywords && SubscriptMayFollow(*previous, *mKeywords)) return true;
  if (kind == SqlToken::CloseParen || kind == SqlToken::Comma || kind == SqlToken::Semicolon ||
      kind == SqlToken::Period) {
    return false;
  }
  if (previous->Kind == SqlToken::OpenParen || previous->Kind == SqlToken::Period) return false;
  if (previous->Text == QLatin1String("::") || current.Text == QLatin1String("::")) return false;
  // A sign runs into any operator written after it ("- ~1" would read as the
  // operator "-~", "+ +%" as "++%"); only signs may follow it directly, as in
  // "+-3", since a run of signs reads back as the same signs.
  if (mPrevUnary && kind == SqlToken::Operator && !IsSignRun(current.Text)) {
    return IsOperatorChar(current.Text.front().unicode());
  }
  if (mPrevUnary) return false;
  // A "[" on its own is a subscript (or never closes): it stays against the
  // name or "]" before it, as a space would make it open a bracketed name.
  if (current.Text == QLatin1String("[")) {
    return previous->Kind == SqlToken::Operator && previous->Text != QLatin1String("]");
  }
  if (previous->Text == QLatin1String("[") || current.Text == QLatin1String("]")) return false;
  if (kind == SqlToken::OpenParen) {
    if (previous->IsFunction) return false;
    if (previous->Kind == SqlToken::Word && !previous->IsKeyword) return current.SpaceBefore;
    if (previous->Kind == SqlToken::QuotedName) return current.SpaceBefore;
    return true;
  }
  if ((kind == SqlToken::String || kind == SqlToken::QuotedName) && previous->Kind == SqlToken::Word &&
      !current.SpaceBefore && previous->Text.toUcs4().size() <= 2) {
    return false;
  }
  return true;
}

qint64 SqlFormatter::StatementCount() const { return mStatements; }

QString SqlFormatter::Warning() const { return mWarning; }

QString SqlFormatter::Minify(const QString& sql, qint64 caseChoice) {
  Load();
  mCase = caseChoice;
  mWarning.clear();
  mFault.clear();
  mStatements = 0;
  Reader reader(sql, mWarning, *mKeywords);
  Lookahead raw{[&reader]() { return reader.Next(); }, {}};
  constexpr int kCancelEvery = 4096;
  int untilCancelCheck = kCancelEvery;
  QString out;
  out.reserve(sql.size());
  mPrevUnary = false;
  // The previous token stays alive while the next one is written.
  SqlTokenPtr previous;
  bool pending = false;
  while (SqlTokenPtr token = MergeNext(raw)) {
    if (mCancelled && --untilCancelCheck == 0) {
      untilCancelCheck = kCancelEvery;
      if (mCancelled()) {
        mFault = QStringLiteral("Cancelled.");
        return {};
      }
    }
    if (token->Kind == SqlToken::LineComment || token->Kind == SqlToken::BlockComment) continue;
    const bool sign = token->Kind == SqlToken::Operator &&
                      (token->Text == QLatin1String("-") || token->Text == QLatin1String("+")) &&
                      IsUnaryPosition(previous.get());
    if (NeedSpace(previous.get(), *token)) out += QLatin1Char(' ');
    out += ApplyCase(*token);
    if (token->Kind == SqlToken::Semicolon) {
      ++mStatements;
      pending = false;
    } else {
      pending = true;
    }
    mPrevUnary = sign;
    previous = std::move(token);
  }
  if (pending) ++mStatements;
  out.squeeze();
  return out;
}

void SqlFormatter::Emit(const QString& text, bool spaceBefore) {
  if (!mAtLineStart && spaceBefore) mCur += QLatin1Char(' ');
  mCur += text;
  mAtLineStart = false;
}

void SqlFormatter::PutLine(const QString& line) {
  if (mLinesOut > 0) mOut += QLatin1Char('\n');
  for (; mBlankLines > 0; --mBlankLines) mOut += QLatin1Char('\n');
  mOut += line;
  ++mLinesOut;
}

void SqlFormatter::BreakLine(qint64 indent) {
  if (HasText(mCur)) PutLine(TrimEnd(mCur));
  if (indent > kMaxIndentDepth) {
    mTooDeep = true;
    indent = kMaxIndentDepth;
  }
  // One slice of the prepared indentation, not a copy of the unit per level.
  mCur.clear();
  mCur += QStringView(mIndent).left(indent * mUnit.size());
  mLineIndent = indent;
  mAtLineStart = true;
}

qint64 SqlFormatter::Base() const { return mCtxBase.isEmpty() ? 0 : mCtxBase.last(); }

qint64 SqlFormatter::CtxKind() const { return mCtxKind.isEmpty() ? kNoContext : mCtxKind.last(); }

void SqlFormatter::PrintOpenParen(const SqlToken& token, const SqlToken* next) {
  // A parenthesis that opens a list item after SELECT, SET or VALUES takes
  // the pending break itself, so every row or item starts its own line; after
  // TOP it stays on the clause line, since it holds TOP's number.
  if (mPendingBreak && !mTopNumber) {
    mPendingBreak = false;
    BreakLine(Base() + 1);
  }
  const bool space = NeedSpace(mPrev.get(), token);
  qint64 kind = kInline;
  if (next && next->Kind == SqlToken::Word &&
      (next->Upper == QLatin1String("SELECT") || next->Upper == QLatin1String("WITH"))) {
    kind = kSubquery;
  } else if (CtxKind() <= kSubquery &&
             (mClause == QLatin1String("CREATE TABLE") || mClause == QLatin1String("ALTER TABLE")) && mPrev &&
             (mPrev->Kind == SqlToken::Word || mPrev->Kind == SqlToken::QuotedName ||
              mPrev->Kind == SqlToken::Period)) {
    kind = kTableDef;
  }
  Emit(QStringLiteral("("), space);
  mCtxBase.append(mLineIndent + 1);
  mCtxKind.append(kind);
  mCtxClause.append(mClause);
  if (kind == kTableDef) {
    BreakLine(mLineIndent + 1);
    mClause = QStringLiteral("TABLEDEF");
  } else if (kind == kInline) {
    mClause = QStringLiteral("INLINE");
  } else {
    mClause.clear();
  }
}

void SqlFormatter::PrintCloseParen() {
  if (mCtxKind.isEmpty()) {
    Emit(QStringLiteral(")"), false);
    return;
  }
  if (CtxKind() == kSubquery || CtxKind() == kTableDef) BreakLine(std::max<qint64>(0, Base() - 1));
  Emit(QStringLiteral(")"), false);
  mCtxBase.removeLast();
  mCtxKind.removeLast();
  mClause = mCtxClause.takeLast();
}

bool SqlFormatter::IsJoin(const QString& upper) {
  return upper == QLatin1String("JOIN") || upper.endsWith(QLatin1String(" JOIN"));
}

bool SqlFormatter::IsClauseStart(const QString& upper, const SqlToken* previous) {
  if (ClauseWords().contains(upper)) return true;
  if (upper == QLatin1String("UPDATE")) {
    return !(previous && (previous->Upper == QLatin1String("FOR") || previous->Upper == QLatin1String("DO")));
  }
  return IsJoin(upper);
}

void SqlFormatter::PrintWord(const SqlToken& token) {
  // A word after a sign is written against it; only then is the sign done.
  PrintWordAt(token);
  mPrevUnary = false;
}

void SqlFormatter::PrintWordAt(const SqlToken& token) {
  const QString& u = token.Upper;
  const bool isInline = CtxKind() == kInline;

  if (mPendingBreak) {
    if (u == QLatin1String("DISTINCT") || u == QLatin1String("ALL")) {
      Emit(ApplyCase(token), true);
      return;
    }
    if (u == QLatin1String("TOP")) {
      Emit(ApplyCase(token), true);
      mTopNumber = true;
      return;
    }
    mPendingBreak = false;
    mTopNumber = false;
    BreakLine(Base() + 1);
  }

  if (!isInline && IsClauseStart(u, mPrev.get())) {
    if (HasText(mCur)) BreakLine(Base());
    Emit(ApplyCase(token), false);
    mClause = IsJoin(u) ? QStringLiteral("JOIN") : u;
    if (u == QLatin1String("SELECT") || u == QLatin1String("VALUES") || u == QLatin1String("SET")) {
      mPendingBreak = true;
    }
    mBetween = false;
    return;
  }

  if (!isInline) {
    const bool isAnd = u == QLatin1String("AND");
    if (isAnd && mBetween) {
      mBetween = false;
    } else if ((isAnd || u == QLatin1String("OR")) &&
               (mClause == QLatin1String("WHERE") || mClause == QLatin1String("ON") ||
                mClause == QLatin1String("HAVING") || mClause == QLatin1String("JOIN"))) {
      BreakLine(Base() + 1);
      Emit(ApplyCase(token), false);
      return;
    } else if (u == QLatin1String("ON") && mClause == QLatin1String("JOIN")) {
      BreakLine(Base() + 1);
      Emit(ApplyCase(token), false);
      mClause = QStringLiteral("ON");
      return;
    }
  }

  if (u == QLatin1String("BETWEEN") || u == QLatin1String("NOT BETWEEN")) mBetween = true;
  if (u == QLatin1String("CASE")) {
    Emit(ApplyCase(token), NeedSpace(mPrev.get(), token));
    mCaseIndents.append(mLineIndent + 1);
    return;
  }
  if ((u == QLatin1String("WHEN") || u == QLatin1String("ELSE")) && !mCaseIndents.isEmpty()) {
    BreakLine(mCaseIndents.last());
    Emit(ApplyCase(token), false);
    return;
  }
  if (u == QLatin1String("END") && !mCaseIndents.isEmpty()) {
    BreakLine(std::max<qint64>(0, mCaseIndents.last() - 1));
    mCaseIndents.removeLast();
    Emit(ApplyCase(token), false);
    return;
  }
  Emit(ApplyCase(token), NeedSpace(mPrev.get(), token));
}

void SqlFormatter::PrintPlain(const SqlToken& token) {
  if (mPendingBreak) {
    if (mTopNumber && token.Kind == SqlToken::Number) {
      mTopNumber = false;
    } else if (token.Text == QLatin1String("[") && !token.SpaceBefore && mPrev &&
               mPrev->Kind != SqlToken::LineComment && mPrev->Kind != SqlToken::BlockComment) {
      // A subscript typed against what it follows ("TOP (5)[1]") stays on
      // that line: on a line of its own it would open a bracketed name.
      mPendingBreak = false;
      mTopNumber = false;
    } else {
      mPendingBreak = false;
      mTopNumber = false;
      BreakLine(Base() + 1);
    }
  }
  const bool unary = token.Kind == SqlToken::Operator &&
                     (token.Text == QLatin1String("-") || token.Text == QLatin1String("+")) &&
                     IsUnaryPosition(mPrev.get());
  Emit(ApplyCase(token), NeedSpace(mPrev.get(), token));
  mPrevUnary = unary;
}

QString SqlFormatter::Format(const QString& sql, const QString& indentUnit, qint64 caseChoice) {
  Load();
  mUnit = indentUnit;
  mIndent = indentUnit.repeated(kMaxIndentDepth);
  mCase = caseChoice;
  mWarning.clear();
  mFault.clear();
  mTooDeep = false;
  mStatements = 0;
  Reader reader(sql, mWarning, *mKeywords);
  Lookahead raw{[&reader]() { return reader.Next(); }, {}};
  Lookahead tokens{[&]() { return MergeNext(raw); }, {}};
  if (tokens.At(0) == nullptr) return {};

  mOut.clear();
  mOut.reserve(sql.size() + sql.size() / 4);
  mLinesOut = 0;
  mBlankLines = 0;
  mCtxBase.clear();
  mCtxKind.clear();
  mCtxClause.clear();
  mCaseIndents.clear();
  mCur.clear();
  mClause.clear();
  mAtLineStart = true;
  mLineIndent = 0;
  mPendingBreak = mBetween = mForceBreak = mTopNumber = mPrevUnary = false;
  mPrev.reset();
  bool inStatement = false;
  // Asked every so many tokens: often enough to stop within a frame or two.
  constexpr int kCancelEvery = 4096;
  int untilCancelCheck = kCancelEvery;

  while (SqlTokenPtr token = tokens.Take()) {
    if (mCancelled && --untilCancelCheck == 0) {
      untilCancelCheck = kCancelEvery;
      if (mCancelled()) {
        mFault = QStringLiteral("Cancelled.");
        break;
      }
    }
    if (mTooDeep) {
      // Nothing more is laid out; the statements and the tokenizer's warning
      // are still counted to the end.
      mOut = QString();
      if (token->Kind == SqlToken::Semicolon) {
        ++mStatements;
        inStatement = false;
      } else if (token->Kind != SqlToken::LineComment && token->Kind != SqlToken::BlockComment) {
        inStatement = true;
      }
      continue;
    }
    const SqlToken* next = tokens.At(0);
    if (mForceBreak) {
      BreakLine(mLineIndent);
      mForceBreak = false;
    }
    switch (token->Kind) {
      case SqlToken::LineComment:
        Emit(token->Text, true);
        mForceBreak = true;
        break;
      case SqlToken::BlockComment:
        Emit(token->Text, true);
        break;
      case SqlToken::Semicolon:
        Emit(QStringLiteral(";"), false);
        BreakLine(0);
        ++mBlankLines;
        mCtxBase.clear();
        mCtxKind.clear();
        mCtxClause.clear();
        mCaseIndents.clear();
        mClause.clear();
        mPendingBreak = false;
        ++mStatements;
        inStatement = false;
        break;
      case SqlToken::Comma:
        Emit(QStringLiteral(","), false);
        if (CtxKind() == kTableDef) {
          BreakLine(Base());
        } else if (CtxKind() == kInline) {
        } else if (mClause == QLatin1String("SELECT") || mClause == QLatin1String("SET") ||
                   mClause == QLatin1String("VALUES")) {
          BreakLine(Base() + 1);
        } else if (mClause == QLatin1String("WITH")) {
          BreakLine(Base());
        }
        inStatement = true;
        break;
      case SqlToken::OpenParen:
        PrintOpenParen(*token, next);
        inStatement = true;
        break;
      case SqlToken::CloseParen:
        PrintCloseParen();
        inStatement = true;
        break;
      case SqlToken::Word:
        PrintWord(*token);
        inStatement = true;
        break;
      default:
        PrintPlain(*token);
        inStatement = true;
        break;
    }
    mPrev = std::move(token);
  }
  if (HasText(mCur)) PutLine(TrimEnd(mCur));
  if (inStatement) ++mStatements;
  mPrev.reset();
  mCur.clear();
  QString out = std::move(mOut);
  mOut = QString();
  if (mTooDeep && mFault.isEmpty())
    mFault = QStringLiteral("The SQL nests more than ") + QString::number(kMaxIndentDepth) +
             QStringLiteral(" levels deep (sub-queries, CASE), too deep to indent; Minify writes it on one line.");
  if (!mFault.isEmpty()) return {};
  out.squeeze();
  return out;
}
