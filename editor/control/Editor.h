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
//   EditorInput.cpp         keys, input method, mouse, clipboard, find, drag and drop
//   EditorAutocomplete.cpp  completion
//
// Text is kept as code points; offsets and lengths are counts of code
// points, line indexes count from 0. Lines inserted by editing end with CR;
// a text set as a whole keeps its own line ends.

#include "app/EditorControl.h"
#include "editor/control/EditorEvents.h"
#include "editor/control/NSScrollViewCanvas.h"
#include "editor/model/Colors.h"
#include "editor/model/IEditor.h"
#include "editor/model/MessageCentre.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPainter;
class QTimer;

namespace UndoDeck {
class UndoManager;
}

namespace DerizeVizo {

class AutocompleteOptions;
class AutocompletePopup;
class CaretBlinker;
class CharSelection;
class CharSelectionManager;
class DataRange;
class DocumentSymbol;
class EditorTheme;
class GapBuffer;
class HighlightDefinition;
class LineHighlighter;
class LineManager;
class ModifiedLineRangeManager;
class TextLine;
class TextPlaceholder;
class TextSegment;
class TokenStyle;

enum class AutocompleteCombos : std::int64_t { ControlSpace = 0, Tab = 1 };
// Values other than these two are accepted when assigned and refused at the
// next bracket match.
enum class BracketsHighlightModes : std::int64_t { Circle = 0, Highlight = 1 };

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
  std::int64_t CaretPos() const override { return mCaretPos; }
  void SetCaretPos(std::int64_t value) override;
  bool EnableDefinitionExtensions() const override { return mEnableDefinitionExtensions; }
  void SetEnableDefinitionExtensions(bool value) override { mEnableDefinitionExtensions = value; }
  bool EnableLineFolding() const override { return mEnableLineFolding; }
  void SetEnableLineFolding(bool value) override;
  bool IndentVisually() const override { return mIndentVisually; }
  void SetIndentVisually(bool value) override;
  void Insert(std::int64_t offset, const QString& text) override;
  void InvalidateLine(std::int64_t lineIndex) override;
  std::int64_t MaxVisibleLines() override;
  LineManager* PrivateLines() override { return Lines(); }
  void PrivateRemove(std::int64_t offset, std::int64_t length, bool moveCaretBack) override;
  void PrivateReplace(std::int64_t offset, std::int64_t length, const QString& text, bool markIndent,
                      std::int64_t eventID, bool keepSelection, bool skipBracketHighlight, bool recordUndo) override;
  std::shared_ptr<HighlightDefinition> RaiseRequestDefinitionExtension(const QString& name) override;
  void RedrawCaret() override;
  std::int64_t SelectionStart() const override { return mSelectionStart; }
  void SetSelectionStart(std::int64_t value) override;
  std::shared_ptr<TokenStyle> StyleForToken(const QString& name, const QString& fallback) override;
  Color TextColor() const override;
  void SetTextColor(Color value) override;
  std::int64_t TextLength() const override;
  DataRange& VisibleLineRange() override;
  void SetVisibleLineRange(const DataRange& range) override;

