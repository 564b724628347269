#pragma once

#include "app/desktop.h"
#include "app/events.h"
#include "platform/win32/gdi_fonts.h"
#include "ui/input.h"
#include "ui/live_window.h"
#include "ui/paint_ops.h"

#include "platform/win32/windows_api.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillora::win32 {

struct Form;
struct ExampleControl;

// The window table's platform on plain Win32: one top-level window per live
// window, of a window class of its own, with BUTTON children for the push
// buttons and a child window class of ours for the example objects. The
// client areas are painted from the core's paint lists with GDI.
class Win32Desktop : public app::Desktop {
  public:
    Win32Desktop(HINSTANCE instance, int dpi);
    ~Win32Desktop() override;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    // Where the user's actions go; set once, before the first window opens.
    void attach(app::WindowEvents& events) { events_ = &events; }

    // Delivers messages until the program is over; returns its exit status.
    int run();
    // Delivers one message, then destroys the windows it closed.
    void dispatch(MSG& msg);

    // app::Desktop
    void open(ui::LiveWindow& window, const ui::LiveWindow* shownBy) override;
    void raise(ui::LiveWindow& window) override;
    void captionChanged(ui::LiveWindow& window, std::size_t control) override;
    void noticeChanged(ui::LiveWindow& window, std::size_t control) override;
    void close(ui::LiveWindow& window) override;
    void quit() override;

    int dpi() const { return dpi_; }
    // The resolution the desktop lays windows out at, which the program
    // passes in; the manifest makes the program aware of it, so Windows does
    // not stretch its bitmap.
    static int systemDpi();
    GdiFonts& fonts() { return fonts_; }
    // The top-level window of an open window, or null.
    HWND windowHandle(const ui::LiveWindow& window) const;
    // The child window of a push button or example object, or null.
    HWND controlHandle(const ui::LiveWindow& window, std::size_t control) const;

    // The tooltip window that shows the window's notices, once there was one.
    HWND noticeTip(const ui::LiveWindow& window) const;

    // Handles the keys that this layer decides itself before the dialog
    // manager sees them; true when the message is used up.
    bool preTranslate(const MSG& msg);

  private:
    friend LRESULT CALLBACK formProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK exampleProc(HWND, UINT, WPARAM, LPARAM);

    Form* formOf(HWND anyWindowInIt) const;
    Form* formOf(const ui::LiveWindow& window) const;
    LRESULT formMessage(Form& form, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT exampleMessage(ExampleControl& example, UINT message, WPARAM wParam, LPARAM lParam);
    void paintForm(Form& form);
    void paintExample(ExampleControl& example);
    void command(Form& form, WPARAM wParam, LPARAM lParam);
    void moveFocus(Form& form, bool backwards);
    std::optional<std::size_t> focusedControl(const Form& form) const;
    void setFocus(Form& form, std::size_t control, ui::FocusReason reason);
    const wchar_t* formClass(const ui::WindowDescription& description);
    HICON icon(art::PictureId id, int size);
    // Destroys the windows closed while a message was being handled.
    void destroyClosed();

    HINSTANCE instance_;
    int dpi_;
    GdiFonts fonts_;
    HFONT buttonFont_ = nullptr;
    app::WindowEvents* events_ = nullptr;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<std::unique_ptr<Form>> closed_;
    std::vector<std::wstring> classes_;
    std::vector<HICON> icons_;
    bool quitting_ = false;
};

} // namespace quillora::win32
