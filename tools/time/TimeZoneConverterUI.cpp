/*
 * Turns a typed date and time in a source zone into a table with a row for each converted zone.
 * CreateControls lays out the widgets while mReady is still false; Opening then fills the menus,
 * restores the settings and sets mReady, and until then Convert returns at once. After that, edits
 * to the field, the source menu, the 24-hour box or the zone list end in Convert, which rebuilds
 * the rows and fits the columns. List changes go through mZones, which SaveList stores before the
 * table is rebuilt, so the rows are output and mZones is the state to change.
 */
#include "tools/time/TimeZoneConverterUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/time/ColumnFit.h"
#include "tools/time/TimeZoneConversion.h"
#include "tools/time/TimeZones.h"
#include "tools/time/ZoneMenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

using namespace Anchors;
using namespace FormControls;

namespace {

// The source zone is stored as a row number of the menu, not as an identifier, so changing the
// order of the zone table makes a stored number mean another zone.
const QString kSourceKey = QStringLiteral("tzConvSource");
const QString kListKey = QStringLiteral("tzConvList");

}  // namespace

TimeZoneConverterUI::TimeZoneConverterUI(TimeSource time, QWidget* parent) : ToolView(parent), mTime(std::move(time)) {
  CreateControls();
}

void TimeZoneConverterUI::CreateControls() {
  setObjectName(QStringLiteral("TimeZoneConverterUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 76));
  // Positions are written in the view's coordinates, while the card's layout counts from the
  // card's own corner at (4, 4). The time field at (50, 11) is therefore placed at (46, 7) inside
  // the card.
  const auto place = [card](QWidget* control, int left, int top, int width, int height) {
    card->Place(control, QRect(left - 4, top - 4, width, height), kLeftTop);
  };

  mTimeLabel = Label(QStringLiteral("TimeLabel"), QStringLiteral("Time"), LabelColors::Panel);
  place(mTimeLabel, 12, 13, 36, 20);
  mTimeField = Field(QStringLiteral("TimeField"), QString());
  mTimeField->setPlaceholderText(QStringLiteral("yyyy-mm-dd hh:mm"));
  place(mTimeField, 50, 11, 150, 22);
  Guarded::Connect(mTimeField, &QLineEdit::textChanged, this, &TimeZoneConverterUI::TimeField_TextChanged);
  mInLabel = Label(QStringLiteral("InLabel"), QStringLiteral("In"), LabelColors::Panel);
  place(mInLabel, 208, 13, 22, 20);
  mSourceMenu = new QComboBox;
  mSourceMenu->setObjectName(QStringLiteral("SourceMenu"));
  place(mSourceMenu, 232, 11, 230, 22);
  // The lambda drops the index the signal carries, since the handler reads the current row itself.
  Guarded::Connect(mSourceMenu, &QComboBox::currentIndexChanged, this, [this] { SourceMenu_SelectionChanged(); });
  mNowButton =
      Button(QStringLiteral("NowButton"), QStringLiteral("Now"), this, &TimeZoneConverterUI::NowButton_Pressed);
  place(mNowButton, 470, 12, 50, 20);
  mHour24Check = Check(QStringLiteral("Hour24Check"), QStringLiteral("24-hour"));
  place(mHour24Check, 530, 12, 80, 20);
  Guarded::Connect(mHour24Check, &QCheckBox::toggled, this, &TimeZoneConverterUI::Hour24Check_ValueChanged);
  mAddLabel = Label(QStringLiteral("AddLabel"), QStringLiteral("Add zone"), LabelColors::Panel);
  place(mAddLabel, 12, 47, 62, 20);
  mAddMenu = new QComboBox;
  mAddMenu->setObjectName(QStringLiteral("AddMenu"));
  place(mAddMenu, 76, 45, 230, 22);
  mAddButton =
      Button(QStringLiteral("AddButton"), QStringLiteral("Add"), this, &TimeZoneConverterUI::AddButton_Pressed);
  place(mAddButton, 312, 46, 50, 20);
  mRemoveButton = Button(QStringLiteral("RemoveButton"), QStringLiteral("Remove Selected"), this,
                         &TimeZoneConverterUI::RemoveButton_Pressed);
  place(mRemoveButton, 368, 46, 120, 20);
  mResetButton = Button(QStringLiteral("ResetButton"), QStringLiteral("Reset List"), this,
                        &TimeZoneConverterUI::ResetButton_Pressed);
  place(mResetButton, 494, 46, 90, 20);

  mZoneList = new QTreeWidget;
  mZoneList->setObjectName(QStringLiteral("ZoneList"));
  mZoneList->setRootIsDecorated(false);
  mZoneList->setItemsExpandable(false);
  mZoneList->setSelectionMode(QAbstractItemView::SingleSelection);
  // The columns fit the list's width (FitColumns); only where they cannot
  // show whole at any width does the list scroll sideways.
  mZoneList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mZoneList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mZoneList->setColumnCount(6);
  mZoneList->setHeaderLabels(QStringList(6, QString()));
  // There are five widths for six columns; the last column has none because it stretches over what
  // is left.
  for (int column = 0; column < mColumnWidths.size(); ++column)
    mZoneList->setColumnWidth(column, mColumnWidths[column]);
  mZoneList->header()->setStretchLastSection(true);
  mZoneList->header()->setSectionsMovable(false);
  // Only widths the user drags may enter mColumnWidths. The signal also fires when FitColumns
  // resizes sections, which mFittingColumns masks, and for the last column, whose index 5 fails
  // the size test.
  Guarded::Connect(mZoneList->header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (!mFittingColumns && column < mColumnWidths.size()) mColumnWidths[column] = width;
  });
  mZoneList->viewport()->installEventFilter(this);
  layout->Place(mZoneList, QRect(4, 88, 736, 618), kAll);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  TabOrder({mTimeField, mSourceMenu, mNowButton, mHour24Check, mAddMenu, mAddButton, mRemoveButton, mResetButton,
            mZoneList});
}

// The order matters: the menus need their rows before a row can be chosen, and SetNow needs the
// chosen source zone. mReady is set last, so the signals raised on the way neither convert nor
// save.
void TimeZoneConverterUI::Opening() {
  PrimaryInput = mTimeField;
  mIds = FillZoneMenus({mSourceMenu, mAddMenu}, mTime.LocalZone());
  const qint64 stored = Settings::GetInteger(kSourceKey, 0);
  // A stored row outside the menu is pulled to the nearest end: with 64 identifiers, 500 becomes
  // 63 and -3 becomes 0. The clamp needs mIds to hold at least one entry.
  mSourceMenu->setCurrentIndex(static_cast<int>(std::clamp<qint64>(stored, 0, mIds.size() - 1)));
  mAddMenu->setCurrentIndex(0);
  mZoneList->setHeaderLabels({QStringLiteral("Zone"), QStringLiteral("Time"), QStringLiteral("Date"),
                              QStringLiteral("Offset"), QStringLiteral("Difference"), QStringLiteral("Hours")});
  mZones = TimeZoneConversion::SplitList(Settings::GetString(kListKey, TimeZoneConversion::kDefaultList));
  mTimeField->setFont(Fonts::Named(MonospaceFontName(), mTimeField->font().pixelSize()));
  SetNow();
  mReady = true;
  // The change of text in SetNow was ignored while mReady was false, so the first table has to be
  // asked for here.
  Convert();
}

// Setting a text equal to the current one raises no textChanged, so that case converts directly; a
// different text reaches Convert through the field's signal.
void TimeZoneConverterUI::TextReceived(const QString& text) {
  const QString trimmed = text.trimmed();
  if (mTimeField->text() == trimmed)
    Convert();
  else
    ExactText::Set(mTimeField, trimmed);
}

// With no row selected the index is -1, and value() then gives an empty string instead of reading
// out of range.
QString TimeZoneConverterUI::SourceId() const { return mIds.value(mSourceMenu->currentIndex()); }

void TimeZoneConverterUI::Convert() {
  if (!mReady) return;
  const TimeZoneConversion::Outcome outcome =
      TimeZoneConversion::Convert(ExactText::Get(mTimeField), SourceId(), mZones, mHour24Check->isChecked(), mTime);
  // An error returns before the list is cleared, so the last good table stays visible while a time
  // is half typed.
  if (outcome.isError) {
    ShowStatus(mStatusLabel, outcome.status, true);
    return;
  }
  // Clearing deletes the items and with them the selection, so no item pointer may be kept across
  // a call to Convert.
  mZoneList->clear();
  for (const TimeZoneConversion::Row& row : outcome.rows) {
    auto* item = new QTreeWidgetItem(mZoneList, row.cells);
    // The identifier travels with the row in its first cell's user data, where
    // RemoveButton_Pressed reads it back without depending on the displayed text.
    item->setData(0, Qt::UserRole, row.identifier);
  }
  FitColumns();
  ShowStatus(mStatusLabel, outcome.status, false);
}

bool TimeZoneConverterUI::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mZoneList->viewport()) return ToolView::eventFilter(watched, event);
  // The viewport narrows as the window does and as the vertical scroll bar
  // comes.
  if (event->type() == QEvent::Resize) Guarded::Run([this] { FitColumns(); });
  // The resize is only observed; returning false lets the viewport handle the event as usual.
  return false;
}

