#pragma once

#include <QString>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <xcb/xcb.h>

// When the X server maps top-level windows, as a client of its own on that
// server sees it: the moment a window is mapped is the moment a desktop
// without a compositor shows it, whatever its program does next. It watches
// the root window for its children's maps on a thread of its own, from its
// making to its end; pop-ups (override-redirect windows) are left out.
class MapWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Nothing is watched, and `why` says why, when the display cannot be
  // reached.
  MapWatch(const QString& display, QString* why) {
    mConnection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(mConnection) != 0) {
      *why = "no connection to the X display " + display;
      return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(mConnection, root, XCB_CW_EVENT_MASK, &events);
    // A round trip: the server has the mask before any probe starts.
    free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    mThread = std::thread([this] { Watch(); });
  }

  ~MapWatch() {
    if (mThread.joinable()) {
      // Ends the thread's wait for the next event.
      shutdown(xcb_get_file_descriptor(mConnection), SHUT_RDWR);
      mThread.join();
    }
    xcb_disconnect(mConnection);
  }

  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

  // Milliseconds from `since` to the first map at or after it; 0 when none
  // was seen.
  double FirstMapAfter(Clock::time_point since) {
    const std::lock_guard lock(mMutex);
    for (const Clock::time_point map : mMaps)
      if (map >= since) return std::chrono::duration<double, std::milli>(map - since).count();
    return 0;
  }

 private:
  void Watch() {
    while (xcb_generic_event_t* event = xcb_wait_for_event(mConnection)) {
      const Clock::time_point now = Clock::now();
      if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
          reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0) {
        const std::lock_guard lock(mMutex);
        mMaps.push_back(now);
      }
      free(event);
    }
  }

  xcb_connection_t* mConnection = nullptr;
  std::thread mThread;
  std::mutex mMutex;
  std::vector<Clock::time_point> mMaps;
};
