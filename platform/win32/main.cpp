// Quillora on Windows: shows the welcome window and delivers messages until
// the last window is gone.
#include "app/program.h"
#include "platform/win32/page_services.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/windows_api.h"
#include "windows/windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace quillora;
    win32::Win32PageServices pages;
    win32::Win32Desktop desktop(instance, win32::Win32Desktop::systemDpi());
    app::Program program(windows::programWindows(), desktop, pages);
    desktop.attach(program);
    program.start();
    if (program.table().ended())
        return 0;
    return desktop.run();
}
