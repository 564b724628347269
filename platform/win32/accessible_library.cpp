/*
 * Looks up the accessibility functions by name at run time and keeps them in one table for the
 * rest of the process. The pointers may be null, so accessibleLibraryLoaded() has to be true
 * before they are called; putString relies on this and does not check again.
 */
#include "platform/win32/accessible_library.h"

#include "platform/win32/com_apartment.h"

namespace quillora::win32 {

namespace {

template <typename Function> Function find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

const AccessibleLibrary& accessibleLibrary() {
    // The initialiser runs once, even with several threads calling, and a failed load is kept too,
    // not tried again. The libraries are not freed, so the pointers stay valid.
    static const AccessibleLibrary loaded = [] {
        AccessibleLibrary l;
        // The object is handed over through COM.
        joinComApartment();
        const HMODULE acc = LoadLibraryW(L"oleacc.dll");
        const HMODULE aut = LoadLibraryW(L"oleaut32.dll");
        if (!acc || !aut)
            return l;
        l.createStandard = find<decltype(l.createStandard)>(acc, "CreateStdAccessibleObject");
        l.fromWindow = find<decltype(l.fromWindow)>(acc, "AccessibleObjectFromWindow");
        l.toResult = find<decltype(l.toResult)>(acc, "LresultFromObject");
        l.allocString = find<decltype(l.allocString)>(aut, "SysAllocString");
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
