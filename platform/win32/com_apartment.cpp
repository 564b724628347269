/*
 * Joins COM through functions looked up in ole32, and leaves it when the static object that holds
 * the state is destroyed. The first call of joinComApartment() does the work; later calls only
 * return the stored outcome.
 */
#include "platform/win32/com_apartment.h"

#include "platform/win32/windows_api.h"

#include <objbase.h>

namespace quillora::win32 {

namespace {

class Apartment {
  public:
    Apartment() {
        com_ = LoadLibraryW(L"ole32.dll");
        if (!com_)
            return;
        using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
        const auto initialize = reinterpret_cast<Initialize>(
            reinterpret_cast<void*>(GetProcAddress(com_, "CoInitializeEx")));
        uninitialize_ = reinterpret_cast<void(WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(com_, "CoUninitialize")));
        // S_FALSE: the thread was in the apartment already; it still has to
        // leave once for this call.
        joined_ = initialize && uninitialize_ &&
                  SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~Apartment() {
        // Only a join that succeeded is balanced by a leave, and it comes before FreeLibrary
        // because the function's code lives in that library.
        if (joined_)
            uninitialize_();
        if (com_)
            FreeLibrary(com_);
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    bool joined() const { return joined_; }

  private:
    HMODULE com_ = nullptr;
    void(WINAPI* uninitialize_)() = nullptr;
    bool joined_ = false;
};

} // namespace

bool joinComApartment() {
    static const Apartment apartment;
    return apartment.joined();
}

} // namespace quillora::win32
