#pragma once

#include "platform/win32/accessible.h"

#include <vector>

namespace quillora::win32 {

class FormWindow;

// What assistive tools are told of the open windows: the core's items in
// reading order (ui::accessibleItems), looked up afresh through the window
// handle at every call, so an object a tool keeps after its window closed
// answers that it is gone.
extern const AccessibleSource formAccessibleSource;

// A window's items as its client object's children, in reading order.
std::vector<AccessibleChild> formChildren(const FormWindow& form);

// Makes a push button answer assistive tools with the core's name for it.
void answerForButton(HWND button);

} // namespace quillora::win32
