/*
 * Answers WM_GETOBJECT for a form, a button or an example object, and raises the events that tell
 * assistive tools of changes. The three entry points share one path and differ only in the wrapper
 * they make: the system's standard object is fetched, wrapped, and turned into the message's
 * result.
 */
#include "platform/win32/accessible.h"

#include "platform/win32/accessible_library.h"
#include "platform/win32/control_accessible.h"
#include "platform/win32/form_accessible.h"

namespace quillora::win32 {

namespace {

// Hands an object over as the answer to WM_GETOBJECT: `make` makes it on
// the system's standard object for the window.
template <typename Make> LRESULT answer(HWND hwnd, WPARAM wParam, LPARAM lParam, Make make) {
    // The cast keeps the low 32 bits, as object ids are negative 32-bit values: OBJID_CLIENT is -4
    // whether or not lParam arrives sign-extended.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !accessibleLibraryLoaded())
        return 0;
    const AccessibleLibrary& l = accessibleLibrary();
    IAccessible* standard = nullptr;
    if (FAILED(l.createStandard(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    // `make` takes over the reference to the standard object, so it is not released here.
    IAccessible* object = make(standard);
    const LRESULT result = l.toResult(__uuidof(IAccessible), wParam, object);
    // The result holds its own reference where it succeeded.
    object->Release();
    return result;
}

} // namespace

LRESULT formAccessible(HWND form, WPARAM wParam, LPARAM lParam, const AccessibleSource& source) {
    return answer(form, wParam, lParam,
                  [&](IAccessible* standard) { return newFormAccessible(form, standard, source); });
}

LRESULT buttonAccessible(HWND button, WPARAM wParam, LPARAM lParam,
                         const AccessibleSource& source) {
    return answer(button, wParam, lParam, [&](IAccessible* standard) {
        return newControlAccessible(button, standard, source, false);
    });
}

LRESULT exampleObjectAccessible(HWND example, WPARAM wParam, LPARAM lParam,
                                const AccessibleSource& source) {
    return answer(example, wParam, lParam, [&](IAccessible* standard) {
        return newControlAccessible(example, standard, source, true);
    });
}

void notifyNameChange(HWND form, std::size_t child) {
    // Child ids start at 1 because 0 is CHILDID_SELF: the first item, place 0, is reported as
    // child 1.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form, OBJID_CLIENT, static_cast<LONG>(child + 1));
}

void notifyDescriptionChange(HWND control) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void notifyAlert(HWND form) {
    NotifyWinEvent(EVENT_SYSTEM_ALERT, form, OBJID_CLIENT, announcementChild);
}

} // namespace quillora::win32
