#pragma once

// The code editor: a multi-line text control with syntax highlighting, a
// gutter with line numbers, fold marks and bookmarks, undo, bracket
// matching and word completion. One class over several source files:
//   Editor.cpp              construction, lifecycle, properties, events
//   EditorGeometry.cpp      offsets, rows and pixels; scrolling
//   EditorThemes.cpp        token styles and colour themes
//   EditorPaint.cpp         the paint pass, gutter, rows, caret, gutter images
//   EditorRedraw.cpp        redraw requests, caret blink, highlighter, notices
//   EditorBlocks.cpp        folding, symbols, bookmarks, brackets, block hover
//   EditorEditing.cpp       the replacement core, typing, deletion, undo, indentation
//   EditorSelection.cpp     selection, caret moves, keyboard selection, scans
//   EditorKeys.cpp          keys, their command names, input method, focus
//   EditorMouse.cpp         clicks, drags on the text and the gutter, hover
//   EditorClipboard.cpp     the clipboard, the Edit menu, the contextual menu
//   EditorFind.cpp          find
//   EditorDragDrop.cpp      dragging text out, drops
//   EditorAutocomplete.cpp  completion
//
// Text is kept as code points; offsets and lengths are counts of code
// points, line indexes count from 0. Lines inserted by editing end with CR;
// a text set as a whole keeps its own line ends.

#include "platform/EditorControl.h"
#include "editor/control/EditorEvents.h"
#include "editor/control/NSScrollViewCanvas.h"
#include "editor/model/Colors.h"
#include "editor/model/IEditor.h"
#include "editor/model/MessageCentre.h"
#include "editor/model/RowBreaks.h"
#include "editor/model/TextLinePtr.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <vector>

class QDrag;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QPainter;
class QDeadlineTimer;
class QTimer;

namespace UndoDeck {
class UndoManager;
}

namespace DerizeVizo {

class AutocompleteOptions;
class AutocompletePopup;
class BidiRow;
class CaretBlinker;
class CharSelection;
class CharSelectionManager;
class DataRange;
class Graphics;
class DocumentSymbol;
class EditorTheme;
class GapBuffer;
class HighlightDefinition;
class LineHighlighter;
class LineManager;
class ModifiedLineRangeManager;
class PreparedText;
class TextLine;
class TextPlaceholder;
class TextSegment;
class TokenStyle;

enum class AutocompleteCombos : qint64 { ControlSpace = 0, Tab = 1 };
// Values other than these two are accepted when assigned and refused at the
// next bracket match.
enum class BracketsHighlightModes : qint64 { Circle = 0, Highlight = 1 };

class Editor final : public NSScrollViewCanvas, public IEditor, public MessageReceiver, public EditorControl {
  Q_OBJECT

 public:
  explicit Editor(QWidget* parent = nullptr);
  ~Editor() override;

  EditorEvents Events;

  // ---- EditorControl ----
  QWidget* EditorWidget() override { return this; }
  void ResetScroll() override;
  void SetFileDropHandler(std::function<void(const QString& path)> handler) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;
  void SelectAll() override;
  void Undo() override;
  void Redo() override;
  bool CanCut() const override;
  bool CanCopy() const override;
  bool CanPaste() const override;
  bool CanClear() const override;
  bool CanSelectAll() const override;
  bool CanUndo() const override;
  bool CanRedo() const override;

  // ---- IEditor ----
  qint64 CaretPos() const override { return mCaretPos; }
  void SetCaretPos(qint64 value) override;
  bool EnableDefinitionExtensions() const override { return mEnableDefinitionExtensions; }
  void SetEnableDefinitionExtensions(bool value) override { mEnableDefinitionExtensions = value; }
  bool EnableLineFolding() const override { return mEnableLineFolding; }
  void SetEnableLineFolding(bool value) override;
  bool IndentVisually() const override { return mIndentVisually; }
  void SetIndentVisually(bool value) override;
  void Insert(qint64 offset, const QString& text) override;
  void InvalidateLine(qint64 lineIndex) override;
  qint64 MaxVisibleLines() override;
  std::shared_ptr<LineManager> PrivateLines() override;
  // The highlighter, once highlighting has started (tests bound the size of
  // a long line's parts through it, since they do not measure time).
  LineHighlighter* PrivateHighlighter() { return mHighlighter.get(); }
  // Long lines highlighted from now on keep every run whole rather than
  // packed (see CompactRuns), so that tests can set a line kept packed
  // beside the same line kept whole.
  void KeepEveryRunWhole(bool whole);
  void PrivateRemove(qint64 offset, qint64 length, bool moveCaretBack) override;
  void PrivateReplace(qint64 offset, qint64 length, const QString& text, bool markIndent, qint64 eventID,
                      bool keepSelection, bool skipBracketHighlight, bool recordUndo) override;
  std::shared_ptr<HighlightDefinition> RaiseRequestDefinitionExtension(const QString& name) override;
  void RedrawCaret() override;
  qint64 SelectionStart() const override { return mSelectionStart; }
  void SetSelectionStart(qint64 value) override;
  std::shared_ptr<TokenStyle> StyleForToken(const QString& name, const QString& fallback) override;
  quint64 TokenStylesVersion() const override { return mTokenStylesVersion; }
  Color TextColor() const override;
  void SetTextColor(Color value) override;
  qint64 TextLength() const override;
  std::shared_ptr<DataRange> VisibleLineRange() override;
  void SetVisibleLineRange(const std::shared_ptr<DataRange>& range) override;

