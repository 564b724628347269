#pragma once

#include "platform/win32/windows_api.h"

namespace quillora::win32 {

// Keeps every later load of a DLL by name, the system's own loads for the
// program included, to the system folder: never the program's own folder
// (a Downloads folder, where a page can drop files) nor the current one.
// Called first thing, before anything is loaded at run time.
void restrictDllSearch();

// One of the system's DLLs, loaded from the system folder only, and freed
// when this goes. A function it lacks, or all of them where it could not be
// loaded, is null.
class SystemLibrary {
  public:
    explicit SystemLibrary(const wchar_t* name);
    ~SystemLibrary();
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    bool loaded() const { return module_ != nullptr; }
    template <typename Function> Function find(const char* name) const {
        if (!module_)
            return nullptr;
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

  private:
    HMODULE module_ = nullptr;
};

} // namespace quillora::win32