  // ---- Public methods ----
  void AddBookmark(std::int64_t lineIndex);
  void AddTokenStyle(const QString& name, const std::shared_ptr<TokenStyle>& style);
  std::int64_t CaretColumn() const;
  bool CaretIsAtEndOfLine() const;
  std::int64_t CharPosAtXY(std::int64_t x, std::int64_t y);
  void ClearBookmark(std::int64_t lineIndex);
  void ClearBookmarks();
  void ClearDirtyLines();
  void ClearHighlightedCharacterRanges();
  void ClearTokenStyles();
  void CreateMouseOverBlockHighlight(std::int64_t lineIndex);
  std::vector<std::shared_ptr<DocumentSymbol>> DocumentSymbols() const;
  std::int64_t Find(const QString& text, bool ignoreCase, bool wrap, bool redraw, std::int64_t start, bool select);
  void FoldAll();
  void FoldBlockAtCaretPosition();
  QString GetLine(std::int64_t index) const;
  void InvalidateAllLines() { InvalidateLine(-1); }
  bool IsURL(const QString& text) const;
  std::int64_t LineCount() const;
  QString LineDelimiter() const;
  bool LineHasBookmark(std::int64_t lineIndex) const { return mBookmarkTable.contains(lineIndex); }
  QImage LineIcon(std::int64_t lineIndex) const;
  void SetLineIcon(std::int64_t lineIndex, const QImage& icon);
  std::int64_t LineNumAtCharPos(std::int64_t offset);
  void LoadTheme(const EditorTheme& theme);
  void MarkAllLinesAsChanged();
  void PageDown();
  void PageUp();
  void ReIndentText();
  void ReindentText(std::int64_t firstLine, std::int64_t lastLine);
  void Replace(std::int64_t offset, std::int64_t length, const QString& text, bool markIndent);
  void RevealOffset(std::int64_t offset);
  void ScrollToEnd();
  void ScrollToHome();
  void SelectLine(std::int64_t lineIndex, bool redraw);
  void SetScrollbars(QScrollBar* horizontal, QScrollBar* vertical) {}
  std::shared_ptr<DocumentSymbol> SymbolAtLine(std::int64_t lineIndex) const;
  std::int64_t SymbolCount() const { return static_cast<std::int64_t>(mDocumentSymbolLines.size()); }
  std::shared_ptr<EditorTheme> ToEditorTheme() const;
  void ToggleBookmark(std::int64_t lineIndex);
  void ToggleLineFolding(std::int64_t lineIndex);
  void UnfoldAll();
  void Redraw(bool force);
  std::int64_t OpeningBlockLineForLine(std::int64_t lineIndex);
  std::int64_t FoldingOffset();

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
  std::int64_t FontSize() const { return mFontSize; }
  void SetFontSize(std::int64_t size);
  QString LineNumbersFontName() const { return mLineNumbersFontName; }
  void SetLineNumbersFontName(const QString& name);
  std::int64_t LineNumbersFontSize() const { return mLineNumbersFontSize; }
  void SetLineNumbersFontSize(std::int64_t size);
  double TextHeight();
  void SetTextHeight(double value);
  double LineHeight() const { return mLineHeight; }
  std::int64_t TabWidth() const { return mTabwidth; }
  void SetTabWidth(std::int64_t value);

  bool DisplayGutter() const { return mDisplayGutter; }
  void SetDisplayGutter(bool value);
  std::int64_t GutterWidth() { return LineNumberOffset(); }
  std::int64_t LeftMarginOffset() const { return mLeftMarginOffset; }
  void SetLeftMarginOffset(std::int64_t value);
  std::int64_t RightMarginAtPixel();
  void SetRightMarginAtPixel(std::int64_t value);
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
  std::int64_t VerticalRulerPosition() const { return mVerticalRulerPosition; }
  void SetVerticalRulerPosition(std::int64_t value);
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
  std::int64_t SelectionLength() const { return mSelectionLength; }
  void SetSelectionLength(std::int64_t value);
  QString SelectionText() const;
  void SetSelectionText(const QString& text);
  std::int64_t CaretLineIndex() const { return mCaretLineIndex; }
  TextLine* CaretLine();
  std::shared_ptr<DocumentSymbol> CaretSymbol() const { return SymbolAtLine(mCaretLineIndex); }
  std::int64_t ScrollPosition() const { return mScrollPosition; }
  void SetScrollPosition(std::int64_t value);
  std::int64_t ScrollPositionX() const { return mScrollPositionX; }
  void SetScrollPositionX(std::int64_t value);
  std::shared_ptr<HighlightDefinition> SyntaxDefinition() const { return mSyntaxDefinition; }
  void SetSyntaxDefinition(const std::shared_ptr<HighlightDefinition>& definition);

  // Behaviour fields: plain settings, read where they act.
  bool AutoCloseBrackets = false;
  bool AutocompleteAppliesStandardCase = true;
  AutocompleteCombos AutocompleteCombo = AutocompleteCombos::Tab;
  bool AutoIndentNewLines = true;
  bool ClearHighlightedRangesOnTextChange = true;
  bool DisableReset = false;
  bool EnableAutocomplete = false;
  bool HighlightBlocksOnMouseOverGutter = false;
  bool HighlightMatchingBrackets = true;
  BracketsHighlightModes HighlightMatchingBracketsMode = BracketsHighlightModes::Circle;
  std::int64_t IndentPixels = 16;
  std::int64_t RightScrollMargin = 150;
  bool ScrollHorizontallyWithShiftKey = false;
  std::shared_ptr<UndoDeck::UndoManager> UndoManager;

