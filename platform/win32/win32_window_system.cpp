#include "platform/win32/win32_window_system.h"

#include "platform/win32/example_window.h"
#include "platform/win32/icons.h"
#include "platform/win32/monitor_dpi.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_form_window.h"

#include <optional>

namespace quillora::win32 {

Win32WindowSystem::Win32WindowSystem(HINSTANCE instance, int dpi)
    : instance_(instance), dpi_(dpi), fonts_(dpi) {
    ExampleWindow::registerClass(instance_);
    readColours();
}

bool Win32WindowSystem::readColours() {
    const auto system = [](int index) {
        return ui::Colour{static_cast<std::uint32_t>(GetSysColor(index))};
    };
    const ui::SystemColours before = colours_;
    colours_.window = system(COLOR_WINDOW);
    colours_.windowText = system(COLOR_WINDOWTEXT);
    colours_.buttonFace = system(COLOR_BTNFACE);
    colours_.buttonText = system(COLOR_BTNTEXT);
    colours_.highlight = system(COLOR_HIGHLIGHT);
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    const bool asked = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                       (contrast.dwFlags & HCF_HIGHCONTRASTON);
    colours_.highContrast = highContrastForTesting_.value_or(asked);
    bool changed = colours_ != before;
    for (std::size_t i = 0; i < systemColours_.size(); ++i) {
        const COLORREF now = GetSysColor(static_cast<int>(i));
        changed = changed || now != systemColours_[i];
        systemColours_[i] = now;
    }
    return changed;
}

void Win32WindowSystem::coloursMayHaveChanged() {
    if (!readColours())
        return;
    for (const auto& f : forms_)
        f->coloursChanged();
}

int Win32WindowSystem::systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

Win32WindowSystem::~Win32WindowSystem() {
    destroyOpen();
    for (const auto& [size, i] : icons_)
        if (i)
            DestroyIcon(i);
}

HICON Win32WindowSystem::icon(art::PictureId id, int size) {
    int resource = 0;
    if (id == art::PictureId::QuestionIcon)
        resource = QUILLORA_QUESTION_ICON;
    else if (id == art::PictureId::InfoIcon)
        resource = QUILLORA_INFO_ICON;
    else
        return nullptr;
    // The image of the icon closest to the size asked for, scaled where
    // none has it; made once for each size.
    HICON& h = icons_[{resource, size}];
    if (!h)
        h = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(resource), IMAGE_ICON, size,
                                          size, LR_DEFAULTCOLOR));
    return h;
}

GdiFonts& Win32WindowSystem::fonts(int dpi) {
    if (dpi == dpi_)
        return fonts_;
    for (const auto& f : otherFonts_)
        if (f->dpi() == dpi)
            return *f;
    otherFonts_.push_back(std::make_unique<GdiFonts>(dpi));
    return *otherFonts_.back();
}

HICON Win32WindowSystem::windowIcon(art::PictureId id, bool small, int dpi) {
    return icon(id, systemMetric(small ? SM_CXSMICON : SM_CXICON, dpi));
}

const wchar_t* Win32WindowSystem::formClass(const ui::WindowDescription& d) {
    // One class per window, named after it, carrying its icon.
    std::wstring name = L"Quillora." + asciiToWide(d.name);
    for (const std::wstring& c : classes_)
        if (c == name)
            return c.c_str();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FormWindow::procedure;
    wc.hInstance = instance_;
    wc.hIcon = icon(d.icon, GetSystemMetrics(SM_CXICON));
    wc.hIconSm = icon(d.icon, GetSystemMetrics(SM_CXSMICON));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
    classes_.push_back(std::move(name));
    return classes_.back().c_str();
}

FormWindow* Win32WindowSystem::formOf(HWND any) const {
    if (!any)
        return nullptr;
    const HWND top = GetAncestor(any, GA_ROOT);
    for (const auto& f : forms_)
        if (f->hwnd() == top)
            return f.get();
    return nullptr;
}

FormWindow* Win32WindowSystem::formOf(const ui::LiveWindow& window) const {
    for (const auto& f : forms_)
        if (f->live() == &window)
            return f.get();
    return nullptr;
}

HWND Win32WindowSystem::windowHandle(const ui::LiveWindow& window) const {
    const FormWindow* f = formOf(window);
    return f ? f->hwnd() : nullptr;
}

HWND Win32WindowSystem::controlHandle(const ui::LiveWindow& window, std::size_t control) const {
    const FormWindow* f = formOf(window);
    return f ? f->control(control) : nullptr;
}

