/*
 * Builds a row of checkable push buttons held together by an exclusive button group, which is the
 * one record of the segments and of the selection. A click reaches Pressed through the group's
 * idClicked, while a change of the checked state, by click or code, reaches TintSegments through
 * idToggled. A palette change of the row tints the segments again.
 */
#include "app/widgets/SegmentedButton.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// How far the selected segment's face goes from the button colour towards
// the selection colour.
constexpr double kTint = 0.4;

// Linear per channel: 0.2 towards 0.7 at t 0.4 gives 0.4. Alpha is not mixed; the result is
// opaque.
QColor Mix(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

}  // namespace

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent), mGroup(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mGroup->setExclusive(true);
  connect(mGroup, &QButtonGroup::idClicked, this, &SegmentedButton::Pressed);
  connect(mGroup, &QButtonGroup::idToggled, this, [this] { TintSegments(); });
}

void SegmentedButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) TintSegments();
}

void SegmentedButton::TintSegments() {
  // Setting a segment's palette would otherwise come back here through the
  // palette change it causes.
  if (mTinting) return;
  mTinting = true;
  // The row's palette, not the segment's: a segment may already carry a tint, which would be mixed
  // in again on each pass.
  const QPalette inherited = palette();
  for (QAbstractButton* button : mGroup->buttons()) {
    QPalette own;
    if (button->isChecked()) {
      for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::Button,
                     Mix(inherited.color(group, QPalette::Button), inherited.color(group, QPalette::Highlight), kTint));
    }
    // An empty palette resolves nothing of its own: the segment inherits all.
    button->setPalette(own);
  }
  mTinting = false;
}

SegmentedButton::SegmentedButton(const QStringList& captions, QWidget* parent) : SegmentedButton(parent) {
  for (const QString& caption : captions) AddSegment(caption, SegmentCount() == 0);
}

int SegmentedButton::AddSegment(const QString& caption, bool selected) {
  auto* button = new QPushButton(caption, this);
  button->setCheckable(true);
  // Ignoring the caption's width hint, together with the equal stretch below, is what gives long
  // and short captions the same width.
  button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  button->setFocusPolicy(mTabStop ? Qt::StrongFocus : Qt::NoFocus);
  // Read before the button joins the group, so ids run 0, 1, 2 and match the positions in the row.
  const int index = SegmentCount();
  mGroup->addButton(button, index);
  static_cast<QHBoxLayout*>(layout())->addWidget(button, 1);
  // Checked only once in the group, so that the group unchecks the segment selected before and
  // idToggled brings the tint.
  if (selected) button->setChecked(true);
  return index;
}

int SegmentedButton::SegmentCount() const { return static_cast<int>(mGroup->buttons().size()); }

int SegmentedButton::SelectedSegment() const { return mGroup->checkedId(); }

void SegmentedButton::SetSelectedSegment(int index) {
  // setChecked raises idToggled but not idClicked, so the tint follows and Pressed stays silent.
  if (QAbstractButton* button = Segment(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; lift that to clear it.
  mGroup->setExclusive(false);
  for (QAbstractButton* button : mGroup->buttons()) button->setChecked(false);
  mGroup->setExclusive(true);
}

QString SegmentedButton::SegmentCaption(int index) const {
  QAbstractButton* button = Segment(index);
  return button != nullptr ? button->text() : QString();
}

// Null for an index no segment has, which SetSelectedSegment and SegmentCaption rely on.
QAbstractButton* SegmentedButton::Segment(int index) const { return mGroup->button(index); }

void SegmentedButton::SetTabStop(bool tabStop) {
  mTabStop = tabStop;
  for (QAbstractButton* button : mGroup->buttons()) button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}
