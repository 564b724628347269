#include "platform/win32/control_accessible.h"

#include "platform/win32/accessible_library.h"
#include "platform/win32/delegating_accessible.h"
#include "platform/win32/group_accessible.h"

#include <vector>

namespace quillora::win32 {

namespace {

// A windowed control: the standard object for its window, as a push button
// named and described by the source, whose default action presses it (not
// every system's standard object knows the button class: Wine's does not).
// Its state is the standard object's, which its parents ask directly
// (controlState).
class ControlAccessible final : public DelegatingAccessible {
  public:
    ControlAccessible(HWND hwnd, IAccessible* standard, const AccessibleSource& source,
                      bool example)
        : DelegatingAccessible(hwnd, standard), source_(source), example_(example) {}

    // A button of a grouping has the grouping as its parent; any other
    // control, its window's client object.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        const HWND form = GetAncestor(hwnd_, GA_ROOT);
        const std::vector<AccessibleChild>* items = source_.items(form);
        if (!items)
            return CO_E_OBJNOTCONNECTED;
        for (std::size_t i = 0; i < items->size(); ++i)
            for (const AccessibleChild& member : (*items)[i].members)
                if (member.window == hwnd_) {
                    *parent = newGroupAccessible(form, i, source_);
                    return *parent ? S_OK : E_OUTOFMEMORY;
                }
        return DelegatingAccessible::get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child))
            return DelegatingAccessible::get_accName(child, name);
        return putText(false, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (!isSelf(child))
            return DelegatingAccessible::get_accDescription(child, out);
        return putText(true, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child))
            return DelegatingAccessible::get_accRole(child, role);
        if (!role)
            return E_POINTER;
        *role = childId(ROLE_SYSTEM_PUSHBUTTON);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!isSelf(child))
            return DelegatingAccessible::get_accDefaultAction(child, action);
        return putString(L"Press", action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child))
            return DelegatingAccessible::accDoDefaultAction(child);
        // Posted, so the button's handler or the page opens from the
        // message loop, not inside the tool's call.
        const UINT press = example_ ? pressExampleMessage : BM_CLICK;
        return PostMessageW(hwnd_, press, 0, 0) ? S_OK : CO_E_OBJNOTCONNECTED;
    }

  private:
    // Hands the tool the source's name of the control, or its description.
    HRESULT putText(bool description, BSTR* out) {
        std::wstring name, about;
        if (!source_.control(hwnd_, name, about))
            return CO_E_OBJNOTCONNECTED;
        return putString(description ? about : name, out);
    }

    AccessibleSource source_;
    bool example_;
};

} // namespace

IAccessible* newControlAccessible(HWND control, IAccessible* standard,
                                  const AccessibleSource& source, bool example) {
    return new ControlAccessible(control, standard, source, example);
}

} // namespace quillora::win32
