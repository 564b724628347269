#pragma once

#include "ui/input.h"

#include "platform/win32/windows_api.h"

#include <cstddef>
#include <optional>

namespace quillora::win32 {

class FormWindow;

// A WM_KEYDOWN as the core's input rules see it.
ui::KeyPress keyPress(const MSG& msg);

// The keyboard and the focus in one form window: which control has the
// focus, Tab and Shift+Tab in the window's own focus order, the keys this
// layer takes before the dialog manager, and the control the focus goes
// back to when the window is activated again.
class KeyboardFocus {
  public:
    explicit KeyboardFocus(FormWindow& form) : form_(form) {}

    // The control with the keyboard focus, if it is one of this window's.
    std::optional<std::size_t> focused() const;
    void set(std::size_t control, ui::FocusReason reason);
    // The control the focus starts at, kept before the window is shown so
    // that its activation already gives the focus there.
    void keep(std::optional<std::size_t> control) { kept_ = control; }
    // Gives the kept control the focus.
    void giveToKept(ui::FocusReason reason);
    // Handles the keys that this layer decides itself before the dialog
    // manager sees them; true when the message is used up.
    bool preTranslate(const MSG& msg);
    // The window was left: the focused control is kept.
    void deactivated();
    // The window is active again: the kept control gets the focus back;
    // false when there is none.
    bool reactivated();

  private:
    void move(bool backwards);

    FormWindow& form_;
    std::optional<std::size_t> kept_; // the control to give the focus back to
};

} // namespace quillora::win32
