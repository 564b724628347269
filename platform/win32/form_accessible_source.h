#pragma once

#include "platform/win32/accessible.h"

namespace quillora::win32 {

// What assistive tools are told of the open windows: the core's items in
// reading order (ui::accessibleItems), as each window keeps them
// (FormWindow::accessibleChildren), looked up through the window handle at
// every call, so an object a tool keeps after its window closed answers
// that it is gone.
extern const AccessibleSource formAccessibleSource;

// Makes a push button answer assistive tools with the core's name for it.
void answerForButton(HWND button);

} // namespace quillora::win32
