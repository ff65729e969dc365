#pragma once

#include "app/views/ToolView.h"
#include "tools/time/TimeSource.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RoundedCard;

// The Time Zone Converter view: a time read in a source zone, shown in every
// zone of a saved list with time, date, offset, difference and working
// hours. The source zone and the list live in the settings.
class TimeZoneConverterUI : public ToolView {
  Q_OBJECT
 public:
  explicit TimeZoneConverterUI(TimeSource time = {}, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* TimeLabel() const { return mTimeLabel; }
  QLineEdit* TimeField() const { return mTimeField; }
  QLabel* InLabel() const { return mInLabel; }
  QComboBox* SourceMenu() const { return mSourceMenu; }
  QPushButton* NowButton() const { return mNowButton; }
  QCheckBox* Hour24Check() const { return mHour24Check; }
  QLabel* AddLabel() const { return mAddLabel; }
  QComboBox* AddMenu() const { return mAddMenu; }
  QPushButton* AddButton() const { return mAddButton; }
  QPushButton* RemoveButton() const { return mRemoveButton; }
  QPushButton* ResetButton() const { return mResetButton; }
  QTreeWidget* ZoneList() const { return mZoneList; }
  QLabel* StatusLabel() const { return mStatusLabel; }

  const QStringList& Zones() const { return mZones; }

  // Rebuilds the table from the time, the source zone and the list.
  void Convert();

 protected:
  void Opening() override;
  void TextReceived(const QString& text) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  // Gives the zone list's columns widths at which every heading and cell
  // shows whole in the list's width (ColumnFit).
  void FitColumns();
  void SetNow();
  void SaveList();
  QString SourceId() const;

  void TimeField_TextChanged();
  void SourceMenu_SelectionChanged();
  void Hour24Check_ValueChanged();
  void NowButton_Pressed();
  void AddButton_Pressed();
  void RemoveButton_Pressed();
  void ResetButton_Pressed();

  TimeSource mTime;
  // "local" and the table's identifiers, one for each row of both menus.
  QStringList mIds;
  bool mReady = false;
  QStringList mZones;
  // The widths the zone list's columns but the last take where the list has
  // room: as designed, then as the user drags them.
  QList<int> mColumnWidths = {230, 90, 110, 100, 100};
  bool mFittingColumns = false;

  RoundedCard* mCard1 = nullptr;
  QLabel* mTimeLabel = nullptr;
  QLineEdit* mTimeField = nullptr;
  QLabel* mInLabel = nullptr;
  QComboBox* mSourceMenu = nullptr;
  QPushButton* mNowButton = nullptr;
  QCheckBox* mHour24Check = nullptr;
  QLabel* mAddLabel = nullptr;
  QComboBox* mAddMenu = nullptr;
  QPushButton* mAddButton = nullptr;
  QPushButton* mRemoveButton = nullptr;
  QPushButton* mResetButton = nullptr;
  QTreeWidget* mZoneList = nullptr;
  QLabel* mStatusLabel = nullptr;
};
