#pragma once

#include "platform/win32/accessible.h"

#include <oleacc.h>

#include <cstddef>

namespace quillora::win32 {

// The object of a grouping of a window's client area (a heading and the
// buttons under it): a child of the window's client object at `index` of
// its children (from 0), named by the heading, whose children are its
// buttons' own objects, each of which answers it as its parent. Looked up
// afresh through the window at every call. Null where the accessibility
// library cannot make it; else returned with one reference.
IDispatch* newGroupAccessible(HWND form, std::size_t index, const AccessibleSource& source);

} // namespace quillora::win32
