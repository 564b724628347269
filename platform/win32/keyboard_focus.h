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
// focus, Tab and Shift+Tab in the core's focus order, the keys this layer
// takes before the dialog manager, the control the focus goes back to when
// the window is activated again, and whether the focused control shows the
// focus cue. That last follows the program's ui::FocusCueRule rather than
// the system's keyboard-cue state, which not every Windows keeps.
class KeyboardFocus {
  public:
    explicit KeyboardFocus(FormWindow& form) : form_(form) {}

    // The control with the keyboard focus, if it is one of this window's.
    std::optional<std::size_t> focused() const;
    // Gives the control the focus; the reason is an input of the focus cue,
    // and the control draws itself again even where it had the focus already.
    void set(std::size_t control, ui::FocusReason reason);
    // Whether the control has the focus and shows the cue.
    bool showsCue(std::size_t control) const;
    // A mouse button went down on one of the window's controls, which then
    // takes the focus itself: the cue goes.
    void pointerPressed();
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
    // The window is active again: the kept control gets the focus back,
    // with the cue as the program's last input left it; false when there is
    // none.
    bool reactivated();

  private:
    void repaint(std::optional<std::size_t> control) const;

    FormWindow& form_;
    std::optional<std::size_t> kept_; // the control to give the focus back to
};

} // namespace quillora::win32