void TimeZoneConverterUI::FitColumns() {
  QHeaderView* header = mZoneList->header();
  // QTreeView makes sizeHintForColumn protected, while the base class has it public, so the call
  // goes through a base pointer.
  const auto* list = static_cast<const QAbstractItemView*>(mZoneList);
  QList<int> needed;
  for (int column = 0; column < header->count(); ++column)
    needed << std::max(header->sectionSizeHint(column), list->sizeHintForColumn(column));
  // The fit starts from the preferred widths, not the current ones, so columns squeezed in a
  // narrow window can regain their widths when it grows.
  const ColumnFit::Fit fit = ColumnFit::Columns(mColumnWidths, needed, mZoneList->viewport()->width());
  // The flag goes up before the stretch setting changes, since that too can resize a section and
  // would otherwise be recorded as a drag.
  mFittingColumns = true;
  // A last column that cannot have the width it needs by stretching gets it
  // as its own, past the list's edge.
  header->setStretchLastSection(fit.Fits);
  for (int column = 0; column < fit.Widths.size(); ++column) {
    // When everything fits, the last column is left to stretching; otherwise it gets an explicit
    // width as well, and the list scrolls sideways.
    if (column + 1 < fit.Widths.size() || !fit.Fits) header->resizeSection(column, fit.Widths[column]);
  }
  mFittingColumns = false;
}

