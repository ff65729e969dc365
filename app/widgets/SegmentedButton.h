#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of segments of which one is selected. Pressed is raised on every
// click of a segment, also when that segment was selected already (views
// rely on it to repeat an action); selecting a segment from code raises
// nothing. The selected segment's face is tinted with the selection colour:
// the style's own pressed shade is too close to the plain face in dark
// palettes to tell which segment is on.
class SegmentedButton : public QWidget {
  Q_OBJECT
 public:
  explicit SegmentedButton(QWidget* parent = nullptr);
  SegmentedButton(const QStringList& captions, QWidget* parent = nullptr);

  // Appends a segment and returns its index. The segments share the
  // control's width equally.
  int AddSegment(const QString& caption, bool selected = false);
  int SegmentCount() const;

  // Index of the selected segment, -1 for none.
  int SelectedSegment() const;
  // Selects the segment (-1 or an index out of range selects none).
  void SetSelectedSegment(int index);

  QString SegmentCaption(int index) const;

  // The segment's button, for tests that click it and for tooltips.
  QAbstractButton* Segment(int index) const;

  // Whether the segments take the keyboard focus by Tab (they do by default;
  // the row itself never does, only its segments).
  void SetTabStop(bool tabStop);

 signals:
  void Pressed(int index);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Gives the selected segment a face tinted with the selection colour and
  // the others the inherited one.
  void TintSegments();

  QButtonGroup* mGroup;
  bool mTinting = false;
  bool mTabStop = true;
};
