// What the open windows do when Windows tells them that a setting changed:
// only a change of the colours they are drawn in, or of high contrast,
// paints them again, and then all of them, whichever window heard it.
#include "tests/win32/open_windows.h"

#include <vector>

namespace {

using namespace quillora;

// A window and every child window in it.
std::vector<HWND> withChildren(HWND top) {
    std::vector<HWND> out{top};
    EnumChildWindows(
        top,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// Whether part of it waits to be painted.
bool invalid(HWND hwnd) { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; }

class SettingsChangeTest : public quillora::testing::OpenWindows {
  protected:
    ~SettingsChangeTest() override {
        windowSystem_.setHighContrastForTesting(std::nullopt);
        for (HWND w : tops_)
            SendMessageW(w, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }
    // The lesson menu and the first lesson over it, painted through.
    void openPainted() {
        openLessonMenu();
        press("Form2", "Command2");
        tops_ = {window("Form2"), window("starting")};
        ASSERT_NE(tops_[0], nullptr);
        ASSERT_NE(tops_[1], nullptr);
        paintThrough();
    }
    void paintThrough() {
        for (HWND w : tops_)
            RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    std::vector<HWND> all() const {
        std::vector<HWND> out;
        for (HWND w : tops_)
            for (HWND h : withChildren(w))
                out.push_back(h);
        return out;
    }

    std::vector<HWND> tops_;
};

struct Setting {
    const char* name;
    UINT message;
    WPARAM wParam;
    const wchar_t* area = nullptr; // the lParam of WM_SETTINGCHANGE
};

// What Windows announces that leaves the program's windows as they are.
const Setting noChange[] = {
    {"environment", WM_SETTINGCHANGE, 0, L"Environment"},
    {"work area", WM_SETTINGCHANGE, SPI_SETWORKAREA},
    {"wallpaper", WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER},
    {"colours as they were", WM_SYSCOLORCHANGE, 0},
    {"high contrast as it was", WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
};

TEST_F(SettingsChangeTest, ASettingThatChangesNothingShownPaintsNothing) {
    openPainted();
    for (const Setting& s : noChange) {
        SCOPED_TRACE(s.name);
        for (HWND h : all())
            ASSERT_FALSE(invalid(h)) << "not painted through before";
        for (HWND w : tops_)
            SendMessageW(w, s.message, s.wParam, reinterpret_cast<LPARAM>(s.area));
        for (HWND h : all())
            EXPECT_FALSE(invalid(h));
        paintThrough();
    }
}

// High contrast turned on, then off, told to the lesson menu alone: both
// windows and every control in them are painted again, in the colours read.
TEST_F(SettingsChangeTest, HighContrastHeardByOneWindowPaintsEveryWindow) {
    openPainted();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        windowSystem_.setHighContrastForTesting(on);
        SendMessageW(tops_.front(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        EXPECT_EQ(windowSystem_.colours().highContrast, on);
        for (HWND h : all())
            EXPECT_TRUE(invalid(h));
        paintThrough();
    }
}

} // namespace
