#include "platform/win32/form_window.h"

#include "platform/win32/example_window.h"
#include "platform/win32/form_accessible_source.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/push_button.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_procedure.h"
#include "ui/accessibility.h"
#include "ui/focus_cue.h"
#include "ui/painter.h"
#include "ui/placement.h"
#include "ui/units.h"

#include <algorithm>

namespace quillora::win32 {

namespace {

// Control identifiers. 1 and 2 are IDOK and IDCANCEL, which the dialog
// manager sends for Return and Escape; no control may carry them.
constexpr int firstControlId = 100;
constexpr int firstMenuId = 1000;
constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

} // namespace

FormWindow::FormWindow(Win32WindowSystem& windowSystem, ui::LiveWindow& live)
    : windowSystem_(windowSystem), live_(&live), name_(live.description().name),
      controls_(live.description().controls.size(), nullptr) {}

FormWindow::~FormWindow() {
    if (!hwnd_)
        return;
    // The messages that destruction sends find no form any more.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void FormWindow::attach(HWND hwnd) {
    hwnd_ = hwnd;
    if (hwnd)
        return;
    std::fill(controls_.begin(), controls_.end(), nullptr);
    tip_.forget();
}

ExampleWindow* FormWindow::example(std::size_t control) const {
    for (const auto& e : examples_)
        if (e->control() == control)
            return e.get();
    return nullptr;
}

LRESULT CALLBACK FormWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = windowOwner<FormWindow>(hwnd, message, lParam);
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // A message sent to the window, not only one that dispatch() delivers,
    // may close it: it stays until the message is handled.
    const app::ClosedWindows<FormWindow>::Event event(form->windowSystem_.closedForms());
    return form->message(message, wParam, lParam);
}

void FormWindow::buildMenu(const ui::WindowDescription& d) {
    menu_ = CreateMenu();
    for (const ui::MenuItemDescription& top : d.menu) {
        HMENU drop = CreatePopupMenu();
        for (const ui::MenuItemDescription& item : top.items) {
            const int id = firstMenuId + static_cast<int>(menuItems_.size());
            menuItems_.push_back(item.name);
            AppendMenuW(drop, MF_STRING, static_cast<UINT_PTR>(id),
                        cp1252ToWide(item.caption).c_str());
        }
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(drop),
                    cp1252ToWide(top.caption).c_str());
    }
}

bool FormWindow::create(const wchar_t* windowClass) {
    const ui::WindowDescription& d = live_->description();
    const int dpi = windowSystem_.dpi();
    if (!d.menu.empty())
        buildMenu(d);

    // The frame, title bar and menu bar lie around the described client
    // area, which is moved, or cut where it is larger, so that the whole
    // window lies on the work area of its screen.
    const ui::Rect described = ui::pixelBox(d, dpi);
    RECT margins{0, 0, 0, 0};
    AdjustWindowRectEx(&margins, formStyle, menu_ != nullptr, 0);
    const RECT wanted{described.x, described.y, described.right(), described.bottom()};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const ui::Rect client =
        ui::fitToScreen(described, {-margins.left, -margins.top, margins.right, margins.bottom},
                        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    RECT frame{client.x, client.y, client.right(), client.bottom()};
    AdjustWindowRectEx(&frame, formStyle, menu_ != nullptr, 0);
    // What the cut leaves out is reached by scrolling.
    scroll_.setContent(SIZE{described.width, described.height}, MulDiv(16, dpi, 96));
    DWORD style = formStyle;
    if (client.width < described.width)
        style |= WS_HSCROLL;
    if (client.height < described.height)
        style |= WS_VSCROLL;
    HWND hwnd = CreateWindowExW(0, windowClass, cp1252ToWide(d.caption).c_str(), style, frame.left,
                                frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, menu_, windowSystem_.instance(), this);
    if (!hwnd) {
        // A menu goes with its window; this one has none.
        if (menu_)
            DestroyMenu(menu_);
        menu_ = nullptr;
        return false;
    }
    // The class's icons, made when it was registered, also as the window's own.
    SendMessageW(hwnd, WM_SETICON, ICON_BIG,
                 static_cast<LPARAM>(GetClassLongPtrW(hwnd, GCLP_HICON)));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL,
                 static_cast<LPARAM>(GetClassLongPtrW(hwnd, GCLP_HICONSM)));
    createControls(d);
    scroll_.updateBars();
    focus_.keep(ui::initialFocus(d));
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    // The menus' access keys are underlined once the keyboard reaches the
    // menu bar. This comes after the activation, which sets them up afresh.
    SendMessageW(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
    UpdateWindow(hwnd);
    focus_.giveToKept(ui::FocusReason::Program);
    return true;
}

void FormWindow::createControls(const ui::WindowDescription& d) {
    const int dpi = windowSystem_.dpi();
    const HINSTANCE instance = windowSystem_.instance();
    // A child window created later lies behind those created before it, so
    // creating the windowed controls in list order puts the earlier listed
    // in front.
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ui::ControlDescription& c = d.controls[i];
        const ui::Rect b = ui::pixelBox(c, dpi);
        const int id = firstControlId + static_cast<int>(i);
        HWND child = nullptr;
        if (c.kind == ui::Kind::CommandButton) {
            child = createPushButton(*this, i, b, id, cp1252ToWide(live_->caption(i)));
            answerForButton(child);
        } else if (c.kind == ui::Kind::OLE && c.example) {
            auto example = std::make_unique<ExampleWindow>(*this, i, *c.example);
            child = example->create(hwnd_, b, id, cp1252ToWide(ui::accessibleName(d, i)), instance);
            examples_.push_back(std::move(example));
        }
        if (child)
            SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        controls_[i] = child;
    }
}

