#pragma once

#include "platform/win32/accessible.h"
#include "platform/win32/client_scroll.h"
#include "platform/win32/keyboard_focus.h"
#include "platform/win32/notice_tip.h"
#include "ui/input.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"
#include "ui/system_colours.h"

#include "platform/win32/windows_api.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::win32 {

class ExampleWindow;
class Win32WindowSystem;

// One open window of the program: a top-level window of a class of its own,
// its menu bar, BUTTON children for the push buttons and example windows for
// the example objects. The client area is painted from the core's paint list.
class FormWindow {
  public:
    FormWindow(Win32WindowSystem& windowSystem, ui::LiveWindow& live);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Makes the window, of the given window class, with its menu and
    // controls, shows it in front and gives the focus to its first control.
    // False, with nothing made, where Windows refuses the window.
    bool create(const wchar_t* windowClass);
    // The window was closed: it keeps no live window from now on.
    void detach() { live_ = nullptr; }

    HWND hwnd() const { return hwnd_; }
    ui::LiveWindow* live() const { return live_; } // null once closed
    std::string_view name() const { return name_; }
    Win32WindowSystem& windowSystem() const { return windowSystem_; }
    // The resolution the window is laid out at: the system's when it opens,
    // then that of the monitor it was moved to (WM_DPICHANGED).
    int dpi() const { return dpi_; }
    // Lays the window out again at `dpi` and gives it the rectangle `frame`,
    // in screen pixels, frame included.
    void dpiChanged(int dpi, const RECT& frame);
    // The child window of a control, by description index; null for the
    // painted controls.
    HWND control(std::size_t index) const {
        return index < controls_.size() ? controls_[index] : nullptr;
    }
    std::size_t controlCount() const { return controls_.size(); }
    ExampleWindow* example(std::size_t control) const;
    HWND noticeTip() const { return tip_.window(); }
    HWND shownNotice() const { return tip_.shownWindow(); }
    // Takes a notice shown at its control off the screen.
    void hideNotice() { tip_.hide(); }
    // What assistive tools were told last, as an alert.
    const std::wstring& announcement() const { return announcement_; }
    // The window's items as its client object's children, in reading order
    // (form_accessible_source.cpp). Made again only once a caption, a
    // notice, the resolution or the scrolling changed; until then the same.
    const std::vector<AccessibleChild>& accessibleChildren() const;

    void captionChanged(std::size_t control);
    // The desktop's colours changed: everything is painted again in them.
    void coloursChanged();
    void noticeChanged(std::size_t control);
    bool preTranslate(const MSG& msg) { return focus_.preTranslate(msg); }
    void setFocus(std::size_t control, ui::FocusReason reason) { focus_.set(control, reason); }
    // A mouse button went down on a control, which takes the focus itself.
    void pointerPressed() { focus_.pointerPressed(); }
    // Draws the focus cue over the control's own drawing in `dc`, whose
    // `client` is the control's client rectangle, when the control shows it.
    void drawFocusCue(HDC dc, const RECT& client, std::size_t control) const;
    // The client area's paint list, in described coordinates, made anew
    // when the window changed.
    const ui::PaintList& content();
    // Draws the client area's content into `dc` with the described point
    // `at` at its top-left corner: an example object paints what lies
    // under its box with it.
    void paintContent(HDC dc, POINT at);
    // Opens an example object's page, as its double-click does.
    void openExample(std::size_t control);
    // How far the client area is scrolled: the described point at its
    // top-left corner. (0, 0) unless the window is larger than its screen's
    // work area, which cuts it and gives it scroll bars.
    POINT scrolled() const { return scroll_.at(); }
    // Scrolls so that the whole of a windowed control shows, where it can.
    void scrollIntoView(std::size_t control);
    // Scrolls by an arrow key, Page Up, Page Down, Home or End, where the
    // window scrolls; false for other keys and where it does not.
    bool scrollKey(WPARAM virtualKey) { return scroll_.key(virtualKey); }

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Kept with the window when it is created; null once it is destroyed,
    // with its child windows.
    void attach(HWND hwnd);

  private:
    // Control identifiers. 1 and 2 are IDOK and IDCANCEL, which the dialog
    // manager sends for Return and Escape; no control may carry them.
    static constexpr int firstControlId = 100;
    static constexpr int firstMenuId = 1000;
    static constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

    void buildMenu(const ui::WindowDescription& description);
    void createControls(const ui::WindowDescription& description);
    // The window's rectangle, frame included, with its frame drawn at
    // `frameDpi`, and the style that scrolls what its screen cuts off.
    RECT placedFrame(const ui::WindowDescription& description, int frameDpi, DWORD& style);
    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void command(WPARAM wParam, LPARAM lParam);
    void announce(std::wstring text);

    Win32WindowSystem& windowSystem_;
    int dpi_;
    ui::LiveWindow* live_; // null once closed
    std::string_view name_;
    HWND hwnd_ = nullptr;
    std::vector<HWND> controls_;              // by description index; null for graphical controls
    std::vector<std::string_view> menuItems_; // by menu identifier - firstMenuId
    HMENU menu_ = nullptr;
    ui::PaintList ops_;
    std::optional<unsigned> revision_;
    ui::SystemColours colours_; // those ops_ was made with
    std::vector<std::unique_ptr<ExampleWindow>> examples_;
    NoticeTip tip_;
    KeyboardFocus focus_{*this};
    std::wstring announcement_;
    // What accessibleChildren() was made from: the revision, the resolution
    // and the scrolling; reset when a notice changes and once the controls
    // are made.
    struct ChildrenKey {
        unsigned revision = 0;
        int dpi = 0;
        LONG x = 0, y = 0;
        bool operator==(const ChildrenKey&) const = default;
    };
    mutable std::optional<ChildrenKey> childrenMadeFor_;
    mutable std::vector<AccessibleChild> children_;
    ClientScroll scroll_{hwnd_};
};

} // namespace quillora::win32