  // ---- Public methods ----
  void AddBookmark(qint64 lineIndex);
  void AddTokenStyle(const QString& name, const std::shared_ptr<TokenStyle>& style);
  qint64 CaretColumn() const;
  bool CaretIsAtEndOfLine() const;
  qint64 CharPosAtXY(qint64 x, qint64 y);
  void ClearBookmark(qint64 lineIndex);
  void ClearBookmarks();
  void ClearDirtyLines();
  void ClearHighlightedCharacterRanges();
  void ClearTokenStyles();
  void CreateMouseOverBlockHighlight(qint64 lineIndex);
  std::vector<std::shared_ptr<DocumentSymbol>> DocumentSymbols() const;
  qint64 Find(const QString& text, bool ignoreCase, bool wrap, bool redraw, qint64 start, bool select);
  void FoldAll();
  void FoldBlockAtCaretPosition();
  QString GetLine(qint64 index) const;
  void InvalidateAllLines() { InvalidateLine(-1); }
  bool IsURL(const QString& text) const;
  qint64 LineCount() const;
  QString LineDelimiter() const;
  bool LineHasBookmark(qint64 lineIndex) const { return mBookmarkTable.contains(lineIndex); }
  QImage LineIcon(qint64 lineIndex) const;
  void SetLineIcon(qint64 lineIndex, const QImage& icon);
  qint64 LineNumAtCharPos(qint64 offset);
  void LoadTheme(const EditorTheme& theme);
  void MarkAllLinesAsChanged();
  void PageDown();
  void PageUp();
  void ReIndentText();
  void ReindentText(qint64 firstLine, qint64 lastLine);
  void Replace(qint64 offset, qint64 length, const QString& text, bool markIndent);
  void RevealOffset(qint64 offset);
  void ScrollToEnd();
  void ScrollToHome();
  void SelectLine(qint64 lineIndex, bool redraw);
  void SetScrollbars(QScrollBar* horizontal, QScrollBar* vertical) {}
  std::shared_ptr<DocumentSymbol> SymbolAtLine(qint64 lineIndex) const;
  qint64 SymbolCount() const { return static_cast<qint64>(mDocumentSymbolLines.size()); }
  std::shared_ptr<EditorTheme> ToEditorTheme() const;
  void ToggleBookmark(qint64 lineIndex);
  void ToggleLineFolding(qint64 lineIndex);
  void UnfoldAll();
  void Redraw(bool force);
  qint64 OpeningBlockLineForLine(qint64 lineIndex);
  qint64 FoldingOffset();

  // ---- Properties ----
  Color BackColor() const { return mBackColor; }
  void SetBackColor(Color c);
  Color BlockFoldedColor() const { return mBlockFoldedColor; }
  void SetBlockFoldedColor(Color c);
  Color BlockFoldedEllipsisColor() const { return mBlockFoldedEllipsisColor; }
  void SetBlockFoldedEllipsisColor(Color c);
  Color BlockFoldMarkerColor() const { return mBlockFoldMarkerColor; }
  void SetBlockFoldMarkerColor(Color c);
  Color BookmarkColor() const { return mBookmarkColor; }
  void SetBookmarkColor(Color c);
  Color BorderColor() const { return mBorderColor; }
  void SetBorderColor(Color c);
  Color BracketHighlightColor() const { return mBracketHighlightColor; }
  void SetBracketHighlightColor(Color c) { mBracketHighlightColor = c; }
  Color CaretColor() const { return mCaretColor; }
  void SetCaretColor(Color c);
  Color DirtyLinesColor() const { return mDirtyLinesColor; }
  void SetDirtyLinesColor(Color c);
  Color GutterBackColor() const { return mGutterBackColor; }
  void SetGutterBackColor(Color c);
  Color GutterBorderColor() const { return mGutterBorderColor; }
  void SetGutterBorderColor(Color c);
  Color InvisibleCharacterColor() const { return mInvisibleCharacterColor; }
  void SetInvisibleCharacterColor(Color c);
  Color LineNumbersColor() const { return mLineNumbersColor; }
  void SetLineNumbersColor(Color c);
  Color SuggestionPopupBackColor() const { return mSuggestionPopupBackColor; }
  void SetSuggestionPopupBackColor(Color c);
  Color SuggestionPopupSelectedTextColor() const { return mSuggestionPopupSelectedTextColor; }
  void SetSuggestionPopupSelectedTextColor(Color c);
  Color SuggestionPopupTextColor() const { return mSuggestionPopupTextColor; }
  void SetSuggestionPopupTextColor(Color c);
  Color TextSelectionColor() const;
  void SetTextSelectionColor(Color c) { mTextSelectionColor = c; }
  Color VerticalRulerColor() const { return mVerticalRulerColor; }
  void SetVerticalRulerColor(Color c);
  std::shared_ptr<TokenStyle> DefaultTokenStyle() const;
  void SetDefaultTokenStyle(const std::shared_ptr<TokenStyle>& style);

  QString FontName() const { return mFontName; }
  void SetFontName(const QString& name);
  qint64 FontSize() const { return mFontSize; }
  void SetFontSize(qint64 size);
  QString LineNumbersFontName() const { return mLineNumbersFontName; }
  void SetLineNumbersFontName(const QString& name);
  qint64 LineNumbersFontSize() const { return mLineNumbersFontSize; }
  void SetLineNumbersFontSize(qint64 size);
  double TextHeight();
  void SetTextHeight(double value);
  double LineHeight() const { return mLineHeight; }
  // How far apart rows are drawn (TextHeight): the unit the vertical range
  // and the scroll bars count in, so that the range holds every row as it
  // is drawn, the last one whole, whatever the font's own height.
  double RowPitch() { return TextHeight(); }
  // The vertical range: every row that shows (a wrapping view's rows, the
  // lines not folded away), each a pitch tall.
  double ContentsHeight();
  qint64 TabWidth() const { return mTabwidth; }
  void SetTabWidth(qint64 value);

