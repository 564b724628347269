// Starts a program on the current X display and measures, from outside, how
// long it takes until its first window is on the screen and painted, and its
// peak resident memory.
//
//   quillora_paint_wait [--settle MS] [--timeout MS] [--maps FILE]
//                       --probe X,Y,W,H,RRGGBB,TOL ... -- PROGRAM [ARG...]
//
// The window is the first managed client window (from the window manager's
// client list) whose _NET_WM_PID is the started process. It counts as
// painted when every probe matches: some pixel in the probe's rectangle, in
// the window's own coordinates, is within TOL of the colour on each channel.
// The program then runs for --settle milliseconds more, its VmHWM is read
// from /proc and the process is ended by its id (SIGTERM, then SIGKILL).
//
// Prints one line: "startup_ms=<float> hwm_kb=<int> cpu_ms=<float>
// threads=<int> libs=<int>", the last three read at the first frame while
// the process is stopped (SIGSTOP) for a moment; with --maps, the
// /proc/PID/maps read then is written to FILE. Exits 1 on a timeout or when
// the program ends by itself.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
    int x, y, w, h;
    unsigned colour;
    int tolerance;
};

// Pixels are read while the window may still be unmapped or gone; such
// errors only mean "not painted yet".
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::optional<Probe> parseProbe(const char* text) {
    Probe p{};
    unsigned colour = 0;
    if (std::sscanf(text, "%d,%d,%d,%d,%x,%d", &p.x, &p.y, &p.w, &p.h, &colour, &p.tolerance) !=
            6 ||
        p.w <= 0 || p.h <= 0)
        return std::nullopt;
    p.colour = colour;
    return p;
}

// A window's property of 32-bit items of the given type, up to `most` of
// them; none where it is not set or is of another type.
std::vector<unsigned long> property32(Display* dpy, Window w, Atom name, Atom kind, long most) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(dpy, w, name, 0, most, False, kind, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::vector<Window> clientList(Display* dpy) {
    static const Atom list = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
    const std::vector<unsigned long> ids =
        property32(dpy, DefaultRootWindow(dpy), list, XA_WINDOW, 4096);
    return {ids.begin(), ids.end()};
}

std::optional<long> windowPid(Display* dpy, Window w) {
    static const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    const std::vector<unsigned long> pid = property32(dpy, w, pidAtom, XA_CARDINAL, 1);
    if (pid.size() != 1)
        return std::nullopt;
    return static_cast<long>(pid[0]);
}

std::optional<Window> findWindow(Display* dpy, pid_t pid) {
    for (Window w : clientList(dpy))
        if (windowPid(dpy, w) == pid)
            return w;
    return std::nullopt;
}

bool near(unsigned a, unsigned b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

bool probeMatches(Display* dpy, Window w, const Probe& p) {
    XImage* image = XGetImage(dpy, w, p.x, p.y, static_cast<unsigned>(p.w),
                              static_cast<unsigned>(p.h), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool found = false;
    for (int y = 0; y < p.h && !found; ++y)
        for (int x = 0; x < p.w && !found; ++x)
            found = near(static_cast<unsigned>(XGetPixel(image, x, y)) & 0xFFFFFF, p.colour,
                         p.tolerance);
    XDestroyImage(image);
    return found;
}

bool painted(Display* dpy, Window w, const std::vector<Probe>& probes) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(dpy, w, &attributes) || attributes.map_state != IsViewable)
        return false;
    for (const Probe& p : probes)
        if (!probeMatches(dpy, w, p))
            return false;
    return true;
}

long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void endProcess(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage() {
    std::fputs("usage: quillora_paint_wait [--settle MS] [--timeout MS] [--maps FILE] "
               "--probe X,Y,W,H,RRGGBB,TOL ... -- PROGRAM [ARG...]\n",
               stderr);
    return 2;
}

struct Options {
    int settleMs = 500;
    int timeoutMs = 20000;
    const char* maps = nullptr;
    std::vector<Probe> probes;
    char** command = nullptr;
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc)
            return std::nullopt;
        if (std::strcmp(argv[i], "--settle") == 0)
            o.settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout") == 0)
            o.timeoutMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--maps") == 0)
            o.maps = argv[++i];
        else if (std::strcmp(argv[i], "--probe") == 0) {
            const auto p = parseProbe(argv[++i]);
            if (!p)
                return std::nullopt;
            o.probes.push_back(*p);
        } else
            return std::nullopt;
    }
    if (i + 1 >= argc || o.probes.empty())
        return std::nullopt;
    o.command = argv + i + 1;
    return o;
}

// The process as it is at its first frame, read while it is stopped.
struct FirstFrame {
    double cpuMs = 0;  // CPU time of all its threads so far
    int threads = 0;   // its threads
    int libraries = 0; // the shared objects it has mapped
    std::string maps;  // its /proc/PID/maps
};

FirstFrame firstFrame(pid_t pid) {
    kill(pid, SIGSTOP);
    const std::string proc = "/proc/" + std::to_string(pid);
    FirstFrame f;
    std::ifstream in(proc + "/maps");
    std::vector<std::string> objects;
    for (std::string line; std::getline(in, line);) {
        f.maps += line + "\n";
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            objects.push_back(line.substr(path));
    }
    std::sort(objects.begin(), objects.end());
    f.libraries = static_cast<int>(std::unique(objects.begin(), objects.end()) - objects.begin());
    // Each thread's schedstat starts with its time on a CPU, in ns.
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task")) {
        ++f.threads;
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        stat >> ns;
        f.cpuMs += ns / 1e6;
    }
    kill(pid, SIGCONT);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options)
        return usage();
    const auto& [settleMs, timeoutMs, maps, probes, command] = *options;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fputs("quillora_paint_wait: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignoreErrors);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(command[0], command);
        _exit(127);
    }

    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    std::optional<Window> window;
    bool done = false;
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "quillora_paint_wait: %s ended by itself\n", command[0]);
            return 1;
        }
        if (!window)
            window = findWindow(dpy, pid);
        if (window && painted(dpy, *window, probes)) {
            done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    const auto paintedAt = Clock::now();
    if (!done) {
        std::fprintf(stderr, "quillora_paint_wait: no painted window from %s\n", command[0]);
        endProcess(pid);
        return 1;
    }
    const FirstFrame frame = firstFrame(pid);
    if (maps && !(std::ofstream(maps, std::ios::trunc) << frame.maps)) {
        std::fprintf(stderr, "quillora_paint_wait: cannot write %s\n", maps);
        endProcess(pid);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long hwm = peakResidentKb(pid);
    endProcess(pid);
    XCloseDisplay(dpy);
    const double ms = std::chrono::duration<double, std::milli>(paintedAt - start).count();
    std::printf("startup_ms=%.2f hwm_kb=%ld cpu_ms=%.2f threads=%d libs=%d\n", ms, hwm, frame.cpuMs,
                frame.threads, frame.libraries);
    return 0;
}
