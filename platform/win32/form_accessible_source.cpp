/*
 * Answers accessibility queries about open forms by looking the form up from its window handle at
 * each call. The functions in formAccessibleSource go through openForm, then read the form's texts
 * or the list that accessibleChildren caches and readingOrder builds from the core's items. Push
 * buttons reach the same source through a subclass procedure that answers WM_GETOBJECT.
 */
#include "platform/win32/form_accessible_source.h"

#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"
#include "ui/accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

namespace quillora::win32 {

namespace {

LONG accessibleRole(ui::AccessibleRole role) {
    switch (role) {
    case ui::AccessibleRole::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case ui::AccessibleRole::Button:
    case ui::AccessibleRole::ExampleButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ui::AccessibleRole::Picture:
        return ROLE_SYSTEM_GRAPHIC;
    case ui::AccessibleRole::Grouping:
        return ROLE_SYSTEM_GROUPING;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The window's items in reading order, where they are now in its client
// area, scrolled to `at`, with the child windows of `form`'s controls.
std::vector<AccessibleChild> readingOrder(const ui::LiveWindow& live, int dpi, POINT at,
                                          const FormWindow& form) {
    std::vector<AccessibleChild> out;
    std::vector<std::size_t> groupAt; // by core item: its place in out
    for (const ui::AccessibleItem& item : ui::accessibleItems(live, dpi)) {
        AccessibleChild c;
        c.control = item.control;
        c.role = accessibleRole(item.role);
        c.name = toWide(item.name);
        c.description = toWide(item.description) + toWide(item.notice);
        // Core boxes ignore scrolling, so an item at y 300 in a window scrolled down by 120 gets
        // top 180.
        c.box = RECT{item.box.x - at.x, item.box.y - at.y, item.box.right() - at.x,
                     item.box.bottom() - at.y};
        // Null for a painted control, which has no child window.
        c.window = form.control(item.control);
        // The core lists a grouping before the items it holds.
        if (item.group)
            out[groupAt[*item.group]].members.push_back(std::move(c));
        else
            out.push_back(std::move(c));
        // Members get an entry too, so that positions here match the core's numbering. For a
        // group, its member, a loose item and a second member, groupAt is 0, 0, 1, 1, and the last
        // still joins out[0].
        groupAt.push_back(out.size() - 1);
    }
    return out;
}

// The open window whose top-level window this is, or null.
const FormWindow* openForm(HWND top) {
    if (!top || !IsWindow(top))
        return nullptr;
    // Read only after IsWindow, since a caller may hold the handle of a window since destroyed.
    const auto* f = reinterpret_cast<const FormWindow*>(GetWindowLongPtrW(top, GWLP_USERDATA));
    return f && f->live() && f->hwnd() == top ? f : nullptr;
}

// The pointer is to the form's own cache, which a later call may rebuild, so it is not for
// keeping.
const std::vector<AccessibleChild>* items(HWND form) {
    const FormWindow* f = openForm(form);
    return f ? &f->accessibleChildren() : nullptr;
}

// On false both strings are left as they were.
bool controlTexts(HWND control, std::wstring& name, std::wstring& description) {
    const FormWindow* f = IsWindow(control) ? openForm(GetAncestor(control, GA_ROOT)) : nullptr;
    if (!f)
        return false;
    for (const AccessibleChild& c : f->accessibleChildren()) {
        for (const AccessibleChild& m : c.members)
            if (m.window == control) {
                name = m.name;
                description = m.description;
                return true;
            }
        if (c.window == control) {
            name = c.name;
            description = c.description;
            return true;
        }
    }
    return false;
}

bool announcement(HWND form, std::wstring& text) {
    const FormWindow* f = openForm(form);
    if (!f)
        return false;
    text = f->announcement();
    return true;
}

bool windowDescription(HWND form, std::wstring& text) {
    const FormWindow* f = openForm(form);
    if (!f)
        return false;
    text = toWide(f->live()->description().accessibleDescription);
    return true;
}

LRESULT CALLBACK buttonSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
    if (message == WM_GETOBJECT)
        if (const LRESULT object = buttonAccessible(hwnd, wParam, lParam, formAccessibleSource))
            return object;
    // The subclass must come off before the window is gone, with the same procedure and id that
    // set it.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, buttonSubclass, 0);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

// Order matters: the last two share a signature, so swapping them would still compile.
const AccessibleSource formAccessibleSource{items, controlTexts, announcement, windowDescription};

const std::vector<AccessibleChild>& FormWindow::accessibleChildren() const {
    const POINT at = scroll_.at();
    const ChildrenKey key{live_ ? live_->revision() : 0, dpi_, at.x, at.y};
    // A change of revision, resolution or scroll position rebuilds the list, which ends references
    // to its old items.
    if (childrenMadeFor_ != key) {
        children_ = live_ ? readingOrder(*live_, dpi_, at, *this) : std::vector<AccessibleChild>{};
        childrenMadeFor_ = key;
    }
    return children_;
}

// A second call for the same button adds no second subclass, as procedure and id are the same.
void answerForButton(HWND button) { SetWindowSubclass(button, buttonSubclass, 0, 0); }

} // namespace quillora::win32