  bool DisplayGutter() const { return mDisplayGutter; }
  void SetDisplayGutter(bool value);
  qint64 GutterWidth() { return LineNumberOffset(); }
  qint64 LeftMarginOffset() const { return mLeftMarginOffset; }
  void SetLeftMarginOffset(qint64 value);
  qint64 RightMarginAtPixel();
  void SetRightMarginAtPixel(qint64 value);
  bool HasTopBorder() const { return mHasTopBorder; }
  void SetHasTopBorder(bool value);
  bool HasLeftBorder() const { return mHasLeftBorder; }
  void SetHasLeftBorder(bool value);
  bool HasRightBorder() const { return mHasRightBorder; }
  void SetHasRightBorder(bool value);
  bool HasBottomBorder() const { return mHasBottomBorder; }
  void SetHasBottomBorder(bool value);
  bool DisplayDirtyLines() const { return mDisplayDirtyLines; }
  void SetDisplayDirtyLines(bool value);
  bool DisplayInvisibleCharacters() const { return mDisplayInvisibleCharacters; }
  void SetDisplayInvisibleCharacters(bool value);
  bool DisplayVerticalRuler() const { return mDisplayVerticalRuler; }
  void SetDisplayVerticalRuler(bool value);
  qint64 VerticalRulerPosition() const { return mVerticalRulerPosition; }
  void SetVerticalRulerPosition(qint64 value);
  bool ThickInsertionPoint() const { return mThickInsertionPoint; }
  void SetThickInsertionPoint(bool value) { mThickInsertionPoint = value; }
  bool UseLighterLineFoldingBackColor() const { return mUseLighterLineFoldingBackColor; }
  void SetUseLighterLineFoldingBackColor(bool value);
  bool UseSystemTextSelectionColor() const { return mUseSystemTextSelectionColor; }
  void SetUseSystemTextSelectionColor(bool value);

  bool KeepTextIndented() const { return mKeepTextIndented; }
  void SetKeepTextIndented(bool value);
  bool ReadOnly() const { return mReadOnly; }
  void SetReadOnly(bool value);
  bool IgnoreRepaint() const { return mIgnoreRepaintCount > 0; }
  void SetIgnoreRepaint(bool value);

  QString Text() const;
  void SetText(const QString& value);
  // The same for a text made ready on another thread (PreparedText): the
  // editor takes its characters and line records instead of making them.
  void SetText(PreparedText&& text);
  // The prepared text when there is one (it is taken), else `otherwise`:
  // how a result made on another thread comes in.
  void SetText(PreparedText* prepared, const QString& otherwise);
  // The tab width to make a big text ready with on another thread for this
  // editor, or none when it is better set in place: while the editor holds
  // a big text itself, setting in place reuses that text's memory, while a
  // prepared text takes fresh memory, whose first touch costs more than the
  // loading it saves; but not when it holds many lines of plain records,
  // whose like would be made again on this thread.
  std::optional<qint64> PreparationTabWidth() const;
  qint64 SelectionLength() const { return mSelectionLength; }
  void SetSelectionLength(qint64 value);
  QString SelectionText() const;
  void SetSelectionText(const QString& text);
  qint64 CaretLineIndex() const { return mCaretLineIndex; }
  TextLinePtr CaretLine();
  std::shared_ptr<DocumentSymbol> CaretSymbol() const { return SymbolAtLine(mCaretLineIndex); }
  qint64 ScrollPosition() const { return mScrollPosition; }
  void SetScrollPosition(qint64 value);
  qint64 ScrollPositionX() const { return mScrollPositionX; }
  void SetScrollPositionX(qint64 value);
  std::shared_ptr<HighlightDefinition> SyntaxDefinition() const { return mSyntaxDefinition; }
  void SetSyntaxDefinition(const std::shared_ptr<HighlightDefinition>& definition);

  // Behaviour fields: plain settings, read where they act.
  bool AutoCloseBrackets = false;
  // Text typed, pasted or dropped keeps its own line ends (Return types LF)
  // instead of taking the document's; a plain text area works so.
  bool KeepInsertedLineEnds = false;
  // NUL is held as U+0001 inside the code editor: a paste (and a drag within
  // the editor) turns NUL into U+0001, and the selection leaves through
  // copy, cut, a drag or an input method with U+0001 turned back into NUL.
  // A plain text area turns this off and keeps every character as given.
  bool HoldsNulAsU0001 = true;
  bool AutocompleteAppliesStandardCase = true;
  AutocompleteCombos AutocompleteCombo = AutocompleteCombos::Tab;
  bool AutoIndentNewLines = true;
  bool ClearHighlightedRangesOnTextChange = true;
  bool DisableReset = false;
  bool EnableAutocomplete = false;
  bool HighlightBlocksOnMouseOverGutter = false;
  bool HighlightMatchingBrackets = true;
  BracketsHighlightModes HighlightMatchingBracketsMode = BracketsHighlightModes::Circle;
  qint64 IndentPixels = 16;
  qint64 RightScrollMargin = 150;
  bool ScrollHorizontallyWithShiftKey = false;
  std::shared_ptr<UndoDeck::UndoManager> UndoManager;
  // Tab and Shift+Tab: a read-only editor passes them on to the next and the
  // previous control unless ReadOnlyKeepsTab; TabMovesFocus passes them on
  // in an editable one too. Ctrl+Tab and Ctrl+Shift+Tab always move the
  // focus, so that no editor keeps the keyboard in.
  bool TabMovesFocus = false;
  bool ReadOnlyKeepsTab = false;
  // The editor stands in for a desktop text area: Shift+Tab moves the focus
  // back instead of typing a tab, an input method's pre-edit text shows at
  // the caret and its questions about the text around the caret are
  // answered, the contextual menu offers Undo and Redo, a read-only editor
  // refuses dragged text, and selected text takes the palette's
  // highlighted-text colour. A code editor keeps its own ways with these.
  bool ActsAsTextArea = false;
  // The selection is not drawn while the editor does not have the focus
  // (where it would otherwise show in a dimmed colour); it is kept.
  bool HidesSelectionWithoutFocus = false;
  // Soft wrap, a plain text area's choice (off unless set; a code editor
  // never wraps): lines are cut into rows at the view's width (see
  // RowBreaks.h) and the view never scrolls sideways. Rows are then the unit
  // of painting, clicks and drags, Up and Down, Home and End, paging and
  // scrolling. Rows are worked out for the lines that show (and those a
  // move passes), never for the whole text at once: the vertical range
  // counts a line not yet seen as one row. A long line's rows below the view
  // are worked out later, a slice at a time, the range guessing at them.
  bool WrapLines() const { return mWrapLines; }
  void SetWrapLines(bool value);

  // ---- Gutter images and measuring ----
  const QImage& BlockStartImage();
  const QImage& BlockEndImage();
  const QImage& BlockFoldedImage();
  const QImage& BlockFoldedTrailImage();
  const QImage& BookmarkImage();
  qint64 LineNumberOffset();
  void SetLineNumberOffset(qint64) { mLineNumberOffset = 0; }

