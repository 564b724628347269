#pragma once

#include "app/page_services.h"
#include "platform/win32/windows_api.h"
#include "ui/example_page.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillora::win32 {

class SystemLibrary;

// Writes example pages into the user's temporary folder and hands them to
// the shell's open verb.
class Win32PageServices : public app::PageServices {
  public:
    Win32PageServices();
    ~Win32PageServices() override;
    Win32PageServices(const Win32PageServices&) = delete;
    Win32PageServices& operator=(const Win32PageServices&) = delete;

    // Writes the page into the first temporary folder that takes it (see
    // writeExamplePage).
    ui::PageWrite writePage(const ui::ExamplePage& page) override;

    // ShellExecuteW "open" on the file; it returns once the application is
    // started and never waits for it. Calls done once, with whether an
    // application could be started. Windows has no activation tokens: the
    // shell lets the application it starts come to the front.
    void openPage(const std::string& path, std::shared_ptr<app::PendingActivation>,
                  std::function<void(bool opened)> done) override;

  private:
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    bool loadShell();

    std::unique_ptr<SystemLibrary> shell_;
    ShellExecuteFunction shellExecute_ = nullptr;
};

} // namespace quillora::win32
