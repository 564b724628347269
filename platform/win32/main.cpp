// Quillora on Windows: shows the welcome window and delivers messages until
// the last window is gone.
#include "app/program.h"
#include "platform/win32/page_services.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/windows_api.h"
#include "windows/windows.h"

namespace {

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
    using namespace quillora;
    win32::Win32PageServices pages;
    win32::Win32Desktop desktop(instance, systemDpi());
    app::Program program(windows::programWindows(), desktop, pages);
    desktop.attach(program);
    program.start();
    if (program.table().ended())
        return 0;
    return desktop.run();
}
