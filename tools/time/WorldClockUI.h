#pragma once

#include "app/views/ToolView.h"
#include "tools/time/TimeSource.h"

#include <QStringList>

class Canvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QTimer;
class RoundedCard;

// The World Clock view: a card per zone of a saved list, painted with the
// zone's time and date and redrawn every second; a card's "x" removes it.
class WorldClockUI : public ToolView {
  Q_OBJECT
 public:
  explicit WorldClockUI(TimeSource time = {}, QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  QLabel* AddLabel() const { return mAddLabel; }
  QComboBox* AddMenu() const { return mAddMenu; }
  QPushButton* AddButton() const { return mAddButton; }
  QPushButton* ResetButton() const { return mResetButton; }
  QCheckBox* Hour24Check() const { return mHour24Check; }
  QLabel* HintLabel() const { return mHintLabel; }
  Canvas* ClockCanvas() const { return mClockCanvas; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  QTimer* ClockTimer() const { return mClockTimer; }

  const QStringList& Zones() const { return mZones; }

  // Draws every card for a canvas `width` wide, from one reading of the clock.
  void PaintCards(QPainter& painter, int width) const;

 protected:
  void Opening() override;

 private:
  void CreateControls();
  void SaveList();

  void AddButton_Pressed();
  void ResetButton_Pressed();
  void Hour24Check_ValueChanged();
  void ClockCanvas_Paint(QPainter& painter);
  bool ClockCanvas_MouseDown(QPoint point);
  void ClockTimer_Action();

  TimeSource mTime;
  QStringList mIds;
  bool mReady = false;
  QStringList mZones;

  RoundedCard* mCard1 = nullptr;
  QLabel* mAddLabel = nullptr;
  QComboBox* mAddMenu = nullptr;
  QPushButton* mAddButton = nullptr;
  QPushButton* mResetButton = nullptr;
  QCheckBox* mHour24Check = nullptr;
  QLabel* mHintLabel = nullptr;
  Canvas* mClockCanvas = nullptr;
  QLabel* mStatusLabel = nullptr;
  QTimer* mClockTimer = nullptr;
};
