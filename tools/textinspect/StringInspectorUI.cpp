/*
 * Lays out the input editor, two lists that share one place, and the Copy button, and keeps the
 * lists in step with the input. Typing restarts a delay timer whose end runs Analyze; clearing,
 * loading a file or receiving a text goes through ReplaceInput, which runs Analyze directly.
 * Analyze takes the editor's whole text, has StringAnalysis build a report, and refills both
 * lists, the hint and the status from it. The segmented button merely switches which list is
 * visible, so changing the view needs no new analysis.
 */
#include "tools/textinspect/StringInspectorUI.h"

#include "app/widgets/MessageLine.h"
#include "app/widgets/DelayTimer.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/PlainEditor.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tools/escaping/HtmlEntities.h"
#include "tools/textinspect/StringAnalysis.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace FormControls;
using namespace Anchors;

namespace {

// Makes a flat table out of a tree widget: no expanders, equal row heights, one selectable row.
// `widths` may be shorter than `headers`, as the last section stretches over the room that is
// left.
QTreeWidget* List(const QString& name, const QStringList& headers, const QList<int>& widths, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setColumnCount(static_cast<int>(headers.size()));
  list->setHeaderLabels(headers);
  list->header()->setSectionResizeMode(QHeaderView::Interactive);
  list->header()->setStretchLastSection(true);
  for (int i = 0; i < widths.size(); ++i) list->setColumnWidth(i, widths[i]);
  return list;
}

const QStringList kSummaryHeaders = {QStringLiteral("Statistic"), QStringLiteral("Value")};
// Cells are matched to headers by position, so this order must stay the one in which
// StringAnalysis::Analyze fills a row of Report::characters.
const QStringList kCharsHeaders = {QStringLiteral("#"),          QStringLiteral("Char"),
                                   QStringLiteral("Code point"), QStringLiteral("Decimal"),
                                   QStringLiteral("UTF-8"),      QStringLiteral("UTF-16"),
                                   QStringLiteral("Category"),   QStringLiteral("Name / HTML entity")};

}  // namespace

StringInspectorUI::StringInspectorUI(QWidget* parent) : InputCardView(parent) {
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  PlaceInputCard(layout, 40, true);

  mInputLabel = Label(QStringLiteral("InputLabel"), QStringLiteral("Text to inspect"), LabelColors::Panel, this);
  layout->Place(mInputLabel, QRect(12, 52, 300, 20), kLeftTop);
  // Unwrapped, both scroll bars; Tab types a tab.
  mInputArea = PlainEditor::Make(QStringLiteral("InputArea"), {}, this);
  layout->Place(mInputArea, QRect(12, 72, 720, 150), kLeftTopRight);

  mViewMenu = new SegmentedButton(this);
  mViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  // The order of the segments matters: ViewMenu_Pressed and CopyButton_Pressed take index 0 for
  // the summary and ViewMenu_Pressed takes 1 for the characters.
  mViewMenu->AddSegment(QStringLiteral("Summary"), true);
  mViewMenu->AddSegment(QStringLiteral("Characters"));
  mViewMenu->SetTabStop(false);
  layout->Place(mViewMenu, QRect(12, 234, 200, 24), kLeftTop);
  mHintLabel = Label(QStringLiteral("HintLabel"), QString(), LabelColors::Panel, this);
  MessageLine::Use(mHintLabel);
  layout->Place(mHintLabel, QRect(224, 236, 508, 20), kLeftTop);

  mSummaryList = List(QStringLiteral("SummaryList"), kSummaryHeaders, {260}, this);
  layout->Place(mSummaryList, QRect(12, 268, 720, 428), kAll);
  // These seven widths hold until the first analysis, which fits the same columns to their
  // contents.
  mCharsList = List(QStringLiteral("CharsList"), kCharsHeaders, {46, 56, 86, 70, 110, 110, 100}, this);
  layout->Place(mCharsList, QRect(12, 268, 720, 428), kAll);
  // Both lists fill the same rectangle, so one must start hidden, in agreement with the
  // preselected Summary segment.
  mCharsList->hide();

  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy"), this, &StringInspectorUI::CopyButton_Pressed, this);
  layout->Place(mCopyButton, QRect(12, 712, 80, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel, this);
  layout->Place(mStatusLabel, QRect(100, 714, 632, 20), kLeftRightBottom);

  // The editor runs its event handlers under its own guard.
  mInputArea->Events.TextChanged = [this] {
    // While ReplaceInput sets the text this does nothing, as ReplaceInput analyses the new text
    // itself.
    if (!mReplacingInput) InputArea_TextChanged();
  };
  Guarded::Connect(mViewMenu, &SegmentedButton::Pressed, this, &StringInspectorUI::ViewMenu_Pressed);

  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, mInputArea, mSummaryList, mCharsList,
            mCopyButton});
}

void StringInspectorUI::Opening() {
  PrimaryInput = mInputArea;
  AcceptFileDrops(mInputArea);
  PlainEditor::SetFont(mInputArea, MonospaceFontName(), 13);
  mSummaryList->setColumnCount(2);
  mSummaryList->setHeaderLabels(kSummaryHeaders);
  mCharsList->setColumnCount(8);
  mCharsList->setHeaderLabels(kCharsHeaders);
  // The font is set before Analyze runs, because Analyze sizes the columns by the width their
  // cells take in that font.
  mCharsList->setFont(Fonts::Named(MonospaceFontName(), mCharsList->font().pixelSize()));
  Analyze();
}

