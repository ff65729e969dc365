/*
 * Builds and tears down the editor and holds its properties. The constructor makes the suggestion
 * list, sets an empty text and fills in default fonts through Event_Opening; the destructor runs
 * Event_Closing, which cuts the message links and releases the companions. The text buffer, line
 * manager and range lists are made when first asked for, so code reaches them through accessors
 * such as TextStorage() and Lines() rather than through the fields. A property setter stores its
 * value first, then drops what was measured or drawn from the old one, and asks for a redraw last.
 */
#include "editor/control/Editor.h"

#include "platform/Appearance.h"
#include "editor/control/AutocompletePopup.h"
#include "editor/control/CaretBlinker.h"
#include "editor/model/Appearance.h"
#include "editor/model/CharSelection.h"
#include "editor/model/DataRange.h"
#include "editor/model/GapBuffer.h"
#include "editor/model/Graphics.h"
#include "editor/model/TextSegment.h"
#include "editor/model/LineHighlighter.h"
#include "editor/model/LineManager.h"
#include "editor/model/ModifiedLineRangeManager.h"
#include "editor/model/SelectionColors.h"
#include "editor/model/TokenStyle.h"
#include "editor/undo/UndoManager.h"
#include "platform/Ticks.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

namespace DerizeVizo {

Editor::Editor(QWidget* parent) : NSScrollViewCanvas(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  viewport()->setMouseTracking(true);
  // Qt no longer clears the viewport before a paint, so painting has to cover the whole exposed
  // area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
  viewport()->setAutoFillBackground(false);

  SetIgnoreRepaint(true);

  // The default style's colour follows the appearance at construction only;
  // a theme replaces it.
  const Color defaultText = ::Appearance::IsDark() ? kWhite : kBlack;
  AddTokenStyle(QStringLiteral("*default"),
                std::make_shared<TokenStyle>(defaultText, false, false, false, kBlack, false));

  MyAutocompletePopup = new AutocompletePopup(this);
  // The list moves into the window when shown and may die with it.
  connect(MyAutocompletePopup, &QObject::destroyed, this, [this] { MyAutocompletePopup = nullptr; });
  // The list speaks only through messages, so without this registration the editor would hear
  // neither its requests for options nor the chosen one.
  RegisterForMessage(this, MessageType::Of(MyAutocompletePopup));
  MyAutocompletePopup->setVisible(false);

  SetText(QString());

  Event_Opening();
}

Editor::~Editor() {
  // Runs before the list is deleted, so the editor is no longer a message receiver by then. If the
  // window has already destroyed the list, the pointer is null and the delete does nothing.
  Event_Closing();
  delete MyAutocompletePopup;  // it may live in the window rather than in the editor
}

void Editor::Event_Opening() {
  SetIgnoreRepaint(true);
  // Only values still empty or zero get a default, so a font or size that is already set stays.
  if (mFontName.isEmpty()) SetFontName(QStringLiteral("Menlo"));
  if (mFontSize == 0) SetFontSize(12);
  if (mLineNumbersFontName.isEmpty()) SetLineNumbersFontName(QStringLiteral("Menlo"));
  if (mLineNumbersFontSize == 0) SetLineNumbersFontSize(12);
  viewport()->setCursor(Qt::IBeamCursor);
  CursorIsIbeam = true;
  CalculateMaxVerticalSB();
  CalculateMaxHorizontalSB();
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // The caret blinks only with the focus and without a selection; SetReadOnly applies the same
  // condition when the editor becomes editable again.
  EnableBlinker(mHasFocus && mSelectionLength == 0);
  SetIgnoreRepaint(false);
  if (TextSelectionColor() == kBlack) mTextSelectionColor = Appearance::HighlightColor();
  // The host attaches its handlers after construction; it hears of the
  // opening when the editor is first shown (showEvent).
}

void Editor::showEvent(QShowEvent* e) {
  NSScrollViewCanvas::showEvent(e);
  if (mOpeningRaised) return;
  // Set before the handler is called, so a handler that causes another show event does not raise
  // the opening twice. Hiding and showing the editor later does not raise it again either.
  mOpeningRaised = true;
  if (Events.Opening) Events.Opening();
}

void Editor::Event_Closing() {
  if (mClosed) return;
  // The flag makes a second call harmless. Messages are cut off first, so none reaches the editor
  // while its companions go, and the highlighter is stopped before it is released. Lines() would
  // build and register a new manager if it were called after this.
  mClosed = true;
  UnregisterReceiver(this);
  StopHighlighter();
  mHighlighter.reset();
  mCaretBlinker.reset();
  mLines.reset();
  mWindowIsClosing = true;
}

// ---- Companions ----

GapBuffer* Editor::TextStorage() {
  // The caret timer is made together with the buffer, so it exists from the first use of the text
  // on. It starts running at once, and its callback holds a plain pointer to this editor, which
  // the blinker guards with a weak one.
  if (!mTextStorage) {
    mTextStorage = std::make_shared<GapBuffer>();
    mCaretBlinker = std::make_unique<CaretBlinker>(this, [this] { BlinkTick(); });
  }
  return mTextStorage.get();
}

void Editor::KeepEveryRunWhole(bool whole) { TextStorage()->KeepEveryRunWhole(whole); }

// Casts const away so that reading from a const editor can still create the buffer on first use;
// Lines() const does the same.
const GapBuffer* Editor::TextStorage() const { return const_cast<Editor*>(this)->TextStorage(); }

LineManager* Editor::Lines() {
  if (!mLines) {
    // Called for its effect: the line manager takes the shared buffer pointer, which would be null
    // if nothing had touched the text yet.
    TextStorage();
    mLines = std::make_shared<LineManager>(mTextStorage, mTabwidth);
    RegisterForMessage(this, mLines->SelfType());
  }
  return mLines.get();
}

LineManager* Editor::Lines() const { return const_cast<Editor*>(this)->Lines(); }

ModifiedLineRangeManager* Editor::ModifiedLines() {
  if (!mModifiedLines) mModifiedLines = std::make_shared<ModifiedLineRangeManager>();
  return mModifiedLines.get();
}

CharSelectionManager* Editor::HighlightedRangesList() {
  if (!mHighlightedRanges) mHighlightedRanges = std::make_unique<CharSelectionManager>();
  return mHighlightedRanges.get();
}

CharSelectionManager& Editor::HighlightedRanges() { return *HighlightedRangesList(); }

std::shared_ptr<LineManager> Editor::PrivateLines() {
  // Called for its effect, so that the shared pointer handed out is not null. Whoever keeps it
  // keeps the line manager alive after Event_Closing lets go of it.
  Lines();
  return mLines;
}

std::shared_ptr<DataRange> Editor::VisibleLineRange() {
  if (!mVisibleLineRange) mVisibleLineRange = std::make_shared<DataRange>();
  return mVisibleLineRange;
}

// Setting null is allowed: the next VisibleLineRange() makes a fresh range.
void Editor::SetVisibleLineRange(const std::shared_ptr<DataRange>& range) { mVisibleLineRange = range; }

qint64 Editor::TickCount() const { return static_cast<qint64>(Ticks::Now()); }

bool Editor::BlinkerRunningForTesting() const { return mCaretBlinker && mCaretBlinker->IsRunning(); }

// ---- Colour properties ----

void Editor::SetBackColor(Color c) {
  mBackColor = c;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetBlockFoldedColor(Color c) {
  mBlockFoldedColor = c;
  // The picture is kept between paints with the colour already in it, so it has to be dropped for
  // the new colour to show.
  mBlockFoldedImage = QImage();
  Redraw(false);
}

void Editor::SetBlockFoldedEllipsisColor(Color c) {
  mBlockFoldedEllipsisColor = c;
  // The ellipsis is drawn in the trail picture, so that is the one to remake.
  mBlockFoldedTrailImage = QImage();
  Redraw(false);
}

void Editor::SetBlockFoldMarkerColor(Color c) {
  mBlockFoldMarkerColor = c;
  // Both the start and the end marker are drawn in this colour, so both pictures go.
  mBlockStartImage = QImage();
  mBlockEndImage = QImage();
  Redraw(false);
}

void Editor::SetBookmarkColor(Color c) {
  mBookmarkColor = c;
  mBookmarkImage = QImage();
  Redraw(false);
}

void Editor::SetBorderColor(Color c) {
  mBorderColor = c;
  Redraw(false);
}

void Editor::SetCaretColor(Color c) {
  mCaretColor = c;
  Redraw(false);
}

void Editor::SetDirtyLinesColor(Color c) {
  mDirtyLinesColor = c;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetGutterBackColor(Color c) {
  mGutterBackColor = c;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetGutterBorderColor(Color c) {
  mGutterBorderColor = c;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetInvisibleCharacterColor(Color c) {
  mInvisibleCharacterColor = c;
  InvalidateAllLines();
  Redraw(true);
}

void Editor::SetLineNumbersColor(Color c) {
  mLineNumbersColor = c;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetSuggestionPopupBackColor(Color c) {
  mSuggestionPopupBackColor = c;
  // An open list is sent through AutocompleteCancelled instead of being repainted. A hidden one
  // needs nothing, because its delegate asks the editor for the colours at every paint.
  if (MyAutocompletePopup && MyAutocompletePopup->isVisible()) AutocompleteCancelled(true);
}

void Editor::SetSuggestionPopupSelectedTextColor(Color c) {
  mSuggestionPopupSelectedTextColor = c;
  if (MyAutocompletePopup && MyAutocompletePopup->isVisible()) AutocompleteCancelled(true);
}

void Editor::SetSuggestionPopupTextColor(Color c) {
  mSuggestionPopupTextColor = c;
  if (MyAutocompletePopup && MyAutocompletePopup->isVisible()) AutocompleteCancelled(true);
}

// Gives the stored colour as it is unless the system colour is in use; then the fill is worked out
// anew on each call, so changes of theme or background need no cache to be cleared. The suggestion
// list paints its chosen row with this colour too.
Color Editor::TextSelectionColor() const {
  if (!mUseSystemTextSelectionColor) return mTextSelectionColor;
  // The system's highlight, made a fill that this editor's own colours stay
  // readable on (a few microseconds for a theme's styles, once a paint).
  std::vector<Color> inks;
  inks.reserve(TokenStyles.size());
  for (const StyleEntry& entry : TokenStyles)
    if (entry.style) inks.push_back(entry.style->TextColor);
  return SelectionColors::Fill(Appearance::TextSelectionColor(), mBackColor, TextColor(), inks);
}

void Editor::SetVerticalRulerColor(Color c) {
  mVerticalRulerColor = c;
  InvalidateAllLines();
  Redraw(false);
}

// ---- Fonts and metrics ----

void Editor::SetFontName(const QString& name) {
  // Letter case is ignored, so going from "Menlo" to "menlo" does nothing.
  if (QString::compare(name, mFontName, Qt::CaseInsensitive) == 0) return;
  mFontName = name;
  // Zero marks the row height as not measured. It has to come before the scroll ranges are
  // calculated, so that a later TextHeight() measures the new font.
  SetTextHeight(0);
  ForgetRowsFrom(0);
  InvalidateAllLines();
  CalculateMaxHorizontalSB();
  CalculateMaxVerticalSB();
  Redraw(false);
}

void Editor::SetFontSize(qint64 size) {
  if (size == mFontSize) return;
  mFontSize = size;
  SetTextHeight(0);
  ForgetRowsFrom(0);
  mBlockFoldedTrailImage = QImage();
  // The bookmark tag is as high as a row too.
  mBookmarkImage = QImage();
  // These lengths belong to the old size. They are cleared before MaxLineLengthChanged looks at
  // the longest line again, and the scroll ranges are calculated after that.
  mLastLongestLineLength = 0;
  mLastLongestLinePixels = 0;
  MaxLineLengthChanged(Lines()->LongestLineIdx());
  CalculateMaxHorizontalSB();
  CalculateMaxVerticalSB();
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetLineNumbersFontName(const QString& name) {
  mLineNumbersFontName = name;
  SetLineNumberOffset(0);
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetLineNumbersFontSize(qint64 size) {
  mLineNumbersFontSize = size;
  SetLineNumberOffset(0);
  InvalidateAllLines();
  Redraw(false);
}

// Measures once and keeps the whole-number height until SetTextHeight(0) clears it. The answer is
// one more than the stored value: a font height of 16.4 is kept as 16 and returned as 17. Feeding
// the answer back to SetTextHeight would therefore add a pixel each time.
double Editor::TextHeight() {
  if (mTextHeight == 0) {
    QFontMetricsF metrics(EditorFont());
    mTextHeight = static_cast<qint64>(metrics.height());
  }
  return static_cast<double>(mTextHeight) + 1.0;
}

void Editor::SetTextHeight(double value) { mTextHeight = static_cast<qint64>(value); }

void Editor::SetTabWidth(qint64 value) {
  // A tab is at least one column wide; 0 and negative values become 1.
  if (value < 1) value = 1;
  mIndentString.clear();
  // Stored before Lines() is called, because Lines() may only now create the manager and hands it
  // this width.
  mTabwidth = value;
  Lines()->SetTabWidth(value);
  ForgetRowsFrom(0);
  UpdateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

// ---- Gutter, margins, borders, switches ----

void Editor::SetDisplayGutter(bool value) {
  mDisplayGutter = value;
  UpdateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetLeftMarginOffset(qint64 value) {
  mLeftMarginOffset = value;
  InvalidateAllLines();
  Redraw(false);
}

qint64 Editor::RightMarginAtPixel() {
  // Zero means not set, so SetRightMarginAtPixel(0) brings back the page default. The page width
  // is worked out once and kept: 612 points for Letter, 595 for A4.
  if (mRightMargin != 0) return mRightMargin;
  // The default page's width in points, as a printer would lay it out:
  // Letter where the locale measures in inches, A4 elsewhere.
  const QPageSize page(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
  mRightMargin = static_cast<qint64>(page.size(QPageSize::Point).width());
  return mRightMargin;
}

void Editor::SetRightMarginAtPixel(qint64 value) {
  mRightMargin = value;
  Redraw(false);
}

void Editor::SetHasTopBorder(bool value) {
  mHasTopBorder = value;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetHasLeftBorder(bool value) {
  mHasLeftBorder = value;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetHasRightBorder(bool value) {
  mHasRightBorder = value;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetHasBottomBorder(bool value) {
  mHasBottomBorder = value;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetDisplayDirtyLines(bool value) {
  mDisplayDirtyLines = value;
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetDisplayInvisibleCharacters(bool value) {
  mDisplayInvisibleCharacters = value;
  UpdateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetDisplayVerticalRuler(bool value) {
  mDisplayVerticalRuler = value;
  Redraw(false);
}

void Editor::SetVerticalRulerPosition(qint64 value) {
  mVerticalRulerPosition = value;
  // The ruler position is kept as a run of that many spaces as well: 80 gives 80 spaces, while 0
  // or a negative value gives an empty string.
  mVerticalRulerText = value > 0 ? QString(static_cast<qsizetype>(value), QLatin1Char(' ')) : QString();
  InvalidateAllLines();
  Redraw(false);
}

void Editor::SetUseLighterLineFoldingBackColor(bool value) {
  mUseLighterLineFoldingBackColor = value;
  Redraw(false);
}

void Editor::SetUseSystemTextSelectionColor(bool value) {
  mUseSystemTextSelectionColor = value;
  InvalidateAllLines();
  Redraw(false);
}

// ---- Behaviour properties ----

void Editor::SetKeepTextIndented(bool value) {
  // An unchanged value returns early, because a real change re-indents the text.
  if (value == mKeepTextIndented) return;
  mKeepTextIndented = value;
  ReIndentText();
}

void Editor::SetIndentVisually(bool value) {
  if (value == mIndentVisually) return;
  mIndentVisually = value;
  ReIndentText();
}

void Editor::SetReadOnly(bool value) {
  // Taken before EnableBlinker, which may change CaretVisible; the comparison at the end needs the
  // state from before.
  const bool caretWasVisible = CaretVisible;
  mReadOnly = value;
  // A read-only editor shows a still caret: it stops blinking at once, and
  // becoming editable again starts it where a focus gain would.
  if (value) {
    EnableBlinker(false);
  } else {
    EnableBlinker(mHasFocus && mSelectionLength == 0);
  }
  // The caret is all that shows the change: an editor whose caret neither
  // goes nor comes (one without focus, say, turned read-only while a big
  // text is made for it) is not painted again for it.
  if (CaretVisible != caretWasVisible) Redraw(false);
}

// Calls are counted, so they nest: after two calls with true, one with false still leaves
// repainting ignored and the second releases it. A false without a matching true leaves the count
// at 0, so it cannot cancel a later true.
void Editor::SetIgnoreRepaint(bool value) {
  if (mIgnoreRepaintCount < 0) mIgnoreRepaintCount = 0;
  if (value) {
    ++mIgnoreRepaintCount;
  } else if (mIgnoreRepaintCount > 0) {
    --mIgnoreRepaintCount;
  }
}

// ---- Text, selection, caret, scroll ----

QString Editor::Text() const { return TextStorage()->GetText(0, TextStorage()->Length()); }

qint64 Editor::TextLength() const { return TextStorage()->Length(); }

void Editor::SetSelectionLength(qint64 value) {
  ChangeSelection(mSelectionStart, value, false);
  Redraw(false);
}

QString Editor::SelectionText() const { return TextStorage()->GetText(mSelectionStart, mSelectionLength); }

void Editor::SetSelectionText(const QString& text) {
  CurrentEventID = TickCount();
  // Replaces the selected range; with nothing selected the range is empty and the text goes in at
  // mSelectionStart.
  PrivateReplace(mSelectionStart, mSelectionLength, text, true, -1, false, false, true);
}

TextLinePtr Editor::CaretLine() { return Lines()->GetLine(mCaretLineIndex); }

void Editor::SetScrollPosition(qint64 value) {
  // Both axes are set in one call, so the other one is passed on with its present value.
  ChangeScrollValues(mScrollPositionX, value);
  Redraw(false);
}

void Editor::SetScrollPositionX(qint64 value) {
  ChangeScrollValues(value, mScrollPosition);
  Redraw(false);
}

// ---- EditorControl ----

void Editor::SetFileDropHandler(std::function<void(const QString& path)> handler) {
  Events.FileDropped = std::move(handler);
}

// Cutting and clearing change the text and are refused in a read-only editor; copying needs only a
// selection.
bool Editor::CanCut() const { return mSelectionLength > 0 && !mReadOnly; }
bool Editor::CanCopy() const { return mSelectionLength > 0; }
bool Editor::CanClear() const { return mSelectionLength > 0 && !mReadOnly; }
bool Editor::CanSelectAll() const { return TextLength() > 0; }

}  // namespace DerizeVizo
