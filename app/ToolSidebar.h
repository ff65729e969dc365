#pragma once

#include "app/SidebarItem.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <optional>

class ITool;
class QAction;
class QMenu;
class QPainter;

// The sidebar's pixel arithmetic, apart from the widget so that it can be
// checked on its own. Everything is signed 64-bit; C++ integer division
// truncates toward zero, which is the rounding the layout is drawn with.
namespace SidebarGeometry {

// The band at the top that lies under the main window's filter field and
// all/favourites switch; the rows start below it.
inline constexpr qint64 kListTop = 84;
// Of that band, the part painted again over rows scrolled up into it.
inline constexpr qint64 kBandHeight = 80;
inline constexpr qint64 kHeaderHeight = 30;
inline constexpr qint64 kToolHeight = 32;
inline constexpr qint64 kBottomMargin = 8;
// Width of the scroll-bar strip at the right edge.
inline constexpr qint64 kScrollStrip = 14;
inline constexpr qint64 kMinThumb = 32;
// The heart zone runs from Width - 36 to the scroll-bar strip.
inline constexpr qint64 kHeartZone = 36;
// A tool's name starts here and ends at least this far before the heart
// zone, shortened with an ellipsis where it is longer.
inline constexpr qint64 kNameLeft = 46;
inline constexpr qint64 kNameGap = 4;
inline constexpr qint64 kWheelStep = 12;
// Room left above a row scrolled into view from above: its category header.
inline constexpr qint64 kRevealAbove = 30;

struct Thumb {
  qint64 Top = 0;
  qint64 Length = 0;
};

constexpr qint64 RowHeight(bool isHeader) { return isHeader ? kHeaderHeight : kToolHeight; }
// The width a tool's name may take in a control `width` wide.
constexpr qint64 NameRoom(qint64 width) { return width - kHeartZone - kNameGap - kNameLeft; }

// Largest scroll offset for rows of `contentHeight` in a control `height` high.
qint64 MaxScroll(qint64 contentHeight, qint64 height);
// Length of the scroll track, never below 1.
qint64 TrackHeight(qint64 height);
// Thumb of the scroll bar at offset `scroll`.
Thumb ThumbMetrics(qint64 contentHeight, qint64 height, qint64 scroll);
// Offset while the thumb is dragged to `y` (pressed `dragOffset` below its
// top); none when the thumb fills the track and cannot move.
std::optional<qint64> DragScroll(qint64 contentHeight, qint64 height, qint64 y, qint64 dragOffset);
// Offset that brings the row whose list top is `rowTop` into view.
qint64 EnsureVisibleScroll(qint64 rowTop, qint64 scroll, qint64 contentHeight, qint64 height);
// A click on the track moves by three quarters of the control's height.
constexpr qint64 PageStep(qint64 height) { return (height * 3) / 4; }

}  // namespace SidebarGeometry

// The custom-drawn list of tools at the left of the main window: category
// headers and tool rows, its own thin scroll bar, hover and selection
// marks, favourite hearts. It tells its owner which tool the user chose and
// on which tool the favourite mark was toggled; it never changes the
// favourites itself.
class ToolSidebar : public QWidget {
  Q_OBJECT

 public:
  explicit ToolSidebar(QWidget* parent = nullptr);

  // Replaces every row. `tools` in display order; `grouped` puts a category
  // header before each run of one category; `emptyMessage` ("|" between
  // lines) shows while there are no rows. The current tool's row becomes
  // the selected one and is scrolled into view when the current tool changed.
  virtual void SetTools(const QList<ITool*>& tools, ITool* currentTool, bool grouped, const QString& emptyMessage);

  // The keyboard's ways in from the filter field above the list.
  // Chooses, as a click on its row would, the first listed tool that is
  // named `filterText` (letter case and outer blanks aside), else the first
  // whose name holds every word of it, else the first tool row, and scrolls
  // it into view; false when no tool is listed. The rows keep their order.
  bool ChooseFirstTool(const QString& filterText = QString());
  // Takes the keyboard focus; with no listed row marked as the current tool,
  // Down's first step is taken too, choosing the first tool row.
  void EnterFromFilter();

 signals:
  void ToolChosen(ITool* tool);
  void FavoriteToggled(ITool* tool);

 protected:
  // Qt events, translated into the handlers below.
  // A tool's name shortened in its row shows whole in the row's tool tip.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  // Shows the contextual menu and returns the chosen item, or null. Tests
  // replace it, since a real popup runs its own event loop.
  virtual QAction* ExecContextMenu(QMenu& menu, const QPoint& globalPos);

  // True claims the press so that its drag and release come here too.
  bool MouseDown(qint64 x, qint64 y, bool contextual);
  void MouseDrag(qint64 x, qint64 y);
  void MouseUp(qint64 x, qint64 y);
  void MouseMove(qint64 x, qint64 y);
  void MouseExit();
  // A positive delta moves toward the end of the list. Always handled.
  bool MouseWheel(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY);
  // Handles the Up and Down arrows only.
  bool KeyDown(int key);
  // Fills `base` for a tool row; false shows no menu.
  bool ConstructContextualMenu(QMenu& base, qint64 x, qint64 y);
  bool ContextualMenuItemSelected(const QAction* item);
  void Paint(QPainter& g);

 private:
  friend class ToolSidebarProbe;  // tests read the row state

  void Choose(qint64 index);
  qint64 ContentHeight() const;
  void EnsureVisible(qint64 index);
  qint64 ItemAt(qint64 y) const;
  qint64 MaxScroll() const;
  void ThumbMetrics(qint64& thumbTop, qint64& thumbHeight) const;
  qint64 TrackHeight() const;
  // `name` as a tool row on `device` shows it: whole, or cut short with an
  // ellipsis to end before the heart zone.
  QString ShownName(const QString& name, const QPaintDevice* device) const;

  ITool* mContextTool = nullptr;
  bool mDraggingThumb = false;
  qint64 mDragOffset = 0;
  QString mEmptyMessage;
  qint64 mHover = -1;
  QList<SidebarItem> mItems;
  qint64 mScroll = 0;
  qint64 mSelected = -1;
  QString mSelectedName;
  QList<qint64> mTops;

  // Whether the press being handled was claimed by MouseDown.
  bool mPressClaimed = false;
  // Wheel motion smaller than one notch, kept for the next event.
  int mWheelRemainder = 0;
};
