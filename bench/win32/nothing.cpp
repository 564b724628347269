// Ends at once: what starting any Windows program under Wine costs before
// its own code runs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