HWND Win32WindowSystem::noticeTip(const ui::LiveWindow& window) const {
    const FormWindow* f = formOf(window);
    return f ? f->noticeTip() : nullptr;
}

HWND Win32WindowSystem::shownNotice(const ui::LiveWindow& window) const {
    const FormWindow* f = formOf(window);
    return f ? f->shownNotice() : nullptr;
}

void Win32WindowSystem::open(ui::LiveWindow& window) {
    auto made = std::make_unique<FormWindow>(*this, window);
    FormWindow* form = made.get();
    forms_.push_back(std::move(made));
    if (form->create(formClass(window.description())))
        return;
    // Windows refused the window: the table closes it too, once the call
    // that opened it is over, so that the program goes on without it, or
    // ends where it was the last, instead of waiting with nothing to show.
    std::erase_if(forms_, [&](const auto& f) { return f.get() == form; });
    refused_.push_back(window.description().name);
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void Win32WindowSystem::closeRefused() {
    while (!refused_.empty()) {
        const std::string_view name = refused_.front();
        refused_.erase(refused_.begin());
        events().closeCommand(name);
    }
}

void Win32WindowSystem::raise(ui::LiveWindow& window) {
    FormWindow* form = formOf(window);
    if (!form || !form->hwnd())
        return;
    if (IsIconic(form->hwnd()))
        ShowWindow(form->hwnd(), SW_RESTORE);
    SetForegroundWindow(form->hwnd());
    BringWindowToTop(form->hwnd());
}

void Win32WindowSystem::captionChanged(ui::LiveWindow& window, std::size_t control) {
    if (FormWindow* form = formOf(window))
        form->captionChanged(control);
}

void Win32WindowSystem::noticeChanged(ui::LiveWindow& window, std::size_t control) {
    if (FormWindow* form = formOf(window))
        form->noticeChanged(control);
}

void Win32WindowSystem::close(ui::LiveWindow& window) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if ((*it)->live() != &window)
            continue;
        std::unique_ptr<FormWindow> form = std::move(*it);
        forms_.erase(it);
        form->detach();
        ShowWindow(form->hwnd(), SW_HIDE);
        closed_.add(std::move(form));
        return;
    }
}

void Win32WindowSystem::quit() {
    quitting_ = true;
    PostQuitMessage(0);
}

void Win32WindowSystem::destroyOpen() {
    // Destroying a window can send messages to the others; the list is
    // taken first.
    std::vector<std::unique_ptr<FormWindow>> open = std::move(forms_);
    forms_.clear();
    for (auto& f : open)
        f->detach();
}

namespace {

// A key or a mouse button that went down, as the focus cue counts them.
std::optional<ui::InputKind> inputKind(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return ui::InputKind::Keyboard;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return ui::InputKind::Pointer;
    default:
        return std::nullopt;
    }
}

// A key pressed (not held) or a mouse button pressed, anywhere.
bool newPress(const MSG& msg) {
    const auto kind = inputKind(msg);
    return kind && (*kind == ui::InputKind::Pointer || (msg.lParam & (1 << 30)) == 0);
}

} // namespace

void Win32WindowSystem::input(ui::InputKind kind) {
    // The control with the focus, in whichever window, shows the cue or
    // stops showing it.
    if (events().focusCue().input(kind))
        if (const HWND focus = GetFocus(); focus && formOf(focus))
            InvalidateRect(focus, nullptr, FALSE);
}

bool Win32WindowSystem::preTranslate(const MSG& msg) {
    FormWindow* form = formOf(msg.hwnd);
    if (!form)
        return false;
    if (const auto kind = inputKind(msg))
        input(*kind);
    return form->preTranslate(msg);
}

void Win32WindowSystem::dispatch(MSG& msg) {
    const app::ClosedWindows<FormWindow>::Event event(closed_);
    // A notice shown at its control stays until the user's next key or
    // click; one that this press brings up stays after it.
    if (newPress(msg))
        for (const auto& f : forms_)
            f->hideNotice();
    if (!preTranslate(msg)) {
        FormWindow* form = formOf(msg.hwnd);
        if (!(form && form->live() && IsDialogMessageW(form->hwnd(), &msg))) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    closeRefused();
}

int Win32WindowSystem::run() {
    MSG msg;
    while (!quitting_) {
        closeRefused();
        if (quitting_ || GetMessageW(&msg, nullptr, 0, 0) <= 0)
            break;
        dispatch(msg);
    }
    destroyOpen();
    return 0;
}

} // namespace quillora::win32
