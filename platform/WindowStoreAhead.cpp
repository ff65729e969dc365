#include "platform/WindowStoreAhead.h"

#include "base/LargeBuffers.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>

namespace {

constexpr std::uintptr_t kPage = 4096;
// The worker looks whether it should stop after this much, so the window's
// thread never waits long for it.
constexpr std::uintptr_t kStep = 64 * kPage;

#ifdef MADV_POPULATE_WRITE
// [data, end) is the store's image, which need not start on a page.
void Fill(std::uintptr_t data, std::uintptr_t end, const std::atomic<bool>& stop) {
  const std::uintptr_t begin = data & ~(kPage - 1);
  // Resident first, a step per call, as a write would make them, without
  // writing: the kernel allocates and clears the pages without a trap each.
  for (std::uintptr_t at = begin; at < end; at += kStep) {
    if (stop.load(std::memory_order_relaxed)) return;
    // Refused (an older kernel): reading alone would only map each page
    // read-only, and the paint's write would trap again; leave it all.
    if (!LargeBuffers::FaultIn(reinterpret_cast<void*>(at), std::min(kStep, end - at))) return;
  }
  // Where the machine is virtual and keeps its own page tables beside the
  // system's, the first access of a page from user space still stops in
  // the hypervisor; one read of each page takes that here, for the window's
  // thread too, since the tables are the process's. Only the image's own
  // bytes are read: its first page may hold other memory before it.
  for (std::uintptr_t at = begin; at < end; at += kStep) {
    if (stop.load(std::memory_order_relaxed)) return;
    for (std::uintptr_t page = at; page < std::min(at + kStep, end); page += kPage)
      (void)*reinterpret_cast<const volatile unsigned char*>(std::max(page, data));
  }
}
#endif

}  // namespace

// Watches the window and its native window for what comes before its store
// is written, made again or destroyed: an expose or an update (the paint,
// which makes the store again if the window's size changed meanwhile), the
// window hidden or closed (on its way to being destroyed), its native
// window going. A resize alone changes nothing until the paint.
class WindowStoreAhead::Watch : public QObject {
 public:
  Watch(WindowStoreAhead* owner, QWidget* window) : mOwner(owner), mWindow(window), mHandle(window->windowHandle()) {
    mWindow->installEventFilter(this);
    if (mHandle) mHandle->installEventFilter(this);
  }
  ~Watch() override {
    if (mWindow) mWindow->removeEventFilter(this);
    if (mHandle) mHandle->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Hide:
      case QEvent::Close:
      case QEvent::Expose:
      case QEvent::UpdateRequest:
      case QEvent::Paint:
      case QEvent::PlatformSurface:
        mOwner->Stop();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  WindowStoreAhead* mOwner;
  QPointer<QWidget> mWindow;
  QPointer<QWindow> mHandle;
};

WindowStoreAhead::WindowStoreAhead(QWidget* window) {
#ifdef MADV_POPULATE_WRITE
  if (window == nullptr || !window->isWindow() || !window->isVisible()) return;
  QBackingStore* store = window->backingStore();
  if (store == nullptr) return;
  // The size the paint compares with: it keeps a store of the window's size.
  if (store->size() != window->size()) store->resize(window->size());
  QPaintDevice* device = store->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return;
  const auto* image = static_cast<const QImage*>(device);
  const auto data = reinterpret_cast<std::uintptr_t>(image->constBits());
  if (data == 0 || image->sizeInBytes() <= 0) return;
  const std::uintptr_t end = data + static_cast<std::uintptr_t>(image->sizeInBytes());
  mWatch = std::make_unique<Watch>(this, window);
  mWorker = std::thread([this, data, end] { Fill(data, end, mStop); });
#else
  (void)window;
#endif
}

WindowStoreAhead::~WindowStoreAhead() { Stop(); }

void WindowStoreAhead::Stop() {
  mStop.store(true, std::memory_order_relaxed);
  if (mWorker.joinable()) mWorker.join();
}