  // ---- Gutter images and measuring ----
  const QImage& BlockStartImage();
  const QImage& BlockEndImage();
  const QImage& BlockFoldedImage();
  const QImage& BlockFoldedTrailImage();
  const QImage& BookmarkImage();
  std::int64_t LineNumberOffset();
  void SetLineNumberOffset(std::int64_t) { mLineNumberOffset = 0; }

  // Read-only views for the host and for tests.
  std::int64_t CurrentEventIDForTesting() const { return CurrentEventID; }
  bool CaretVisibleForTesting() const { return CaretVisible; }
  bool BlinkerRunningForTesting() const;
  const CharSelectionManager& HighlightedRanges();
  QSet<std::int64_t>& BookmarkTable() { return mBookmarkTable; }
  struct BlockOutline {
    std::int64_t startLine = 0;
    std::int64_t x = 0;
    double y = 0;
    std::int64_t w = 0;
    double h = 0;
  };
  const std::optional<BlockOutline>& MouseOverBlock() const { return mMouseOverBlock; }
  AutocompletePopup* SuggestionList() const { return MyAutocompletePopup; }
  void SetCurrentWordForTesting();
  // The whole paint pass onto any painter, as the viewport paints it.
  void DrawContents(QPainter& g, int width, int height);
  // The gutter and line text painting into an image of the viewport's size.
  QImage RenderForTesting();

  // ---- Scans and words ----
  bool MatchesRegex(const QString& pattern, const QString& text) const;
  bool IsAlpha(char32_t c) const;
  bool IsWhitespace(char32_t c) const;
  std::int64_t NextAlpha(std::int64_t offset) const;
  std::int64_t NextNonAlpha(std::int64_t offset) const;
  std::int64_t NextCharacterInSet(std::int64_t offset, const QString& pattern) const;
  std::int64_t NextNonWhitespace(std::int64_t offset, std::int64_t limit) const;
  std::int64_t PreviousAlpha(std::int64_t offset) const;
  std::int64_t PreviousNonAlpha(std::int64_t offset) const;
  std::int64_t PreviousCharacterInSet(std::int64_t offset, const QString& pattern) const;
  std::int64_t PreviousNonWhitespace(std::int64_t offset) const;
  std::int64_t PreviousLineDelimiter(std::int64_t offset) const;
  std::unique_ptr<TextSegment> CurrentWord() const;
  static QString GetWord(std::int64_t offset, const QString& text);

  // ---- Brackets ----
  bool IsBlockChar(const QString& s) const;
  std::int64_t NextBlockCharacter(const QString& open, std::int64_t offset, QString& close) const;
  std::int64_t PreviousBlockCharacter(const QString& close, std::int64_t offset, QString& open) const;
  void HighlightClosingBlock(const QString& open, std::int64_t offset);
  void HighlightOpeningBlock(const QString& close, std::int64_t offset);

  // ---- Positions ----
  void XYAtCharPos(std::int64_t offset, double& x, double& y);
  void XYAtCharPos(std::int64_t offset, std::int64_t line, double& x, double& y);
  std::int64_t OffsetForXPos(TextLine* line, std::int64_t x);
  float XPosForOffset(TextLine* line, std::int64_t offset);
  void ChangeSelection(std::int64_t start, std::int64_t length, bool doubleClick);
  void ChangeScrollValues(std::int64_t x, std::int64_t line);

  // ---- Indentation ----
  bool PrivateIndentLine(std::int64_t lineIndex, bool reindent, QString* state);
  void UpdateIndentation();
  QString IndentStr(std::int64_t count);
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
  std::int64_t TickCount() const;

 protected:
  void ReceiveMessage(Message& message) override;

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
  void Event_NSScrollViewBoundsChanged(const CGRect& bounds) override;

 private:
  friend class AutocompletePopup;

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
  void ScheduleUpdate();

  // Highlighter.
  void Highlight();
  LineHighlighter* HighLighterTask(bool create);
  void StopHighlighter();
  void LineHighlighted(std::int64_t lineIndex);
  void LineSymbolsRemoved(const std::vector<TextLine*>& removed);

