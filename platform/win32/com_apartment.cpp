#include "platform/win32/com_apartment.h"

#include "platform/win32/windows_api.h"

#include <objbase.h>

namespace quillora::win32 {

ThreadApartment::ThreadApartment() {
    const auto initialize = com_.find<HRESULT(WINAPI*)(LPVOID, DWORD)>("CoInitializeEx");
    uninitialize_ = com_.find<void(WINAPI*)()>("CoUninitialize");
    // S_FALSE: the thread was in the apartment already; it still has to
    // leave once for this call.
    joined_ = initialize && uninitialize_ &&
              SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

ThreadApartment::~ThreadApartment() {
    if (joined_)
        uninitialize_();
}

bool joinComApartment() {
    static const ThreadApartment apartment;
    return apartment.joined();
}

} // namespace quillora::win32
