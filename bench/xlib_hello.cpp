// The floor of X11 for the start-up benchmark: a raw Xlib window, white,
// that draws one line of black text in the server's default font. It names
// its process in _NET_WM_PID, as toolkits do, so the paint probe finds it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstring>

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return 1;
    const int screen = DefaultScreen(dpy);
    const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 240, 80, 0,
                                         BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    const long pid = getpid();
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XStoreName(dpy, w, "Hello, world");
    XSelectInput(dpy, w, ExposureMask);
    XMapWindow(dpy, w);
    const char text[] = "Hello, world";
    for (XEvent e;;) {
        XNextEvent(dpy, &e);
        if (e.type == Expose && e.xexpose.count == 0)
            XDrawString(dpy, w, DefaultGC(dpy, screen), 20, 45, text,
                        static_cast<int>(std::strlen(text)));
    }
}