  // Read-only views for the host and for tests.
  bool CaretVisibleForTesting() const { return CaretVisible; }
  bool RedrawEverythingForTesting() const { return mRedrawEverything; }
  bool BlinkerRunningForTesting() const;
  // Where the rows of a line start in a wrapping editor, relative to the line.
  std::vector<qint64> RowStartsForTesting(qint64 lineIndex) { return RowStartsOf(lineIndex); }
  // Work that may be left for later (rows, the longest line's stretches)
  // done at most `count` rows or stretches at a time (0: for a slice of
  // time, as in use).
  void SetLaterStepForTesting(qint64 count);
  // Whether rows or the longest line's width are left to work out later.
  bool WorkLeftForTesting() const;
  // The time one paint of the window may spend drawing rows' text (see
  // kRowsTextBudget); zero draws one more row than the paint before.
  void SetRowsTextBudgetForTesting(std::chrono::nanoseconds budget) { mRowsBudget.limit = budget; }
  // Extra coloured ranges the host may add; painted behind the text.
  CharSelectionManager& HighlightedRanges();
  QSet<qint64>& BookmarkTable() { return mBookmarkTable; }
  void SetBookmarkTable(const QSet<qint64>& table) { mBookmarkTable = table; }
  struct BlockOutline {
    qint64 startLine = 0;
    qint64 x = 0;
    double y = 0;
    qint64 w = 0;
    double h = 0;
  };
  const std::optional<BlockOutline>& MouseOverBlock() const { return mMouseOverBlock; }
  AutocompletePopup* SuggestionList() const { return MyAutocompletePopup; }
  // The whole paint pass onto any painter, as the viewport paints it.
  void DrawContents(QPainter& g, int width, int height);
  // The gutter and line text painting into an image of the viewport's size.
  QImage RenderForTesting();

  // ---- Scans and words ----
  bool MatchesRegex(const QString& pattern, const QString& text) const;
  bool IsAlpha(char32_t c) const;
  bool IsWhitespace(char32_t c) const;
  qint64 NextAlpha(qint64 offset) const;
  qint64 NextNonAlpha(qint64 offset) const;
  qint64 NextCharacterInSet(qint64 offset, const QString& pattern) const;
  qint64 NextNonWhitespace(qint64 offset, qint64 limit) const;
  qint64 PreviousAlpha(qint64 offset) const;
  qint64 PreviousNonAlpha(qint64 offset) const;
  qint64 PreviousCharacterInSet(qint64 offset, const QString& pattern) const;
  qint64 PreviousNonWhitespace(qint64 offset) const;
  qint64 PreviousLineDelimiter(qint64 offset) const;
  std::unique_ptr<TextSegment> CurrentWord() const;
  static QString GetWord(qint64 offset, const QString& text);

  // ---- Brackets ----
  bool IsBlockChar(const QString& s) const;
  qint64 NextBlockCharacter(const QString& open, qint64 offset, QString& close) const;
  qint64 PreviousBlockCharacter(const QString& close, qint64 offset, QString& open) const;
  void HighlightClosingBlock(const QString& open, qint64 offset);
  void HighlightOpeningBlock(const QString& close, qint64 offset);
  // Highlights the partner of one bracket character at offset.
  void HighlightBlockPartner(const QString& bracket, qint64 offset);

  // ---- Positions ----
  void XYAtCharPos(qint64 offset, double& x, double& y);
  void XYAtCharPos(qint64 offset, qint64 line, double& x, double& y);
  qint64 OffsetForXPos(TextLine* line, qint64 x);
  float XPosForOffset(TextLine* line, qint64 offset);
  // A row that holds right-to-left characters, drawn, measured into and
  // clicked in the order the toolkit gives the whole row (see BidiRow): a
  // line, or in a wrapping view a line's row of `count` characters from
  // rowStart, measured as rows are (read inside the embeddings, overrides
  // and isolates opened on the rows before it). Null for any other row.
  // (Its styles' colours are those it is drawn in, the text colour unless
  // told: the row's layout is shaped apart where they change.)
  std::unique_ptr<BidiRow> VisualRowOf(TextLine& line, Graphics& g, std::optional<Color> textColor = std::nullopt);
  std::unique_ptr<BidiRow> VisualRowOf(TextLine& line, qint64 rowStart, qint64 count, Graphics& g,
                                       std::optional<Color> textColor = std::nullopt);
  // The offset nearest x on such a row that starts at rowOffset: the
  // nearer end of a cluster the toolkit's place falls inside.
  qint64 NearestInVisualRow(BidiRow& row, qint64 rowOffset, double x);
  void ChangeSelection(qint64 start, qint64 length, bool doubleClick);
  void ChangeScrollValues(qint64 x, qint64 line);

  // ---- Indentation ----
  // state carries the indentation state from line to line; empty means
  // "take the line's own incoming state".
  bool PrivateIndentLine(qint64 lineIndex, bool reindent, std::optional<QString>& state);
  void UpdateIndentation();
  QString IndentStr(qint64 count);
  static QString LeftTrimLines(const QString& text);

  // ---- Typing and caret moves (the key commands' targets) ----
  void HandleInsertText(const QString& text);
  void HandleDelete(bool forward, bool byWord);
  void HandleCompleteCodeBlock();
  void MoveCaretLeft(bool toLineStart);
  void MoveCaretRight(bool toLineEnd);
  void MoveCaretUp(bool byPage, bool toTextStart);
  void MoveCaretDown(bool byPage, bool toTextEnd);
  void MoveCaretToPreviousWordBoundary();
  void MoveCaretToNextWordBoundary();
  void MoveCaretRightAndModifySelection(bool toLineEnd, bool byWord);
  void MoveLeftAndModifySelection(bool toLineStart, bool byWord);
  void MoveUpAndModifySelection(bool byPage, bool toTextStart);
  void MoveDownAndModifySelection(bool byPage, bool toTextEnd);
  bool Event_DoCommand(const QString& command);
  void Event_InsertText(const QString& text, bool rangeGiven);
  void ShowAutocompletion();
  std::shared_ptr<AutocompleteOptions> CurrentAutocompleteOptions() const { return mCurrentAutocompleteOptions; }
  QString TrailingSuggestionForTesting() const { return TrailingSuggestion; }

