#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class AnchorLayout;
class Canvas;
class ITool;
class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class SegmentedButton;
class ToolPanelWidget;
class ToolSidebar;
class ToolView;

// The application's main window: the sidebar of tools with its filter and
// all/favourites switch on the left, the current tool's header and view on
// the right. Views are made on a tool's first showing and kept.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 940;
  static constexpr int kMinimumHeight = 680;

  // The open main window, or a new one (opened and shown) when none is.
  static MainWindow* Instance();
  // The open main window, or null.
  static MainWindow* Existing();

  ~MainWindow() override;

  // Shows the named tool (ignoring case; nothing for an unknown name) and
  // hands it `text` when that is not empty. The filter is emptied.
  void ShowTool(const QString& toolName, const QString& text);
  // The current tool's name, empty for none.
  QString CurrentToolName() const;
  // Makes the window visible, restored and in front.
  void ShowWindow();
  // Puts the window's frame into the settings, as the next start restores
  // it: its position and size, or, maximised, the frame it returns to and
  // that it was maximised. Saves nothing; false when nothing changed.
  bool StoreFrame();

  void DisplayTool(ITool* tool);
  void PopulateList(const QString& filter);
  void ToggleFavorite(ITool* tool);
  void UpdateTitle();
  void SetSidebarHidden(bool hidden);
  bool SidebarHidden() const { return mSidebarHidden; }

  // Lays out the current view while the size changes, and every view once
  // the change is over.
  void Resizing();
  void Resized();

  // The window's frame from the saved settings (its position, title bar
  // included, and the window's own size), or centred on the main display.
  // `displays` are the displays' available areas, the main display first;
  // `margins` what the window system draws around the window (title bar,
  // borders), when known. A saved frame comes back as FittedFrame puts it.
  static QRect RestoredFrame(const QList<QRect>& displays, qint64 x, qint64 y, qint64 width, qint64 height,
                             QSize current, QMargins margins = {});
  // `frame` (the frame's position, the window's own size) whole on the
  // display that holds most of it (the main display when none holds any):
  // left as it is when it fits, otherwise shrunk to the display and moved
  // onto it, its margins included. Its height stays within the display's
  // height less the room kept for a title bar.
  static QRect FittedFrame(const QList<QRect>& displays, const QRect& frame, QMargins margins);
  // Whether a window with its top-left corner at (x, y) can be reached.
  static bool IsOnScreen(const QList<QRect>& displays, qint64 x, qint64 y);
  // Tests: the displays' available areas instead of the real screens'.
  static void SetDisplaysForTesting(const QList<QRect>& displays);
  // Whether the application may place its windows: not under Wayland, where
  // the compositor alone does and a window's position is never known.
  static bool PlacesWindows();
  // Tests: the answer PlacesWindows gives, or the platform's again (null).
  static void SetPlacesWindowsForTesting(std::optional<bool> places);
  // Whether the window still moves its frame into place itself: back from
  // maximised to the frame it came up with, or fitted onto the display
  // once the window manager's borders are known.
  bool PlacingFrame() const { return mReturnToNormal || mFitOnceMapped; }

  // What the sidebar was last filled with.
  struct Listing {
    QList<ITool*> Tools;
    bool Grouped = false;
    QString EmptyMessage;
    int Fills = 0;  // how many times it was filled
  };
  const Listing& SidebarListing() const { return mListing; }

  // The window's controls.
  ToolSidebar* Sidebar() const { return mSidebar; }
  QLineEdit* FilterField() const { return mFilterField; }
  SegmentedButton* ToolViewButton() const { return mToolViewButton; }
  Canvas* HeaderIcon() const { return mHeaderIcon; }
  Canvas* FavoriteButton() const { return mFavoriteButton; }
  QLabel* TitleLabel() const { return mTitleLabel; }
  QLabel* DescLabel() const { return mDescLabel; }
  QWidget* ToolPanel() const;
  QLabel* EmptyLabel() const { return mEmptyLabel; }
  // The menu item of that name, shared by every window.
  QAction* MenuItem(const QString& name) const;
  // Once the window has painted: makes the view of the tool shown at
  // opening, when it is still to come, and paints it at once. Start-up calls
  // it before the application's opening, so the view does not wait for the
  // status item and the update check; the window calls it itself too.
  void FinishOpening();
  // The current tool's view. The view of the tool shown at opening is made
  // once the window has painted; asking for a view makes it at once.
  ToolView* CurrentView();
  // The view made for a tool so far, or null.
  ToolView* CachedView(const QString& toolName);

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  MainWindow();
  void CreateControls();
  void AddMenuHandlers();
  // What the first picture does not show, added once it is painted.
  void FinishControls();
  void Opening();
  // Makes the view of the tool shown at opening, when it is still to come.
  void MakeFirstView();
  // The tool's name, description and badges in the window's header, and
  // the tool stored as the last one.
  void ShowHeader(ITool* tool);
  // Puts the window where the settings say, and says whether it comes back
  // maximised.
  bool RestoreFrame();
  // What the window system draws around the window; null until it is known
  // (once the window is mapped, under a window manager that decorates it).
  QMargins FrameMargins() const;
  // The restored frame placed before the window manager's margins were
  // known: once they are, the whole frame, title bar included, is fitted
  // onto the display.
  void FitRestoredFrame();
  // Remembers the frame to go back to from maximised.
  void NoteNormalFrame();
  // Back from maximised, puts the window at the frame it had before, when
  // the window manager does not (the window came up maximised).
  // `settled`: the frame has not changed for a while.
  void ReturnToNormalFrame(bool settled);
  // Follows a change of the window's frame, or (`settled`) its staying
  // put: the three above.
  void FollowFrame(bool settled = false);
  // Grows the window's minimum size past the designed one when the shown
  // content needs more, never past the screen; back to the designed one when
  // it no longer does, and the window back to the size it had before it grew
  // unless the user has sized it since.
  void FitMinimumToContent();
  // The available area of the window's screen (of the first display given
  // for tests); empty when unknown.
  QRect AvailableArea() const;
  // The room the window's screen leaves for it.
  QSize AvailableSize() const;
  // On Wayland, the most the window may take of its screen.
  QSize RoomLeftByCompositor() const;
  // Moves the window up as far as its frame passes the available area's
  // bottom, never past its top.
  void KeepOnScreen();
  // The heart's tooltip says what pressing it does for the current tool;
  // returns whether that tool is a favourite.
  bool UpdateFavoriteTooltip();
  static QList<QRect> Displays();

  QMap<QString, ToolView*> mViews;
  Listing mListing;
  ITool* mCurrentTool = nullptr;
  ToolView* mCurrentView = nullptr;
  // The tool shown at opening while its view is still to be made.
  ITool* mFirstViewTool = nullptr;
  bool mIgnoreFilter = false;
  bool mSidebarHidden = false;
  bool mControlsFinished = false;
  // Set from the restore until the frame has been fitted with its margins.
  bool mFitOnceMapped = false;
  // The frame (position, title bar included, and the window's own size) the
  // window had when last neither maximised, minimised nor full screen, and
  // the one before it: the window manager may report the maximised size a
  // moment before the state that explains it.
  QRect mNormalFrame;
  QRect mEarlierNormalFrame;
  // Set while the window, restored maximised, has not yet gone back to its
  // normal frame; the tries so far; the title bar and borders it had as it
  // left maximised, and since when.
  bool mReturnToNormal = false;
  int mReturnTries = 0;
  QMargins mMarginsLeavingMaximized;
  QElapsedTimer mReturnClock;

  AnchorLayout* mLayout = nullptr;
  ToolSidebar* mSidebar = nullptr;
  QLineEdit* mFilterField = nullptr;
  SegmentedButton* mToolViewButton = nullptr;
  Canvas* mHeaderIcon = nullptr;
  Canvas* mFavoriteButton = nullptr;
  QLabel* mTitleLabel = nullptr;
  QLabel* mDescLabel = nullptr;
  ToolPanelWidget* mToolPanel = nullptr;
  QLabel* mEmptyLabel = nullptr;
  QTimer* mResizeDone = nullptr;
  // Set while the window is larger than the user made it because a view
  // needed more: the size it had before, and the size it grew to.
  QSize mSizeBeforeGrowth;
  QSize mGrownSize;
};
