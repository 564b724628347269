#pragma once

#include "platform/win32/accessible.h"

#include <oleacc.h>

namespace quillora::win32 {

// A windowed control's object: the standard object for its window
// (`standard`, whose reference it takes over) as a push button named and
// described by the source, whose default action presses it; an example
// object's posts pressExampleMessage. Returned with one reference.
IAccessible* newControlAccessible(HWND control, IAccessible* standard,
                                  const AccessibleSource& source, bool example);

} // namespace quillora::win32
