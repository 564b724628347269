// The Win32 layer at the resolution the system reports, which the test's
// Wine prefix sets (tests/win32/dpi.sh): every window on the screen's work
// area, its client rectangle where the description puts it if it fits,
// every windowed control's box and the controls' font cell height at that
// resolution, against the core's boxes and against the same window at 96 dpi.
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/win32_window_system.h"
#include "ui/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quillora;

// The resolution the prefix was set to, from the script that set it.
int prefixDpi() {
    const char* v = std::getenv("QUILLORA_PREFIX_DPI");
    return v ? std::atoi(v) : 0;
}

// The height of the taskbar-sized band the script keeps free at the bottom
// of the screen, if it does.
int taskbarBand() {
    const char* v = std::getenv("QUILLORA_TASKBAR_BAND");
    return v ? std::atoi(v) : 0;
}

// A length at `dpi` is the one at 96 dpi times dpi / 96, each rounded to
// whole pixels once: within half a scaled pixel and half a pixel.
void expectScaled(int atDpi, int at96, int dpi, const char* what) {
    const double scale = dpi / 96.0;
    EXPECT_NEAR(atDpi, at96 * scale, scale / 2 + 0.5) << what;
}

void expectBox(const RECT& measured, const ui::Rect& at, const ui::Rect& at96, int dpi) {
    EXPECT_EQ(measured.left, at.x);
    EXPECT_EQ(measured.top, at.y);
    EXPECT_EQ(measured.right - measured.left, at.width);
    EXPECT_EQ(measured.bottom - measured.top, at.height);
    expectScaled(at.x, at96.x, dpi, "x");
    expectScaled(at.y, at96.y, dpi, "y");
    expectScaled(at.width, at96.width, dpi, "width");
    expectScaled(at.height, at96.height, dpi, "height");
}

class SystemDpiTest : public ::testing::TestWithParam<std::string_view> {
  protected:
    SystemDpiTest()
        : windowSystem_(GetModuleHandleW(nullptr), win32::Win32WindowSystem::systemDpi()),
          table_(forms::programWindows(), windowSystem_) {}

    win32::Win32WindowSystem windowSystem_;
    app::FormTable table_;
};

