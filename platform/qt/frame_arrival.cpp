/*
 * Calls a function back after an X property or configure event has come for a widget's window.
 * Under xcb, each FrameArrival lists itself with one shared event filter, which stays installed
 * while any watch is listed. The filter matches events to watches by window id and queues the
 * callback.
 */
#include "platform/qt/frame_arrival.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xproto.h>

#include <algorithm>
#include <vector>

namespace quillora::qt {

// The X events of the application, before the toolkit handles them.
class FrameEvents : public QAbstractNativeEventFilter {
  public:
    static FrameEvents& instance() {
        static FrameEvents events;
        return events;
    }

    void add(FrameArrival* watch) {
        if (watches_.empty())
            QCoreApplication::instance()->installNativeEventFilter(this);
        watches_.push_back(watch);
    }
    void remove(FrameArrival* watch) {
        watches_.erase(std::remove(watches_.begin(), watches_.end(), watch), watches_.end());
        // A watch may outlive the application object, and then there is nothing to remove the
        // filter from.
        if (watches_.empty() && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const xcb_window_t window = windowOf(*static_cast<const xcb_generic_event_t*>(message));
        // The queued call carries its own copy of the callback, and Qt drops it if the widget is
        // destroyed first.
        for (FrameArrival* watch : watches_) {
            const QWindow* handle = watch->window_.windowHandle();
            if (window == 0 || !handle || handle->winId() != window)
                continue;
            // The toolkit reads the frame anew only once it has handled the
            // event, so the watch hears of it after that.
            QMetaObject::invokeMethod(
                &watch->window_, [arrived = watch->arrived_] { arrived(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    static xcb_window_t windowOf(const xcb_generic_event_t& event) {
        // The top bit marks events sent by another client: 150 becomes 22, XCB_CONFIGURE_NOTIFY.
        switch (event.response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY:
            return reinterpret_cast<const xcb_property_notify_event_t&>(event).window;
        case XCB_CONFIGURE_NOTIFY:
            return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window;
        default:
            return 0;
        }
    }

    std::vector<FrameArrival*> watches_;
};

FrameArrival::FrameArrival(QWidget& window, std::function<void()> arrived)
    : window_(window), arrived_(std::move(arrived)) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        FrameEvents::instance().add(this);
}

// On other platforms the watch was never added, so this erases nothing.
FrameArrival::~FrameArrival() { FrameEvents::instance().remove(this); }

} // namespace quillora::qt
