#pragma once

#include "platform/win32/windows_api.h"
#include "ui/system_colours.h"

#include <map>
#include <string>

namespace quillora::win32 {

// A window's notices, one per control. A notice shows at once beside its
// control, where the user is looking, whatever opened it, until the next key
// or click, or for ui::noticeShownMs; after that it shows again whenever the
// pointer rests on the control, until it is taken away. Both tooltip windows
// are made on the first notice, not before, and go with the window.
class NoticeTip {
  public:
    // The owner's timer that takes the shown notice away again.
    static constexpr UINT_PTR timer = 0x5154;

    // Sets the control's notice and shows it; an empty text takes the
    // control's notice away.
    void set(HWND owner, HWND control, std::wstring text, HINSTANCE instance, int dpi,
             const ui::SystemColours& colours);
    // The tooltips' colours: under high contrast the window and text colours
    // by the core's table, else the desktop's tooltip colours.
    void setColours(const ui::SystemColours& colours);
    // The notices wrap at their width at the window's new resolution.
    void setDpi(int dpi);
    // Takes the shown notice off the screen; the pointer still finds it.
    void hide();
    // The owner window was destroyed, and the tooltips with it.
    void forget() { *this = NoticeTip(); }

    // The tooltip that shows the notices under the pointer, once there was one.
    HWND window() const { return tip_; }
    // The tooltip that shows a new notice at its control, once there was one.
    HWND shownWindow() const { return shown_; }

  private:
    void show(HWND control, HINSTANCE instance);

    HWND owner_ = nullptr;
    HWND tip_ = nullptr;
    HWND shown_ = nullptr;
    std::map<HWND, std::wstring> texts_; // the tooltips keep pointers into these
    std::wstring shownText_;
    HWND shownControl_ = nullptr;
};

} // namespace quillora::win32
