// A window moved to a monitor of another scale: Windows sends WM_DPICHANGED
// with the rectangle it suggests, and the window is laid out again at the
// new resolution. Wine has one resolution for every monitor, so the test
// sends the message itself, 96 -> 144 -> 96 dpi, and compares what the
// window shows with a window opened afresh at that resolution.
#include "app/events.h"
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/win32_window_system.h"
#include "tests/win32/surface.h"
#include "tests/win32/table_events.h"
#include "ui/placement.h"
#include "ui/units.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace quillora;
using quillora::testing::differingPixels;
using quillora::testing::Surface;
using quillora::testing::TableEvents;

// The program's windows at one resolution, with the one under test open.
struct Desktop {
    win32::Win32WindowSystem windowSystem;
    app::FormTable table;
    TableEvents events{table};

    Desktop(int dpi, std::string_view window)
        : windowSystem(GetModuleHandleW(nullptr), dpi),
          table(forms::programWindows(), windowSystem) {
        windowSystem.attach(events);
        table.start();
        if (window != "Form1")
            table.show(window);
    }
    HWND hwnd(std::string_view window) const {
        return windowSystem.windowHandle(*table.live(window));
    }
};

// The window's client area, painted afresh.
std::unique_ptr<Surface> client(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return quillora::testing::shot(hwnd);
}

// What Windows suggests: the window's rectangle scaled to the new resolution
// from its top-left corner.
void moveToDpi(HWND hwnd, int from, int to) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, to, from),
                         r.top + MulDiv(r.bottom - r.top, to, from)};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

class DpiChangeTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(DpiChangeTest, AWindowMovedToAnotherScaleShowsWhatAFreshOneDoes) {
    const std::string_view name = GetParam();
    auto fresh = [&](int dpi) {
        Desktop d(dpi, name);
        return client(d.hwnd(name));
    };
    const auto at96 = fresh(96);
    const auto at144 = fresh(144);
    ASSERT_NE(differingPixels(*at96, *at144), 0) << "the same at both resolutions";

    Desktop moved(96, name);
    const HWND hwnd = moved.hwnd(name);
    moveToDpi(hwnd, 96, 144);
    const auto up = client(hwnd);
    EXPECT_GE(up->width(), at144->width());
    EXPECT_GE(up->height(), at144->height());
    EXPECT_EQ(differingPixels(*up, *at144), 0) << "at 144 dpi";
    moveToDpi(hwnd, 144, 96);
    const auto down = client(hwnd);
    EXPECT_GE(down->width(), at96->width());
    EXPECT_EQ(differingPixels(*down, *at96), 0) << "back at 96 dpi";
}

// A notice wraps at its width at the window's resolution.
TEST(DpiChange, TheNoticeWrapsAtItsWidthAtTheNewResolution) {
    Desktop d(96, "starting");
    ui::LiveWindow& live = *d.table.live("starting");
    const std::size_t object = *live.find("OLE1");
    live.setNotice(object, ui::PathText("Your page is saved as C:\\Temp\\homepage1.html."));
    d.windowSystem.noticeChanged(live, object);
    const HWND tip = d.windowSystem.shownNotice(live);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0),
              ui::twipsToPixels(ui::noticeWidthTwips, 96));
    moveToDpi(d.hwnd("starting"), 96, 144);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0),
              ui::twipsToPixels(ui::noticeWidthTwips, 144));
}

INSTANTIATE_TEST_SUITE_P(Windows, DpiChangeTest,
                         ::testing::Values("Form1", "Form2", "introduction", "starting",
                                           "continuing", "Links", "text", "optimize"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