TEST_P(SystemDpiTest, BoxesAndFontsScaleWithTheSystemResolution) {
    const int dpi = win32::Win32WindowSystem::systemDpi();
    ASSERT_NE(prefixDpi(), 0) << "run by tests/win32/dpi.sh, which sets the prefix's resolution";
    ASSERT_EQ(dpi, prefixDpi()) << "the prefix's resolution is not in force";
    ASSERT_EQ(windowSystem_.dpi(), dpi);
    table_.show(GetParam());
    const ui::LiveWindow* live = table_.live(GetParam());
    ASSERT_NE(live, nullptr);
    const ui::WindowDescription& d = live->description();
    const HWND hwnd = windowSystem_.windowHandle(*live);
    ASSERT_NE(hwnd, nullptr);

    RECT client;
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::printf("%d dpi %.*s client %ld,%ld %ldx%ld\n", dpi, static_cast<int>(d.name.size()),
                d.name.data(), client.left, client.top, client.right - client.left,
                client.bottom - client.top);
    // The whole window lies on the work area. Where the described place
    // lets it, the client area is exactly there; where not, the window is
    // moved the least distance up or left that brings it in, whole.
    RECT frame;
    GetWindowRect(hwnd, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    if (const int band = taskbarBand()) {
        ASSERT_EQ(work.bottom, GetSystemMetrics(SM_CYSCREEN) - band) << "no taskbar band in force";
    }
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
    const ui::Rect described = ui::pixelBox(d, dpi);
    const RECT outer{described.x - (client.left - frame.left),
                     described.y - (client.top - frame.top),
                     described.right() + (frame.right - client.right),
                     described.bottom() + (frame.bottom - client.bottom)};
    std::printf("%d dpi %.*s frame %ld,%ld-%ld,%ld, work area %ld,%ld-%ld,%ld\n", dpi,
                static_cast<int>(d.name.size()), d.name.data(), frame.left, frame.top, frame.right,
                frame.bottom, work.left, work.top, work.right, work.bottom);
    if (outer.bottom <= work.bottom && outer.right <= work.right) {
        SCOPED_TRACE("client area");
        expectBox(client, described, ui::pixelBox(d, 96), dpi);
    } else if (outer.bottom - outer.top <= work.bottom - work.top) {
        SCOPED_TRACE("client area, moved onto the work area");
        EXPECT_EQ(client.right - client.left, described.width);
        EXPECT_EQ(client.bottom - client.top, described.height);
        EXPECT_EQ(frame.bottom, std::min(outer.bottom, work.bottom));
        EXPECT_EQ(frame.right, std::min(outer.right, work.right));
    } else {
        // Taller than the work area: as tall as it, and the rest is reached
        // by the vertical scroll bar, which runs over the whole content.
        SCOPED_TRACE("client area, cut to the work area");
        EXPECT_EQ(frame.top, work.top);
        EXPECT_EQ(frame.bottom, work.bottom);
        ASSERT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
        EXPECT_EQ(info.nMax + 1, described.height);
        EXPECT_EQ(static_cast<LONG>(info.nPage), client.bottom - client.top);
        EXPECT_EQ(info.nPos, 0) << "opened scrolled away from its top";
        // At the end of the scroll bar the bottom of the content shows: the
        // windowed controls have moved up by as much.
        SendMessageW(hwnd, WM_VSCROLL, SB_BOTTOM, 0);
        const int scrolled = described.height - static_cast<int>(info.nPage);
        info.fMask = SIF_POS;
        GetScrollInfo(hwnd, SB_VERT, &info);
        EXPECT_EQ(info.nPos, scrolled);
        for (std::size_t i = 0; i < d.controls.size(); ++i)
            if (const HWND child = windowSystem_.controlHandle(*live, i)) {
                RECT box;
                GetWindowRect(child, &box);
                MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&box), 2);
                EXPECT_EQ(box.top, ui::pixelBox(d.controls[i], dpi).y - scrolled);
            }
        SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
    }

    // The font of the buttons and example objects grows with the resolution.
    // The larger sizes of the bitmap "MS Sans Serif" do not: the prefix's
    // face has no cell above 20 pixels, so 9.75 and 12 points stay there.
    win32::GdiFonts fonts96(96);
    const int cell = windowSystem_.fonts().get(ui::defaultFont).lineHeight();
    expectScaled(cell, fonts96.get(ui::defaultFont).lineHeight(), dpi, "font cell height");
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ui::ControlDescription& c = d.controls[i];
        SCOPED_TRACE(std::string(c.name));
        const HWND child = windowSystem_.controlHandle(*live, i);
        if (!child)
            continue;
        RECT box;
        GetWindowRect(child, &box);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&box), 2);
        std::printf("%d dpi %.*s.%.*s %ld,%ld %ldx%ld, font cell %d\n", dpi,
                    static_cast<int>(d.name.size()), d.name.data(), static_cast<int>(c.name.size()),
                    c.name.data(), box.left, box.top, box.right - box.left, box.bottom - box.top,
                    cell);
        expectBox(box, ui::pixelBox(c, dpi), ui::pixelBox(c, 96), dpi);
        if (c.kind == ui::Kind::CommandButton) {
            // The button draws its caption in the font made at this resolution.
            const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
            HDC dc = GetDC(child);
            const HGDIOBJ previous = SelectObject(dc, font);
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            SelectObject(dc, previous);
            ReleaseDC(child, dc);
            EXPECT_EQ(tm.tmHeight, cell);
        }
    }
}

std::vector<std::string_view> windowNames() {
    std::vector<std::string_view> names;
    for (const app::WindowEntry& e : forms::programWindows())
        names.push_back(e.description->name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Windows, SystemDpiTest, ::testing::ValuesIn(windowNames()),
                         [](const auto& row) { return std::string(row.param); });

} // namespace
