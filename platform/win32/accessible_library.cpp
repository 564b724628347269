#include "platform/win32/accessible_library.h"

#include "platform/win32/com_apartment.h"
#include "platform/win32/system_library.h"

namespace quillora::win32 {

const AccessibleLibrary& accessibleLibrary() {
    static const AccessibleLibrary loaded = [] {
        AccessibleLibrary l;
        // The object is handed over through COM.
        joinComApartment();
        // Kept until the process ends: the objects handed to tools call
        // into them until COM lets go of the last one.
        const auto* acc = new SystemLibrary(L"oleacc.dll");
        const auto* aut = new SystemLibrary(L"oleaut32.dll");
        if (!acc->loaded() || !aut->loaded())
            return l;
        l.createStandard = acc->find<decltype(l.createStandard)>("CreateStdAccessibleObject");
        l.fromWindow = acc->find<decltype(l.fromWindow)>("AccessibleObjectFromWindow");
        l.toResult = acc->find<decltype(l.toResult)>("LresultFromObject");
        l.allocString = aut->find<decltype(l.allocString)>("SysAllocString");
        return l;
    }();
    return loaded;
}

bool accessibleLibraryLoaded() {
    const AccessibleLibrary& l = accessibleLibrary();
    return l.createStandard && l.fromWindow && l.toResult && l.allocString;
}

HRESULT putString(const std::wstring& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = accessibleLibrary().allocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace quillora::win32
