// The Win32 layer at the resolution the system reports, which the test's
// Wine prefix sets (tests/win32/dpi.sh): every window's client rectangle,
// every windowed control's box and the controls' font cell height at that
// resolution, against the core's boxes and against the same window at 96 dpi.
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/win32_platform.h"
#include "ui/units.h"

#include <gtest/gtest.h>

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
        : desktop_(GetModuleHandleW(nullptr), win32::Win32Platform::systemDpi()),
          table_(forms::programWindows(), desktop_) {}

    win32::Win32Platform desktop_;
    app::FormTable table_;
};

TEST_P(SystemDpiTest, BoxesAndFontsScaleWithTheSystemResolution) {
    const int dpi = win32::Win32Platform::systemDpi();
    ASSERT_NE(prefixDpi(), 0) << "run by tests/win32/dpi.sh, which sets the prefix's resolution";
    ASSERT_EQ(dpi, prefixDpi()) << "the prefix's resolution is not in force";
    ASSERT_EQ(desktop_.dpi(), dpi);
    table_.show(GetParam());
    const ui::LiveWindow* live = table_.live(GetParam());
    ASSERT_NE(live, nullptr);
    const ui::WindowDescription& d = live->description();
    const HWND hwnd = desktop_.windowHandle(*live);
    ASSERT_NE(hwnd, nullptr);

    RECT client;
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::printf("%d dpi %.*s client %ld,%ld %ldx%ld\n", dpi, static_cast<int>(d.name.size()),
                d.name.data(), client.left, client.top, client.right - client.left,
                client.bottom - client.top);
    {
        SCOPED_TRACE("client area");
        expectBox(client, ui::pixelBox(d, dpi), ui::pixelBox(d, 96), dpi);
    }

    // The font of the buttons and example objects grows with the resolution.
    // The larger sizes of the bitmap "MS Sans Serif" do not: the prefix's
    // face has no cell above 20 pixels, so 9.75 and 12 points stay there.
    win32::GdiFonts fonts96(96);
    const int cell = desktop_.fonts().get(ui::defaultFont).lineHeight();
    expectScaled(cell, fonts96.get(ui::defaultFont).lineHeight(), dpi, "font cell height");
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ui::ControlDescription& c = d.controls[i];
        SCOPED_TRACE(std::string(c.name));
        const HWND child = desktop_.controlHandle(*live, i);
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
