#include "platform/win32/group_accessible.h"

#include "platform/win32/accessible_library.h"
#include "platform/win32/delegating_accessible.h"

#include <optional>
#include <vector>

namespace quillora::win32 {

namespace {

// A grouping: a named object of the client area, not a window of its own,
// whose children are windowed buttons. What is not its own (type
// information) the standard client object of its window answers.
class GroupAccessible final : public DelegatingAccessible {
  public:
    GroupAccessible(HWND form, IAccessible* standard, std::size_t index,
                    const AccessibleSource& source)
        : DelegatingAccessible(form, standard), index_(index), source_(source) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        return accessibleLibrary().fromWindow(hwnd_, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IDispatch),
                                              reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        const auto group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(group->members.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        const auto group = read();
        const AccessibleChild* member = group ? find(*group, child) : nullptr;
        if (!member)
            return E_INVALIDARG;
        return objectOf(*member, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const auto group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        if (isSelf(child))
            return putString(group->name, name);
        const AccessibleChild* member = find(*group, child);
        return member ? putString(member->name, name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        return putString({}, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* description) override {
        return putString({}, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        const auto group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        const AccessibleChild* member = isSelf(child) ? nullptr : find(*group, child);
        if (!isSelf(child) && !member)
            return E_INVALIDARG;
        *role = childId(member ? member->role : ROLE_SYSTEM_GROUPING);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        *state = childId(0);
        return read() ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return putString({}, help);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        return putString({}, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        return putString({}, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        if (!children)
            return E_POINTER;
        children->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        if (!child)
            return E_POINTER;
        child->vt = VT_EMPTY;
        const auto group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        for (const AccessibleChild& member : group->members)
            if (member.window && member.window == GetFocus())
                return place(member, child);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        const auto group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        const AccessibleChild* member = isSelf(child) ? nullptr : find(*group, child);
        if (!isSelf(child) && !member)
            return E_INVALIDARG;
        const RECT& box = member ? member->box : group->box;
        POINT corner{box.left, box.top};
        ClientToScreen(hwnd_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = box.right - box.left;
        *height = box.bottom - box.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        child->vt = VT_EMPTY;
        const auto group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        for (const AccessibleChild& member : group->members)
            if (PtInRect(&member.box, p))
                return place(member, child);
        if (!PtInRect(&group->box, p))
            return S_FALSE;
        *child = childId(CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;

  private:
    // The grouping as the window has it now, or nullopt once it is gone.
    std::optional<AccessibleChild> read() const {
        std::vector<AccessibleChild> items;
        if (!source_.items(hwnd_, items) || index_ >= items.size() || items[index_].members.empty())
            return std::nullopt;
        return items[index_];
    }
    static const AccessibleChild* find(const AccessibleChild& group, const VARIANT& child) {
        if (child.vt != VT_I4 || child.lVal < 1 ||
            static_cast<std::size_t>(child.lVal) > group.members.size())
            return nullptr;
        return &group.members[static_cast<std::size_t>(child.lVal - 1)];
    }
    static HRESULT objectOf(const AccessibleChild& member, IDispatch** out) {
        if (!member.window)
            return S_FALSE;
        return accessibleLibrary().fromWindow(member.window, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IDispatch), reinterpret_cast<void**>(out));
    }
    static HRESULT place(const AccessibleChild& member, VARIANT* out) {
        IDispatch* object = nullptr;
        const HRESULT result = objectOf(member, &object);
        if (result != S_OK || !object)
            return FAILED(result) ? result : S_FALSE;
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
        return S_OK;
    }

    std::size_t index_;
    AccessibleSource source_;
};

HRESULT GroupAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end)
        return E_POINTER;
    end->vt = VT_EMPTY;
    const auto group = read();
    if (!group)
        return CO_E_OBJNOTCONNECTED;
    const auto count = static_cast<LONG>(group->members.size());
    LONG to = 0;
    if (isSelf(start)) {
        if (direction == NAVDIR_FIRSTCHILD)
            to = 1;
        else if (direction == NAVDIR_LASTCHILD)
            to = count;
    } else if (find(*group, start)) {
        if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)
            to = start.lVal + 1;
        else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)
            to = start.lVal - 1;
    } else {
        return E_INVALIDARG;
    }
    if (to < 1 || to > count)
        return S_FALSE;
    return place(group->members[static_cast<std::size_t>(to - 1)], end);
}

} // namespace

IDispatch* newGroupAccessible(HWND form, std::size_t index, const AccessibleSource& source) {
    if (!accessibleLibraryLoaded())
        return nullptr;
    IAccessible* standard = nullptr;
    if (FAILED(accessibleLibrary().createStandard(form, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&standard))) ||
        !standard)
        return nullptr;
    return new GroupAccessible(form, standard, index, source);
}

} // namespace quillora::win32
