#pragma once

#include "app/events.h"
#include "app/window_system.h"
#include "platform/qt/focus_cue_state.h"
#include "platform/qt/key_repeats.h"
#include "platform/qt/qt_form_window.h"

#include <map>
#include <memory>

namespace quillora::qt {

// Whether the compositor decides where windows go, whatever position the
// program asks for: true on Wayland.
bool placedByTheCompositor();

// Called once the event loop is over: on Wayland it ends the process at once
// with `status`, since Qt 6.4 can hang for good while it closes its
// connection to the compositor (its event thread waits in
// wl_display_read_events for a read that the main thread had prepared, and
// the main thread waits for that thread). The program keeps nothing that
// needs the toolkit's teardown. Elsewhere it returns.
void leaveBeforeToolkitTeardown(int status);

// The window system on Qt Widgets: one FormWindow per live window,
// whose widgets report what the user does to the attached event sink.
class QtWindowSystem : public app::WindowSystem {
  public:
    // Sets the application's style (see style.h) before any window exists.
    QtWindowSystem();
    ~QtWindowSystem() override;
    QtWindowSystem(const QtWindowSystem&) = delete;
    QtWindowSystem& operator=(const QtWindowSystem&) = delete;

    // Also watches every key and pointer press of the application for it.
    void attach(app::WindowEvents& events) override;

    FormWindow* window(std::string_view name) const;

    // app::WindowSystem
    void open(ui::LiveWindow& window) override;
    void raise(ui::LiveWindow& window) override;
    void captionChanged(ui::LiveWindow& window, std::size_t control) override;
    void noticeChanged(ui::LiveWindow& window, std::size_t control) override;
    void close(ui::LiveWindow& window) override;
    void quit() override;
    bool quitRequested() const { return quitRequested_; }

  private:
    // Every key and pointer press of the application, for the focus cue.
    std::unique_ptr<InputWatcher> inputs_;
    // A key held down presses once, in whichever window it goes on in.
    KeyRepeatFilter repeats_;
    std::map<const ui::LiveWindow*, FormWindow*> windows_;
    bool quitRequested_ = false;
};

} // namespace quillora::qt
