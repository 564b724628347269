// Quillora on Windows: shows the welcome window and delivers messages until
// the last window is gone.
#include "app/program.h"
#include "forms/forms.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_page_services.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/windows_api.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace quillora;
    // Before anything is loaded at run time.
    win32::restrictDllSearch();
    win32::Win32PageServices pages;
    win32::Win32WindowSystem windowSystem(instance, win32::Win32WindowSystem::systemDpi());
    app::Program program(forms::programWindows(), windowSystem, pages);
    windowSystem.attach(program);
    program.start();
    if (program.table().ended())
        return 0;
    return windowSystem.run();
}
