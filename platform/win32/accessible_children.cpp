/*
 * Helpers for answering accessibility calls about a window's children, whose ids count from 1 in
 * vector order while 0 means the object itself; most results go out through the caller's pointers.
 */
#include "platform/win32/accessible_children.h"

namespace quillora::win32 {

const AccessibleChild* childAt(const std::vector<AccessibleChild>& children, const VARIANT& id) {
    // With three children, id 3 gives index 2, while 0 and 4 give null.
    if (id.vt != VT_I4 || id.lVal < 1 || static_cast<std::size_t>(id.lVal) > children.size())
        return nullptr;
    return &children[static_cast<std::size_t>(id.lVal - 1)];
}

HRESULT putLocation(HWND form, const RECT& box, LONG* left, LONG* top, LONG* width, LONG* height) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    POINT corner{box.left, box.top};
    ClientToScreen(form, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
    return S_OK;
}

HRESULT windowObject(HWND window, IDispatch** out) {
    *out = nullptr;
    // S_FALSE with a null object marks a simple child, which the tool then asks about through its
    // parent.
    if (!window)
        return S_FALSE;
    return accessibleLibrary().fromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IDispatch), reinterpret_cast<void**>(out));
}

// Asks the system's standard object for its own state and releases that object before returning.
HRESULT controlState(HWND window, VARIANT* state) {
    IAccessible* standard = nullptr;
    if (!window ||
        FAILED(accessibleLibrary().createStandard(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&standard))) ||
        !standard)
        return CO_E_OBJNOTCONNECTED;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const HRESULT result = standard->get_accState(self, state);
    standard->Release();
    return result;
}

// Adds no reference: the VARIANT takes over the caller's, and clearing it releases that one.
void putObject(IDispatch* object, VARIANT* out) {
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
}

LONG walk(LONG direction, LONG from, LONG count) {
    LONG to = 0;
    if (from == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD)
            to = 1;
        else if (direction == NAVDIR_LASTCHILD)
            to = count;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
        to = from + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
        to = from - 1;
    }
    // With three children, next from 3 gives 4 and previous from 1 gives 0; both return 0, meaning
    // none, as does the last child when count is 0.
    return to >= 1 && to <= count ? to : 0;
}

} // namespace quillora::win32
