#pragma once

#include "app/page_services.h"
#include "platform/win32/shell_open.h"
#include "platform/win32/windows_api.h"
#include "ui/example_page.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillora::win32 {

// Writes example pages into the user's temporary folder and hands them to
// the shell's open verb.
class Win32PageServices : public app::PageServices {
  public:
    explicit Win32PageServices(ShellOpener::Open opener = shellOpen);
    ~Win32PageServices() override;
    Win32PageServices(const Win32PageServices&) = delete;
    Win32PageServices& operator=(const Win32PageServices&) = delete;

    // Writes the page into the first temporary folder that takes it (see
    // writeExamplePage).
    ui::PageWrite writePage(const ui::ExamplePage& page) override;

    // The shell's "open" verb on the file, on a thread of its own (see
    // ShellOpener); done comes later, from the message loop, with whether an
    // application could be started. Windows has no activation tokens: the
    // shell lets the application it starts come to the front.
    void openPage(const ui::PathText& path, std::shared_ptr<app::PendingActivation>,
                  std::function<void(bool opened)> done) override;

    // Whether an open is still on its way.
    bool opening() const { return opener_.waiting(); }

  private:
    ShellOpener opener_;
};

} // namespace quillora::win32