  // Geometry and scrolling.
  std::int64_t VisibleAndHiddenLines();
  void ViewToCharPos(std::int64_t offset);
  void ViewToCharPos(std::int64_t line, std::int64_t offset);
  void RefreshHorizontalScroll();
  void SyncNativeScroll();
  void LineCountChanged(std::int64_t count);
  void MaxLineLengthChanged(std::int64_t index);
  void CalculateMaxHorizontalSB() {}
  void CalculateMaxVerticalSB() {}
  void SyncScrollBarsToPosition();
  std::int64_t CaretDesiredColumn();
  void UpdateDesiredColumn(std::int64_t offset);

  // Painting.
  QFont EditorFont(bool bold = false, bool italic = false, bool underline = false) const;
  QFont LineNumbersFont(bool bold) const;
  QPainter& TemporaryPicture();
  void PaintGutterBackground(QPainter& g, std::int64_t gutterWidth, int height);
  void PaintGutterCell(QPainter& g, std::int64_t lineIndex, TextLine* line, std::int64_t gutterWidth, double rowTop,
                       double rowBottom, double textHeight, double rowHeight);
  void PaintRow(QPainter& g, std::int64_t lineIndex, TextLine* line, std::int64_t gutterWidth, double textOrigin,
                double rowTop, double rowBottom, double baseline, double textHeight, double rowHeight,
                const CharSelection& selection);
  void PaintBorders(QPainter& g, int width, int height);
  void PaintVerticalRuler(QPainter& g, int height);
  void PaintCaret(std::int64_t position, QPainter& g, std::int64_t gutterWidth);
  void PaintHighlightedBlock(QPainter& g);
  void PaintMouseOverBlock(QPainter& g);
  QImage NewGutterImage(int w, int h) const;
  void DropGutterImages();

  // Editing.
  void HandleTextChanged();
  void DeleteChars(bool forward, bool byWord);
  void Beep() const;

  // Mouse.
  bool Event_MouseDown(std::int64_t x, std::int64_t y, Qt::KeyboardModifiers mods, bool contextual);
  void Event_MouseDrag(std::int64_t x, std::int64_t y);
  void Event_MouseUp(std::int64_t x, std::int64_t y);
  void Event_MouseMove(std::int64_t x, std::int64_t y);
  void Event_MouseExit();
  bool CheckDoubleClick(std::int64_t x, std::int64_t y);
  bool CheckTripleClick(std::int64_t x, std::int64_t y);
  std::int64_t GetDoubleClickTimeTicks() const;
  void HandleDoubleClick();
  void HandleTripleClick();
  void HandleDragOnGutter(std::int64_t x, std::int64_t y);
  void HandleVerticalMouseDrag(std::int64_t x, std::int64_t y);
  void HandleHorizontalMouseDrag(std::int64_t x, std::int64_t y);
  void HandleTextDrag(std::int64_t x, std::int64_t y);
  QImage SelectedTextDragImage();
  std::int64_t FoldColumnLeft();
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
  void BuildContextualMenu(QMenu& menu, std::int64_t x, std::int64_t y);

  // Completion.
  bool FetchAutocompleteOptions();
  void AutocompleteEOL();
  void AutocompleteOptionSelected(const QString& text);
  void AutocompleteCancelled(bool refocus);

  // ---- Text, lines and highlighting ----
  std::unique_ptr<GapBuffer> mTextStorage;
  std::shared_ptr<LineManager> mLines;
  std::shared_ptr<ModifiedLineRangeManager> mModifiedLines;
  std::shared_ptr<LineHighlighter> mHighlighter;
  std::shared_ptr<HighlightDefinition> mSyntaxDefinition;
  struct StyleEntry {
    QString name;
    std::shared_ptr<TokenStyle> style;
  };
  std::vector<StyleEntry> TokenStyles;  // in insertion order; names compare ignoring case
  std::vector<TextLine*> mDocumentSymbolLines;  // lines known to hold symbols, in registration order
  QString BlockCharsPattern;
  QString mIndentString;
  bool LoadingDocument = false;
  bool EnableLineFoldingSetting = false;
  std::int64_t mLastLongestLineLength = 0;
  float mLastLongestLinePixels = 0;

  // ---- Caret, selection and undo grouping ----
  std::int64_t mCaretPos = 0;
  std::int64_t mSelectionStart = 0;
  std::int64_t mSelectionLength = 0;
  std::int64_t mCaretLineIndex = 0;
  std::int64_t mDesiredColumnCharPos = 0;
  bool mHasFocus = false;
  bool CaretVisible = false;
  std::unique_ptr<CaretBlinker> mCaretBlinker;
  std::unique_ptr<CharSelection> MatchingBlockHighlight;
  double BlockBeginPosX = -1.0;
  double BlockBeginPosY = 0;
  std::unique_ptr<CharSelection> PreviouslyDrawnSelection;
  std::int64_t CurrentEventID = 0;
  bool Typing = false;