  // ---- Clock ----
  // Ticks (sixtieths of a second); tests may install their own clock.
  qint64 TickCount() const;

  // Text drags run the toolkit's drag loop; tests run their own.
  static void SetDragRunnerForTesting(std::function<Qt::DropAction(QDrag&)> runner);

  QFont EditorFont(bool bold = false, bool italic = false, bool underline = false) const;
  void BuildContextualMenu(QMenu& menu, qint64 x, qint64 y);

 protected:
  void ReceiveMessage(const MessagePtr& message) override;

  // Qt events.
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override { return false; }
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void Event_NSScrollViewBoundsChanged(const CGRect& bounds) override;

 private:
  friend class AutocompletePopup;

  // What both SetTexts do around `store`, which fills the buffer and the lines.
  // `value` gives the new text, asked for only when the load is to be undoable.
  void LoadText(const std::function<QString()>& value, const std::function<void()>& store);

  // Lifecycle.
  void Event_Opening();
  void Event_Closing();

  // Companions made on first use.
  GapBuffer* TextStorage();
  const GapBuffer* TextStorage() const;
  LineManager* Lines();
  LineManager* Lines() const;
  ModifiedLineRangeManager* ModifiedLines();
  CharSelectionManager* HighlightedRangesList();

  // Redraw and blink.
  void RedrawThreadSafe();
  void RedrawNow();
  void EnableBlinker(bool enable);
  void BlinkTick();

  // Highlighter.
  void Highlight();
  LineHighlighter* HighLighterTask(bool create);
  void StopHighlighter();
  void LineHighlighted(qint64 lineIndex);
  // Brings a line's block-start and block-end marks up to date with its text.
  void RefreshBlockMarks(qint64 lineIndex);
  void LineSymbolsRemoved(const std::vector<TextLinePtr>& removed);
  // Empties the list of lines with symbols.
  void ForgetSymbolLines();

  // Geometry and scrolling.
  qint64 VisibleAndHiddenLines();
  void ViewToCharPos(qint64 offset);
  void ViewToCharPos(qint64 line, qint64 offset);
  // Meets the longest line's stretches until `until`, then sets the range
  // from a guess, or, once all are met, from its whole width.
  void MeasureLongestLine(const QDeadlineTimer& until);
  void MeasureLongestLineLater();
  // Whether offset lies past what has been met of the longest line while it
  // is met a slice at a time: its place is not known until then, and
  // working it out would measure all that stands before it at once (a
  // paste of a megabyte of distinct emoji sequences, each shaped once). Such
  // a place stands right of the view, and the caret is brought into view
  // once the line has been met (mRevealWhenMet).
  bool PastWhatIsMet(const TextLine& line, qint64 offset) const;
  // Brings the horizontal range up to date; measures the longest line again
  // unless told it was measured for the current text already.
  void RefreshHorizontalScroll(bool remeasure = true);
  void SyncNativeScroll();
  void LineCountChanged(qint64 count);
  void MaxLineLengthChanged(qint64 index);
  void RestyleAllLines();
  void CalculateMaxHorizontalSB() {}
  void CalculateMaxVerticalSB() {}
  void SyncScrollBarsToPosition();
  qint64 CaretDesiredColumn();
  void UpdateDesiredColumn(qint64 offset);
  // Where a move by lines from the line that holds offset lands: the line and
  // the offset under the desired column on it; above the first line, offset 0
  // on the first; below the last, the text's end on the last (pastEnd).
  struct LineTarget {
    qint64 line;
    qint64 offset;
    bool pastEnd;
  };
  LineTarget LineAbove(qint64 offset, bool byPage, bool toTextStart);
  LineTarget LineBelow(qint64 offset, bool byPage, bool toTextEnd);
  // Scroll just far enough that a line above (below) the view shows.
  void ScrollUpTo(const LineTarget& target);
  void ScrollDownTo(const LineTarget& target);
  // Shows the bracket that pairs with the one under the caret.
  void HighlightBlockAtCaret();
  // Makes the caret's line index name the line that holds the caret again,
  // after the text changed around a caret that did not move.
  void KeepCaretLineInStep();

