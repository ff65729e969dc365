/*
 * Shows the tools as a scrolling list of rows, with optional category headers, and reports choices
 * and favourite clicks through signals. SetTools fills mItems and the parallel mTops, which holds
 * row tops measured from the start of the content; painting and hit testing turn these into widget
 * positions with kListTop and mScroll. Qt's event handlers translate events into calls such as
 * MouseDown and KeyDown, which change the state and ask for a repaint. The scroll arithmetic is
 * kept in free functions that depend on nothing but their arguments.
 */
#include "app/ToolSidebar.h"

#include "app/Favorites.h"
#include "app/ITool.h"
#include "app/ToolBadges.h"
#include "platform/Appearance.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QPointF>
#include <QRectF>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

namespace SidebarGeometry {

// How far the content can move up, margins included; zero when it all fits. With 1000 pixels of
// rows, margins of 100 together and a height of 600, it is 500.
qint64 MaxScroll(qint64 contentHeight, qint64 height) {
  return std::max<qint64>(0, contentHeight + kListTop + kBottomMargin - height);
}

// At least 1, so that a very low widget never gives a zero or negative track.
qint64 TrackHeight(qint64 height) { return std::max<qint64>(1, height - kListTop - kBottomMargin); }

Thumb ThumbMetrics(qint64 contentHeight, qint64 height, qint64 scroll) {
  const qint64 content = contentHeight + kBottomMargin;
  const qint64 track = TrackHeight(height);
  const qint64 maxScroll = MaxScroll(contentHeight, height);
  Thumb thumb;
  // The thumb takes the share of the track that the track takes of the content: a track of 500
  // with content 1000 gives 250. The cap by the track comes last, so it wins over kMinThumb when
  // the widget is very low.
  thumb.Length = std::min(std::max(kMinThumb, (track * track) / std::max<qint64>(content, 1)), track);
  // Scroll 0 puts the thumb at kListTop and the greatest scroll puts its bottom at the track's
  // end. The test for zero also avoids a division by zero.
  thumb.Top = maxScroll <= 0 ? kListTop : ((track - thumb.Length) * scroll) / maxScroll + kListTop;
  return thumb;
}

// The reverse of ThumbMetrics: turns the pointer's position into a scroll value. dragOffset is the
// distance from the thumb's top to where it was grabbed, so the thumb does not jump under the
// pointer. With a range of 200 and a greatest scroll of 500, a thumb top 40 below the track's
// start gives 100.
std::optional<qint64> DragScroll(qint64 contentHeight, qint64 height, qint64 y, qint64 dragOffset) {
  const qint64 range = TrackHeight(height) - ThumbMetrics(contentHeight, height, 0).Length;
  // The thumb fills the track, so there is nowhere to drag it and nothing to divide by.
  if (range <= 0) return std::nullopt;
  const qint64 maxScroll = MaxScroll(contentHeight, height);
  const qint64 p = y - dragOffset - kListTop;
  return std::max<qint64>(0, std::min(maxScroll, (maxScroll * p) / range));
}

// Returns the scroll that brings a row into view, or the present one when the row already is.
// rowTop is measured in the content, not on the widget.
qint64 EnsureVisibleScroll(qint64 rowTop, qint64 scroll, qint64 contentHeight, qint64 height) {
  const qint64 screenTop = rowTop + kListTop - scroll;
  // Hidden above the list area: the row is placed kRevealAbove pixels below its top, less where
  // the content starts sooner.
  if (screenTop < kListTop) return std::max<qint64>(0, rowTop - kRevealAbove);
  // The row's bottom is taken as a tool row's height below its top.
  if (height < screenTop + kToolHeight) {
    // Solves for the scroll that puts the row's bottom kBottomMargin above the widget's lower
    // edge.
    return std::min(MaxScroll(contentHeight, height), rowTop + kListTop + kToolHeight + kBottomMargin - height);
  }
  return scroll;
}

}  // namespace SidebarGeometry

using namespace SidebarGeometry;

