#include "platform/win32/form_accessible.h"

#include "platform/win32/accessible_library.h"
#include "platform/win32/delegating_accessible.h"
#include "platform/win32/group_accessible.h"

#include <optional>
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
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items))
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(items.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item)
            return isAnnouncement(child) ? S_FALSE : E_INVALIDARG;
        if (!item->members.empty()) {
            *out = newGroupAccessible(hwnd_, static_cast<std::size_t>(child.lVal - 1), source_);
            return *out ? S_OK : E_OUTOFMEMORY;
        }
        if (!item->window)
            return S_FALSE; // a simple child, answered here
        return accessibleLibrary().fromWindow(item->window, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IDispatch), reinterpret_cast<void**>(out));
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
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        return item ? putString(item->name, name) : E_INVALIDARG;
    }
    // Texts, pictures and groupings have no value; the buttons' own objects
    // answer for them.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (isSelf(child))
            return DelegatingAccessible::get_accValue(child, value);
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (item && item->window)
            return forward(*item, [&](IAccessible& a) { return a.get_accValue(self(), value); });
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
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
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
            std::vector<AccessibleChild> items;
            const auto item = find(child, items);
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
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item && !isAnnouncement(child))
            return E_INVALIDARG;
        if (item && item->window)
            return forward(*item, [&](IAccessible& a) { return a.get_accState(self(), state); });
        *state = childId(item && !item->members.empty() ? 0 : STATE_SYSTEM_READONLY);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (isSelf(child))
            return DelegatingAccessible::get_accDefaultAction(child, action);
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (item && item->window)
            return forward(*item,
                           [&](IAccessible& a) { return a.get_accDefaultAction(self(), action); });
        return putString({}, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (isSelf(child))
            return DelegatingAccessible::accDoDefaultAction(child);
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (item && item->window)
            return forward(*item, [&](IAccessible& a) { return a.accDoDefaultAction(self()); });
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (isSelf(child))
            return DelegatingAccessible::accLocation(left, top, width, height, child);
        if (!left || !top || !width || !height)
            return E_POINTER;
        std::vector<AccessibleChild> items;
        const auto item = find(child, items);
        if (!item)
            return isAnnouncement(child) ? S_FALSE : E_INVALIDARG;
        POINT corner{item->box.left, item->box.top};
        ClientToScreen(hwnd_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = item->box.right - item->box.left;
        *height = item->box.bottom - item->box.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items))
            return CO_E_OBJNOTCONNECTED;
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        // The windowed controls lie in front of the painted items.
        const AccessibleChild* hit = nullptr;
        for (const AccessibleChild& item : items)
            if (PtInRect(&item.box, p) && (!hit || (item.window && !hit->window)))
                hit = &item;
        if (!hit)
            return DelegatingAccessible::accHitTest(x, y, child);
        return place(items, static_cast<std::size_t>(hit - items.data()), child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end)
            return E_POINTER;
        end->vt = VT_EMPTY;
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items))
            return CO_E_OBJNOTCONNECTED;
        const auto count = static_cast<LONG>(items.size());
        LONG to = 0;
        if (isSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 1;
            else if (direction == NAVDIR_LASTCHILD)
                to = count;
            else
                return DelegatingAccessible::accNavigate(direction, start, end);
        } else {
            if (start.vt != VT_I4 || start.lVal < 1 || start.lVal > count)
                return E_INVALIDARG;
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT)
                to = start.lVal + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP ||
                     direction == NAVDIR_LEFT)
                to = start.lVal - 1;
        }
        if (to < 1 || to > count)
            return S_FALSE;
        return place(items, static_cast<std::size_t>(to - 1), end);
    }

  private:
    static VARIANT self() { return childId(CHILDID_SELF); }
    static bool isAnnouncement(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == announcementChild;
    }

    // The item a child id names, or nullopt.
    std::optional<AccessibleChild> find(const VARIANT& child, std::vector<AccessibleChild>& items) {
        if (child.vt != VT_I4 || child.lVal < 1 || !source_.items(hwnd_, items) ||
            static_cast<std::size_t>(child.lVal) > items.size())
            return std::nullopt;
        return items[static_cast<std::size_t>(child.lVal - 1)];
    }

    // A child as a tool takes it: the control's own object where it is a
    // window or a grouping, its number otherwise.
    HRESULT place(const std::vector<AccessibleChild>& items, std::size_t at, VARIANT* out) const {
        IDispatch* object = nullptr;
        if (!items[at].members.empty() && (object = newGroupAccessible(hwnd_, at, source_))) {
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return S_OK;
        }
        if (items[at].window &&
            SUCCEEDED(accessibleLibrary().fromWindow(
                items[at].window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IDispatch),
                reinterpret_cast<void**>(&object))) &&
            object) {
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return S_OK;
        }
        *out = childId(static_cast<LONG>(at + 1));
        return S_OK;
    }

    // Asks a windowed child's own object.
    template <typename Call> static HRESULT forward(const AccessibleChild& item, Call call) {
        IAccessible* object = nullptr;
        if (FAILED(accessibleLibrary().fromWindow(item.window, static_cast<DWORD>(OBJID_CLIENT),
                                                  __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&object))) ||
            !object)
            return CO_E_OBJNOTCONNECTED;
        const HRESULT result = call(*object);
        object->Release();
        return result;
    }

    AccessibleSource source_;
};

} // namespace

IAccessible* newFormAccessible(HWND form, IAccessible* standard, const AccessibleSource& source) {
    return new FormAccessible(form, standard, source);
}

} // namespace quillora::win32
