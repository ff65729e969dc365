#include "app/MainWindow.h"

#include "app/about/AboutWindow.h"
#include "app/Favorites.h"
#include "app/Feedback.h"
#include "app/FilterFieldKeys.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/ITool.h"
#include "app/MainMenuBar.h"
#include "app/widgets/PanelColors.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/ToolBadges.h"
#include "app/ToolRegistry.h"
#include "app/ToolSidebar.h"
#include "app/views/ToolView.h"
#include "app/TrayController.h"
#include "app/update/UpdateManager.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/MessageLine.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/SegmentedButton.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

// The panel that holds the tool views, each at the panel's full size. Its
// layout passes on what the shown view needs, so the window can make room.
class ToolPanelWidget : public QWidget {
 public:
  explicit ToolPanelWidget(QWidget* parent) : QWidget(parent), mLayout(new AnchorLayout(this, kDesign)) {}

  void Embed(ToolView* view) {
    mLayout->Place(view, QRect(QPoint(), kDesign), Anchors::kAll);
    view->Open();
  }

 private:
  static constexpr QSize kDesign{744, 716};
  AnchorLayout* mLayout;
};

namespace {

QPointer<MainWindow> gMainWindow;
std::optional<QList<QRect>> gTestDisplays;
std::optional<bool> gTestPlacesWindows;

constexpr int kDesignWidth = 1000;
constexpr int kDesignHeight = 800;
// Of the screen's available height, what the window leaves free at most:
// room for its title bar and a margin.
constexpr int kScreenHeightKept = 60;
// How far short of its display a frame may fall and still fill it (a
// maximised window may lose its borders).
constexpr int kFillSlack = 16;
// How long a window manager takes to finish a frame change, in ms.
constexpr int kFrameSettle = 250;
// How long, back from maximised, the window manager may take at most to
// draw a normal window's borders (one that draws them as it drew the
// maximised window's changes nothing to wait for), in ms.
constexpr int kRedrawnAtTheLatest = 3000;
// The view of the tool shown at opening is made after the window's first
// paint, or after this long when the window does not paint (a hidden
// desktop).
constexpr int kFirstViewAtTheLatest = 1000;
const QColor kGrey(128, 128, 128);
// The tool's description: a quieter grey than the title's, yet dark enough
// (light) or light enough (dark) to read against the window at 4.5 : 1.
const ColorPair kDescriptionText{QColor(96, 96, 96), QColor(160, 160, 160)};
// The sidebar's tool names in the dark appearance.
const QColor kHeartRed(255, 69, 58);

QList<ITool*> ToList(const std::vector<ITool*>& tools) { return QList<ITool*>(tools.begin(), tools.end()); }

}  // namespace

MainWindow* MainWindow::Instance() {
  if (!gMainWindow) {
    auto* window = new MainWindow();
    gMainWindow = window;
    // Placed before it is mapped, the window appears where and as large as
    // it will stay: moved once mapped, the display server would copy what
    // it shows and the window would jump.
    if (window->RestoreFrame()) {
      // Mapped maximised, an X window manager never saw the frame to go
      // back to; the window returns to it itself. A Wayland compositor
      // hands the size it was given before back itself, and a client that
      // sets its own size before the compositor has confirmed the normal
      // state ends its connection.
      window->mReturnToNormal = PlacesWindows();
      window->setWindowState(Qt::WindowMaximized);
      window->FitMinimumToContent();
      window->show();
    } else {
      window->show();
    }
    window->Opening();
  }
  return gMainWindow;
}

MainWindow* MainWindow::Existing() { return gMainWindow; }

