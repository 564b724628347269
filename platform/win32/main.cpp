// Quillora on Windows: shows the welcome window and delivers messages until
// the last window is gone.
#include "app/form_table.h"
#include "platform/win32/page_services.h"
#include "platform/win32/win32_desktop.h"
#include "windows/windows.h"

#include "platform/win32/windows_api.h"

namespace {

using namespace quillora;

// The one sink of the windows' events: clicks and close commands go to the
// window table, an example object's request to the page services.
class Program : public win32::WindowEvents {
  public:
    Program(app::FormTable& table, win32::Win32PageServices& pages)
        : table_(table), pages_(pages) {}

    void click(std::string_view window, std::string_view control,
               std::optional<int> index) override {
        table_.click(window, control, index);
    }
    void closeCommand(std::string_view window) override { table_.closeCommand(window); }
    void openExample(std::string_view window, std::size_t control) override {
        const ui::LiveWindow* live = table_.live(window);
        if (table_.ended() || !live)
            return;
        const ui::ExamplePage* page = live->description().controls[control].example;
        if (!page)
            return;
        // Opened only once written; a failure leaves the window as it was.
        if (const auto path = pages_.writePage(*page))
            pages_.openPage(*path, [](bool) {});
    }

  private:
    app::FormTable& table_;
    win32::Win32PageServices& pages_;
};

// The resolution the desktop lays windows out at; the manifest makes the
// program aware of it, so Windows does not stretch its bitmap.
int systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32::Win32PageServices pages;
    win32::Win32Desktop desktop(instance, systemDpi());
    app::FormTable table(windows::programWindows(), desktop);
    Program program(table, pages);
    desktop.attach(program);
    table.start();
    if (table.ended())
        return 0;
    return desktop.run();
}
