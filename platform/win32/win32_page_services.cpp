#include "platform/win32/win32_page_services.h"

#include "platform/win32/com_apartment.h"
#include "platform/win32/page_file.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text_conversion.h"

#include "platform/win32/windows_api.h"

#include <shellapi.h>

namespace quillora::win32 {

Win32PageServices::Win32PageServices() = default;

Win32PageServices::~Win32PageServices() = default;

bool Win32PageServices::loadShell() {
    if (shellExecute_)
        return true;
    // The shell and COM are loaded on the first open, not at start-up:
    // together they are most of the libraries a run would otherwise load
    // before the first window shows, and many runs never open a page. The
    // shell's open verb may hand the file to COM servers.
    joinComApartment();
    if (!shell_)
        shell_ = std::make_unique<SystemLibrary>(L"shell32.dll");
    shellExecute_ = shell_->find<ShellExecuteFunction>("ShellExecuteW");
    return shellExecute_ != nullptr;
}

ui::PageWrite Win32PageServices::writePage(const ui::ExamplePage& page) {
    return writeExamplePage(page, temporaryRoots());
}

void Win32PageServices::openPage(const std::string& path, std::shared_ptr<app::PendingActivation>,
                                 std::function<void(bool opened)> done) {
    if (!loadShell()) {
        done(false);
        return;
    }
    const std::wstring file = utf8ToWide(path);
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute_(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values above 32 mean the application was started.
    done(result > 32);
}

} // namespace quillora::win32
