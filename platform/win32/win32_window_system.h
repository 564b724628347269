#pragma once

#include "app/closed_windows.h"
#include "app/events.h"
#include "app/window_system.h"
#include "art/pictures.h"
#include "platform/win32/gdi_fonts.h"
#include "ui/live_window.h"
#include "ui/system_colours.h"

#include "platform/win32/windows_api.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::win32 {

class FormWindow;

// The window system on plain Win32: one FormWindow per live window,
// each of a window class of its own, and the message loop that serves them.
class Win32WindowSystem : public app::WindowSystem {
  public:
    Win32WindowSystem(HINSTANCE instance, int dpi);
    ~Win32WindowSystem() override;
    Win32WindowSystem(const Win32WindowSystem&) = delete;
    Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

    // Delivers messages until the program is over; returns its exit status.
    int run();
    // Delivers one message, then destroys the windows it closed.
    void dispatch(MSG& msg);
    // The windows closed while a message is handled, kept until it is over.
    app::ClosedWindows<FormWindow>& closedForms() { return closed_; }

    // app::WindowSystem
    void open(ui::LiveWindow& window) override;
    void raise(ui::LiveWindow& window) override;
    void captionChanged(ui::LiveWindow& window, std::size_t control) override;
    void noticeChanged(ui::LiveWindow& window, std::size_t control) override;
    void close(ui::LiveWindow& window) override;
    void quit() override;

    HINSTANCE instance() const { return instance_; }
    // The resolution a window is first laid out at, which the program
    // passes in: the system's. Each window then follows the monitor it is
    // on (FormWindow::dpi()); the manifest makes the program aware of
    // every monitor's own, so Windows stretches no bitmap.
    int dpi() const { return dpi_; }
    static int systemDpi();
    // The program's fonts at a resolution, made when first asked for.
    GdiFonts& fonts() { return fonts_; }
    GdiFonts& fonts(int dpi);
    HFONT buttonFont(int dpi) { return fonts(dpi).get(ui::defaultFont).handle(); }
    // A window's icon at its size for `dpi`, the title bar's or the large one.
    HICON windowIcon(art::PictureId id, bool small, int dpi);
    // The desktop's colours and whether it asks for high contrast, as read
    // last: at start and whenever a window hears that they may have changed.
    const ui::SystemColours& colours() const { return colours_; }
    // A window heard that the desktop's colours or its high contrast may
    // have changed. Windows tells every top-level window, so the first to
    // hear reads them for the whole program and, where they did change,
    // has every open window painted again in them; the others then find
    // nothing new.
    void coloursMayHaveChanged();
    // Tests decide whether the desktop asks for high contrast (Wine never
    // does); nullopt hands the decision back to the desktop. The windows
    // open follow once they hear of a change of settings.
    void setHighContrastForTesting(std::optional<bool> asked) { highContrastForTesting_ = asked; }
    // The top-level window of an open window, or null.
    HWND windowHandle(const ui::LiveWindow& window) const;
    // The child window of a push button or example object, or null.
    HWND controlHandle(const ui::LiveWindow& window, std::size_t control) const;

    // The tooltip window that shows the window's notices under the pointer,
    // and the one that shows a new notice at its control, once there was one.
    HWND noticeTip(const ui::LiveWindow& window) const;
    HWND shownNotice(const ui::LiveWindow& window) const;

    // Handles the keys that this layer decides itself before the dialog
    // manager sees them; true when the message is used up. Every key and
    // mouse button pressed in a window of the program is an input of the
    // program's focus cue.
    bool preTranslate(const MSG& msg);
    // A key or mouse button went down in one of the program's windows.
    void input(ui::InputKind kind);

  private:
    FormWindow* formOf(HWND anyWindowInIt) const;
    FormWindow* formOf(const ui::LiveWindow& window) const;
    const wchar_t* formClass(const ui::WindowDescription& description);
    HICON icon(art::PictureId id, int size);
    // Destroys the open windows, as the program ends.
    void destroyOpen();
    // Closes in the table the windows that Windows refused to make.
    void closeRefused();
    // Reads the desktop's colours into colours_; false where every one of
    // them is as it was.
    bool readColours();

    HINSTANCE instance_;
    int dpi_;
    GdiFonts fonts_;
    std::vector<std::unique_ptr<GdiFonts>> otherFonts_; // at other resolutions
    ui::SystemColours colours_;
    // Every system colour, as read last: the buttons and menus draw with
    // more of them than the program's own drawing does.
    std::array<COLORREF, COLOR_MENUBAR + 1> systemColours_{};
    std::optional<bool> highContrastForTesting_;
    std::vector<std::unique_ptr<FormWindow>> forms_;
    app::ClosedWindows<FormWindow> closed_;
    std::vector<std::string_view> refused_;
    std::vector<std::wstring> classes_;
    std::map<std::pair<int, int>, HICON> icons_; // by resource and size
    bool quitting_ = false;
};

} // namespace quillora::win32