namespace {

// The colours of one appearance, all opaque.
struct Palette {
  QColor Background;
  QColor Divider;
  QColor PrimaryText;
  QColor SecondaryText;
  QColor HoverFill;
  QColor Thumb;
  QColor ThumbDragged;
};

// These three are the same in light and dark appearance, unlike the colours in Palette.
const QColor kSelectionFill(10, 132, 255);
const QColor kOnSelection(255, 255, 255);
const QColor kFavoriteHeart(255, 69, 58);

// The values are given in the order of Palette's fields, so a new field must be placed alike in
// the struct and in both lists.
Palette CurrentPalette() {
  if (Appearance::IsDark()) {
    return {QColor(34, 34, 36), QColor(62, 62, 66),    QColor(235, 235, 240), QColor(150, 150, 158),
            QColor(52, 52, 56), QColor(112, 112, 120), QColor(170, 170, 178)};
  }
  return {QColor(240, 240, 243), QColor(215, 215, 220), QColor(30, 30, 32),   QColor(120, 120, 128),
          QColor(226, 226, 231), QColor(168, 168, 176), QColor(110, 110, 118)};
}

void FillRect(QPainter& g, qint64 x, qint64 y, qint64 w, qint64 h, const QColor& colour) {
  g.fillRect(QRectF(x, y, w, h), colour);
}

// A rounded rectangle given with the full width and height of its corner
// arcs, as the layout describes them.
void FillRoundRect(QPainter& g, qint64 x, qint64 y, qint64 w, qint64 h, double arcW, double arcH,
                   const QColor& colour) {
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(Qt::NoPen);
  g.setBrush(colour);
  // Qt takes radii, hence the halves.
  g.drawRoundedRect(QRectF(x, y, w, h), arcW / 2.0, arcH / 2.0);
  g.restore();
}

}  // namespace

ToolSidebar::ToolSidebar(QWidget* parent) : QWidget(parent) {
  // Tab may bring the focus here and moves it on again; a click takes it in
  // MouseDown, so that a contextual click can leave it where it was.
  setFocusPolicy(Qt::TabFocus);
  // Without tracking Qt sends moves only while a button is down, and the hover row would not
  // follow the pointer.
  setMouseTracking(true);
  // Holds because Paint fills the whole widget first; Qt then need not clear it.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  // Colours are chosen at every paint; a switch of appearance only needs one.
  connect(Appearance::Changes(), &Appearance::Notifier::Changed, this, [this] { update(); });
}

// Replaces the rows. With `grouped`, a header goes in wherever the category differs from the one
// before, so the tools must come sorted by category or a header repeats. The scroll position is
// kept as far as the new content allows.
void ToolSidebar::SetTools(const QList<ITool*>& tools, ITool* currentTool, bool grouped, const QString& emptyMessage) {
  const QString previousName = mSelectedName;
  mItems.clear();
  mTops.clear();
  mEmptyMessage = emptyMessage;

  QString lastCategory;
  for (ITool* tool : tools) {
    if (tool == nullptr) continue;
    const QString category = tool->Category();
    if (grouped && category.compare(lastCategory, Qt::CaseInsensitive) != 0) {
      mItems.append(SidebarItem{true, category, nullptr});
      lastCategory = category;
    }
    mItems.append(SidebarItem{false, tool->ToolName(), tool});
  }

  mSelected = -1;
  // The name is kept even when the current tool is not among the rows; mSelected then stays -1,
  // and arrow keys start from outside the list.
  mSelectedName = currentTool != nullptr ? currentTool->ToolName() : QString();
  mHover = -1;

  qint64 top = 0;
  for (qint64 i = 0; i < mItems.size(); ++i) {
    const SidebarItem& item = mItems[i];
    mTops.append(top);
    top += RowHeight(item.IsHeader);
    if (currentTool != nullptr && item.Tool != nullptr &&
        item.Tool->ToolName().compare(mSelectedName, Qt::CaseInsensitive) == 0) {
      mSelected = i;
    }
  }

  // The new list may be shorter than the old one. This needs mTops complete, as the content height
  // comes from its last entry.
  mScroll = std::min(mScroll, MaxScroll());
  // Scrolls to the selection only when it is a different tool, so refilling the list for the same
  // tool leaves the user's place alone.
  if (mSelected >= 0 && mSelectedName.compare(previousName, Qt::CaseInsensitive) != 0) {
    EnsureVisible(mSelected);
  }
  update();
}

