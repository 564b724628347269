#include "platform/win32/system_library.h"

#include <string>

namespace quillora::win32 {

void restrictDllSearch() {
    // Windows 7 has the call only with its update KB2533623: looked up, so
    // that the program still starts without it. There the current folder
    // at least leaves the search, and SystemLibrary names the full path.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    using SetDefault = BOOL(WINAPI*)(DWORD);
    const auto setDefault = kernel ? reinterpret_cast<SetDefault>(reinterpret_cast<void*>(
                                         GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                   : nullptr;
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        SetDllDirectoryW(L"");
}

SystemLibrary::SystemLibrary(const wchar_t* name) {
    module_ = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module_ || GetLastError() != ERROR_INVALID_PARAMETER)
        return;
    // A Windows that does not know the flag: the full path of the file in
    // the system folder, whose own imports are then looked for beside it.
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    const std::wstring path = std::wstring(folder, n) + L"\\" + name;
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

SystemLibrary::~SystemLibrary() {
    if (module_)
        FreeLibrary(module_);
}

} // namespace quillora::win32