void FormWindow::captionChanged(std::size_t control) {
    if (!live_ || !hwnd_)
        return;
    if (controls_[control]) {
        SetWindowTextW(controls_[control], cp1252ToWide(live_->caption(control)).c_str());
        return;
    }
    // The label is painted on the client area: only its box is drawn again.
    const ui::Rect b = ui::pixelBox(live_->description().controls[control], windowSystem_.dpi());
    const POINT at = scroll_.at();
    const RECT r{b.x - at.x, b.y - at.y, b.right() - at.x, b.bottom() - at.y};
    // An example object over the label paints it too.
    RedrawWindow(hwnd_, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // A screen reader hears the new text (About's greeting): the label is
    // renamed, and the text is announced, since the label has no focus.
    const std::vector<AccessibleChild> children = formChildren(*this);
    for (std::size_t k = 0; k < children.size(); ++k)
        if (children[k].control == control) {
            notifyNameChange(hwnd_, k);
            announce(children[k].name);
        }
}

void FormWindow::scrollIntoView(std::size_t control) {
    if (live_)
        scroll_.show(ui::pixelBox(live_->description().controls[control], windowSystem_.dpi()));
}

void FormWindow::announce(std::wstring text) {
    announcement_ = std::move(text);
    notifyAlert(hwnd_);
}

void FormWindow::noticeChanged(std::size_t control) {
    if (!live_ || !controls_[control])
        return;
    std::wstring notice = utf8ToWide(live_->notice(control));
    tip_.set(hwnd_, controls_[control], notice, windowSystem_.instance(), windowSystem_.dpi(),
             windowSystem_.colours());
    // The object's description is the notice; a screen reader hears it as
    // it appears.
    notifyDescriptionChange(controls_[control]);
    if (!notice.empty())
        announce(std::move(notice));
}

void FormWindow::openExample(std::size_t control) {
    if (live_)
        windowSystem_.events().openExample(name_, control);
}

void FormWindow::command(WPARAM wParam, LPARAM lParam) {
    if (!live_)
        return;
    app::WindowEvents& events = windowSystem_.events();
    const int id = LOWORD(wParam);
    const ui::WindowDescription& d = live_->description();
    if (id == IDOK && lParam == 0) {
        // Return on a focused button comes from the dialog manager as IDOK,
        // since no button is a default button: it presses the focused one.
        const auto focused = focus_.focused();
        if (focused &&
            ui::keyEffect(d.controls[*focused].kind, {ui::Key::Return}) == ui::KeyEffect::Press)
            events.click(name_, d.controls[*focused].name);
        return;
    }
    if (lParam == 0 && HIWORD(wParam) == 0 && id >= firstMenuId &&
        id < firstMenuId + static_cast<int>(menuItems_.size())) {
        events.click(name_, menuItems_[static_cast<std::size_t>(id - firstMenuId)]);
        return;
    }
    if (HIWORD(wParam) == BN_CLICKED && id >= firstControlId &&
        id < firstControlId + static_cast<int>(d.controls.size())) {
        const ui::ControlDescription& c = d.controls[static_cast<std::size_t>(id - firstControlId)];
        events.click(name_, c.name);
    }
}

LRESULT FormWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // The desktop's colours or its high contrast may have changed.
        coloursChanged();
        break;
    case WM_COMMAND:
        command(wParam, lParam);
        return 0;
    case WM_SIZE:
        scroll_.updateBars();
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        scroll_.bar(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (scroll_.wheel(message == WM_MOUSEWHEEL ? SB_VERT : SB_HORZ,
                          GET_WHEEL_DELTA_WPARAM(wParam)))
            return 0;
        break;
    case WM_TIMER:
        if (wParam == NoticeTip::timer) {
            tip_.hide();
            return 0;
        }
        break;
    case WM_GETOBJECT:
        if (const LRESULT object = formAccessible(hwnd_, wParam, lParam, formAccessibleSource))
            return object;
        break;
    case WM_CLOSE:
        // The close box, the window menu's Close and Alt+F4: the window table
        // unloads the window, which ends the program with the last one.
        if (live_)
            windowSystem_.events().closeCommand(name_);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            focus_.deactivated();
        else if (focus_.reactivated())
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace quillora::win32
