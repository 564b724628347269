#include "platform/win32/win32_desktop.h"

#include "art/pictures.h"
#include "platform/win32/accessible.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/page_services.h"
#include "ui/accessibility.h"
#include "ui/example_object.h"
#include "ui/painter.h"
#include "ui/units.h"

#include <commctrl.h>

#include <cstdlib>
#include <map>
#include <span>
#include <string>

namespace quillora::win32 {

namespace {

// Control identifiers. 1 and 2 are IDOK and IDCANCEL, which the dialog
// manager sends for Return and Escape; no control may carry them.
constexpr int firstControlId = 100;
constexpr int firstMenuId = 1000;
constexpr wchar_t exampleClass[] = L"QuilloraExampleObject";
constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// A box of the description at the screen's resolution.
ui::Rect box(const ui::ControlDescription& c, int dpi) { return ui::pixelBox(c, dpi); }

ui::Rect box(const ui::WindowDescription& w, int dpi) { return ui::pixelBox(w, dpi); }

bool modifiersDown() {
    return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0;
}

ui::KeyPress keyPress(const MSG& msg) {
    ui::Key key = ui::Key::Other;
    if (msg.wParam == VK_RETURN)
        // The keypad's Enter is the Return key code with the extended bit.
        key = (msg.lParam & (1 << 24)) ? ui::Key::Enter : ui::Key::Return;
    else if (msg.wParam == VK_SPACE)
        key = ui::Key::Space;
    else if (msg.wParam == VK_TAB)
        key = ui::Key::Tab;
    // Bit 30 is set when the key was already down: an auto-repeated press.
    return {key, modifiersDown(), (msg.lParam & (1 << 30)) != 0};
}

} // namespace

// What this layer keeps of one open window.
struct Form {
    Win32Desktop* desktop = nullptr;
    ui::LiveWindow* live = nullptr; // null once closed
    std::string_view name;
    HWND hwnd = nullptr;
    std::vector<HWND> controls;              // by description index; null for graphical controls
    std::vector<std::string_view> menuItems; // by menu identifier - firstMenuId
    HMENU menu = nullptr;
    std::optional<std::size_t> focus; // the control to give the focus back to
    ui::PaintList ops;
    std::optional<unsigned> revision;
    std::vector<std::unique_ptr<ExampleControl>> examples;
    HWND tooltip = nullptr; // shows the example objects' notices
    std::map<std::size_t, std::wstring> notices;
};

// One example object: a child window of its own class.
struct ExampleControl {
    Win32Desktop* desktop;
    Form* form;
    std::size_t control;
    const ui::ExamplePage* page;
    HWND hwnd = nullptr;
    ui::PaintList ops;
    bool showFocus = false;
};

namespace {

// The form or example control a window was created for: handed over in
// CreateWindowExW's last argument, kept with the window on WM_NCCREATE and
// read back for every later message. Null for the messages before that.
template <typename Owner> Owner* windowOwner(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* owner = static_cast<Owner*>(create->lpCreateParams);
        owner->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Answers WM_PAINT: paint(dc, client) draws the whole client area into an
// off-screen bitmap, which then goes to the window in one copy.
template <typename Paint> void paintBuffered(HWND hwnd, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    {
        OffscreenPaint off(dc, client.right, client.bottom);
        paint(off.dc(), client);
    }
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* form = windowOwner<Form>(hwnd, message, lParam))
        return form->desktop->formMessage(*form, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {

// What an example object's notice says now, for assistive tools.
std::wstring describeExample(HWND hwnd) {
    const auto* e = reinterpret_cast<ExampleControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!e || !e->form->live)
        return {};
    return widen(e->form->live->notice(e->control));
}

} // namespace

LRESULT CALLBACK exampleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* example = windowOwner<ExampleControl>(hwnd, message, lParam))
        return example->desktop->exampleMessage(*example, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

Win32Desktop::Win32Desktop(HINSTANCE instance, int dpi)
    : instance_(instance), dpi_(dpi), fonts_(dpi) {
    buttonFont_ = fonts_.get(ui::defaultFont).handle();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A double-click reaches the object as WM_LBUTTONDBLCLK only with CS_DBLCLKS.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = exampleProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = exampleClass;
    RegisterClassExW(&wc);
}

int Win32Desktop::systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

Win32Desktop::~Win32Desktop() {
    for (auto& f : forms_)
        if (f->hwnd)
            DestroyWindow(f->hwnd);
    forms_.clear();
    destroyClosed();
    for (HICON i : icons_)
        DestroyIcon(i);
}

HICON Win32Desktop::icon(art::PictureId id, int size) {
    // The icon file as the core keeps it: a directory of images, each
    // handed to the system as the resource it would be in a program file.
    const std::span<const std::uint8_t> file = art::fileBytes(id);
    const auto word = [&](std::size_t at) { return file[at] | file[at + 1] << 8; };
    const auto dword = [&](std::size_t at) {
        return static_cast<std::uint32_t>(word(at)) | static_cast<std::uint32_t>(word(at + 2))
                                                          << 16;
    };
    if (file.size() < 6)
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(word(4));
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
        const int width = file[6 + 16 * i] ? file[6 + 16 * i] : 256;
        if (!chosen || std::abs(width - size) < std::abs(file[6 + 16 * *chosen] - size))
            chosen = i;
    }
    if (!chosen)
        return nullptr;
    const std::size_t entry = 6 + 16 * *chosen;
    const std::uint32_t length = dword(entry + 8);
    const std::uint32_t offset = dword(entry + 12);
    if (offset + length > file.size())
        return nullptr;
    std::vector<BYTE> image(file.begin() + offset, file.begin() + offset + length);
    HICON h = CreateIconFromResourceEx(image.data(), length, TRUE, 0x00030000, size, size,
                                       LR_DEFAULTCOLOR);
    if (h)
        icons_.push_back(h);
    return h;
}

const wchar_t* Win32Desktop::formClass(const ui::WindowDescription& d) {
    // One class per window, named after it, carrying its icon.
    std::wstring name = L"Quillora." + toWide(d.name);
    for (const std::wstring& c : classes_)
        if (c == name)
            return c.c_str();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = formProc;
    wc.hInstance = instance_;
    wc.hIcon = icon(d.icon, GetSystemMetrics(SM_CXICON));
    wc.hIconSm = icon(d.icon, GetSystemMetrics(SM_CXSMICON));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
    classes_.push_back(std::move(name));
    return classes_.back().c_str();
}

Form* Win32Desktop::formOf(HWND any) const {
    if (!any)
        return nullptr;
    const HWND top = GetAncestor(any, GA_ROOT);
    for (const auto& f : forms_)
        if (f->hwnd == top)
            return f.get();
    return nullptr;
}

Form* Win32Desktop::formOf(const ui::LiveWindow& window) const {
    for (const auto& f : forms_)
        if (f->live == &window)
            return f.get();
    return nullptr;
}

HWND Win32Desktop::windowHandle(const ui::LiveWindow& window) const {
    const Form* f = formOf(window);
    return f ? f->hwnd : nullptr;
}

HWND Win32Desktop::controlHandle(const ui::LiveWindow& window, std::size_t control) const {
    const Form* f = formOf(window);
    return f && control < f->controls.size() ? f->controls[control] : nullptr;
}

// Windows places each window at its described position itself, so the
// window it was shown by plays no part.
void Win32Desktop::open(ui::LiveWindow& window, const ui::LiveWindow*) {
    const ui::WindowDescription& d = window.description();
    auto owned = std::make_unique<Form>();
    Form& form = *owned;
    form.desktop = this;
    form.live = &window;
    form.name = d.name;
    form.controls.assign(d.controls.size(), nullptr);
    forms_.push_back(std::move(owned));

    if (!d.menu.empty()) {
        form.menu = CreateMenu();
        for (const ui::MenuItemDescription& top : d.menu) {
            HMENU drop = CreatePopupMenu();
            for (const ui::MenuItemDescription& item : top.items) {
                const int id = firstMenuId + static_cast<int>(form.menuItems.size());
                form.menuItems.push_back(item.name);
                AppendMenuW(drop, MF_STRING, static_cast<UINT_PTR>(id),
                            toWide(item.caption).c_str());
            }
            AppendMenuW(form.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(drop),
                        toWide(top.caption).c_str());
        }
    }

    // The frame, title bar and menu bar lie around the described client area.
    const ui::Rect client = box(d, dpi_);
    RECT frame{client.x, client.y, client.right(), client.bottom()};
    AdjustWindowRectEx(&frame, formStyle, form.menu != nullptr, 0);
    const wchar_t* cls = formClass(d);
    HWND hwnd = CreateWindowExW(0, cls, toWide(d.caption).c_str(), formStyle, frame.left, frame.top,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                form.menu, instance_, &form);
    // The class's icons, made when it was registered, also as the window's own.
    SendMessageW(hwnd, WM_SETICON, ICON_BIG,
                 static_cast<LPARAM>(GetClassLongPtrW(hwnd, GCLP_HICON)));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL,
                 static_cast<LPARAM>(GetClassLongPtrW(hwnd, GCLP_HICONSM)));

