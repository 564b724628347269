#pragma once

#include "platform/win32/windows_api.h"

#include <map>
#include <string>

namespace quillora::win32 {

// The tooltip that shows a window's notices, one per control: shown when the
// pointer rests on the control, and gone with the window. The tooltip window
// is made on the first notice, not before.
class NoticeTip {
  public:
    // Shows `text` for the control from now on; an empty text takes the
    // control's notice away.
    void set(HWND owner, HWND control, std::wstring text, HINSTANCE instance, int dpi);
    // The tooltip window, once there was a notice.
    HWND window() const { return tip_; }

  private:
    HWND tip_ = nullptr;
    std::map<HWND, std::wstring> texts_; // the tooltip keeps pointers into these
};

} // namespace quillora::win32
