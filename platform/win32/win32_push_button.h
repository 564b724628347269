#pragma once

#include "ui/units.h"

#include "platform/win32/windows_api.h"

#include <cstddef>
#include <string>

namespace quillora::win32 {

class FormWindow;

// Makes the push button of the form's control `control` at `box` of its
// client area: the system's BUTTON, never a default button, in the
// program's button font. The system draws it, all but the focus: the button
// is never told that it has the focus, so it draws no cue of its own, and
// the form's cue, when shown, is drawn over it.
HWND createPushButton(FormWindow& form, std::size_t control, const ui::Rect& box, int id,
                      const std::wstring& caption);

} // namespace quillora::win32