void StringInspectorUI::InputArea_TextChanged() {
  // Each change starts the 200 ms wait again, so a run of quick keystrokes leads to one analysis
  // after the last of them, not one per key.
  RestartDelayTimer(mAnalyzeTimer, this, 200, &StringInspectorUI::AnalyzeTimerFired);
}

void StringInspectorUI::ViewMenu_Pressed(int segmentIndex) {
  mSummaryList->setVisible(segmentIndex == 0);
  mCharsList->setVisible(segmentIndex == 1);
}

void StringInspectorUI::CopyButton_Pressed() {
  // Copies the list that is in view, with all its rows; the selected row plays no part.
  const QTreeWidget* list = mViewMenu->SelectedSegment() == 0 ? mSummaryList : mCharsList;
  QApplication::clipboard()->setText(ListAsText(list));
  SetStatus(QStringLiteral("Copied."), false);
}

QString StringInspectorUI::ListAsText(const QTreeWidget* list) {
  const int columns = list->columnCount();
  QStringList lines;
  QStringList cells;
  // The header item supplies the first line, so even an empty list yields its column titles.
  for (int c = 0; c < columns; ++c) cells << list->headerItem()->text(c);
  lines << cells.join(QLatin1Char('\t'));
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    cells.clear();
    const QTreeWidgetItem* item = list->topLevelItem(r);
    for (int c = 0; c < columns; ++c) cells << item->text(c);
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}

void StringInspectorUI::ClearRequested() { ReplaceInput(QString()); }

void StringInspectorUI::FileError(const QString& message) { SetStatus(message, true); }

void StringInspectorUI::FileLoaded(const QString& text, const QString&) { ReplaceInput(text); }

QString StringInspectorUI::SampleRequested() {
  // The sample exercises most of the statistics: composed and combining accents, two zero width
  // spaces, no-break spaces, a tab, an emoji beyond U+FFFF, three trailing spaces, and one CR LF
  // among three LF, which reads as mixed endings. The literal is split before "5 and" because a
  // hex escape takes every hex digit that follows, so \xAC5 would be read as one oversized escape.
  return QString::fromUtf8(
      "Caf\xC3\xA9 vs Cafe\xCC\x81 (same look, different characters)\n"
      "Zero\xE2\x80\x8Bwidth\xE2\x80\x8Bspace,\xC2\xA0non-breaking\xC2\xA0space,\ta tab\n"
      "Smart \xE2\x80\x9Cquotes\xE2\x80\x9D and an em dash \xE2\x80\x94 plus \xE2\x82\xAC"
      "5 and a wave \xF0\x9F\x91\x8B   \n"
      "Windows line ending next\r\n"
      "The end");
}

void StringInspectorUI::TextReceived(const QString& text) { ReplaceInput(text); }

void StringInspectorUI::AddStat(const QString& statistic, const QString& value) {
  // Constructing the item with the list as its parent appends it as a row and makes the list its
  // owner.
  auto* item = new QTreeWidgetItem(mSummaryList);
  item->setText(0, statistic);
  item->setText(1, value);
}

void StringInspectorUI::Analyze() {
  // The exact text: CR, CR LF and U+00A0 must reach the counts as given.
  const QByteArray bytes = mInputArea->Text().toUtf8();
  // The view does not own the bytes, so `bytes` must stay alive for the whole call.
  const StringAnalysis::Report report = StringAnalysis::Analyze(QByteArrayView(bytes), &HtmlEntities::EntityFor);
  mSummaryList->clear();
  for (const auto& [statistic, value] : report.summary) AddStat(statistic, value);
  mCharsList->clear();
  // The rows, up to 2,000, are built without a parent and handed over in one call, which spares
  // the list an insertion per row; from then on the list owns them.
  QList<QTreeWidgetItem*> rows;
  rows.reserve(report.characters.size());
  for (const QStringList& cells : report.characters) rows << new QTreeWidgetItem(cells);
  mCharsList->addTopLevelItems(rows);
  // Sizing comes after the rows are in, since it measures the cells now in the list.
  SizeCharacterColumns();
  mHintLabel->setText(report.hint);
  SetStatus(report.status, report.statusIsError);
}

void StringInspectorUI::SizeCharacterColumns() {
  // Every column but the last is as wide as its widest cell or its header,
  // so the Unicode names in the last one get all the room that is left.
  for (int column = 0; column < mCharsList->columnCount() - 1; ++column) mCharsList->resizeColumnToContents(column);
}

void StringInspectorUI::AnalyzeTimerFired() { Analyze(); }

void StringInspectorUI::SetStatus(const QString& text, bool isError) { ShowStatus(mStatusLabel, text, isError); }

void StringInspectorUI::ReplaceInput(const QString& text) {
  // The flag covers just the changes reported while SetText runs; it must be lowered again before
  // returning, or later typing would no longer start an analysis.
  mReplacingInput = true;
  mInputArea->SetText(text);
  mReplacingInput = false;
  // A delayed analysis of typing before the replacement would only repeat
  // this one.
  if (mAnalyzeTimer != nullptr) mAnalyzeTimer->stop();
  Analyze();
}
