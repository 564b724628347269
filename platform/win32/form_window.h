#pragma once

#include "platform/win32/keyboard_focus.h"
#include "platform/win32/notice_tip.h"
#include "ui/input.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"

#include "platform/win32/windows_api.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quillora::win32 {

class ExampleWindow;
class Win32Platform;

// One open window of the program: a top-level window of a class of its own,
// its menu bar, BUTTON children for the push buttons and example windows for
// the example objects. The client area is painted from the core's paint list.
class FormWindow {
  public:
    FormWindow(Win32Platform& desktop, ui::LiveWindow& live);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Makes the window, of the given window class, with its menu and
    // controls, shows it in front and gives the focus to its first control.
    void create(const wchar_t* windowClass);
    // The window was closed: it keeps no live window from now on.
    void detach() { live_ = nullptr; }

    HWND hwnd() const { return hwnd_; }
    ui::LiveWindow* live() const { return live_; } // null once closed
    std::string_view name() const { return name_; }
    Win32Platform& desktop() const { return desktop_; }
    // The child window of a control, by description index; null for the
    // painted controls.
    HWND control(std::size_t index) const {
        return index < controls_.size() ? controls_[index] : nullptr;
    }
    std::size_t controlCount() const { return controls_.size(); }
    ExampleWindow* example(std::size_t control) const;
    HWND noticeTip() const { return tip_.window(); }

    void captionChanged(std::size_t control);
    void noticeChanged(std::size_t control);
    bool preTranslate(const MSG& msg) { return focus_.preTranslate(msg); }
    void setFocus(std::size_t control, ui::FocusReason reason) { focus_.set(control, reason); }
    // A mouse button went down on a control, which takes the focus itself.
    void pointerPressed() { focus_.pointerPressed(); }
    // Draws the focus cue over the control's own drawing in `dc`, whose
    // `client` is the control's client rectangle, when the control shows it.
    void drawFocusCue(HDC dc, const RECT& client, std::size_t control) const;
    // Opens an example object's page, as its double-click does.
    void openExample(std::size_t control);

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Kept with the window when it is created.
    void attach(HWND hwnd) { hwnd_ = hwnd; }

  private:
    void buildMenu(const ui::WindowDescription& description);
    void createControls(const ui::WindowDescription& description);
    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void command(WPARAM wParam, LPARAM lParam);

    Win32Platform& desktop_;
    ui::LiveWindow* live_; // null once closed
    std::string_view name_;
    HWND hwnd_ = nullptr;
    std::vector<HWND> controls_;              // by description index; null for graphical controls
    std::vector<std::string_view> menuItems_; // by menu identifier - firstMenuId
    HMENU menu_ = nullptr;
    ui::PaintList ops_;
    std::optional<unsigned> revision_;
    std::vector<std::unique_ptr<ExampleWindow>> examples_;
    NoticeTip tip_;
    KeyboardFocus focus_{*this};
};

} // namespace quillora::win32