qint64 ToolSidebar::ContentHeight() const {
  if (mItems.isEmpty()) return 0;
  return mTops.last() + RowHeight(mItems.last().IsHeader);
}

qint64 ToolSidebar::MaxScroll() const { return SidebarGeometry::MaxScroll(ContentHeight(), height()); }

qint64 ToolSidebar::TrackHeight() const { return SidebarGeometry::TrackHeight(height()); }

void ToolSidebar::ThumbMetrics(qint64& thumbTop, qint64& thumbHeight) const {
  const Thumb thumb = SidebarGeometry::ThumbMetrics(ContentHeight(), height(), mScroll);
  thumbTop = thumb.Top;
  thumbHeight = thumb.Length;
}

qint64 ToolSidebar::ItemAt(qint64 y) const {
  // Above the list area a row scrolled up lies under the filter field and
  // the all/favourites switch, painted over: a click there must not reach
  // a row the user cannot see.
  if (y < kListTop) return -1;
  // From a widget position to a position in the content, the space mTops is in.
  const qint64 c = y - kListTop + mScroll;
  for (qint64 i = 0; i < mItems.size(); ++i) {
    // A row includes its top pixel and excludes its bottom one, so neighbours never both claim a
    // position.
    if (mTops[i] <= c && c < mTops[i] + RowHeight(mItems[i].IsHeader)) return i;
  }
  return -1;
}

void ToolSidebar::EnsureVisible(qint64 index) {
  // The row list may have been refilled by a handler of the event that led
  // here; an index it no longer has scrolls nowhere.
  if (index >= 0 && index < mTops.size()) {
    mScroll = EnsureVisibleScroll(mTops[index], mScroll, ContentHeight(), height());
  }
  update();
}

// Headers and indexes outside the list are ignored. The choice is reported even when the tool was
// already selected.
void ToolSidebar::Choose(qint64 index) {
  if (index < 0 || index >= mItems.size() || mItems[index].Tool == nullptr) return;
  ITool* tool = mItems[index].Tool;
  mSelected = index;
  mSelectedName = tool->ToolName();
  update();
  // Comes last and uses the local pointer: a handler may call SetTools, after which the index no
  // longer means this row.
  emit ToolChosen(tool);
}

// Chooses the best match among the rows shown, or returns false when there is no tool. For the
// filter "json", a tool named "JSON" beats "JSON Viewer", which beats one listed for its
// description. With an empty filter all rank alike and the first is taken.
bool ToolSidebar::ChooseFirstTool(const QString& filterText) {
  // The filter lists a tool whose description alone mentions a word as well
  // as one named by it, in registry order; Return goes by the name first.
  enum Match { kExactName, kNameHoldsWords, kListed, kNone };
  const QString name = filterText.trimmed();
  const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto match = [&](const QString& toolName) {
    if (!name.isEmpty() && toolName.compare(name, Qt::CaseInsensitive) == 0) return kExactName;
    const bool holdsWords = !words.isEmpty() && std::all_of(words.begin(), words.end(), [&](const QString& word) {
      return toolName.contains(word, Qt::CaseInsensitive);
    });
    return holdsWords ? kNameHoldsWords : kListed;
  };
  qint64 best = -1;
  Match bestMatch = kNone;
  // Nothing beats an exact name, so the search ends there.
  for (qint64 i = 0; i < mItems.size() && bestMatch != kExactName; ++i) {
    if (mItems[i].IsHeader) continue;
    const Match m = match(mItems[i].Tool->ToolName());
    // The enum runs from best to worst. Strictly less keeps the earlier row when two rank the
    // same.
    if (m < bestMatch) {
      best = i;
      bestMatch = m;
    }
  }
  if (best < 0) return false;
  Choose(best);
  EnsureVisible(best);
  return true;
}

void ToolSidebar::EnterFromFilter() {
  setFocus(Qt::OtherFocusReason);
  // From -1 a step down reaches the first tool, skipping a header; an existing selection is left
  // as it is.
  if (mSelected < 0) KeyDown(Qt::Key_Down);
}

