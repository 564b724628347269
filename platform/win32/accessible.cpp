#include "platform/win32/accessible.h"

#include "platform/win32/com_apartment.h"

#include <oleacc.h>

namespace quillora::win32 {

namespace {

// The accessibility library and COM are loaded when a tool first asks, not
// at start-up: most runs have no such tool.
struct Library {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) toResult = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

const Library& library() {
    static const Library loaded = [] {
        Library l;
        // The object is handed over through COM.
        joinComApartment();
        const HMODULE acc = LoadLibraryW(L"oleacc.dll");
        const HMODULE aut = LoadLibraryW(L"oleaut32.dll");
        if (!acc || !aut)
            return l;
        l.createStandard = reinterpret_cast<decltype(l.createStandard)>(
            reinterpret_cast<void*>(GetProcAddress(acc, "CreateStdAccessibleObject")));
        l.toResult = reinterpret_cast<decltype(l.toResult)>(
            reinterpret_cast<void*>(GetProcAddress(acc, "LresultFromObject")));
        l.allocString = reinterpret_cast<decltype(l.allocString)>(
            reinterpret_cast<void*>(GetProcAddress(aut, "SysAllocString")));
        return l;
    }();
    return loaded;
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object with the role, the description and the action of the
// example object put over it; everything else is the standard object's.
class ExampleAccessible final : public IAccessible {
  public:
    ExampleAccessible(HWND hwnd, IAccessible* standard, DescribeWindow describe)
        : hwnd_(hwnd), standard_(standard), describe_(describe) {}
    ExampleAccessible(const ExampleAccessible&) = delete;
    ExampleAccessible& operator=(const ExampleAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
            riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(i, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return standard_->Invoke(id, riid, locale, flags, params, result, exception, argument);
    }

    // IAccessible: what differs from the standard object.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child))
            return standard_->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!isSelf(child))
            return standard_->get_accDescription(child, description);
        if (!description)
            return E_POINTER;
        *description = nullptr;
        if (!IsWindow(hwnd_))
            return CO_E_OBJNOTCONNECTED;
        const std::wstring text = describe_(hwnd_);
        if (text.empty())
            return S_FALSE;
        *description = library().allocString(text.c_str());
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!isSelf(child))
            return standard_->get_accDefaultAction(child, action);
        if (!action)
            return E_POINTER;
        *action = library().allocString(L"Press");
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child))
            return standard_->accDoDefaultAction(child);
        // Posted, so the page opens from the message loop, not inside the
        // tool's call.
        return PostMessageW(hwnd_, pressExampleMessage, 0, 0) ? S_OK : CO_E_OBJNOTCONNECTED;
    }

    // IAccessible: the standard object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return standard_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    ~ExampleAccessible() = default;

    HWND hwnd_; // the tool may hold the object after the window is gone
    IAccessible* standard_;
    DescribeWindow describe_;
    LONG references_ = 1;
};

} // namespace

LRESULT exampleObjectAccessible(HWND hwnd, WPARAM wParam, LPARAM lParam, DescribeWindow describe) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    const Library& l = library();
    if (!l.createStandard || !l.toResult || !l.allocString)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(l.createStandard(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    auto* object = new ExampleAccessible(hwnd, standard, describe);
    const LRESULT result = l.toResult(__uuidof(IAccessible), wParam, object);
    // The result holds its own reference where it succeeded.
    object->Release();
    return result;
}

} // namespace quillora::win32
