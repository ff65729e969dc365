#pragma once

// One named kind of token of a syntax definition: a comment, a string, a
// keyword list... It is found by one pattern (a regex, a start and end pair,
// a keyword list, a list of regexes, or else the union of its sub-contexts),
// painted with the editor's style for its name (or its fallback name), and
// searched inside for its sub-contexts with its own scanner.
//
// Contract:
// - Contexts read from a definition's `contexts` table start with a blank-space
//   sub-context ("fieldwhitespace": one blank, tab or line end), so blanks and
//   line ends inside a context become runs of their own in the context's style.
// - A context's pattern as its parent took it is fixed inside the parent.
// - Links to the editor, the definition and the parent are weak, and so are
//   the links of a context that extends its own language to that language's
//   contexts (itself included).
// - Loading fails with InvalidArgumentException for a malformed table, for a
//   context that consists of itself (no pattern of its own), and for
//   definitions whose extensions request each other.
//
// Make contexts with Create (they keep weak links to themselves).

#include "editor/model/IEditor.h"
#include "editor/model/RegEx.h"
#include "editor/model/TextSegment.h"
#include "toml/TKValue.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace DerizeVizo {

class HighlightDefinition;
class HighlightContext;
class TokenStyle;
using HighlightContextPtr = std::shared_ptr<HighlightContext>;

namespace Tokenizing {
struct Walk;
}

class HighlightContext : public std::enable_shared_from_this<HighlightContext> {
 public:
  static constexpr const char* kBlankSpaceName = "fieldwhitespace";
  static constexpr const char* kBlankSpacePattern = "([ ]|\\t|\\x0A|(?:\\x0D\\x0A?))";

  // Fails with InvalidArgumentException without a definition.
  static HighlightContextPtr Create(IEditor* owner, bool caseSensitive, bool withBlankSpace,
                                    const std::shared_ptr<HighlightDefinition>& definition);

  void LoadFromTOML(const QString& name, const TOMLDeck::TKDictionary& table, bool isPlaceholder,
                    const QString& inheritedFallback);
  void AddKeyword(const QString& keyword);
  void AddSubContext(const HighlightContextPtr& context);
  // Adds a sub-context without owning it: for a link back into the
  // context's own definition (an extension naming its own language), which
  // would otherwise let the definition's contexts own each other and never
  // be freed. Such a sub-context that is gone since is passed over.
  void AddUnownedSubContext(const HighlightContextPtr& context);
  // The enabled sub-contexts other than blank-space ones.
  std::vector<HighlightContextPtr> Contexts() const;
  // The pattern by which the parent finds this context.
  QString ContextSearchPattern();
  // Appends this context's keywords, then its sub-contexts' (depth first).
  void ListKeywords(QStringList& list) const;
  // Whether every pattern of this context and its sub-contexts reads a
  // character beyond the BMP as the tokenizer's stand-in (see StandInText.h);
  // contexts in `seen` were asked already.
  bool ReadsAstralAlike(std::vector<const HighlightContext*>& seen) const;

  // Tokenizes one matched context inside `text` (see the tokenizer).
  bool Highlight(Tokenizing::Walk& walk, QStringView text, qsizetype textLinePosition, qsizetype matchPosition,
                 qsizetype matchLength, RegEx& searchExpression);

  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool value) { mEnabled = value; }
  QString EndRegEx() const { return mEndRegex ? mEndRegex->SearchPattern() : QString(); }
  // !EndRegEx().isEmpty(), without a copy (asked for every line).
  bool HasEndRegEx() const { return mEndRegex && !mEndRegex->SearchPattern().isEmpty(); }
  void SetEndRegEx(const QString& pattern);
  const QString& EntryRegEx() const { return mEntryRegex; }
  void SetEntryRegEx(const QString& pattern) { mEntryRegex = pattern; }
  const QString& Fallback() const { return mFallback; }
  void SetFallback(const QString& value) { mFallback = value; }
  std::shared_ptr<HighlightDefinition> MySyntax() const { return mMySyntax.lock(); }
  const QString& Name() const { return mName; }
  void SetName(const QString& value) {
    mName = value;
    mIsBlankSpace = mName.compare(QLatin1String(kBlankSpaceName), Qt::CaseInsensitive) == 0;
  }
  IEditor* Owner() const { return mOwner.Get(); }
  void SetOwner(IEditor* editor) {
    if (editor) mOwner = EditorRef(editor);
  }
  HighlightContextPtr ParentContext() const { return mParentContext.lock(); }
  void SetParentContext(const HighlightContextPtr& parent) { mParentContext = parent; }
  const HighlightContextPtr& PlaceholderContextDef() const { return mPlaceholderContextDef; }
  void SetPlaceholderContextDef(const HighlightContextPtr& placeholder);
  const QString& StartRegEx() const { return mStartRegex; }
  void SetStartRegEx(const QString& pattern) { mStartRegex = pattern; }

  bool IsPlaceholder = false;
  QStringList Keywords;
  QStringList Regexes;
  std::vector<HighlightContextPtr> SubContexts;
  qint64 SubExpressionCount = 0;
  std::vector<qint64> SubExpressionIndex;

  const QString& SearchPattern() const { return mSearchPattern; }
  bool CaseSensitive() const { return mScanner.CaseSensitive(); }
  bool IsBlankSpace() const { return mIsBlankSpace; }

 private:
  HighlightContext() = default;
  QString SubContextPattern();
  void FixSubExpressionCount(const QString& pattern);
  void AddRegEx(const QString& expression);
  int SubContextForGroup(const RegExMatch& match) const;
  bool SubContextGone(size_t index) const;

  QString mContextPattern;
  bool mEnabled = false;
  RegExPtr mEndRegex;
  QString mEntryRegex;
  QString mFallback;
  std::weak_ptr<HighlightDefinition> mMySyntax;
  QString mName;
  bool mIsBlankSpace = false;  // asked for every run: kept rather than compared each time
  EditorRef mOwner;
  std::weak_ptr<HighlightContext> mParentContext;
  HighlightContextPtr mPlaceholderContextDef;
  RegEx mScanner;
  QString mSearchPattern;
  QStringList mSearchParts;  // the wrapped sub-context patterns mSearchPattern joins
  QString mStartRegex;
  QString mSubContextPattern;
  std::vector<int> mGroupToSubContext;  // group number of mSearchPattern -> sub-context index
  bool mComputingPattern = false;       // guards against a context made of itself
  bool mOnlyBlankSpace = false;         // the only sub-context is a plain blank-space context
  mutable bool mListingKeywords = false;
  // The sub-contexts held unowned, by index in SubContexts.
  std::vector<std::pair<size_t, std::weak_ptr<HighlightContext>>> mUnowned;
};

}  // namespace DerizeVizo
