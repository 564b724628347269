#include "platform/win32/example_window.h"

#include "platform/win32/accessible.h"
#include "platform/win32/form_accessible_source.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/keyboard_focus.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_procedure.h"
#include "ui/example_object.h"
#include "ui/input.h"
#include "ui/system_colours.h"

namespace quillora::win32 {

namespace {

constexpr wchar_t exampleClass[] = L"QuilloraExampleObject";

} // namespace

void ExampleWindow::registerClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A double-click reaches the object as WM_LBUTTONDBLCLK only with CS_DBLCLKS.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = exampleClass;
    RegisterClassExW(&wc);
}

ExampleWindow::ExampleWindow(FormWindow& form, std::size_t control, const ui::ExamplePage& page)
    : form_(form), control_(control), page_(page) {}

HWND ExampleWindow::create(HWND parent, const ui::Rect& box, int id, const std::wstring& name,
                           HINSTANCE instance) {
    // `this` travels as the creation parameter, from which the window procedure can find its
    // object. For a child window the menu argument carries the control's id.
    return CreateWindowExW(0, exampleClass, name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           box.x, box.y, box.width, box.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
}

LRESULT CALLBACK ExampleWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* example = windowOwner<ExampleWindow>(hwnd, message, lParam))
        return example->message(message, wParam, lParam);
    // Serves messages for which no owner is found, such as those outside the time the window is
    // tied to its object.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ExampleWindow::open() { form_.openExample(control_); }

void ExampleWindow::paintAnew() {
    ops_.clear();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ExampleWindow::paint() {
    GdiFonts& fonts = form_.windowSystem().fonts(form_.dpi());
    paintBuffered(hwnd_, [&](HDC dc, const RECT& client) {
        // The window's labels and rules under the box first, so that every
        // word of a hint stays readable, then the picture over them.
        POINT at{0, 0};
        MapWindowPoints(hwnd_, form_.hwnd(), &at, 1);
        const POINT scrolled = form_.scrolled();
        const ui::Rect box{at.x + scrolled.x, at.y + scrolled.y, client.right, client.bottom};
        form_.paintContent(dc, {box.x, box.y});
        if (ops_.empty())
            ops_ = ui::paintExampleObject(page_, client.right, client.bottom, fonts, form_.dpi());
        execute(dc, ops_, fonts);
        // The words of the labels the box meets go over the picture.
        execute(dc, ui::wordsInBox(form_.content(), box), fonts);
        form_.drawFocusCue(dc, client, control_);
    });
}

LRESULT ExampleWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Return, Enter and Space reach the object instead of the dialog
        // manager; Tab is taken before either sees it.
        return DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A single click only gives the object the focus.
        form_.setFocus(control_, ui::FocusReason::Pointer);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (ui::doubleClickOpens(ui::PointerButton::Left))
            open();
        return 0;
    case WM_KEYDOWN: {
        const MSG msg{hwnd_, message, wParam, lParam, 0, {}};
        if (ui::keyEffect(ui::Kind::OLE, keyPress(msg)) == ui::KeyEffect::Open) {
            open();
            return 0;
        }
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_GETOBJECT:
        // Assistive tools read the object as a button that opens its page,
        // with the notice, where there is one, as its description.
        if (const LRESULT object =
                exampleObjectAccessible(hwnd_, wParam, lParam, formAccessibleSource))
            return object;
        break;
    case pressExampleMessage:
        open();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace quillora::win32
