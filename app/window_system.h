#pragma once

#include "app/events.h"
#include "ui/live_window.h"

#include <cstddef>

namespace quillora::app {

// The window system as the window table needs it: a few calls, each about
// one live window. Each platform layer implements it, keeps its own widgets
// for the live windows it was given and reports the user's actions back to
// the program by name.
class WindowSystem {
  public:
    WindowSystem() = default;
    virtual ~WindowSystem() = default;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Where the windows send the user's actions: the program, attached once
    // before the first window opens. Until then they go nowhere.
    virtual void attach(WindowEvents& events) { events_ = &events; }
    WindowEvents& events() const { return *events_; }

    // Builds the top-level window and its controls for a new live window,
    // shows it at its described place, makes it active and puts the focus
    // on its first control in Tab order. The window belongs to no other:
    // where the desktop places windows itself, it goes where the desktop
    // puts a new window.
    virtual void open(ui::LiveWindow& window) = 0;

    // Makes an open window the active one, in front of the others, back at
    // its normal size if it was minimised.
    virtual void raise(ui::LiveWindow& window) = 0;

    // A label's caption changed; its window repaints that label.
    virtual void captionChanged(ui::LiveWindow& window, std::size_t control) = 0;

    // A control's notice (LiveWindow::notice) was set, or set again by a
    // further failure, or cleared. The platform shows a set notice at that
    // control, where the user is looking, visible without hovering, and
    // tells assistive tools that it appeared; it stays the control's
    // description until cleared. Nothing stops the program.
    virtual void noticeChanged(ui::LiveWindow& window, std::size_t control) = 0;

    // Takes the window off the screen at once. The live window stays valid
    // until the event being handled is over, but the platform must not use
    // it after this call.
    virtual void close(ui::LiveWindow& window) = 0;

    // The program is over: leave the event loop with exit status 0.
    virtual void quit() = 0;

  private:
    NoWindowEvents nowhere_;
    WindowEvents* events_ = &nowhere_;
};

} // namespace quillora::app