    // A child window created later lies behind those created before it, so
    // creating the windowed controls in list order puts the earlier listed
    // in front.
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ui::ControlDescription& c = d.controls[i];
        const ui::Rect b = box(c, dpi_);
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + i));
        HWND child = nullptr;
        if (c.kind == ui::Kind::CommandButton) {
            child = CreateWindowExW(0, L"BUTTON", toWide(window.caption(i)).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON, b.x,
                                    b.y, b.width, b.height, hwnd, id, instance_, nullptr);
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), FALSE);
        } else if (c.kind == ui::Kind::OLE && c.example) {
            auto example = std::make_unique<ExampleControl>(
                ExampleControl{this, &form, i, c.example, nullptr, {}, false});
            // The window text is the name assistive tools read it by.
            child = CreateWindowExW(0, exampleClass, toWide(ui::accessibleName(d, i)).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, b.x, b.y, b.width,
                                    b.height, hwnd, id, instance_, example.get());
            form.examples.push_back(std::move(example));
        }
        if (child)
            SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        form.controls[i] = child;
    }

    form.focus = ui::initialFocus(d);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    // Focus cues show once the keyboard moves the focus, not before. This
    // comes after the activation, which sets the cues up afresh.
    SendMessageW(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    UpdateWindow(hwnd);
    if (form.focus && form.controls[*form.focus])
        setFocus(form, *form.focus, ui::FocusReason::Program);
}

