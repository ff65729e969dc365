/*
 * Wraps a function that makes an icon in an icon engine that calls it at the first question and
 * answers from the result. Engines cloned from one another hold the same Made, so whichever is
 * asked first makes the icon for all of them. Reading goes through Icon() and changing through
 * Own(), which first separates a shared engine from the others.
 */
#include "app/widgets/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>
#include <utility>

namespace DeferredIcon {

namespace {

// The icon once made, shared by an icon and the copies Qt makes of its
// engine until one is changed.
struct Made {
  std::function<QIcon()> make;
  std::optional<QIcon> icon;

  QIcon& Get() {
    if (!icon) {
      // An empty function gives a null icon, which still counts as made.
      icon = make ? make() : QIcon();
      // Dropping the function frees whatever it captured.
      make = nullptr;
    }
    return *icon;
  }
};

class Engine : public QIconEngine {
 public:
  explicit Engine(std::shared_ptr<Made> made) : mMade(std::move(made)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    Own().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    Own().addFile(fileName, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  QString iconName() override { return Icon().name(); }
  bool isNull() override { return Icon().isNull(); }
  // Copying asks nothing of the icon, so an unmade one stays unmade.
  QIconEngine* clone() const override { return new Engine(mMade); }

 private:
  QIcon& Icon() { return mMade->Get(); }

  // A change goes to this icon's own copy, never to the copies sharing it.
  QIcon& Own() {
    // With two engines on one Made, the count is 2: the icon is made if need be, and this engine
    // moves to a new Made holding a copy, with no function left to run. A sole owner changes its
    // Made in place.
    if (mMade.use_count() > 1) mMade = std::make_shared<Made>(Made{nullptr, mMade->Get()});
    return mMade->Get();
  }

  std::shared_ptr<Made> mMade;
};

}  // namespace

QIcon Make(std::function<QIcon()> make) {
  return QIcon(new Engine(std::make_shared<Made>(Made{std::move(make), std::nullopt})));
}

}  // namespace DeferredIcon
