#include "platform/WindowStoreAhead.h"
#include "tests/support/WaitScale.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

// A window with some of everything a first paint draws: a background, text,
// a child filling its own rectangle, lines and a gradient. Nothing in it
// takes focus or blinks, so two of them paint the same.
class SampleWindow : public QWidget {
 public:
  explicit SampleWindow(QSize size) {
    resize(size);
    auto* label = new QLabel("Store ahead: \U0001F600 \u00e9\u00e8 \u4e2d\u6587", this);
    label->setGeometry(10, 10, 300, 30);
    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(40, 120, 200));
    panel->setPalette(palette);
    panel->setGeometry(20, 60, 120, 80);
    installEventFilter(&mPaints);
  }
  int Paints() const { return mPaints.count; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(200, 60, 60, 128));
    painter.fillRect(QRect(160, 60, width() - 180, height() - 80), gradient);
    painter.setPen(QPen(Qt::darkGreen, 3));
    painter.drawLine(0, height() - 1, width() - 1, 0);
  }

 private:
  struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  } mPaints;
};

// Turns the event loop until the window has painted once.
::testing::AssertionResult WaitForFirstPaint(const SampleWindow& window) {
  const int limitMs = TestTiming::Scaled(60'000);
  QElapsedTimer elapsed;
  elapsed.start();
  while (window.Paints() == 0) {
    if (elapsed.elapsed() >= limitMs) return ::testing::AssertionFailure() << "the window did not paint";
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return ::testing::AssertionSuccess();
}

const QImage* StoreImage(QWidget& window) {
  QBackingStore* store = window.backingStore();
  if (store == nullptr || store->paintDevice() == nullptr || store->paintDevice()->devType() != QInternal::Image)
    return nullptr;
  return static_cast<const QImage*>(store->paintDevice());
}

// The first picture of a window Qt alone made the store for.
QImage PaintedByQtAlone(QSize size) {
  SampleWindow window(size);
  window.show();
  EXPECT_TRUE(WaitForFirstPaint(window));
  const QImage* image = StoreImage(window);
  return image != nullptr ? image->copy() : QImage();
}

TEST(WindowStoreAheadTest, FirstPaintUsesTheStoreMadeAheadAndDrawsTheSame) {
  for (const QSize size : {QSize(1000, 800), QSize(333, 257)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    const QImage expected = PaintedByQtAlone(size);
    ASSERT_FALSE(expected.isNull());

    SampleWindow window(size);
    window.show();
    const uchar* made = nullptr;
    {
      const WindowStoreAhead ahead(&window);
      ASSERT_NE(StoreImage(window), nullptr);
      EXPECT_EQ(window.backingStore()->size(), size);
      made = StoreImage(window)->constBits();
    }
    EXPECT_EQ(window.Paints(), 0);
    ASSERT_TRUE(WaitForFirstPaint(window));
    // Drawn into the store made ahead, not into a second one.
    EXPECT_EQ(StoreImage(window)->constBits(), made);
    EXPECT_EQ(StoreImage(window)->copy(), expected);
  }
}

TEST(WindowStoreAheadTest, WindowResizedBeforeItsPaintGetsAStoreOfItsNewSize) {
  const QImage expected = PaintedByQtAlone(QSize(420, 310));
  SampleWindow window(QSize(640, 480));
  window.show();
  {
    const WindowStoreAhead ahead(&window);
    // As a saved frame does while the window is still being built.
    window.resize(420, 310);
  }
  ASSERT_TRUE(WaitForFirstPaint(window));
  EXPECT_EQ(window.backingStore()->size(), QSize(420, 310));
  EXPECT_EQ(StoreImage(window)->copy(), expected);
}

TEST(WindowStoreAheadTest, AnEventLoopTurnedWhileTheStoreIsReadiedStopsTheWorkerFirst) {
  // A store of some 20 MB keeps the worker busy well past the paint, which
  // frees the store it reads, since the window has grown meanwhile; as a
  // modal problem report's event loop would do inside the scope.
  const QSize grown(2600, 2100);
  const QImage expected = PaintedByQtAlone(grown);
  for (int round = 0; round < 3; ++round) {
    SampleWindow window(QSize(2500, 2000));
    window.show();
    const WindowStoreAhead ahead(&window);
    window.resize(grown);
    ASSERT_TRUE(WaitForFirstPaint(window));
    EXPECT_EQ(window.backingStore()->size(), grown);
    EXPECT_EQ(StoreImage(window)->copy(), expected);
  }
}

TEST(WindowStoreAheadTest, LeavesWidgetsThatAreNotShownWindowsAlone) {
  SampleWindow hidden(QSize(300, 200));
  { const WindowStoreAhead ahead(&hidden); }
  EXPECT_EQ(hidden.backingStore(), nullptr);

  SampleWindow window(QSize(300, 200));
  auto* child = new QWidget(&window);
  child->resize(50, 50);
  window.show();
  ASSERT_TRUE(WaitForFirstPaint(window));
  const uchar* painted = StoreImage(window)->constBits();
  { const WindowStoreAhead ahead(child); }
  { const WindowStoreAhead ahead(nullptr); }
  EXPECT_EQ(StoreImage(window)->constBits(), painted);
  EXPECT_EQ(window.backingStore()->size(), QSize(300, 200));
}

}  // namespace
