#pragma once

// What a window's client object and a grouping's object both do with their
// children, numbered from 1 in reading order.
#include "platform/win32/accessible.h"
#include "platform/win32/accessible_library.h"

#include <oleacc.h>

#include <vector>

namespace quillora::win32 {

// The child that a child id names, or null (for CHILDID_SELF too).
const AccessibleChild* childAt(const std::vector<AccessibleChild>& children, const VARIANT& id);

// Hands a tool a box of the client area of `form` in screen coordinates.
HRESULT putLocation(HWND form, const RECT& box, LONG* left, LONG* top, LONG* width, LONG* height);

// The object of a control's child window, with one reference; S_FALSE and
// null where the control has no window.
HRESULT windowObject(HWND window, IDispatch** out);

// An object handed to a tool in a VARIANT, which takes over its reference.
void putObject(IDispatch* object, VARIANT* out);

// The child a walk in reading order leads to among `count` children: from
// the object itself (CHILDID_SELF) to its first or last child, from a child
// to the one after it (next, down, right) or before it (previous, up,
// left). 0 past either end and for any other walk.
LONG walk(LONG direction, LONG from, LONG count);

// A control's state as its window's standard object tells it (whether it
// has the focus, can take it, shows): the control's own object leaves its
// state to that object, which is made here without the round trip of
// WM_GETOBJECT that finding the own object takes.
HRESULT controlState(HWND window, VARIANT* state);

// Asks a control's own object about itself, where the control has a window.
template <typename Call> HRESULT askWindowObject(HWND window, Call call) {
    IAccessible* object = nullptr;
    if (!window ||
        FAILED(accessibleLibrary().fromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object))) ||
        !object)
        return CO_E_OBJNOTCONNECTED;
    const HRESULT result = call(*object);
    object->Release();
    return result;
}

} // namespace quillora::win32