// Returns whether the press is claimed, which decides if later moves and the release are handled
// as part of it. A contextual press is not, and it leaves focus and selection alone.
bool ToolSidebar::MouseDown(qint64 x, qint64 y, bool contextual) {
  if (contextual) return false;
  setFocus(Qt::MouseFocusReason);

  const qint64 w = width();
  // Tested before the rows, so a click on the scroll bar's strip never chooses the row beneath.
  // When nothing scrolls there is no bar, and the strip belongs to the row.
  if (MaxScroll() > 0 && x >= w - kScrollStrip) {
    qint64 thumbTop = 0;
    qint64 thumbHeight = 0;
    ThumbMetrics(thumbTop, thumbHeight);
    if (thumbTop <= y && y <= thumbTop + thumbHeight) {
      mDraggingThumb = true;
      mDragOffset = y - thumbTop;
    } else if (y < thumbTop) {
      // A click above or below the thumb moves by a page, kept within the ends of the list.
      mScroll = std::max<qint64>(0, mScroll - PageStep(height()));
      update();
    } else {
      mScroll = std::min(MaxScroll(), mScroll + PageStep(height()));
      update();
    }
    return true;
  }

  const qint64 i = ItemAt(y);
  if (i >= 0 && !mItems[i].IsHeader) {
    // The heart reacts whether or not one is painted, and toggling it does not select the tool.
    if (w - kHeartZone <= x && x < w - kScrollStrip) {
      emit FavoriteToggled(mItems[i].Tool);
    } else {
      Choose(i);
    }
  }
  // Presses on headers and empty space are claimed too.
  return true;
}

// x plays no part, so the drag goes on when the pointer strays sideways off the strip.
void ToolSidebar::MouseDrag(qint64 x, qint64 y) {
  if (!mDraggingThumb) return;
  const std::optional<qint64> scroll = DragScroll(ContentHeight(), height(), y, mDragOffset);
  if (!scroll) return;
  mScroll = *scroll;
  update();
}

void ToolSidebar::MouseUp(qint64 x, qint64 y) { mDraggingThumb = false; }

void ToolSidebar::MouseMove(qint64 x, qint64 y) {
  qint64 i = ItemAt(y);
  // Headers count as no row, so they are never highlighted.
  if (i >= 0 && mItems[i].IsHeader) i = -1;
  if (i != mHover) {
    mHover = i;
    update();
  }
}

void ToolSidebar::MouseExit() {
  if (mHover != -1) {
    mHover = -1;
    update();
  }
}

// A positive deltaY moves toward the end of the list. The wheel counts as handled even at either
// end.
bool ToolSidebar::MouseWheel(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY) {
  const qint64 n = std::max<qint64>(0, std::min(MaxScroll(), mScroll + deltaY * kWheelStep));
  if (n != mScroll) {
    mScroll = n;
    update();
  }
  return true;
}

// Moves the selection to the next tool in the key's direction, stepping over headers. Up and Down
// are taken even when no tool is left that way, so they do not pass to the parent.
bool ToolSidebar::KeyDown(int key) {
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  const qint64 step = key == Qt::Key_Up ? -1 : 1;
  for (qint64 i = mSelected + step; i >= 0 && i < mItems.size(); i += step) {
    if (mItems[i].IsHeader) continue;
    Choose(i);
    EnsureVisible(i);
    // Choose may have led to a refilled list, so the walk must not go on with the old index.
    break;
  }
  return true;
}

