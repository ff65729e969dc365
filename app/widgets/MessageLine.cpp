#include "app/widgets/MessageLine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace MessageLine {

namespace {

// The name of the filter a message line holds: layouts ask every label
// whether it is one each time they arrange a view, and a look among the
// label's own few children is far cheaper than a property, which is first
// looked for among the dozens a widget declares.
QString EliderName() { return QStringLiteral("mossglintMessageLine"); }

bool DrawsItself(const QLabel* label) {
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
  explicit Elider(QLabel* label) : QObject(label), mLabel(label) { setObjectName(EliderName()); }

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
  label->installEventFilter(new Elider(label));
  // Box layouts would otherwise keep the label at its text's width.
  label->setMinimumWidth(1);
  label->updateGeometry();
}

bool Is(const QWidget* control) {
  return control != nullptr && control->findChild<QObject*>(EliderName(), Qt::FindDirectChildrenOnly) != nullptr;
}

namespace {

// The lines a word-wrapped label breaks `text` into at `width`, as many as
// fit `height`; the last one shown ends with an ellipsis when more follow,
// and a word too long for a line of its own is cut short too.
QString WrappedToFit(const QString& text, const QFont& font, int width, int height) {
  const QFontMetrics metrics(font);
  const int rows = std::max(1, (height + metrics.leading()) / std::max(1, metrics.lineSpacing()));
  QStringList shown;
  bool cut = false;
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (qsizetype p = 0; p < paragraphs.size() && !cut; ++p) {
    const QString& paragraph = paragraphs[p];
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) shown << QString();  // an empty paragraph is a row too
    for (; line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      QString row = paragraph.mid(line.textStart(), line.textLength()).trimmed();
      if (shown.size() + 1 == rows) {
        // The last row: does anything follow it?
        if (line.textStart() + line.textLength() < paragraph.size() || p + 1 < paragraphs.size()) {
          row = metrics.elidedText(paragraph.mid(line.textStart()).trimmed() + QStringLiteral("\u2026"), Qt::ElideRight,
                                   width);
          cut = true;
        }
      }
      const QString fitted = metrics.elidedText(row, Qt::ElideRight, width);
      cut = cut || fitted != row;
      shown << fitted;
      if (shown.size() == rows) break;
    }
    layout.endLayout();
  }
  return cut ? shown.join(QLatin1Char('\n')) : text;
}

}  // namespace

QString Shown(const QLabel* label) {
  const QString text = label->text();
  if (!Is(label) || DrawsItself(label)) return text;
  const QRect room = TextRoom(label);
  if (label->wordWrap()) return WrappedToFit(text, label->font(), room.width(), room.height());
  const QFontMetrics metrics(label->font());
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, room.width());
  return lines.join(QLatin1Char('\n'));
}

}  // namespace MessageLine