  // Soft wrap (EditorWrap.cpp). A place is a row of a line.
  struct RowPlace {
    qint64 line = 0;
    qint64 row = 0;
    auto operator<=>(const RowPlace&) const = default;
  };
  // The text's width for rows: the view less its margins.
  double WrapWidth();
  // Line lineIndex's rows, worked out at least until `needRows` of them are
  // placed and a row starts past `needOffset` (from the line's start), or
  // the line ends; with `until`, only until then. Made on first use and
  // kept until the text from that line on, the width or the font changes;
  // rows left to work out are worked out later (WorkOutRows).
  LineRows& RowsOf(qint64 lineIndex, qint64 needRows, qint64 needOffset = -1, const QDeadlineTimer* until = nullptr);
  // Where all of a line's rows start, relative to the line.
  const std::vector<qint64>& RowStartsOf(qint64 lineIndex);
  // Where row `row` of rows (whose end is placed) ends.
  qint64 RowEndIn(const LineRows& rows, TextLine& line, qint64 row) const;
  // Rows a line counts for in the range: a guess at the whole while its
  // rows are being worked out.
  qint64 CountedRows(const LineRows& rows, qint64 length) const;
  qint64 CountedRowsOf(qint64 lineIndex) const;
  struct LineWrap;
  void Recount(qint64 lineIndex, LineWrap& wrap);
  // Work left for later: a slice of it runs each time the event loop is
  // free (the rows left to work out, then a view waiting for them; the
  // longest line's width).
  void ScheduleLater();
  void WorkOutRows();
  // Forgets the rows of line lineIndex and the lines after it.
  void ForgetRowsFrom(qint64 lineIndex);
  // An edit's hold on the rows of the one line it stays inside: they are
  // cut again after it only where it can move them (RewrapRows).
  struct RowsEdit {
    qint64 line = -1;  // -1: nothing kept (the edit crosses a line end, or no rows were made)
    qint64 lineCount = 0;
    qint64 content = 0;  // the line's characters before the edit, its end not counted
    qint64 at = 0;       // from the line's start
    qint64 removed = 0;
    qint64 inserted = 0;
    LineRows rows;
  };
  // Before `removed` characters at offset are replaced by `inserted` ones
  // (`newLines`: some of them end lines): forgets the rows the edit makes
  // stale, and hands over those it can keep.
  RowsEdit RowsBeforeEdit(qint64 offset, qint64 removed, qint64 inserted, bool newLines);
  // After that edit: its line's rows, cut again where it moved them.
  void RowsAfterEdit(RowsEdit&& edit);
  qint64 RowCount(qint64 lineIndex);
  // The row that shows offset (a row's start belongs to that row, but the
  // caret put at a row's end by End or a click stays at that end).
  RowPlace PlaceOf(qint64 offset, qint64 lineIndex);
  RowPlace PlaceIn(const LineRows& rows, qint64 lineIndex, qint64 offset, qint64 at) const;
  // The same where the rows reach offset already; none past them.
  std::optional<RowPlace> PlaceIfWorkedOut(qint64 offset, qint64 lineIndex);
  // n rows further (back when negative), stopping at the text's first or
  // last row; `moved` tells how many rows it went.
  RowPlace StepRows(RowPlace from, qint64 n, qint64* moved = nullptr);
  RowPlace TopPlace();
  // The rows from the view's top to place (an estimate far from the view).
  qint64 RowsFromTop(RowPlace place);
  // The place's row counted from the text's start, and back.
  qint64 RowIndexOf(RowPlace place);
  RowPlace PlaceAtRowIndex(qint64 index);
  qint64 TotalRows();
  qint64 VisibleRows();
  // The lowest the view's top can go: the last row at the bottom.
  RowPlace LastTopPlace();
  // The width of `count` characters of a row from its start.
  double RowTextWidth(TextLine& line, qint64 rowStart, qint64 count);
  // The offset nearest x (from the text's left edge) on a row.
  qint64 OffsetInRow(RowPlace place, double x);
  // The first offset of the row that holds offset, and its last (before a
  // line end or the next row).
  qint64 RowStartOffset(qint64 offset);
  qint64 RowEndOffset(qint64 offset);
  void ScrollToPlace(RowPlace top);
  // Scrolls just far enough (or to the middle) that the row of offset shows.
  void RevealRow(qint64 lineIndex, qint64 offset, bool center);
  LineTarget RowAbove(qint64 offset, bool byPage);
  LineTarget RowBelow(qint64 offset, bool byPage);
  void DrawWrappedRows(QPainter& painter, Graphics& g, int width, int height, const CharSelection& selection);
  void PaintWrappedRow(QPainter& painter, Graphics& g, qint64 lineIndex, TextLine& line, qint64 row, double rowTop,
                       double baseline, const CharSelection& selection);

  // Painting.
  QFont LineNumbersFont(bool bold) const;
  Graphics& TemporaryPicture();
  void PaintGutterBackground(QPainter& g, qint64 gutterWidth, int height);
  void PaintGutterCell(QPainter& g, qint64 lineIndex, TextLine* line, qint64 gutterWidth, double rowTop,
                       double rowBottom, double textHeight, double rowHeight);
  // Fills the selection's part of a row (its rectangles, non-empty) and
  // clips the painter to it, where the selected text is drawn again.
  static void FillAndClip(QPainter& painter, const std::vector<QRectF>& rects, Color fill);
  void PaintRow(QPainter& painter, Graphics& g, qint64 lineIndex, TextLine* line, qint64 gutterWidth, double textOrigin,
                double rowTop, double rowBottom, double baseline, double textHeight, double rowHeight,
                const CharSelection& selection);
  void PaintBorders(QPainter& g, int width, int height);
  void PaintVerticalRuler(QPainter& g, int height);
  void PaintCaret(qint64 position, QPainter& g, qint64 gutterWidth);
  // The paint pass in two layers: what lies under the caret (false when
  // there is nothing to paint), then the caret and what goes over it, with
  // the document size and the flags a paint clears.
  bool DrawUnderCaret(QPainter& g, int width, int height, qint64& gutterWidth);
  void DrawOverCaret(QPainter& g, int width, qint64 gutterWidth);
  // A caret blink's paint: the caret's rectangle put back from the last
  // full paint, and the caret on it if it shows. False (nothing painted)
  // when anything else is to be painted too.
  bool PaintCaretAlone(QPainter& g, const QRegion& region);
  void DrawCaretMark(QPainter& g) const;
  // A text area's input-method pre-edit text, in a box at the caret.
  void PaintPreedit(QPainter& g);
  void PaintHighlightedBlock(QPainter& g);
  void PaintMouseOverBlock(QPainter& g);
  QImage NewGutterImage(int w, int h) const;
  void DropGutterImages();

  // Editing.
  void HandleTextChanged();
  // Undo or Redo: runs the manager, then brings the caret events, change
  // notice and gutter marks up to date once for the whole event.
  void ReplayHistory(bool redo);
  // Shows the bracket found at p, as HighlightMatchingBracketsMode says.
  void MarkMatchingBracket(qint64 p);
  void DeleteChars(bool forward, bool byWord);
  // A deletion can join what stood either side of it into one cluster (a
  // mark after a removed control, the halves of two flags): the caret goes
  // to that cluster's start.
  void KeepCaretBetweenClusters();
  void Beep() const;

  // Keys that move the focus instead of reaching the text: true to the next
  // control, false to the previous; none for a key the text takes.
  std::optional<bool> FocusMoveForKey(const QKeyEvent& e) const;

