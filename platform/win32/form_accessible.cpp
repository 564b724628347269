#include "platform/win32/form_accessible.h"

#include "platform/win32/accessible_children.h"
#include "platform/win32/accessible_library.h"
#include "platform/win32/delegating_accessible.h"
#include "platform/win32/group_accessible.h"

#include <vector>

namespace quillora::win32 {

namespace {

// A top-level window's client area: a dialog whose children are the
// window's items in reading order, numbered from 1.
class FormAccessible final : public DelegatingAccessible {
  public:
    FormAccessible(HWND hwnd, IAccessible* standard, const AccessibleSource& source)
        : DelegatingAccessible(hwnd, standard), source_(source) {}

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        const std::vector<AccessibleChild>* items = source_.items(hwnd_);
        if (!items)
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(items->size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        const AccessibleChild* item = find(child);
        if (!item)
            return isAnnouncement(child) ? S_FALSE : E_INVALIDARG;
        if (!item->members.empty()) {
            *out = newGroupAccessible(hwnd_, static_cast<std::size_t>(child.lVal - 1), source_);
            return *out ? S_OK : E_OUTOFMEMORY;
        }
        return windowObject(item->window, out); // S_FALSE: a simple child, answered here
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child))
            return DelegatingAccessible::get_accName(child, name);
        if (isAnnouncement(child)) {
            std::wstring text;
            if (!source_.announcement(hwnd_, text))
                return CO_E_OBJNOTCONNECTED;
            return putString(text, name);
        }
        const AccessibleChild* item = find(child);
        return item ? putString(item->name, name) : E_INVALIDARG;
    }
    // Texts, pictures and groupings have no value; the buttons' own objects
    // answer for them.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (isSelf(child))
            return DelegatingAccessible::get_accValue(child, value);
        const AccessibleChild* item = find(child);
        if (item && item->window)
            return askWindowObject(item->window,
                                   [&](IAccessible& a) { return a.get_accValue(self(), value); });
        if (!item && !isAnnouncement(child))
            return E_INVALIDARG;
        return putString({}, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (isSelf(child)) {
            std::wstring text;
            if (!source_.description(hwnd_, text))
                return CO_E_OBJNOTCONNECTED;
            return putString(text, description);
        }
        const AccessibleChild* item = find(child);
        if (!item)
            return isAnnouncement(child) ? putString({}, description) : E_INVALIDARG;
        return putString(item->description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        LONG r = ROLE_SYSTEM_DIALOG;
        if (isAnnouncement(child)) {
            r = ROLE_SYSTEM_ALERT;
        } else if (!isSelf(child)) {
            const AccessibleChild* item = find(child);
            if (!item)
                return E_INVALIDARG;
            r = item->role;
        }
        *role = childId(r);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (isSelf(child))
            return DelegatingAccessible::get_accState(child, state);
        if (!state)
            return E_POINTER;
        const AccessibleChild* item = find(child);
        if (!item && !isAnnouncement(child))
            return E_INVALIDARG;
        if (item && item->window)
            return controlState(item->window, state);
        *state = childId(item && !item->members.empty() ? 0 : STATE_SYSTEM_READONLY);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (isSelf(child))
            return DelegatingAccessible::get_accDefaultAction(child, action);
        const AccessibleChild* item = find(child);
        if (item && item->window)
            return askWindowObject(item->window, [&](IAccessible& a) {
                return a.get_accDefaultAction(self(), action);
            });
        return putString({}, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (isSelf(child))
            return DelegatingAccessible::accDoDefaultAction(child);
        const AccessibleChild* item = find(child);
        if (item && item->window)
            return askWindowObject(item->window,
                                   [&](IAccessible& a) { return a.accDoDefaultAction(self()); });
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (isSelf(child))
            return DelegatingAccessible::accLocation(left, top, width, height, child);
        const AccessibleChild* item = find(child);
        if (!item)
            return isAnnouncement(child) ? S_FALSE : E_INVALIDARG;
        return putLocation(hwnd_, item->box, left, top, width, height);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;

  private:
    static VARIANT self() { return childId(CHILDID_SELF); }
    static bool isAnnouncement(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == announcementChild;
    }

    // The item a child id names, as the window has it now, or null.
    const AccessibleChild* find(const VARIANT& child) const {
        const std::vector<AccessibleChild>* items = source_.items(hwnd_);
        return items ? childAt(*items, child) : nullptr;
    }

    // A child as a tool takes it: the control's own object where it is a
    // window or a grouping, its number otherwise.
    HRESULT place(const std::vector<AccessibleChild>& items, std::size_t at, VARIANT* out) const {
        IDispatch* object = nullptr;
        if (!items[at].members.empty())
            object = newGroupAccessible(hwnd_, at, source_);
        else if (FAILED(windowObject(items[at].window, &object)))
            object = nullptr;
        if (object)
            putObject(object, out);
        else
            *out = childId(static_cast<LONG>(at + 1));
        return S_OK;
    }

    // A copy, because a tool may hold this object long after the call that made it.
    AccessibleSource source_;
};

HRESULT FormAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
    if (!child)
        return E_POINTER;
    const std::vector<AccessibleChild>* items = source_.items(hwnd_);
    if (!items)
        return CO_E_OBJNOTCONNECTED;
    POINT p{x, y};
    ScreenToClient(hwnd_, &p);
    // The windowed controls lie in front of the painted items.
    const AccessibleChild* hit = nullptr;
    for (const AccessibleChild& item : *items)
        if (PtInRect(&item.box, p) && (!hit || (item.window && !hit->window)))
            hit = &item;
    if (!hit)
        return DelegatingAccessible::accHitTest(x, y, child);
    return place(*items, static_cast<std::size_t>(hit - items->data()), child);
}

HRESULT FormAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end)
        return E_POINTER;
    end->vt = VT_EMPTY;
    // From the window itself, only to its children: the rest is the
    // standard object's, which knows the window's place among the others.
    if (isSelf(start) && direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
        return DelegatingAccessible::accNavigate(direction, start, end);
    const std::vector<AccessibleChild>* items = source_.items(hwnd_);
    if (!items)
        return CO_E_OBJNOTCONNECTED;
    if (!isSelf(start) && !childAt(*items, start))
        return E_INVALIDARG;
    const LONG to = walk(direction, start.lVal, static_cast<LONG>(items->size()));
    return to ? place(*items, static_cast<std::size_t>(to - 1), end) : S_FALSE;
}

} // namespace

IAccessible* newFormAccessible(HWND form, IAccessible* standard, const AccessibleSource& source) {
    return new FormAccessible(form, standard, source);
}

} // namespace quillora::win32