  // ---- Scrolling and geometry ----
  std::int64_t mScrollPosition = 0;
  std::int64_t mScrollPositionX = 0;
  double mContentsWidth = 0;
  double mContentsHeight = 0;
  std::int64_t mMaxVisibleLines = 0;
  std::unique_ptr<DataRange> mVisibleLineRange;
  double mLineHeight = 0;
  std::int64_t LastDrawnTopLine = 0;
  int mSyncingScrollBars = 0;

  // ---- Painting ----
  QSet<std::int64_t> mInvalidLines;
  bool mFullRefresh = false;
  bool mRedrawEverything = false;
  bool mRedrawCaret = false;
  bool mRedrawPending = false;
  std::int64_t mIgnoreRepaintCount = 0;
  bool mWindowIsClosing = false;
  bool mClosed = false;
  QImage mBlockStartImage, mBlockEndImage, mBlockFoldedImage, mBlockFoldedTrailImage, mBookmarkImage;
  QImage mTempImage;
  std::unique_ptr<QPainter> mTempPainter;
  QString mVerticalRulerText;

  // ---- Mouse and drag ----
  bool CursorIsIbeam = true;
  bool Dragging = false;
  bool DragTextOnDrag = false;
  QPointer<Editor> DragSource;
  std::unique_ptr<DataRange> DragTextSelection;
  std::int64_t DragTextPos = 0;
  std::int64_t LastMouseDownX = 0, LastMouseDownY = 0;
  std::int64_t LastMouseUpX = 0, LastMouseUpY = 0;
  std::int64_t LastClickTicks = 0;
  std::int64_t LastTripleClickTicks = 0;
  bool IsDoubleClick = false;
  std::int64_t LastDragTicks = 0;
  std::int64_t SelectedLine = 0;
  std::optional<BlockOutline> mMouseOverBlock;
  bool mMousePressed = false;

  // ---- Completion ----
  AutocompletePopup* MyAutocompletePopup = nullptr;
  std::shared_ptr<AutocompleteOptions> mCurrentAutocompleteOptions;
  QString TrailingSuggestion;
  QString OptionForTrailingSuggestion;
  double AutocompleteSuggestionInsertionX = 0;

  // ---- Fields behind properties ----
  Color mBackColor = kBlack, mBlockFoldedColor = kBlack, mBlockFoldedEllipsisColor = kBlack,
        mBlockFoldMarkerColor = kBlack, mBookmarkColor = kBlack, mBorderColor = kBlack,
        mBracketHighlightColor = kBlack, mCaretColor = kBlack, mDirtyLinesColor = kBlack, mGutterBackColor = kBlack,
        mGutterBorderColor = kBlack, mInvisibleCharacterColor = kBlack, mLineNumbersColor = kBlack,
        mSuggestionPopupBackColor = kBlack, mSuggestionPopupSelectedTextColor = kBlack,
        mSuggestionPopupTextColor = kBlack, mTextSelectionColor = kBlack, mVerticalRulerColor = kBlack;
  bool mDisplayDirtyLines = false, mDisplayGutter = false, mDisplayInvisibleCharacters = false,
       mDisplayVerticalRuler = false, mEnableDefinitionExtensions = true, mEnableLineFolding = false,
       mHasBottomBorder = false, mHasLeftBorder = false, mHasRightBorder = false, mHasTopBorder = false,
       mIndentVisually = true, mKeepTextIndented = true, mReadOnly = false, mThickInsertionPoint = true,
       mUseLighterLineFoldingBackColor = false, mUseSystemTextSelectionColor = true;
  std::int64_t mFontSize = 0, mLeftMarginOffset = 0, mLineNumberOffset = 0, mLineNumbersFontSize = 9,
               mRightMargin = 0, mTabwidth = 4, mTextHeight = 0, mVerticalRulerPosition = 80;
  QString mFontName, mLineNumbersFontName = QStringLiteral("System");
  QSet<std::int64_t> mBookmarkTable;
  std::unique_ptr<CharSelectionManager> mHighlightedRanges;
};

}  // namespace DerizeVizo