MainWindow::MainWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Mossglint");
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setMaximumSize(32000, 32000);
  resize(kDesignWidth, kDesignHeight);
  setMenuBar(MainMenuBar::Instance()->CreateBarFor(this));
  CreateControls();
  AddMenuHandlers();
  mResizeDone = new QTimer(this);
  mResizeDone->setSingleShot(true);
  mResizeDone->setInterval(200);
  Guarded::Connect(mResizeDone, &QTimer::timeout, this, [this] { Resized(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  auto* content = new QWidget(this);
  setCentralWidget(content);
  mLayout = new AnchorLayout(content, {kDesignWidth, kDesignHeight});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const ColorPair& headerText = LabelText();

  mSidebar = new ToolSidebar(content);
  mSidebar->setObjectName("Sidebar");
  mLayout->Place(mSidebar, {0, 0, 232, 800}, leftTop | Qt::BottomEdge);
  Guarded::Connect(mSidebar, &ToolSidebar::FavoriteToggled, this, [this](ITool* tool) { ToggleFavorite(tool); });
  Guarded::Connect(mSidebar, &ToolSidebar::ToolChosen, this, [this](ITool* tool) { DisplayTool(tool); });

  mFilterField = new QLineEdit(content);
  mFilterField->setObjectName("FilterField");
  mFilterField->setMaxLength(std::numeric_limits<int>::max());
  mFilterField->setPlaceholderText("Filter tools");
  // The clear button comes once the window has painted (FinishControls).
  mLayout->Place(mFilterField, {12, 12, 208, 22}, leftTop);
  Guarded::Connect(mFilterField, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!mIgnoreFilter) PopulateList(text);
  });
  FilterFieldKeys::Install(mFilterField, mSidebar);

  mToolViewButton = new SegmentedButton(content);
  mToolViewButton->setObjectName("ToolViewButton");
  mToolViewButton->AddSegment("All", true);
  mToolViewButton->AddSegment("\u2665 Favorites");
  mToolViewButton->setToolTip("Show all tools or only your favorites");
  mToolViewButton->SetTabStop(false);
  mLayout->Place(mToolViewButton, {12, 46, 208, 24}, leftTop);
  Guarded::Connect(mToolViewButton, &SegmentedButton::Pressed, this, [this](int segment) {
    Settings::SetInteger("sidebarView", segment);
    Settings::Save();
    PopulateList(mFilterField->text());
  });

  mHeaderIcon = new Canvas(content);
  mHeaderIcon->setObjectName("HeaderIcon");
  mHeaderIcon->setFocusPolicy(Qt::NoFocus);
  mLayout->Place(mHeaderIcon, {256, 18, 36, 36}, leftTop);
  mHeaderIcon->PaintHandler = [this](QPainter& g) {
    if (mCurrentTool != nullptr) ToolBadges::Draw(g, 0, 0, 36, *mCurrentTool);
  };

  mFavoriteButton = new Canvas(content);
  mFavoriteButton->setObjectName("FavoriteButton");
  mFavoriteButton->setFocusPolicy(Qt::NoFocus);
  mFavoriteButton->setToolTip("Add to Favorites");
  mLayout->Place(mFavoriteButton, {948, 18, 32, 32}, Qt::RightEdge | Qt::TopEdge);
  mFavoriteButton->PaintHandler = [this](QPainter& g) {
    if (mCurrentTool == nullptr) return;
    const bool favorite = UpdateFavoriteTooltip();
    ToolBadges::DrawHeart(g, 0, 0, 28, favorite, favorite ? kHeartRed : kGrey);
  };
  mFavoriteButton->MouseDownHandler = [this](QPoint) {
    if (mCurrentTool != nullptr) ToggleFavorite(mCurrentTool);
    return true;
  };

  mTitleLabel = new QLabel(content);
  mTitleLabel->setObjectName("TitleLabel");
  mTitleLabel->setFont(Fonts::Named("System", 22, true));
  ApplyColorPair(mTitleLabel, QPalette::WindowText, headerText);
  mLayout->Place(mTitleLabel, {304, 14, 636, 28}, leftTop | Qt::RightEdge);

  mDescLabel = new QLabel(content);
  mDescLabel->setObjectName("DescLabel");
  // A long description is cut short rather than widen the window.
  MessageLine::Use(mDescLabel);
  ApplyColorPair(mDescLabel, QPalette::WindowText, headerText);
  mLayout->Place(mDescLabel, {304, 44, 636, 20}, leftTop | Qt::RightEdge);

  mToolPanel = new ToolPanelWidget(content);
  mToolPanel->setObjectName("ToolPanel");
  mLayout->Place(mToolPanel, {244, 72, 744, 716}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  mEmptyLabel = new QLabel("Choose a tool from the list.", content);
  mEmptyLabel->setObjectName("EmptyLabel");
  mEmptyLabel->setAlignment(Qt::AlignCenter);
  ApplyColorPair(mEmptyLabel, QPalette::WindowText, headerText);
  mLayout->Place(mEmptyLabel, {244, 380, 744, 20}, leftTop | Qt::RightEdge);

  // Tab goes from the filter into the list it narrows.
  setTabOrder(mFilterField, mSidebar);
}

void MainWindow::AddMenuHandlers() {
  auto bind = [this](const char* name, auto handler) {
    Guarded::Connect(MenuItem(name), &QAction::triggered, this, handler);
  };
  bind("FileOpenFile", [this] {
    if (ToolView* view = CurrentView()) view->OpenFile();
  });
  bind("HelpAboutMossglint", [] {
    AboutWindow* about = AboutWindow::Instance();
    about->show();
    about->raise();
    about->activateWindow();
  });
  bind("HelpCheckForUpdates", [] { UpdateManager::CheckNow(); });
  bind("HelpReportBug", [] { Feedback::Open("bug"); });
  bind("HelpSuggestTool", [] { Feedback::Open("suggestion"); });
  bind("ViewFilter", [this] {
    SetSidebarHidden(false);
    mFilterField->setFocus(Qt::ShortcutFocusReason);
  });
  bind("ViewToggleSidebar", [this] { SetSidebarHidden(!mSidebarHidden); });
  // Maximize is checked while the window is maximised, and then restores it
  // (changeEvent keeps the check with the state).
  MenuItem("WindowMaximize")->setCheckable(true);
  bind("WindowMaximize", [this] {
    if (isMaximized())
      showNormal();
    else
      showMaximized();
    MenuItem("WindowMaximize")->setChecked(isMaximized());
  });
  bind("WindowMinimize", [this] { showMinimized(); });
}

QAction* MainWindow::MenuItem(const QString& name) const { return MainMenuBar::Instance()->Item(name); }

QWidget* MainWindow::ToolPanel() const { return mToolPanel; }

ToolView* MainWindow::CurrentView() {
  MakeFirstView();
  return mCurrentView;
}

ToolView* MainWindow::CachedView(const QString& toolName) {
  MakeFirstView();
  return mViews.value(toolName, nullptr);
}

void MainWindow::Opening() {
  mViews.clear();
  ApplyColorPair(mDescLabel, QPalette::WindowText, kDescriptionText);
  mToolViewButton->SetSelectedSegment(static_cast<int>(Settings::GetInteger("sidebarView", 0)));
  if (Settings::GetInteger("sidebarHidden", 0) == 1) SetSidebarHidden(true);
  ITool* tool = ToolRegistry::Find(Settings::GetString("lastTool", ""));
  if (tool == nullptr && !ToolRegistry::All().empty()) tool = ToolRegistry::All().front();
  if (tool != nullptr && !mControlsFinished) {
    // Building the tool's view (its controls, their texts and layout) and
    // painting it was most of what the app did before its first picture:
    // that picture shows the window with the tool's name and description,
    // and the view comes right after it.
    ShowHeader(tool);
    // Until the view is there, nothing can open a file in it.
    MenuItem("FileOpenFile")->setEnabled(false);
    mFirstViewTool = tool;
    QTimer::singleShot(kFirstViewAtTheLatest, this, [this] { Guarded::Run([this] { MakeFirstView(); }); });
  } else if (tool != nullptr) {
    DisplayTool(tool);
  }
  PopulateList("");
  UpdateTitle();
}

void MainWindow::MakeFirstView() {
  if (ITool* tool = std::exchange(mFirstViewTool, nullptr)) DisplayTool(tool);
}

void MainWindow::FinishOpening() {
  if (mFirstViewTool == nullptr) return;
  MakeFirstView();
  // Painted now, ahead of whatever else waits in the event loop.
  if (isVisible()) mToolPanel->repaint();
}

QList<QRect> MainWindow::Displays() {
  if (gTestDisplays) return *gTestDisplays;
  QList<QRect> displays;
  if (QScreen* primary = QGuiApplication::primaryScreen()) displays.append(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) displays.append(screen->availableGeometry());
  return displays;
}

bool MainWindow::PlacesWindows() {
  if (gTestPlacesWindows) return *gTestPlacesWindows;
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void MainWindow::SetPlacesWindowsForTesting(std::optional<bool> places) { gTestPlacesWindows = places; }

void MainWindow::SetDisplaysForTesting(const QList<QRect>& displays) {
  if (displays.isEmpty())
    gTestDisplays.reset();
  else
    gTestDisplays = displays;
}

bool MainWindow::IsOnScreen(const QList<QRect>& displays, qint64 x, qint64 y) {
  for (const QRect& d : displays) {
    if (x >= d.left() - 50 && x < qint64(d.left()) + d.width() - 100 && y >= d.top() &&
        y < qint64(d.top()) + d.height() - 100)
      return true;
  }
  return false;
}

QRect MainWindow::FittedFrame(const QList<QRect>& displays, const QRect& frame, QMargins margins) {
  const QRect outer = frame.marginsAdded(margins);
  QRect area = displays.value(0, QRect(0, 0, kDesignWidth, kDesignHeight));
  qint64 most = 0;
  for (const QRect& display : displays) {
    const QRect shared = display.intersected(outer);
    const qint64 held = qint64(shared.width()) * shared.height();
    if (held > most) {
      most = held;
      area = display;
    }
  }
  const int sides = margins.left() + margins.right();
  const int ends = margins.top() + margins.bottom();
  const int width = std::max(kMinimumWidth, std::min(frame.width(), area.width() - sides));
  const int height =
      std::max(kMinimumHeight, std::min({frame.height(), area.height() - kScreenHeightKept, area.height() - ends}));
  // Too large for the display even so (a display below the minimum size):
  // its top-left corner, with the title bar, stays on it.
  auto place = [](int at, int extent, int start, int room) {
    return extent >= room ? start : std::clamp(at, start, start + room - extent);
  };
  return QRect(place(frame.x(), width + sides, area.left(), area.width()),
               place(frame.y(), height + ends, area.top(), area.height()), width, height);
}

QRect MainWindow::RestoredFrame(const QList<QRect>& displays, qint64 x, qint64 y, qint64 w, qint64 h, QSize current,
                                QMargins margins) {
  const QRect main = displays.value(0, QRect(0, 0, kDesignWidth, kDesignHeight));
  const qint64 availW = main.width();
  const qint64 availH = main.height();
  if (w >= kMinimumWidth && h >= kMinimumHeight && IsOnScreen(displays, x, y)) {
    // On a display, (x, y) fits an int; no window is larger than its
    // maximum size.
    const QRect saved(int(x), int(y), int(qMin<qint64>(w, 32000)), int(qMin<qint64>(h, 32000)));
    return FittedFrame(displays, saved, margins);
  }
  const qint64 width = qMax<qint64>(kMinimumWidth, qMin<qint64>(current.width(), availW));
  const qint64 height = qMax<qint64>(kMinimumHeight, qMin<qint64>(current.height(), availH - kScreenHeightKept));
  const qint64 left = main.left() + (availW - width) / 2;
  const qint64 top = main.top() + qMax<qint64>(0, (availH - height - kScreenHeightKept) / 2) + 10;
  return QRect(int(left), int(top), int(width), int(height));
}

QMargins MainWindow::FrameMargins() const {
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

bool MainWindow::RestoreFrame() {
  const QList<QRect> displays = Displays();
  const QMargins margins = FrameMargins();
  const bool placed = PlacesWindows();
  qint64 left = Settings::GetInteger("windowLeft", 0);
  qint64 top = Settings::GetInteger("windowTop", 0);
  if (!placed) {
    // The compositor places the window: only the size comes back, fitted
    // to the main display, and a position kept by a session that could
    // place windows neither counts nor rejects the frame.
    const QRect main = displays.value(0, QRect(0, 0, kDesignWidth, kDesignHeight));
    left = main.left();
    top = main.top();
  }
  const QRect frame =
      RestoredFrame(displays, left, top, Settings::GetInteger("windowWidth", 0),
                    Settings::GetInteger("windowHeight", 0), QSize(kDesignWidth, kDesignHeight), margins);
  // The position is the frame's, title bar included, as the settings keep
  // it; the size is the window's own. A maximised window has this frame to
  // go back to.
  // Where the compositor keeps the window within its screen, so does the
  // minimum size, which a resize never goes below.
  if (!placed) FitMinimumToContent();
  resize(placed ? frame.size() : frame.size().boundedTo(RoomLeftByCompositor()));
  if (placed) move(frame.topLeft());
  mNormalFrame = QRect(pos(), size());
  mEarlierNormalFrame = QRect();
  // Before the window is mapped its title bar and borders are unknown (the
  // window manager adds them): the frame is fitted again once they are.
  mFitOnceMapped = placed && margins.isNull();
  return Settings::GetInteger("windowMaximized", 0) == 1;
}

void MainWindow::FitRestoredFrame() {
  if (!mFitOnceMapped || !isVisible() || (windowState() & ~Qt::WindowActive) != Qt::WindowNoState) return;
  const QMargins margins = FrameMargins();
  if (margins.isNull()) return;
  mFitOnceMapped = false;
  const QRect fitted = FittedFrame(Displays(), QRect(pos(), size()), margins);
  // Only ever smaller: a window kept below its minimum on purpose stays so.
  if (fitted.size() != size()) resize(fitted.size().boundedTo(size()));
  if (fitted.topLeft() != pos()) move(fitted.topLeft());
}

void MainWindow::ReturnToNormalFrame(bool settled) {
  if (!mReturnToNormal || (windowState() & ~Qt::WindowActive) != Qt::WindowNoState) return;
  // Until the window manager has drawn a normal window's borders (a busy
  // one takes its time), the frame would be read, and placed, with the
  // maximised window's: a frame placed so ends up as far off as the
  // borders differ. A manager that draws both alike has nothing to wait for
  // but the time.
  const bool redrawn = !mReturnClock.isValid() || FrameMargins() != mMarginsLeavingMaximized ||
                       mReturnClock.elapsed() >= kRedrawnAtTheLatest;
  if (!redrawn) {
    // Looked at again then, or at the next change of the frame.
  } else if (QRect(pos(), size()) == mNormalFrame) {
    // The window manager may still move the frame a moment later: only a
    // frame that stays put has come back.
    if (settled) mReturnToNormal = false;
  } else if (++mReturnTries > 4) {
    // A window manager that insists on a frame of its own: that frame is
    // the window's.
    mReturnToNormal = false;
    return;
  } else {
    resize(mNormalFrame.size());
    move(mNormalFrame.topLeft());
  }
  if (mReturnToNormal) QTimer::singleShot(kFrameSettle, this, [this] { Guarded::Run([this] { FollowFrame(true); }); });
}

void MainWindow::FollowFrame(bool settled) {
  ReturnToNormalFrame(settled);
  if (mReturnToNormal) return;
  NoteNormalFrame();
  FitRestoredFrame();
}

void MainWindow::NoteNormalFrame() {
  if (!isVisible() || (windowState() & ~Qt::WindowActive) != Qt::WindowNoState) return;
  const QRect frame(pos(), size());
  if (frame == mNormalFrame) return;
  mEarlierNormalFrame = mNormalFrame;
  mNormalFrame = frame;
}

void MainWindow::SetSidebarHidden(bool hidden) {
  if (hidden == mSidebarHidden) return;
  int d = mLayout->DesignRect(mSidebar).width();
  if (hidden) d = -d;
  mSidebar->setVisible(!hidden);
  mFilterField->setVisible(!hidden);
  mToolViewButton->setVisible(!hidden);
  mLayout->Move(mHeaderIcon, mLayout->DesignRect(mHeaderIcon).translated(d, 0));
  for (QWidget* control : {static_cast<QWidget*>(mTitleLabel), static_cast<QWidget*>(mDescLabel),
                           static_cast<QWidget*>(mEmptyLabel), static_cast<QWidget*>(mToolPanel)}) {
    const QRect r = mLayout->DesignRect(control);
    mLayout->Move(control, QRect(r.left() + d, r.top(), r.width() - d, r.height()));
  }
  mSidebarHidden = hidden;
  MenuItem("ViewToggleSidebar")->setText(hidden ? "Show Sidebar" : "Hide Sidebar");
  Settings::SetInteger("sidebarHidden", hidden ? 1 : 0);
  Settings::Save();
  for (ToolView* view : mViews) view->ArrangeControls();
}

void MainWindow::DisplayTool(ITool* tool) {
  const QString key = tool->ToolName();
  ToolView* view = mViews.value(key, nullptr);
  // The tool already shown stays as it is: hiding and showing it again
  // would repaint all of it (two big texts, say, just as text handed to it
  // is on its way in) and take the focus out of it.
  if (mCurrentView != nullptr && mCurrentView != view) mCurrentView->setVisible(false);
  if (view == nullptr) {
    view = tool->CreateView();
    if (view == nullptr) return;
    mToolPanel->Embed(view);
    mViews.insert(key, view);
  }
  // A tool shown before the view of the first one was made takes its place.
  mFirstViewTool = nullptr;
  view->setVisible(true);
  view->ArrangeControls();
  mCurrentView = view;
  ShowHeader(tool);
  MenuItem("FileOpenFile")->setEnabled(view->CanOpenFile());
  if (Shell* shell = Shell::Instance()) shell->RefreshToolsMenuChecks();
}

void MainWindow::ShowHeader(ITool* tool) {
  mCurrentTool = tool;
  mEmptyLabel->setVisible(false);
  mTitleLabel->setText(tool->ToolName());
  mDescLabel->setText(tool->Description());
  mHeaderIcon->update();
  mFavoriteButton->update();
  UpdateFavoriteTooltip();
  UpdateTitle();
  // The tool restored at start-up is the one stored already: writing the
  // same file again would cost the start-up a disk sync.
  if (Settings::GetString("lastTool", "") != tool->ToolName()) {
    Settings::SetString("lastTool", tool->ToolName());
    Settings::Save();
  }
}

void MainWindow::ShowTool(const QString& toolName, const QString& text) {
  ITool* tool = ToolRegistry::Find(toolName);
  if (tool == nullptr) return;
  DisplayTool(tool);
  if (!text.isEmpty()) tool->ReceiveText(mCurrentView, text);
  mIgnoreFilter = true;
  mFilterField->setText("");
  mIgnoreFilter = false;
  PopulateList("");
}

QString MainWindow::CurrentToolName() const { return mCurrentTool != nullptr ? mCurrentTool->ToolName() : QString(); }

void MainWindow::ShowWindow() {
  // Back from minimised as it was, maximised or not. A Wayland compositor
  // never reports a window minimised, nor lets a client raise itself: the
  // window asks it for activation, which also brings a minimised window
  // back where the compositor allows it.
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void MainWindow::PopulateList(const QString& filter) {
  const bool noFilter = filter.trimmed().isEmpty();
  const std::vector<ITool*> candidates = noFilter ? ToolRegistry::All() : ToolRegistry::Search(filter);
  if (mToolViewButton->SelectedSegment() == 1) {
    const QString message = noFilter ? QStringLiteral("No favorites yet.|Click the heart on a tool|to add it here.")
                                     : "No favorites match.";
    mListing = {ToList(Favorites::SortedAmong(candidates)), false, message, mListing.Fills + 1};
  } else {
    mListing = {ToList(candidates), true, "No tools match", mListing.Fills + 1};
  }
  mSidebar->SetTools(mListing.Tools, mCurrentTool, mListing.Grouped, mListing.EmptyMessage);
}

void MainWindow::ToggleFavorite(ITool* tool) {
  Favorites::Toggle(tool->ToolName());
  if (Shell* shell = Shell::Instance()) {
    if (shell->StatusItem() != nullptr) shell->StatusItem()->Rebuild();
    shell->RebuildToolsMenu();
  }
  PopulateList(mFilterField->text());
  mFavoriteButton->update();
  UpdateFavoriteTooltip();
}

bool MainWindow::UpdateFavoriteTooltip() {
  if (mCurrentTool == nullptr) return false;
  const bool favorite = Favorites::IsFavorite(mCurrentTool->ToolName());
  mFavoriteButton->setToolTip(favorite ? "Remove from Favorites" : "Add to Favorites");
  return favorite;
}

void MainWindow::UpdateTitle() {
  setWindowTitle(mCurrentTool == nullptr ? QStringLiteral("Mossglint") : "Mossglint - " + mCurrentTool->ToolName());
}

void MainWindow::Resizing() {
  if (mCurrentView != nullptr) mCurrentView->ArrangeControls();
}

void MainWindow::Resized() {
  for (ToolView* view : mViews) view->ArrangeControls();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  Guarded::Run([this] { FollowFrame(); });
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    MenuItem("WindowMaximize")->setChecked(isMaximized());
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
    if ((windowState() & large) && !(before & large)) {
      // A window manager that maximises the window itself sends the new
      // frame before the new state, so the frame last taken for a normal
      // one may be the maximised one: it then fills its display.
      const QRect area = AvailableArea();
      const QSize noted = mNormalFrame.marginsAdded(FrameMargins()).size();
      if (mEarlierNormalFrame.isValid() && !area.isEmpty() && noted.width() >= area.width() - kFillSlack &&
          noted.height() >= area.height() - kFillSlack)
        mNormalFrame = mEarlierNormalFrame;
    }
    // Before the compositor answers the request with the new size.
    if (!PlacesWindows() && bool(before & large) != bool(windowState() & large))
      Guarded::Run([this] { FitMinimumToContent(); });
    if ((before & large) && !(windowState() & large) && mReturnToNormal) {
      mMarginsLeavingMaximized = FrameMargins();
      mReturnClock.start();
      QTimer::singleShot(0, this, [this] { Guarded::Run([this] { FollowFrame(); }); });
    }
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Guarded::Run([this] { FollowFrame(); });
  Guarded::Run([this] { Resizing(); });
  // Qt does not tell when a resize is over; the size staying put for a
  // moment counts as the end.
  mResizeDone->start();
}

bool MainWindow::event(QEvent* event) {
  // A layout request reaches the window whenever a view's needs may have
  // changed (another tool shown, a caption or font changed).
  if (event->type() == QEvent::LayoutRequest) Guarded::Run([this] { FitMinimumToContent(); });
  if (event->type() == QEvent::Paint && !mControlsFinished) {
    mControlsFinished = true;
    // After this paint, whose children are painted within it.
    QTimer::singleShot(0, this, [this] { Guarded::Run([this] { FinishControls(); }); });
  }
  return QMainWindow::event(event);
}

void MainWindow::FinishControls() {
  // The clear button's icon comes from the desktop's icon theme, whose first
  // look-up reads the theme's whole index: one of the largest pieces of
  // work before the first picture, for a button that shows only once the
  // field holds text.
  mFilterField->setClearButtonEnabled(true);
  FinishOpening();
}

QRect MainWindow::AvailableArea() const {
  if (gTestDisplays && !gTestDisplays->isEmpty()) return gTestDisplays->front();
  if (const QScreen* shown = screen()) return shown->availableGeometry();
  return {};
}

QSize MainWindow::AvailableSize() const {
  const QRect area = AvailableArea();
  if (area.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  // The title bar and borders come out of the screen's room too, and the
  // window never asks for more height than it opens with at most.
  const QSize frame = frameGeometry().size() - geometry().size();
  const int height = std::min(area.height() - frame.height(), area.height() - kScreenHeightKept);
  return QSize(area.width() - frame.width(), height).expandedTo(QSize(0, 0));
}

QSize MainWindow::RoomLeftByCompositor() const {
  const QRect area = AvailableArea();
  if (area.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  // A Wayland client sees its output whole, not the room the desktop's
  // panels leave: room for them is kept on both axes, besides the window's
  // own decoration.
  const QSize frame = frameGeometry().size() - geometry().size();
  return (area.size() - frame - QSize(kScreenHeightKept, kScreenHeightKept)).expandedTo(QSize(0, 0));
}

void MainWindow::KeepOnScreen() {
  if (!PlacesWindows()) return;
  const QRect area = AvailableArea();
  const QRect frame = frameGeometry();
  if (area.isEmpty() || frame.bottom() <= area.bottom()) return;
  move(frame.x(), std::max(area.top(), frame.y() - (frame.bottom() - area.bottom())));
}

void MainWindow::FitMinimumToContent() {
  // The designed minimum holds unless the content, its captions grown to
  // their text, no longer fits in it; messages never count (they elide).
  // Growth stops at the screen: a window larger than its screen cannot be
  // seen whole, whatever it holds.
  const QSize content = mLayout->minimumSize();
  const QWidget* bar = menuWidget();
  const int barHeight = bar != nullptr && !menuBar()->isNativeMenuBar() ? bar->sizeHint().height() : 0;
  const QSize grown = QSize(content.width(), content.height() + barHeight).boundedTo(AvailableSize());
  QSize needed = grown.expandedTo(QSize(kMinimumWidth, kMinimumHeight));
  if (!PlacesWindows()) {
    // A Wayland compositor ends the connection of a window that does not
    // take the maximised size it gave, and no client knows that size ahead:
    // there, a maximised window has no minimum (none at all: a zero one
    // would leave the layout's), and the screen bounds the designed one.
    needed = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ? QSize(1, 1)
                                                                          : needed.boundedTo(RoomLeftByCompositor());
  }
  if (needed == minimumSize()) return;
  const QSize before = size();
  setMinimumSize(needed);
  if (size() != before) {
    // Grown to hold the shown view: remember the size the user had, and
    // keep the whole window on the screen.
    if (!mSizeBeforeGrowth.isValid()) mSizeBeforeGrowth = before;
    mGrownSize = size();
    KeepOnScreen();
    return;
  }
  if (!mSizeBeforeGrowth.isValid()) return;
  if (size() != mGrownSize || isMaximized() || isFullScreen()) {
    // The user has sized the window since: that size is theirs.
    mSizeBeforeGrowth = QSize();
    return;
  }
  // A view that needs less gives back what the window grew for another.
  resize(mSizeBeforeGrowth.expandedTo(needed));
  mGrownSize = size();
  if (size() == mSizeBeforeGrowth) mSizeBeforeGrowth = QSize();
}

bool MainWindow::StoreFrame() {
  // The frame's position and the window's own size, as RestoreFrame takes
  // them; maximised, the frame it goes back to, and that it was maximised.
  const bool maximized = isMaximized();
  const QRect frame = maximized ? mNormalFrame : QRect(pos(), size());
  const bool keepFrame = frame.width() >= kMinimumWidth && frame.height() >= kMinimumHeight;
  if (!keepFrame && !maximized) {
    // Nothing of this frame is kept; the next start is not maximised.
    if (Settings::GetInteger("windowMaximized", 0) == 0) return false;
    Settings::SetInteger("windowMaximized", 0);
    return true;
  }
  if (keepFrame) {
    // Where the compositor places windows, the position is one Qt made up:
    // the one a session that could place the window kept stays.
    if (PlacesWindows()) {
      Settings::SetInteger("windowLeft", frame.x());
      Settings::SetInteger("windowTop", frame.y());
    }
    Settings::SetInteger("windowWidth", frame.width());
    Settings::SetInteger("windowHeight", frame.height());
  }
  Settings::SetInteger("windowMaximized", maximized ? 1 : 0);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Guarded::Run([this] {
    if (StoreFrame()) Settings::Save();
  });
  QMainWindow::closeEvent(event);
}
