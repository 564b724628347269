#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace quillora::app {

// The one rule for a window that closes: it is off the screen at once, but
// it is destroyed only once the outermost event being handled is over, since
// the handler that closed it, or the window system's code that called that
// handler, may still use it. Closed outside any event, it goes at once. The
// window table keeps its live windows by it, the Win32 layer its windows;
// Qt's deferred delete is the toolkit's own form of it.
template <typename Window> class ClosedWindows {
  public:
    // Marks the handling of one event for as long as it lives; events nest.
    class Event {
      public:
        explicit Event(ClosedWindows& closed) : closed_(closed) { ++closed_.depth_; }
        ~Event() {
            if (--closed_.depth_ == 0)
                closed_.destroy();
        }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

      private:
        ClosedWindows& closed_;
    };

    ClosedWindows() = default;
    ClosedWindows(const ClosedWindows&) = delete;
    ClosedWindows& operator=(const ClosedWindows&) = delete;
    ~ClosedWindows() { destroy(); }

    void add(std::unique_ptr<Window> window) {
        closed_.push_back(std::move(window));
        if (depth_ == 0)
            destroy();
    }

  private:
    // Destroying a window may close another, which comes back through add():
    // the list is taken first.
    void destroy() {
        const std::vector<std::unique_ptr<Window>> round = std::move(closed_);
        closed_.clear();
    }

    std::vector<std::unique_ptr<Window>> closed_;
    int depth_ = 0;
};

} // namespace quillora::app