void Win32Desktop::raise(ui::LiveWindow& window) {
    Form* form = formOf(window);
    if (!form)
        return;
    if (IsIconic(form->hwnd))
        ShowWindow(form->hwnd, SW_RESTORE);
    SetForegroundWindow(form->hwnd);
    BringWindowToTop(form->hwnd);
}

void Win32Desktop::captionChanged(ui::LiveWindow& window, std::size_t control) {
    Form* form = formOf(window);
    if (!form)
        return;
    if (form->controls[control]) {
        SetWindowTextW(form->controls[control], toWide(window.caption(control)).c_str());
        return;
    }
    // The label is painted on the client area: only its box is drawn again.
    const ui::Rect b = box(window.description().controls[control], dpi_);
    const RECT r{b.x, b.y, b.right(), b.bottom()};
    InvalidateRect(form->hwnd, &r, FALSE);
}

void Win32Desktop::noticeChanged(ui::LiveWindow& window, std::size_t control) {
    Form* form = formOf(window);
    if (!form || !form->controls[control])
        return;
    // The notice is the object's tooltip: shown when the pointer rests on
    // it, and gone with the window.
    if (!form->tooltip) {
        // The tooltip class is registered on the first notice, not at start-up.
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        form->tooltip =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, form->hwnd, nullptr, instance_, nullptr);
        SendMessageW(form->tooltip, TTM_SETMAXTIPWIDTH, 0, MulDiv(300, dpi_, 96));
    }
    std::wstring& text = form->notices[control];
    text = widen(window.notice(control));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form->hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(form->controls[control]);
    tool.hinst = instance_;
    tool.lpszText = text.data();
    SendMessageW(form->tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!text.empty())
        SendMessageW(form->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND Win32Desktop::noticeTip(const ui::LiveWindow& window) const {
    const Form* f = formOf(window);
    return f ? f->tooltip : nullptr;
}

void Win32Desktop::close(ui::LiveWindow& window) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if ((*it)->live != &window)
            continue;
        // Off the screen at once; destroyed once the message that closed it
        // has been handled, since its handler may still be on the stack.
        Form& form = **it;
        form.live = nullptr;
        ShowWindow(form.hwnd, SW_HIDE);
        closed_.push_back(std::move(*it));
        forms_.erase(it);
        return;
    }
}

