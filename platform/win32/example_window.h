#pragma once

#include "ui/example_page.h"
#include "ui/paint_ops.h"
#include "ui/units.h"

#include "platform/win32/windows_api.h"

#include <cstddef>
#include <string>

namespace quillora::win32 {

class FormWindow;

// One example object: a child window of a class of its own, painted from
// the core's drawing of its page. A double-click or the keys of the core's
// input rules open the page; a single click only gives it the focus.
class ExampleWindow {
  public:
    // The window class, registered once for the program.
    static void registerClass(HINSTANCE instance);

    ExampleWindow(FormWindow& form, std::size_t control, const ui::ExamplePage& page);
    ExampleWindow(const ExampleWindow&) = delete;
    ExampleWindow& operator=(const ExampleWindow&) = delete;

    // Makes the child window at `box` of the form's client area; `name` is
    // its window text, the name assistive tools read it by.
    HWND create(HWND parent, const ui::Rect& box, int id, const std::wstring& name,
                HINSTANCE instance);
    HWND hwnd() const { return hwnd_; }
    std::size_t control() const { return control_; }

    // Paints anew, in the desktop's colours and at the form's resolution as
    // they are now.
    void paintAnew();

    // Kept with the window when it is created; null once it is destroyed.
    void attach(HWND hwnd) { hwnd_ = hwnd; }

  private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void open();

    FormWindow& form_;
    std::size_t control_;
    const ui::ExamplePage& page_;
    HWND hwnd_ = nullptr;
    ui::PaintList ops_;
};

} // namespace quillora::win32
