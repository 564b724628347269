#include "platform/win32/win32_page_services.h"

#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_page_file.h"

#include "platform/win32/windows_api.h"

namespace quillora::win32 {

Win32PageServices::Win32PageServices(ShellOpener::Open opener) : opener_(opener) {}

Win32PageServices::~Win32PageServices() = default;

ui::PageWrite Win32PageServices::writePage(const ui::ExamplePage& page) {
    return writeExamplePage(page, temporaryRoots());
}

void Win32PageServices::openPage(const ui::PathText& path, std::shared_ptr<app::PendingActivation>,
                                 std::function<void(bool opened)> done) {
    // The shell and COM are loaded on the first open, not at start-up, and
    // on the opening thread, not the window's: together they are most of
    // the libraries a run would otherwise load, and many runs never open a
    // page.
    opener_.open(toWide(path), std::move(done));
}

} // namespace quillora::win32
