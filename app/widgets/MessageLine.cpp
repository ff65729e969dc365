#include "app/widgets/MessageLine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QToolTip>

namespace MessageLine {

namespace {

constexpr char kProperty[] = "mossglintMessageLine";

bool DrawsItself(const QLabel* label) {
  if (label->wordWrap()) return true;
  const Qt::TextFormat format = label->textFormat();
  return format == Qt::RichText || format == Qt::MarkdownText ||
         (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QRect TextRoom(const QLabel* label) {
  const int margin = label->margin();
  return label->contentsRect().adjusted(margin, margin, -margin, -margin);
}

// Draws the shortened text in place of the label's own painting, and offers
// the whole text when the pointer rests on a shortened one.
class Elider : public QObject {
 public:
  explicit Elider(QLabel* label) : QObject(label), mLabel(label) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != mLabel) return false;
    if (event->type() == QEvent::Paint) {
      const QString shown = Shown(mLabel);
      if (shown == mLabel->text()) return false;
      QPainter painter(mLabel);
      mLabel->style()->drawItemText(&painter, TextRoom(mLabel),
                                    QStyle::visualAlignment(mLabel->layoutDirection(), mLabel->alignment()),
                                    mLabel->palette(), mLabel->isEnabled(), shown, mLabel->foregroundRole());
      return true;
    }
    if (event->type() == QEvent::ToolTip && Shown(mLabel) != mLabel->text()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), mLabel->text(), mLabel);
      return true;
    }
    return false;
  }

 private:
  QLabel* mLabel;
};

}  // namespace

void Use(QLabel* label) {
  if (Is(label)) return;
  label->setProperty(kProperty, true);
  label->installEventFilter(new Elider(label));
  // Box layouts would otherwise keep the label at its text's width.
  label->setMinimumWidth(1);
  label->updateGeometry();
}

bool Is(const QWidget* control) { return control != nullptr && control->property(kProperty).toBool(); }

QString Shown(const QLabel* label) {
  const QString text = label->text();
  if (!Is(label) || DrawsItself(label)) return text;
  const QFontMetrics metrics(label->font());
  const int width = TextRoom(label).width();
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, width);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace MessageLine