  // Mouse.
  bool Event_MouseDown(qint64 x, qint64 y, Qt::KeyboardModifiers mods, bool contextual);
  void Event_MouseDrag(qint64 x, qint64 y);
  void Event_MouseUp(qint64 x, qint64 y);
  void Event_MouseMove(qint64 x, qint64 y);
  void Event_MouseExit();
  bool CheckDoubleClick(qint64 x, qint64 y);
  bool CheckTripleClick(qint64 x, qint64 y);
  qint64 GetDoubleClickTimeTicks() const;
  void HandleDoubleClick();
  void HandleTripleClick();
  void HandleDragOnGutter(qint64 x, qint64 y);
  void HandleVerticalMouseDrag(qint64 x, qint64 y);
  void HandleHorizontalMouseDrag(qint64 x, qint64 y);
  void HandleTextDrag(qint64 x, qint64 y);
  QImage SelectedTextDragImage();
  qint64 FoldColumnLeft();
  void SetCursorShape(Qt::CursorShape shape);

  // Focus.
  void Event_FocusReceived();
  void Event_FocusLost();

  // Clipboard and menus.
  bool EditCut();
  bool EditCopy();
  bool EditPaste();
  bool EditClear();
  bool EditSelectAll();
  // X11's primary selection, where the platform has one: a selection the
  // user makes is offered there, and the middle button pastes it.
  void OfferSelection();
  void PasteSelectionAt(qint64 x, qint64 y);
  void InsertPasted(QString text);

  // Completion.
  bool FetchAutocompleteOptions();
  void AutocompleteEOL();
  void AutocompleteOptionSelected(const QString& text);
  void AutocompleteCancelled(bool refocus);

  // ---- Text, lines and highlighting ----
  std::shared_ptr<GapBuffer> mTextStorage;
  std::shared_ptr<LineManager> mLines;
  std::shared_ptr<ModifiedLineRangeManager> mModifiedLines;
  std::shared_ptr<LineHighlighter> mHighlighter;
  std::shared_ptr<HighlightDefinition> mSyntaxDefinition;
  struct StyleEntry {
    QString name;
    std::shared_ptr<TokenStyle> style;
  };
  std::vector<StyleEntry> TokenStyles;  // in insertion order; names compare ignoring case
  quint64 mTokenStylesVersion = 1;      // moves on with every change of TokenStyles
  // Lines known to hold symbols, in registration order; each is marked
  // InSymbolList while it is here.
  std::vector<TextLinePtr> mDocumentSymbolLines;
  QString BlockCharsPattern;
  QString mIndentString;
  bool LoadingDocument = false;
  bool EnableLineFoldingSetting = false;
  qint64 mLastLongestLineLength = 0;
  float mLastLongestLinePixels = 0;
  // The longest line while its stretches are met a slice at a time: how far,
  // and what they measured (MeasureLongestLine).
  struct LongestMeasure {
    TextLinePtr line;
    qint64 at = 0;
    double met = 0;
  };
  std::optional<LongestMeasure> mLongestMeasure;
  // The caret to bring into view once the longest line has been met: it
  // stood past what had been met when it was to be shown, at this offset.
  std::optional<qint64> mRevealWhenMet;
  // Takes `width` as the longest line's, for the horizontal range.
  void LongestLineMeasured(float width);
  // How many times the longest line has been measured: a load that saw it
  // measured while its lines were made need not measure it again.
  qint64 mLongestLineMeasures = 0;

  // ---- Caret, selection and undo grouping ----
  qint64 mCaretPos = 0;
  qint64 mSelectionStart = 0;
  qint64 mSelectionLength = 0;
  qint64 mCaretLineIndex = 0;
  qint64 mDesiredColumnCharPos = 0;
  bool mHasFocus = false;
  bool CaretVisible = false;
  std::unique_ptr<CaretBlinker> mCaretBlinker;
  std::unique_ptr<CharSelection> MatchingBlockHighlight;
  double BlockBeginPosX = -1.0;
  double BlockBeginPosY = 0;
  std::unique_ptr<CharSelection> PreviouslyDrawnSelection;
  qint64 CurrentEventID = 0;
  bool Typing = false;

  // ---- Scrolling and geometry ----
  qint64 mScrollPosition = 0;
  qint64 mScrollPositionX = 0;
  double mContentsWidth = 0;
  double mContentsHeight = 0;
  qint64 mMaxVisibleLines = 0;
  std::shared_ptr<DataRange> mVisibleLineRange;
  double mLineHeight = 0;
  qint64 LastDrawnTopLine = 0;
  int mSyncingScrollBars = 0;
  // Soft wrap: the view's top row within its top line (mScrollPosition),
  // the rows of the lines worked out so far, what they add beyond one row
  // each, the width they were cut for, and whether the caret stands at the
  // end of the row before the one its offset starts.
  bool mWrapLines = false;
  qint64 mScrollRow = 0;
  struct LineWrap {
    LineRows rows;
    qint64 counted = 1;  // what the line adds to the range (CountedRows)
  };
  std::map<qint64, LineWrap> mRowStarts;
  qint64 mExtraRows = 0;
  // A place the view is to show once the rows reach it (RevealRow).
  struct PendingReveal {
    qint64 offset = 0;
    bool center = false;
  };
  std::optional<PendingReveal> mPendingReveal;
  QTimer* mLaterTimer = nullptr;
  qint64 mLaterStepForTesting = 0;
  double mRowsWidth = -1;
  bool mCaretAtRowEnd = false;
  // The caret showed at the last paint (a new width keeps it in view).
  bool mCaretInView = true;
  // An offset the next caret placement there shows at the end of the row
  // before (End, or a click past a row's end); -1: none.
  qint64 mRowEndRequest = -1;

