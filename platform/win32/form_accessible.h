#pragma once

#include "platform/win32/accessible.h"

#include <oleacc.h>

namespace quillora::win32 {

// A top-level window's client object: the standard object for its window
// (`standard`, whose reference it takes over) as a dialog whose children are
// the source's items in reading order, numbered from 1, and its
// announcement. Returned with one reference.
IAccessible* newFormAccessible(HWND form, IAccessible* standard, const AccessibleSource& source);

} // namespace quillora::win32