// Works like TextReceived: within the same minute the text may already be equal and raise no
// signal, so Convert is called directly.
void TimeZoneConverterUI::SetNow() {
  const QString now = TimeZoneConversion::NowText(SourceId(), mTime);
  if (mTimeField->text() == now)
    Convert();
  else
    ExactText::Set(mTimeField, now);
}

// The semicolon is the separator of the stored form that SplitList takes apart in Opening, so the
// two must stay in step.
void TimeZoneConverterUI::SaveList() {
  Settings::SetString(kListKey, mZones.join(QLatin1Char(';')));
  Settings::Save();
}

void TimeZoneConverterUI::TimeField_TextChanged() { Convert(); }

void TimeZoneConverterUI::Hour24Check_ValueChanged() { Convert(); }

void TimeZoneConverterUI::SourceMenu_SelectionChanged() {
  // Row changes while Opening sets up the menu must not be saved, or they could replace the stored
  // row before it is read.
  if (!mReady) return;
  Settings::SetInteger(kSourceKey, mSourceMenu->currentIndex());
  Settings::Save();
  Convert();
}

void TimeZoneConverterUI::NowButton_Pressed() {
  SetNow();
  // With this focus reason the line edit does not select its whole text, as it would on a Tab.
  mTimeField->setFocus(Qt::OtherFocusReason);
  Convert();
}

void TimeZoneConverterUI::AddButton_Pressed() {
  const QString candidate = mIds.value(mAddMenu->currentIndex());
  // The stored list may spell a zone in another case than the table does, so duplicates are looked
  // for without regard to case.
  if (mZones.contains(candidate, Qt::CaseInsensitive)) {
    ShowStatus(mStatusLabel, TimeZones::CityName(candidate) + QStringLiteral(" is already in the list."), false);
    return;
  }
  mZones.append(candidate);
  SaveList();
  Convert();
}

void TimeZoneConverterUI::RemoveButton_Pressed() {
  QTreeWidgetItem* selected = mZoneList->currentItem();
  // A tree's current item can be deselected and still be current, so both conditions are tested
  // before anything is removed.
  if (selected == nullptr || !selected->isSelected()) {
    ShowStatus(mStatusLabel, QStringLiteral("Select a zone in the list first."), false);
    return;
  }
  // This is a copy, because Convert below deletes the item it came from.
  const QString identifier = selected->data(0, Qt::UserRole).toString();
  // Every entry with this identifier goes, so a stored list that names a zone twice loses both at
  // once.
  mZones.removeIf([&identifier](const QString& zone) { return zone.compare(identifier, Qt::CaseInsensitive) == 0; });
  SaveList();
  Convert();
}

void TimeZoneConverterUI::ResetButton_Pressed() {
  mZones = TimeZoneConversion::SplitList(TimeZoneConversion::kDefaultList);
  SaveList();
  Convert();
}
