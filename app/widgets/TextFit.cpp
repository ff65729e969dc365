#include "app/widgets/TextFit.h"

#include "app/widgets/MessageLine.h"
#include "app/widgets/SegmentedButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace TextFit {
namespace {

// A caption at a font: it measures the same wherever it stands.
struct Caption {
  QFont font;
  QString text;
  bool operator==(const Caption& other) const { return text == other.text && font == other.font; }
};
size_t qHash(const Caption& caption, size_t seed = 0) noexcept { return qHashMulti(seed, caption.font, caption.text); }

// Measuring a caption shapes its text, and a layout measures its buttons
// again each time it arranges them (at every control placed while a view is
// built), so each caption is measured once. Only pixel-sized fonts are
// kept: a font sized in points measures by the resolution of its screen.
int CaptionWidth(const QWidget* control, const QString& text) {
  const QFont& font = control->font();
  if (font.pixelSize() <= 0) return QFontMetrics(font).size(Qt::TextShowMnemonic, text).width();
  // Captions change with what a view shows (counts, states): the ones a
  // window needs are kept, not every one a long session showed.
  constexpr qsizetype kMostKept = 1024;
  static QHash<Caption, int> widths;
  Caption caption{font, text};
  if (const auto found = widths.constFind(caption); found != widths.constEnd()) return *found;
  if (widths.size() >= kMostKept) widths.clear();
  const int width = QFontMetrics(font).size(Qt::TextShowMnemonic, text).width();
  widths.insert(std::move(caption), width);
  return width;
}

// A push button draws its caption inside the style's contents rectangle; what
// the style keeps around it stays the same whatever the button's width.
int PushButtonWidth(const QPushButton* button) {
  if (button->text().isEmpty()) return 0;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  option.rect = QRect(0, 0, std::max(button->width(), 100), std::max(button->height(), 20));
  const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  int text = CaptionWidth(button, button->text());
  if (!button->icon().isNull()) text += button->iconSize().width() + 4;
  return text + (option.rect.width() - contents.width());
}

}  // namespace

int NeededWidth(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->text().isEmpty() || label->wordWrap() || MessageLine::Is(label)) return 0;
    return label->sizeHint().width();
  }
  if (const auto* push = qobject_cast<const QPushButton*>(control)) return PushButtonWidth(push);
  if (qobject_cast<const QCheckBox*>(control) != nullptr || qobject_cast<const QRadioButton*>(control) != nullptr) {
    const auto* button = static_cast<const QAbstractButton*>(control);
    return button->text().isEmpty() ? 0 : button->sizeHint().width();
  }
  if (const auto* segments = qobject_cast<const SegmentedButton*>(control)) {
    // The segments share the width equally, so the widest caption sets the
    // share of each.
    int widest = 0;
    for (int i = 0; i < segments->SegmentCount(); ++i) {
      if (const auto* push = qobject_cast<const QPushButton*>(segments->Segment(i)))
        widest = std::max(widest, PushButtonWidth(push));
    }
    return widest * segments->SegmentCount();
  }
  return 0;
}

int DrawnWidth(const QWidget* control, int width) {
  const auto* label = qobject_cast<const QLabel*>(control);
  const bool leftLabel = label != nullptr && !label->wordWrap() &&
                         (QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignLeft);
  const bool box =
      qobject_cast<const QCheckBox*>(control) != nullptr || qobject_cast<const QRadioButton*>(control) != nullptr;
  if (!leftLabel && !box) return width;
  return std::min(width, NeededWidth(control));
}

int NeededHeight(const QWidget* control, int width) {
  const auto* label = qobject_cast<const QLabel*>(control);
  if (label == nullptr || !label->wordWrap() || label->text().isEmpty() || MessageLine::Is(label)) return 0;
  return label->heightForWidth(width);
}

}  // namespace TextFit
