#pragma once

#include <QWidget>

#include <functional>

namespace quillora::qt {

// Tells a window when the frame that an X11 window manager puts around it
// may have come: the manager sets the window's _NET_FRAME_EXTENTS and puts
// the window into the frame, a property change and a configure notify that
// the toolkit turns into no event of its own. `arrived` runs on the window
// thread once the toolkit has handled each such event of `window`, until
// the watch is destroyed. Elsewhere than on X11 it never runs.
class FrameArrival {
  public:
    FrameArrival(QWidget& window, std::function<void()> arrived);
    ~FrameArrival();
    FrameArrival(const FrameArrival&) = delete;
    FrameArrival& operator=(const FrameArrival&) = delete;

  private:
    friend class FrameEvents;
    QWidget& window_;
    std::function<void()> arrived_;
};

} // namespace quillora::qt
