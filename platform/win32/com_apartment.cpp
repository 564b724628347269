#include "platform/win32/com_apartment.h"

#include "platform/win32/system_library.h"
#include "platform/win32/windows_api.h"

#include <objbase.h>

namespace quillora::win32 {

namespace {

class Apartment {
  public:
    Apartment() {
        const auto initialize = com_.find<HRESULT(WINAPI*)(LPVOID, DWORD)>("CoInitializeEx");
        uninitialize_ = com_.find<void(WINAPI*)()>("CoUninitialize");
        // S_FALSE: the thread was in the apartment already; it still has to
        // leave once for this call.
        joined_ = initialize && uninitialize_ &&
                  SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~Apartment() {
        if (joined_)
            uninitialize_();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    bool joined() const { return joined_; }

  private:
    SystemLibrary com_{L"ole32.dll"};
    void(WINAPI* uninitialize_)() = nullptr;
    bool joined_ = false;
};

} // namespace

bool joinComApartment() {
    static const Apartment apartment;
    return apartment.joined();
}

} // namespace quillora::win32