void Win32Desktop::quit() {
    quitting_ = true;
    PostQuitMessage(0);
}

void Win32Desktop::destroyClosed() {
    // Destroying a window can send messages to it; the list is taken first.
    std::vector<std::unique_ptr<Form>> closed;
    closed.swap(closed_);
    for (auto& f : closed) {
        if (f->hwnd) {
            // Messages that destruction sends find no form any more.
            SetWindowLongPtrW(f->hwnd, GWLP_USERDATA, 0);
            DestroyWindow(f->hwnd);
        }
    }
}

void Win32Desktop::setFocus(Form& form, std::size_t control, ui::FocusReason reason) {
    form.focus = control;
    for (auto& e : form.examples)
        if (e->control == control)
            e->showFocus = ui::showsFocusCue(reason);
    if (ui::showsFocusCue(reason))
        SendMessageW(form.hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(form.controls[control]);
}

std::optional<std::size_t> Win32Desktop::focusedControl(const Form& form) const {
    const HWND focused = GetFocus();
    for (std::size_t i = 0; focused && i < form.controls.size(); ++i)
        if (form.controls[i] == focused)
            return i;
    return std::nullopt;
}

void Win32Desktop::moveFocus(Form& form, bool backwards) {
    if (!form.live)
        return;
    std::vector<std::size_t> order;
    for (std::size_t i : ui::focusOrder(form.live->description()))
        if (form.controls[i])
            order.push_back(i);
    if (order.empty())
        return;
    const HWND focused = GetFocus();
    std::size_t at = order.size();
    for (std::size_t k = 0; k < order.size(); ++k)
        if (form.controls[order[k]] == focused)
            at = k;
    std::size_t next;
    if (at == order.size())
        next = backwards ? order.size() - 1 : 0;
    else if (backwards)
        next = (at + order.size() - 1) % order.size();
    else
        next = (at + 1) % order.size();
    setFocus(form, order[next], ui::FocusReason::Keyboard);
}

bool Win32Desktop::preTranslate(const MSG& msg) {
    if (msg.message != WM_KEYDOWN)
        return false;
    Form* form = formOf(msg.hwnd);
    if (!form || !form->live)
        return false;
    const ui::KeyPress press = keyPress(msg);
    if (press.key == ui::Key::Tab) {
        // Tab and Shift+Tab follow the window's own focus order, not the
        // dialog manager's walk through the child windows.
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
            return false;
        moveFocus(*form, GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    // A held key presses or opens once, not again and again, and a modified
    // press does nothing: neither reaches the dialog manager or the control.
    if (const auto focused = focusedControl(*form)) {
        const ui::Kind kind = form->live->description().controls[*focused].kind;
        if (ui::isActionKey(kind, press.key) && ui::keyEffect(kind, press) == ui::KeyEffect::None)
            return true;
    }
    switch (msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // The dialog manager would walk the buttons by arrow keys in its own
        // order; only Tab moves the focus here.
        return true;
    default:
        return false;
    }
}

void Win32Desktop::dispatch(MSG& msg) {
    if (!preTranslate(msg)) {
        Form* form = formOf(msg.hwnd);
        if (!(form && form->live && IsDialogMessageW(form->hwnd, &msg))) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    destroyClosed();
}

int Win32Desktop::run() {
    MSG msg;
    while (!quitting_ && GetMessageW(&msg, nullptr, 0, 0) > 0)
        dispatch(msg);
    for (auto& f : forms_) {
        f->live = nullptr;
        closed_.push_back(std::move(f));
    }
    forms_.clear();
    destroyClosed();
    return 0;
}

void Win32Desktop::command(Form& form, WPARAM wParam, LPARAM lParam) {
    if (!form.live || !events_)
        return;
    const int id = LOWORD(wParam);
    const ui::WindowDescription& d = form.live->description();
    if (id == IDOK && lParam == 0) {
        // Return on a focused button comes from the dialog manager as IDOK,
        // since no button is a default button: it presses the focused one.
        const auto focused = focusedControl(form);
        if (focused &&
            ui::keyEffect(d.controls[*focused].kind, {ui::Key::Return}) == ui::KeyEffect::Press)
            events_->click(form.name, d.controls[*focused].name, d.controls[*focused].index);
        return;
    }
    if (lParam == 0 && HIWORD(wParam) == 0 && id >= firstMenuId &&
        id < firstMenuId + static_cast<int>(form.menuItems.size())) {
        events_->click(form.name, form.menuItems[static_cast<std::size_t>(id - firstMenuId)],
                       std::nullopt);
        return;
    }
    if (HIWORD(wParam) == BN_CLICKED && id >= firstControlId &&
        id < firstControlId + static_cast<int>(d.controls.size())) {
        const ui::ControlDescription& c = d.controls[static_cast<std::size_t>(id - firstControlId)];
        events_->click(form.name, c.name, c.index);
    }
}

void Win32Desktop::paintForm(Form& form) {
    paintBuffered(form.hwnd, [&](HDC dc, const RECT& client) {
        // An enlarged window shows its background in the new area.
        SetDCBrushColor(dc, toColorRef(ui::black));
        if (form.live) {
            SetDCBrushColor(dc, toColorRef(form.live->description().backColor));
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            if (form.revision != form.live->revision()) {
                const ui::DesktopColours colours{
                    {static_cast<std::uint32_t>(GetSysColor(COLOR_WINDOWTEXT))}};
                form.ops = ui::paintClientArea(*form.live, fonts_, colours, dpi_);
                form.revision = form.live->revision();
            }
            execute(dc, form.ops, fonts_);
        } else {
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
    });
}

void Win32Desktop::paintExample(ExampleControl& e) {
    paintBuffered(e.hwnd, [&](HDC dc, const RECT& client) {
        if (e.ops.empty())
            e.ops = ui::paintExampleObject(*e.page, client.right, client.bottom, fonts_, dpi_);
        execute(dc, e.ops, fonts_);
        if (e.showFocus && GetFocus() == e.hwnd) {
            // Keyboard users see where the focus is; a mouse user sees nothing.
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkColor(dc, RGB(0, 0, 0));
            DrawFocusRect(dc, &client);
        }
    });
}

LRESULT Win32Desktop::formMessage(Form& form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintForm(form);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_SYSCOLORCHANGE:
        // Lines and shapes without a colour of their own follow the
        // desktop's text colour: the paint list is made again.
        form.revision.reset();
        InvalidateRect(form.hwnd, nullptr, FALSE);
        break;
    case WM_COMMAND:
        command(form, wParam, lParam);
        return 0;
    case WM_CLOSE:
        // The close box, the window menu's Close and Alt+F4: the window table
        // unloads the window, which ends the program with the last one.
        if (form.live && events_)
            events_->closeCommand(form.name);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const auto focused = focusedControl(form))
                form.focus = focused;
        } else if (form.live && form.focus && form.controls[*form.focus]) {
            // Back to the control that had the focus when the window was left.
            SetFocus(form.controls[*form.focus]);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(form.hwnd, message, wParam, lParam);
}

LRESULT Win32Desktop::exampleMessage(ExampleControl& e, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
    const auto open = [&] {
        if (e.form->live && events_)
            events_->openExample(e.form->name, e.control);
    };
    switch (message) {
    case WM_PAINT:
        paintExample(e);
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
        setFocus(*e.form, e.control, ui::FocusReason::Pointer);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (ui::doubleClickOpens(ui::PointerButton::Left))
            open();
        return 0;
    case WM_KEYDOWN: {
        MSG msg{e.hwnd, message, wParam, lParam, 0, {}};
        if (ui::keyEffect(ui::Kind::OLE, keyPress(msg)) == ui::KeyEffect::Open) {
            open();
            return 0;
        }
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_KILLFOCUS)
            e.showFocus = false;
        InvalidateRect(e.hwnd, nullptr, FALSE);
        return 0;
    case WM_GETOBJECT:
        // Assistive tools read the object as a button that opens its page,
        // with the notice, where there is one, as its description.
        if (const LRESULT object = exampleObjectAccessible(e.hwnd, wParam, lParam, describeExample))
            return object;
        break;
    case pressExampleMessage:
        open();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(e.hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(e.hwnd, message, wParam, lParam);
}

} // namespace quillora::win32