bool ToolSidebar::ConstructContextualMenu(QMenu& base, qint64 x, qint64 y) {
  const qint64 i = ItemAt(y);
  if (i < 0 || mItems[i].IsHeader) return false;
  // Remembered as a tool and not as a row, since the rows may change while the menu is open.
  mContextTool = mItems[i].Tool;
  const bool favorite = Favorites::IsFavorite(mContextTool->ToolName());
  QAction* item =
      base.addAction(favorite ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites"));
  item->setData(QStringLiteral("favorite"));
  return true;
}

bool ToolSidebar::ContextualMenuItemSelected(const QAction* item) {
  if (item == nullptr || mContextTool == nullptr) return false;
  // Recognised by its data, as the caption differs between adding and removing.
  if (item->data().toString().compare(QLatin1String("favorite"), Qt::CaseInsensitive) != 0) return false;
  emit FavoriteToggled(mContextTool);
  return true;
}

// Paints from back to front: background, rows, the band over rows scrolled too high, then the
// thumb. Changing that order would let rows show through the band.
void ToolSidebar::Paint(QPainter& g) {
  const Palette palette = CurrentPalette();
  const qint64 w = width();
  const qint64 h = height();

  FillRect(g, 0, 0, w, h, palette.Background);
  FillRect(g, w - 1, 0, 1, h, palette.Divider);

  if (mItems.isEmpty()) {
    g.setFont(ToolBadges::SystemFont(g, 13, false));
    g.setPen(palette.SecondaryText);
    // Each "|" in the message starts a new line, 18 pixels lower: the baselines are 106, 124 and
    // so on.
    const QStringList lines = mEmptyMessage.split(QLatin1Char('|'));
    for (qint64 i = 0; i < lines.size(); ++i) {
      g.drawText(QPointF(18, 106 + 18 * i), lines[i]);
    }
    return;
  }

  for (qint64 i = 0; i < mItems.size(); ++i) {
    const SidebarItem& item = mItems[i];
    const qint64 top = kListTop + mTops[i] - mScroll;
    const qint64 rowHeight = RowHeight(item.IsHeader);
    // Rows wholly outside the widget are skipped.
    if (top + rowHeight < 0 || top > h) continue;

    if (item.IsHeader) {
      g.setFont(ToolBadges::SystemFont(g, 10.5, true));
      g.setPen(palette.SecondaryText);
      g.drawText(QPointF(18, top + 22), item.Title.toUpper());
      continue;
    }
    if (item.Tool == nullptr) continue;

    const QString toolName = item.Tool->ToolName();
    // Goes by name, as mSelected is an index used for moving with the keys.
    const bool selected = !mSelectedName.isEmpty() && mSelectedName.compare(toolName, Qt::CaseInsensitive) == 0;
    if (selected) {
      FillRoundRect(g, 8, top + 1, w - 17, 30, 10, 10, kSelectionFill);
    } else if (i == mHover) {
      FillRoundRect(g, 8, top + 1, w - 17, 30, 10, 10, palette.HoverFill);
    }

    ToolBadges::Draw(g, 16, top + 5, 22, *item.Tool);

    const QFont nameFont = ToolBadges::SystemFont(g, 13, false);
    g.setFont(nameFont);
    g.setPen(selected ? kOnSelection : palette.PrimaryText);
    const double ascent = QFontMetricsF(nameFont, g.device()).ascent();
    // Centres the name's ascent in a height of 32, then lifts it by two pixels: with top 100 and
    // ascent 12 the baseline is 120.
    g.drawText(QPointF(kNameLeft, top + (32 + ascent) / 2.0 - 2.0), ShownName(item.Title, g.device()));

    const qint64 heartX = w - kHeartZone;
    // Favourites show a filled heart all the time; other tools show an outline under the pointer,
    // to offer the toggle.
    if (Favorites::IsFavorite(toolName)) {
      ToolBadges::DrawHeart(g, heartX, top + 7, 18, true, selected ? kOnSelection : kFavoriteHeart);
    } else if (i == mHover) {
      ToolBadges::DrawHeart(g, heartX, top + 7, 18, false, selected ? kOnSelection : palette.SecondaryText);
    }
  }

  // The band under the filter field covers rows scrolled up into it; the
  // divider is drawn again so it runs unbroken.
  FillRect(g, 0, 0, w, kBandHeight, palette.Background);
  FillRect(g, w - 1, 0, 1, kBandHeight, palette.Divider);

  if (MaxScroll() > 0) {
    qint64 thumbTop = 0;
    qint64 thumbHeight = 0;
    ThumbMetrics(thumbTop, thumbHeight);
    FillRoundRect(g, w - 9, thumbTop, 6, thumbHeight, 6, 6, mDraggingThumb ? palette.ThumbDragged : palette.Thumb);
  }
}

// The name as painted, cut with an ellipsis when it is wider than the room. Paint and the tooltip
// test both call this, so a tip appears when the text shown is shortened.
QString ToolSidebar::ShownName(const QString& name, const QPaintDevice* device) const {
  const QFontMetricsF metrics(ToolBadges::SystemFont(device, 13, false), device);
  return metrics.elidedText(name, Qt::ElideRight, static_cast<qreal>(NameRoom(width())));
}

// Shows the full name as a tooltip where the row cuts it short; other events go on to QWidget.
bool ToolSidebar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const qint64 i = ItemAt(help->pos().y());
  const bool onName = i >= 0 && !mItems[i].IsHeader && help->pos().x() < width() - kHeartZone;
  if (onName && ShownName(mItems[i].Title, this) != mItems[i].Title) {
    // The tip belongs to this area: Qt hides it once the pointer leaves the row or moves onto the
    // heart.
    const QRect row(0, static_cast<int>(kListTop + mTops[i] - mScroll), static_cast<int>(width() - kHeartZone),
                    static_cast<int>(kToolHeight));
    QToolTip::showText(help->globalPos(), mItems[i].Title, this, row);
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

void ToolSidebar::paintEvent(QPaintEvent*) {
  QPainter g(this);
  Paint(g);
}

namespace {

// Rounds down, so -0.5 becomes -1 and stays outside the widget, where a plain cast would give 0.
qint64 PosX(const QMouseEvent* event) { return qFloor(event->position().x()); }
qint64 PosY(const QMouseEvent* event) { return qFloor(event->position().y()); }

}  // namespace

void ToolSidebar::mousePressEvent(QMouseEvent* event) {
  bool claimed = false;
  if (event->button() == Qt::LeftButton) {
    claimed = MouseDown(PosX(event), PosY(event), false);
  } else if (event->button() == Qt::RightButton) {
    claimed = MouseDown(PosX(event), PosY(event), true);
  }
  // Links the press to the moves and the release that follow.
  mPressClaimed = claimed;
  event->setAccepted(claimed);
}

void ToolSidebar::mouseMoveEvent(QMouseEvent* event) {
  // During a claimed left press moves go to the drag alone, so the hover row stays as it was.
  if (mPressClaimed && (event->buttons() & Qt::LeftButton)) {
    MouseDrag(PosX(event), PosY(event));
  } else {
    MouseMove(PosX(event), PosY(event));
  }
}

void ToolSidebar::mouseReleaseEvent(QMouseEvent* event) {
  if (mPressClaimed && event->button() == Qt::LeftButton) {
    mPressClaimed = false;
    MouseUp(PosX(event), PosY(event));
  }
}

void ToolSidebar::leaveEvent(QEvent*) { MouseExit(); }

void ToolSidebar::wheelEvent(QWheelEvent* event) {
  // One notch of a wheel (120 eighths of a degree) is one unit; a trackpad's
  // pixel motion counts 12 pixels to a unit, so the list follows the finger.
  // Parts of a unit carry over to the next event. Qt's positive motion
  // points toward the start of the list, hence the sign.
  if (!event->pixelDelta().isNull()) {
    // Ten per pixel makes 12 pixels equal one notch of 120. A motion of -30 pixels adds 300: two
    // units now, with 60 carried over.
    mWheelRemainder -= event->pixelDelta().y() * 10;
  } else {
    mWheelRemainder -= event->angleDelta().y();
  }
  const qint64 units = mWheelRemainder / 120;
  // The remainder keeps its sign, so a motion the other way first uses up what was carried.
  mWheelRemainder %= 120;
  const QPointF pos = event->position();
  MouseWheel(qFloor(pos.x()), qFloor(pos.y()), 0, units);
  event->accept();
}

void ToolSidebar::keyPressEvent(QKeyEvent* event) {
  if (KeyDown(event->key())) {
    event->accept();
  } else {
    // Lets the parent handle keys the list has no use for.
    event->ignore();
  }
}

void ToolSidebar::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  if (!ConstructContextualMenu(menu, event->pos().x(), event->pos().y())) {
    event->ignore();
    return;
  }
  event->accept();
  // Null when the menu is dismissed. The action belongs to `menu`, so it is used before that goes
  // out of scope.
  if (QAction* chosen = ExecContextMenu(menu, event->globalPos())) {
    ContextualMenuItemSelected(chosen);
  }
}

QAction* ToolSidebar::ExecContextMenu(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }
