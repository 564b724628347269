/*
 * Answers accessibility calls for a group of buttons that has no window of its own. The object
 * stores only its window, an index and the source; nearly every call goes through read() to find
 * the group as it is now, and named() then sorts the child id into the grouping, a button or an
 * error. Names, roles and places come from the looked-up entry, while a button's state and default
 * action are asked of the button's window. Focus, hit testing and navigation return a button as
 * its own object through place().
 */
#include "platform/win32/group_accessible.h"

#include "platform/win32/accessible_children.h"
#include "platform/win32/accessible_library.h"
#include "platform/win32/delegating_accessible.h"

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
        // The parent is the client object of the same window, asked for afresh so that no
        // reference to it is held.
        return accessibleLibrary().fromWindow(hwnd_, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IDispatch),
                                              reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        const AccessibleChild* group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(group->members.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Naming the grouping itself is no error to named(), but it is not a child either, so
        // CHILDID_SELF ends in E_INVALIDARG here.
        const Named n = named(child);
        if (!n.member)
            return FAILED(n.error) ? n.error : E_INVALIDARG;
        return windowObject(n.member->window, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const Named n = named(child);
        // item() may be called only after the error check, since it dereferences group, which is
        // null once the window is gone.
        return FAILED(n.error) ? n.error : putString(n.item().name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        // The grouping and its buttons have no value, so the id is not looked at.
        return putString({}, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        const Named n = named(child);
        return FAILED(n.error) ? n.error : putString(n.item().description, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        const Named n = named(child);
        if (FAILED(n.error))
            return n.error;
        *role = childId(n.member ? n.member->role : ROLE_SYSTEM_GROUPING);
        return S_OK;
    }
    // A button's state is its own: whether it has the focus, or can take it.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        const Named n = named(child);
        if (FAILED(n.error))
            return n.error;
        if (n.member)
            return controlState(n.member->window, state);
        *state = childId(0);
        // The grouping has no state bits to report: it cannot take the focus itself.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return putString({}, help);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        return putString({}, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        // Only a button has an action. The grouping answers with an empty string here and refuses
        // accDoDefaultAction() with DISP_E_MEMBERNOTFOUND.
        return answer(
            child,
            [&](IAccessible& a, VARIANT self) { return a.get_accDefaultAction(self, action); },
            [&] { return putString({}, action); });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return answer(
            child, [&](IAccessible& a, VARIANT self) { return a.accDoDefaultAction(self); },
            [&] { return DISP_E_MEMBERNOTFOUND; });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        if (!children)
            return E_POINTER;
        // Nothing here can be selected, which is told by an empty variant together with S_FALSE.
        children->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        const Named n = named(child);
        // The boxes are in client coordinates, as accHitTest() also takes them, so hwnd_ goes
        // along as their reference.
        return FAILED(n.error) ? n.error
                               : putLocation(hwnd_, n.item().box, left, top, width, height);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;

  private:
    // What a child id names in the grouping as the window has it now.
    struct Named {
        const AccessibleChild* group = nullptr;  // null once the window is gone
        const AccessibleChild* member = nullptr; // null for the grouping itself
        HRESULT error = S_OK;                    // where the id names neither
        const AccessibleChild& item() const { return member ? *member : *group; }
    };
    // The order of the tests matters: the group must exist before its members are searched, and
    // CHILDID_SELF passes with member left null. A caller checks error first, then member, to tell
    // a button from the grouping.
    Named named(const VARIANT& child) const {
        Named n{read()};
        if (!n.group)
            n.error = CO_E_OBJNOTCONNECTED;
        else if (!isSelf(child) && !(n.member = childAt(n.group->members, child)))
            n.error = E_INVALIDARG;
        return n;
    }
    // Answers for a button as its own object answers for itself (`member`),
    // for the grouping by `own`, and for an id that names neither as
    // named() says.
    template <typename Member, typename Own>
    HRESULT answer(const VARIANT& child, Member member, Own own) const {
        const Named n = named(child);
        if (FAILED(n.error))
            return n.error;
        if (!n.member)
            return own();
        // The button's own object knows itself as CHILDID_SELF, so the id is replaced: button 2 of
        // the grouping is asked about self, not about a child 2.
        return askWindowObject(n.member->window,
                               [&](IAccessible& a) { return member(a, childId(CHILDID_SELF)); });
    }
    // The grouping as the window has it now, or null once it is gone.
    const AccessibleChild* read() const {
        // The result points into a vector that the source owns, so it is used within one call and
        // not stored. An index past the end or an entry without members counts as gone, since the
        // window's children may have changed since this object was made.
        const std::vector<AccessibleChild>* items = source_.items(hwnd_);
        if (!items || index_ >= items->size() || (*items)[index_].members.empty())
            return nullptr;
        return &(*items)[index_];
    }
    // The first button that `is` picks, as a tool takes it, into `out`;
    // where none is, what `otherwise` answers of the grouping.
    template <typename Is, typename Otherwise>
    HRESULT placeMember(VARIANT* out, Is is, Otherwise otherwise) const {
        if (!out)
            return E_POINTER;
        // Emptied before the lookup, so that the caller gets a valid variant on failure and when
        // nothing is picked.
        out->vt = VT_EMPTY;
        const AccessibleChild* group = read();
        if (!group)
            return CO_E_OBJNOTCONNECTED;
        for (const AccessibleChild& member : group->members)
            if (is(member))
                return place(member, out);
        return otherwise(*group);
    }
    // A button as a tool takes it: its own object.
    static HRESULT place(const AccessibleChild& member, VARIANT* out) {
        IDispatch* object = nullptr;
        const HRESULT result = windowObject(member.window, &object);
        // A success code without an object becomes S_FALSE, and out is left as the caller emptied
        // it; a real failure is passed on.
        if (result != S_OK || !object)
            return FAILED(result) ? result : S_FALSE;
        putObject(object, out);
        return S_OK;
    }

    std::size_t index_;
    AccessibleSource source_;
};

HRESULT GroupAccessible::get_accFocus(VARIANT* child) {
    const HWND focus = GetFocus();
    // GetFocus() is null when no window of the calling thread has the focus. The test of m.window
    // keeps a member without a window from matching that null.
    return placeMember(
        child, [&](const AccessibleChild& m) { return m.window && m.window == focus; },
        [](const AccessibleChild&) { return S_FALSE; });
}

HRESULT GroupAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
    POINT p{x, y};
    ScreenToClient(hwnd_, &p);
    // The buttons are tried before the group's box, because a point on a button may lie in both.
    // PtInRect leaves out the right and bottom edges: a box from 10 to 50 contains x = 49 but not
    // x = 50.
    return placeMember(
        child, [&](const AccessibleChild& m) { return PtInRect(&m.box, p) != FALSE; },
        [&](const AccessibleChild& group) {
            if (!PtInRect(&group.box, p))
                return S_FALSE;
            *child = childId(CHILDID_SELF);
            return S_OK;
        });
}

HRESULT GroupAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end)
        return E_POINTER;
    end->vt = VT_EMPTY;
    const Named n = named(start);
    if (FAILED(n.error))
        return n.error;
    const auto& members = n.group->members;
    // Child ids count from 1 and 0 means there is nowhere to go, hence the subtraction below: with
    // three buttons, a result of 2 is members[1]. start.lVal is read only after named() has
    // accepted the id.
    const LONG to = walk(direction, start.lVal, static_cast<LONG>(members.size()));
    return to ? place(members[static_cast<std::size_t>(to - 1)], end) : S_FALSE;
}

} // namespace

IDispatch* newGroupAccessible(HWND form, std::size_t index, const AccessibleSource& source) {
    if (!accessibleLibraryLoaded())
        return nullptr;
    IAccessible* standard = nullptr;
    // Without the standard object there is nothing to delegate to, so no grouping is made. Once
    // made, the standard object is passed on to the grouping and is not released here.
    if (FAILED(accessibleLibrary().createStandard(form, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&standard))) ||
        !standard)
        return nullptr;
    return new GroupAccessible(form, standard, index, source);
}

} // namespace quillora::win32