  // ---- Painting ----
  QSet<qint64> mInvalidLines;
  bool mFullRefresh = false;
  bool mRedrawEverything = false;
  bool mRedrawCaret = false;
  bool mRedrawPending = false;
  qint64 mIgnoreRepaintCount = 0;
  bool mWindowIsClosing = false;
  bool mClosed = false;
  bool mOpeningRaised = false;
  QImage mBlockStartImage, mBlockEndImage, mBlockFoldedImage, mBlockFoldedTrailImage, mBookmarkImage;
  QImage mTempImage;
  // While the caret blinks: the view as the last full paint left it under
  // the caret, and where that paint put the caret and in what state of the
  // editor. A blink puts back the caret's rectangle from the picture and
  // draws the caret on it, so it measures and walks nothing (the text of a
  // long line least of all); anything that changes the view asks for a
  // full paint, which makes both again.
  struct CaretMark {
    QRect area;  // the pixels a blink repaints; none while the caret is out of sight
    QLineF line;
    double penWidth = 1;
    QColor color;
    // What the caret's place was worked out from.
    qint64 caretPos = 0, caretLine = 0, selectionLength = 0, scrollLine = 0, scrollRow = 0, scrollX = 0;
    QSize viewSize;
  };
  QImage mUnderCaret;
  std::optional<CaretMark> mCaretMark;
  // The first drawing of a colour emoji costs the toolkit a third of a
  // millisecond or more (and again at each new fractional position), so a
  // view full of distinct ones would hold the window a second. A paint for
  // the window draws rows' text top to bottom for about a fifth of a second
  // at most, leaving half of the half second a paste, a keystroke or a
  // resize may hold the window for the event itself and the row that runs
  // over; the rows after that get only their background, and another paint
  // is asked for, in which the rows drawn before cost next to nothing (the
  // toolkit keeps their glyphs) and the drawing goes further. A picture
  // taken of the widget (a grab, a render) always draws everything.
  static constexpr std::chrono::milliseconds kRowsTextBudget{200};
  struct RowsBudget {
    std::chrono::nanoseconds limit = kRowsTextBudget;
    bool on = false;        // this paint is one for the window
    bool cutShort = false;  // the last paint left rows without their text
    qint64 drawn = 0;       // rows whose text this paint drew
    // Rows the paint before drew when it was cut short: drawn again whatever
    // the time, so each paint goes at least a row further than the last,
    // while the view still stands where that paint drew it (elsewhere they
    // would be new glyphs again, and cost as much).
    qint64 drawnBefore = 0;
    struct View {
      qint64 line = -1, row = 0, x = 0;
      QSize size;
      bool operator==(const View&) const = default;
    } view;
    QElapsedTimer timer;
  } mRowsBudget;
  // Starts a paint's rows; whether the next row's text may be drawn (one
  // more counted if so); and the end of the rows, which asks for another
  // paint if some were left without their text.
  void StartRows();
  bool NextRowText();
  void FinishRows();
  // The background the host gives a line's rows.
  Color RowBackground(qint64 lineIndex);
  std::unique_ptr<QPainter> mTempPainter;
  std::unique_ptr<Graphics> mTempGraphics;
  QString mVerticalRulerText;

  // ---- Mouse and drag ----
  bool CursorIsIbeam = true;
  bool Dragging = false;
  bool DragTextOnDrag = false;
  QPointer<Editor> DragSource;
  std::unique_ptr<DataRange> DragTextSelection;
  qint64 DragTextPos = 0;
  qint64 LastMouseDownX = 0, LastMouseDownY = 0;
  qint64 LastMouseUpX = 0, LastMouseUpY = 0;
  qint64 LastClickTicks = 0;
  qint64 LastTripleClickTicks = 0;
  bool IsDoubleClick = false;
  qint64 LastDragTicks = 0;
  qint64 SelectedLine = 0;
  std::optional<BlockOutline> mMouseOverBlock;
  bool mMousePressed = false;
  int mLastKey = 0;
  Qt::KeyboardModifiers mLastModifiers;

  // ---- Input method (a text area's) ----
  // What the input method is composing, not yet in the text, and its
  // cursor in it (UTF-16 units; negative: hidden).
  QString mPreedit;
  int mPreeditCursor = -1;
  // The caret's line around the caret, as an input method is told of it:
  // `start` is the offset of text's first character; cursor and anchor are
  // UTF-16 indexes into text.
  struct Surrounding {
    qint64 start = 0;
    QString text;
    int cursor = 0;
    int anchor = 0;
  };
  Surrounding SurroundingText() const;
  QVariant TextAreaInputQuery(Qt::InputMethodQuery query) const;
  void TextAreaInputEvent(QInputMethodEvent* e);
  QRectF CaretRectangle() const;

  // ---- Completion ----
  AutocompletePopup* MyAutocompletePopup = nullptr;
  std::shared_ptr<AutocompleteOptions> mCurrentAutocompleteOptions;
  QString TrailingSuggestion;
  QString OptionForTrailingSuggestion;
  double AutocompleteSuggestionInsertionX = 0;

  // ---- Fields behind properties ----
  Color mBackColor = kBlack, mBlockFoldedColor = kBlack, mBlockFoldedEllipsisColor = kBlack,
        mBlockFoldMarkerColor = kBlack, mBookmarkColor = kBlack, mBorderColor = kBlack, mBracketHighlightColor = kBlack,
        mCaretColor = kBlack, mDirtyLinesColor = kBlack, mGutterBackColor = kBlack, mGutterBorderColor = kBlack,
        mInvisibleCharacterColor = kBlack, mLineNumbersColor = kBlack, mSuggestionPopupBackColor = kBlack,
        mSuggestionPopupSelectedTextColor = kBlack, mSuggestionPopupTextColor = kBlack, mTextSelectionColor = kBlack,
        mVerticalRulerColor = kBlack;
  bool mDisplayDirtyLines = false, mDisplayGutter = false, mDisplayInvisibleCharacters = false,
       mDisplayVerticalRuler = false, mEnableDefinitionExtensions = true, mEnableLineFolding = false,
       mHasBottomBorder = false, mHasLeftBorder = false, mHasRightBorder = false, mHasTopBorder = false,
       mIndentVisually = true, mKeepTextIndented = true, mReadOnly = false, mThickInsertionPoint = true,
       mUseLighterLineFoldingBackColor = false, mUseSystemTextSelectionColor = true;
  qint64 mFontSize = 0, mLeftMarginOffset = 0, mLineNumberOffset = 0, mLineNumbersFontSize = 9, mRightMargin = 0,
         mTabwidth = 4, mTextHeight = 0, mVerticalRulerPosition = 80;
  QString mFontName, mLineNumbersFontName = QStringLiteral("System");
  QSet<qint64> mBookmarkTable;
  std::unique_ptr<CharSelectionManager> mHighlightedRanges;
};

}  // namespace DerizeVizo
