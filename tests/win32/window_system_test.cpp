// The Win32 layer's windows, in process: frames and client rectangles, focus
// order, keys, closing and re-activation, driven by the messages Windows
// sends for them.
#include "app/events.h"
#include "app/form_table.h"
#include "platform/win32/notice_tip.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"

#include "forms/forms.h"
#include "tests/win32/live_windows.h"
#include "tests/win32/surface.h"
#include "ui/accessibility.h"
#include "ui/focus_cue.h"
#include "ui/placement.h"
#include "ui/units.h"
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quillora;
using quillora::testing::differingPixels;
using quillora::testing::shot;
using quillora::testing::Surface;

// Passes every event to the window table and notes it.
class RecordingEvents : public app::WindowEvents {
  public:
    explicit RecordingEvents(app::FormTable& table) : table_(table) {}
    std::vector<std::string> log;

    void click(std::string_view window, std::string_view control) override {
        log.push_back("click " + std::string(window) + " " + std::string(control));
        table_.click(window, control);
    }
    void closeCommand(std::string_view window) override {
        log.push_back("close " + std::string(window));
        table_.closeCommand(window);
    }
    void openExample(std::string_view window, std::size_t control,
                     std::shared_ptr<app::PendingActivation>) override {
        log.push_back("open " + std::string(window) + " " + std::to_string(control));
    }

  private:
    app::FormTable& table_;
};

class WindowSystemTest : public ::testing::TestWithParam<int>,
                         protected quillora::testing::LiveWindows {
  protected:
    explicit WindowSystemTest(int dpi = 96) : LiveWindows(dpi), events_(table_) {
        windowSystem_.attach(events_);
    }
    ~WindowSystemTest() override { setShift(false); }

    // The name of the control that has the focus in a window.
    std::string focused(std::string_view window) {
        const ui::LiveWindow* live = table_.live(window);
        const HWND f = GetFocus();
        for (std::size_t i = 0; live && i < live->description().controls.size(); ++i)
            if (f && windowSystem_.controlHandle(*live, i) == f)
                return std::string(live->description().controls[i].name);
        return "(none)";
    }
    // A key as the message loop receives it.
    bool key(WPARAM vk, bool repeat = false) {
        LPARAM lParam = 1;
        if (repeat)
            lParam |= 1 << 30;
        MSG msg{GetFocus(), WM_KEYDOWN, vk, lParam, 0, {}};
        return windowSystem_.preTranslate(msg);
    }
    static void setShift(bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    void startLessonMenu() {
        table_.start();
        press("Form1", "Command2");
        ASSERT_NE(window("Form2"), nullptr);
    }
    // "Links" opened from the lesson menu, and the index of its example
    // object.
    struct Opened {
        ui::LiveWindow& live;
        std::size_t object;
    };
    Opened openLinks() {
        startLessonMenu();
        press("Form2", "Command4");
        ui::LiveWindow& live = *table_.live("Links");
        return {live, *live.find("OLE1")};
    }

    RecordingEvents events_;
};

// Every window's client area lies at its described place and size at the
// screen's resolution, below the menu bar where there is one.
class ClientRectTest : public WindowSystemTest {
  protected:
    ClientRectTest() : WindowSystemTest(GetParam()) {}
};

TEST_P(ClientRectTest, EveryWindowHasItsDescribedClientRectangle) {
    const int dpi = GetParam();
    // All eight at once: the last window to go would end the program.
    for (const app::WindowEntry& entry : forms::programWindows())
        table_.show(entry.description->name);
    for (const app::WindowEntry& entry : forms::programWindows()) {
        const ui::WindowDescription& d = *entry.description;
        SCOPED_TRACE(std::string(d.name));
        const HWND hwnd = window(d.name);
        ASSERT_NE(hwnd, nullptr);
        RECT client;
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(client.right, ui::twipsToPixels(d.width, dpi));
        EXPECT_EQ(client.bottom, ui::twipsToPixels(d.height, dpi));
        EXPECT_EQ(origin.x, ui::twipsToPixels(d.left, dpi));
        EXPECT_EQ(origin.y, ui::twipsToPixels(d.top, dpi));
        EXPECT_EQ(GetMenu(hwnd) != nullptr, !d.menu.empty());
        EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
    }
}

// A notice is wrapped to the core's width at the window's resolution, as
// on Linux: a long one fills its lines up to that width, short of it by
// less than a word, and no further.
TEST_P(ClientRectTest, ANoticeWrapsToTheCoresWidthAtTheResolution) {
    table_.show("Form2");
    table_.show("Links");
    ui::LiveWindow& live = *table_.live("Links");
    const std::size_t object = *live.find("OLE1");
    const std::wstring words = L"Your page could not be saved, because the folder for temporary "
                               L"files has so long a name that no web browser could open the "
                               L"page there.";
    live.setNotice(object, ui::PathText(win32::wideToUtf8(words)));
    windowSystem_.noticeChanged(live, object);
    const HWND shown = windowSystem_.shownNotice(live);
    ASSERT_NE(shown, nullptr);
    RECT text;
    GetWindowRect(shown, &text);
    SendMessageW(shown, TTM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&text));
    // The widest word, with the blank before it, in the tooltip's font.
    HDC dc = GetDC(shown);
    const HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)));
    LONG word = 0;
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = std::min(words.find(L' ', at + 1), words.size());
        SIZE size{};
        GetTextExtentPoint32W(dc, words.c_str() + at, static_cast<int>(end - at), &size);
        word = std::max(word, size.cx);
        at = end;
    }
    SelectObject(dc, before);
    ReleaseDC(shown, dc);
    const int width = ui::twipsToPixels(ui::noticeWidthTwips, GetParam());
    // The tooltip's own margins, taken off again, round by a pixel or two.
    EXPECT_LE(text.right - text.left, width + 2);
    EXPECT_GT(text.right - text.left, width - word);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ClientRectTest, ::testing::Values(96, 120, 144));

// The lesson windows at twice and three times the size (192 and 288 dpi) on
// the test's 1600 x 1280 screen: cut to its height, at 288 to its width
// too, and scrolled.
class CutWindowTest : public WindowSystemTest {
  protected:
    CutWindowTest() : WindowSystemTest(GetParam()) {}

    void SetUp() override {
        // The lesson menu stays open: the last window to go would end the
        // program.
        table_.show("Form2");
        for (const char* lesson : {"introduction", "Links"}) {
            table_.show(lesson);
            ASSERT_TRUE(GetWindowLongW(window(lesson), GWL_STYLE) & WS_VSCROLL) << lesson;
        }
        ASSERT_EQ((GetWindowLongW(window("introduction"), GWL_STYLE) & WS_HSCROLL) != 0,
                  GetParam() == 288);
    }
    static SCROLLINFO bar(HWND hwnd, int which) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(hwnd, which, &info);
        return info;
    }
    // The position at the end of the bar, where the content's end shows.
    static int end(HWND hwnd, int which) {
        const SCROLLINFO info = bar(hwnd, which);
        return info.nMax + 1 - static_cast<int>(info.nPage);
    }
    // A key pressed in the window, as the message loop gets it.
    void key(HWND to, WPARAM vk) {
        PostMessageW(to, WM_KEYDOWN, vk, 1);
        pump();
    }
    int line() const { return MulDiv(16, GetParam(), 96); }
};

// The introduction has nothing that takes the focus, and the keys go to the
// window; in Links the example object has the focus, and they go to it.
TEST_P(CutWindowTest, PageDownAndTheArrowKeysScrollToTheEndAndHomeBack) {
    for (const auto& [lesson, to] : {std::pair{"introduction", window("introduction")},
                                     std::pair{"Links", control("Links", "OLE1")}}) {
        SCOPED_TRACE(lesson);
        const HWND hwnd = window(lesson);
        ASSERT_NE(to, nullptr);
        const int last = end(hwnd, SB_VERT);
        ASSERT_GT(last, 0);
        int presses = 0;
        while (bar(hwnd, SB_VERT).nPos < last && presses < 20) {
            key(to, VK_NEXT);
            ++presses;
        }
        EXPECT_EQ(bar(hwnd, SB_VERT).nPos, last);
        key(to, VK_HOME);
        EXPECT_EQ(bar(hwnd, SB_VERT).nPos, 0);
        key(to, VK_END);
        EXPECT_EQ(bar(hwnd, SB_VERT).nPos, last);
        key(to, VK_HOME);
        // Down a line at a time, the last one up to the end.
        for (int i = 0; i < last / line() + 1; ++i)
            key(to, VK_DOWN);
        EXPECT_EQ(bar(hwnd, SB_VERT).nPos, last);
        key(to, VK_UP);
        EXPECT_EQ(bar(hwnd, SB_VERT).nPos, last - line());
        // Nothing else happened: no click, no page, the focus where it was.
        EXPECT_TRUE(events_.log.empty());
        EXPECT_EQ(table_.live(lesson) != nullptr, true);
    }
    // Across too where the window is cut to the screen's width.
    const HWND intro = window("introduction");
    if (GetWindowLongW(intro, GWL_STYLE) & WS_HSCROLL) {
        for (int i = 0; i < end(intro, SB_HORZ) / line() + 1; ++i)
            key(intro, VK_RIGHT);
        EXPECT_EQ(bar(intro, SB_HORZ).nPos, end(intro, SB_HORZ));
        key(intro, VK_LEFT);
        EXPECT_EQ(bar(intro, SB_HORZ).nPos, end(intro, SB_HORZ) - line());
    }
}

// Scrolled to its end, the window's items are where the user sees them now,
// to a screen reader too: each child's box, and the child a point finds.
TEST_P(CutWindowTest, AScreenReaderGetsTheBoxesAsScrolled) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const HWND hwnd = window("Links");
    key(control("Links", "OLE1"), VK_END);
    const POINT scrolled{bar(hwnd, SB_HORZ).nPos, bar(hwnd, SB_VERT).nPos};
    ASSERT_GT(scrolled.y, 0);
    const ui::LiveWindow& live = *table_.live("Links");
    std::vector<ui::AccessibleItem> items;
    for (const ui::AccessibleItem& item : ui::accessibleItems(live, GetParam()))
        if (!item.group)
            items.push_back(item);
    IAccessible* form = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&form)),
              S_OK);
    RECT client;
    GetClientRect(hwnd, &client);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ui::Rect& box = items[i].box;
        SCOPED_TRACE(items[i].name.bytes());
        POINT corner{box.x - scrolled.x, box.y - scrolled.y};
        ClientToScreen(hwnd, &corner);
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = static_cast<LONG>(i + 1);
        LONG left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(form->accLocation(&left, &top, &width, &height, child), S_OK);
        EXPECT_EQ(left, corner.x);
        EXPECT_EQ(top, corner.y);
        EXPECT_EQ(width, box.width);
        EXPECT_EQ(height, box.height);
        if (const HWND own = windowSystem_.controlHandle(live, items[i].control)) {
            RECT shown;
            GetWindowRect(own, &shown);
            EXPECT_EQ(shown.left, corner.x);
            EXPECT_EQ(shown.top, corner.y);
        }
        // The middle of a box that shows finds its item, or the control
        // over it.
        const POINT middle{box.x + box.width / 2 - scrolled.x, box.y + box.height / 2 - scrolled.y};
        if (middle.y < 0 || middle.y >= client.bottom || middle.x < 0 || middle.x >= client.right)
            continue;
        POINT p = middle;
        ClientToScreen(hwnd, &p);
        VARIANT hit{};
        ASSERT_EQ(form->accHitTest(p.x, p.y, &hit), S_OK);
        if (hit.vt == VT_I4) {
            EXPECT_EQ(hit.lVal, static_cast<LONG>(i + 1));
        }
        VariantClear(&hit);
    }
    form->Release();
    CoUninitialize();
}

// A fine wheel or a touchpad sends parts of a notch; they add up between
// messages to the lines per notch the user set (5 here), and the tilt wheel
// scrolls across by the characters per notch (4). At three times the size,
// where the introduction scrolls far enough both ways.
class WheelTest : public CutWindowTest {
  protected:
    // The user's setting for a test, and back afterwards, whatever fails.
    struct Setting {
        UINT get, set, was = 0;
        Setting(UINT g, UINT s, UINT value) : get(g), set(s) {
            SystemParametersInfoW(get, 0, &was, 0);
            SystemParametersInfoW(set, value, nullptr, 0);
        }
        ~Setting() { SystemParametersInfoW(set, was, nullptr, 0); }
    };
};

TEST_P(WheelTest, SmallWheelStepsAddUpToTheUsersLinesPerNotch) {
    const Setting lines(SPI_GETWHEELSCROLLLINES, SPI_SETWHEELSCROLLLINES, 5);
    const Setting chars(SPI_GETWHEELSCROLLCHARS, SPI_SETWHEELSCROLLCHARS, 4);
    const HWND hwnd = window("introduction");
    ASSERT_GE(end(hwnd, SB_VERT), 10 * line());
    ASSERT_GE(end(hwnd, SB_HORZ), 4 * line());
    const auto wheel = [&](UINT message, int delta, int times) {
        for (int i = 0; i < times; ++i)
            SendMessageW(hwnd, message, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    };
    // Eight eighths of a notch towards the user: five lines down.
    wheel(WM_MOUSEWHEEL, -WHEEL_DELTA / 8, 8);
    EXPECT_EQ(bar(hwnd, SB_VERT).nPos, 5 * line());
    // The finest steps there are, a whole notch of them: five more.
    wheel(WM_MOUSEWHEEL, -1, WHEEL_DELTA);
    EXPECT_EQ(bar(hwnd, SB_VERT).nPos, 10 * line());
    // A whole notch away from the user: back up five lines.
    wheel(WM_MOUSEWHEEL, WHEEL_DELTA, 1);
    EXPECT_EQ(bar(hwnd, SB_VERT).nPos, 5 * line());
    // Tilted right in quarters of a notch: four characters' lines across.
    wheel(WM_MOUSEHWHEEL, WHEEL_DELTA / 4, 4);
    EXPECT_EQ(bar(hwnd, SB_HORZ).nPos, 4 * line());
}

// Lines per notch are the user's to set, to any number short of a page: a
// notch then scrolls as far as the window goes, never the other way.
TEST_P(WheelTest, AnyNumberOfLinesPerNotchScrollsTowardsTheWheel) {
    const Setting lines(SPI_GETWHEELSCROLLLINES, SPI_SETWHEELSCROLLLINES, 500000);
    const HWND hwnd = window("introduction");
    ASSERT_GT(end(hwnd, SB_VERT), 0);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(bar(hwnd, SB_VERT).nPos, end(hwnd, SB_VERT));
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(bar(hwnd, SB_VERT).nPos, 0);
}

INSTANTIATE_TEST_SUITE_P(Scale3, WheelTest, ::testing::Values(288));

INSTANTIATE_TEST_SUITE_P(Scales, CutWindowTest, ::testing::Values(192, 288));

TEST_F(WindowSystemTest, ControlsAreButtonsAndExampleObjectsWithSafeIdentifiers) {
    for (const app::WindowEntry& entry : forms::programWindows())
        table_.show(entry.description->name);
    for (const app::WindowEntry& entry : forms::programWindows()) {
        const ui::WindowDescription& d = *entry.description;
        const ui::LiveWindow& live = *table_.live(d.name);
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const ui::ControlDescription& c = d.controls[i];
            const HWND h = windowSystem_.controlHandle(live, i);
            SCOPED_TRACE(std::string(d.name) + "." + std::string(c.name));
            if (!c.isWindowed()) {
                EXPECT_EQ(h, nullptr);
                continue;
            }
            ASSERT_NE(h, nullptr);
            // IDOK and IDCANCEL are what Return and Escape send.
            const int id = GetDlgCtrlID(h);
            EXPECT_NE(id, IDOK);
            EXPECT_NE(id, IDCANCEL);
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (c.kind == ui::Kind::CommandButton) {
                EXPECT_STREQ(cls, L"Button");
                // Never a default button.
                EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
            } else {
                EXPECT_TRUE(GetClassLongPtrW(h, GCL_STYLE) & CS_DBLCLKS);
            }
        }
    }
}

TEST_F(WindowSystemTest, EarlierListedButtonLiesInFront) {
    // On the lesson menu the 17-pixel buttons overlap by one row; Command1
    // is listed after Command2, so Command2 is in front.
    startLessonMenu();
    const HWND command1 = control("Form2", "Command1");
    const HWND command2 = control("Form2", "Command2");
    bool command2First = false;
    for (HWND h = GetWindow(window("Form2"), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == command2) {
            command2First = true;
            break;
        }
        if (h == command1)
            break;
    }
    EXPECT_TRUE(command2First);
}

TEST_F(WindowSystemTest, TabFollowsTheFocusOrderAndWraps) {
    startLessonMenu();
    EXPECT_EQ(focused("Form2"), "Command1");
    const std::vector<std::string> forwards = {"Command2",  "Command3",  "Command4",  "Command5",
                                               "Command6",  "Command7",  "Command8",  "Command9",
                                               "Command10", "Command11", "Command12", "Command1"};
    for (const std::string& want : forwards) {
        EXPECT_TRUE(key(VK_TAB));
        EXPECT_EQ(focused("Form2"), want);
    }
    setShift(true);
    for (const char* want : {"Command12", "Command11", "Command10"}) {
        EXPECT_TRUE(key(VK_TAB));
        EXPECT_EQ(focused("Form2"), want);
    }
    // With the focus on the window itself, as after a click on its client
    // area, Shift+Tab goes to the last control and Tab to the first.
    for (const auto& [shift, want] : {std::pair{true, "Command12"}, {false, "Command1"}}) {
        SetFocus(window("Form2"));
        setShift(shift);
        EXPECT_TRUE(key(VK_TAB));
        EXPECT_EQ(focused("Form2"), want) << (shift ? "Shift+Tab" : "Tab");
    }
}

TEST_F(WindowSystemTest, ReturnPressesTheFocusedButtonOnceAndRepeatsAreIgnored) {
    startLessonMenu();
    EXPECT_TRUE(key(VK_TAB));
    ASSERT_EQ(focused("Form2"), "Command2");
    // The dialog manager turns Return into IDOK, as no button is a default.
    EXPECT_FALSE(key(VK_RETURN));
    SendMessageW(window("Form2"), WM_COMMAND, IDOK, 0);
    pump();
    EXPECT_NE(window("starting"), nullptr);
    EXPECT_EQ(events_.log.back(), "click Form2 Command2");
    // A held key arrives again with bit 30 set and goes nowhere.
    EXPECT_TRUE(key(VK_RETURN, true));
    EXPECT_TRUE(key(VK_SPACE, true));
}

// A button the mouse gave the focus (a plain SetFocus, no Tab) is the one
// Return presses, through the dialog manager as a real key goes.
TEST_F(WindowSystemTest, ReturnPressesAButtonTheMouseFocused) {
    startLessonMenu();
    SetFocus(control("Form2", "Command4"));
    ASSERT_EQ(focused("Form2"), "Command4");
    events_.log.clear();
    MSG msg{GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    windowSystem_.dispatch(msg);
    pump();
    EXPECT_EQ(events_.log, std::vector<std::string>{"click Form2 Command4"});
    EXPECT_NE(window("Links"), nullptr);
}

TEST_F(WindowSystemTest, UnloadInAHandlerHidesAtOnceAndDestroysAfterwards) {
    table_.start();
    const HWND form1 = window("Form1");
    const HWND start = control("Form1", "Command2");
    PostMessageW(form1, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(start), BN_CLICKED),
                 reinterpret_cast<LPARAM>(start));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, form1, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    {
        // The message is delivered inside an event that outlasts it, as a
        // message that a window's own code sends is.
        const app::ClosedWindows<win32::FormWindow>::Event outer(windowSystem_.closedForms());
        DispatchMessageW(&msg);
        // The handler has run: the lesson menu is up, the welcome window
        // hidden but not yet destroyed.
        EXPECT_NE(window("Form2"), nullptr);
        EXPECT_TRUE(IsWindow(form1));
        EXPECT_FALSE(IsWindowVisible(form1));
    }
    EXPECT_FALSE(IsWindow(form1));
}

// What a window's own data held after its window procedure had handled
// WM_NCDESTROY, its last message, read by a subclass placed in front of it.
LRESULT CALLBACK noteOwnerAtDestruction(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR noted) {
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        *reinterpret_cast<LONG_PTR*>(noted) = GetWindowLongPtrW(hwnd, GWLP_USERDATA);
        RemoveWindowSubclass(hwnd, noteOwnerAtDestruction, 0);
    }
    return result;
}

// A window destroyed other than by the window table, as the system may:
// the window and the form, and the example object's window and its owner,
// let go of each other in the window procedure itself, so that a screen
// reader's lookup by the handle finds nothing, and the form keeps no
// handle that a new window may get.
TEST_F(WindowSystemTest, AWindowDestroyedByTheSystemLetsGoOfItsOwner) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const auto [live, object] = openLinks();
    const HWND links = window("Links");
    const HWND ole = control("Links", "OLE1");
    ASSERT_NE(links, nullptr);
    ASSERT_NE(ole, nullptr);
    LONG_PTR formOwner = -1, objectOwner = -1;
    SetWindowSubclass(links, noteOwnerAtDestruction, 0, reinterpret_cast<DWORD_PTR>(&formOwner));
    SetWindowSubclass(ole, noteOwnerAtDestruction, 0, reinterpret_cast<DWORD_PTR>(&objectOwner));
    // A screen reader holds the window's object across its destruction.
    IAccessible* acc = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(links, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&acc)),
              S_OK);
    ASSERT_TRUE(DestroyWindow(links));
    EXPECT_EQ(formOwner, 0);
    EXPECT_EQ(objectOwner, 0);
    EXPECT_EQ(windowSystem_.windowHandle(live), nullptr);
    EXPECT_EQ(windowSystem_.controlHandle(live, object), nullptr);
    LONG count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    acc->Release();
    // The core may still tell the window of a notice; nothing is shown.
    live.setNotice(object, ui::PathText("Your page is saved as C:\\Temp\\homepage.html."));
    windowSystem_.noticeChanged(live, object);
    EXPECT_EQ(windowSystem_.shownNotice(live), nullptr);
    // The table closes it as any other, and the lesson menu carries on.
    table_.closeCommand("Links");
    pump();
    EXPECT_EQ(table_.live("Links"), nullptr);
    EXPECT_TRUE(IsWindowVisible(window("Form2")));
    CoUninitialize();
}

LRESULT CALLBACK refuseCreation(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_NCCREATE ? FALSE : DefWindowProcW(hwnd, message, wParam, lParam);
}

// Windows refuses to make the welcome window (its class, taken by another,
// fails every creation): the table closes it too, so the program ends
// instead of waiting with nothing on the screen.
TEST_F(WindowSystemTest, AWindowThatWindowsRefusesIsClosedInTheTable) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    UnregisterClassW(L"Quillora.Form1", instance);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = refuseCreation;
    wc.hInstance = instance;
    wc.lpszClassName = L"Quillora.Form1";
    ASSERT_TRUE(RegisterClassExW(&wc));
    table_.start();
    EXPECT_EQ(window("Form1"), nullptr);
    pump();
    EXPECT_TRUE(table_.ended());
    EXPECT_EQ(events_.log, std::vector<std::string>{"close Form1"});
    UnregisterClassW(L"Quillora.Form1", instance);
}

TEST_F(WindowSystemTest, CloseCommandUnloadsAndTheLastWindowEndsTheProgram) {
    startLessonMenu();
    press("Form2", "Command1");
    ASSERT_NE(window("introduction"), nullptr);
    SendMessageW(window("Form2"), WM_CLOSE, 0, 0);
    pump();
    EXPECT_EQ(window("Form2"), nullptr);
    EXPECT_FALSE(table_.ended());
    SendMessageW(window("introduction"), WM_CLOSE, 0, 0);
    EXPECT_TRUE(table_.ended());
    EXPECT_EQ(windowSystem_.run(), 0);
}

TEST_F(WindowSystemTest, ShowOfAMinimisedWindowRestoresIt) {
    startLessonMenu();
    press("Form2", "Command1");
    const HWND lesson = window("introduction");
    ShowWindow(lesson, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(lesson));
    table_.show("introduction");
    EXPECT_FALSE(IsIconic(lesson));
    EXPECT_TRUE(IsWindowVisible(lesson));
}

TEST_F(WindowSystemTest, ReactivationGivesTheFocusBackToItsControl) {
    startLessonMenu();
    for (int i = 0; i < 3; ++i)
        key(VK_TAB);
    ASSERT_EQ(focused("Form2"), "Command4");
    const HWND form2 = window("Form2");
    SendMessageW(form2, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(form2);
    SendMessageW(form2, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(focused("Form2"), "Command4");
}

// The colour most of a control's pixels have: its face.
std::uint32_t face(const Surface& s) {
    std::map<std::uint32_t, int> count;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            ++count[s.at(x, y)];
    return std::max_element(count.begin(), count.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const auto colour = [](std::uint32_t rgb) {
        return ui::Colour{(rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16};
    };
    return ui::contrastRatio(colour(a), colour(b));
}

// Whether a pixel of a control is its own on the screen, not one of a
// sibling that lies over it (the lesson menu's buttons overlap by a row).
bool ownPixel(HWND control, int x, int y) {
    const HWND form = GetParent(control);
    POINT p{x, y};
    MapWindowPoints(control, form, &p, 1);
    return ChildWindowFromPointEx(form, p, CWP_SKIPINVISIBLE) == control;
}

// The control shows the ring and is otherwise as it was without the focus
// cue: every pixel of the outer two-pixel ring that is the control's own
// has the ring's colour, and no pixel inside it changed. The ring stands
// out by 3:1 from the control's face and from the window around it.
void expectRing(HWND control, const Surface& plain, std::unique_ptr<Surface> ringed = nullptr) {
    if (!ringed)
        ringed = shot(control);
    const std::uint32_t ring = ringed->at(0, ringed->height() / 2);
    int offRing = 0, offInside = 0;
    for (int y = 0; y < ringed->height(); ++y)
        for (int x = 0; x < ringed->width(); ++x) {
            if (!ownPixel(control, x, y))
                continue;
            const bool onRing =
                x < 2 || y < 2 || x >= ringed->width() - 2 || y >= ringed->height() - 2;
            if (onRing)
                offRing += ringed->at(x, y) != ring;
            else
                offInside += ringed->at(x, y) != plain.at(x, y);
        }
    EXPECT_EQ(offRing, 0) << "pixels of the ring in another colour";
    EXPECT_EQ(offInside, 0) << "pixels changed inside the ring";
    EXPECT_NE(ring, plain.at(0, plain.height() / 2)) << "no ring";
    EXPECT_NE(ring, plain.at(2, plain.height() / 2)) << "the ring is only two pixels wide";
    // Just outside the control, in its window.
    RECT box;
    GetWindowRect(control, &box);
    POINT left{box.left - 1, (box.top + box.bottom) / 2};
    const HWND form = GetAncestor(control, GA_ROOT);
    ScreenToClient(form, &left);
    const std::uint32_t around = shot(form)->at(left.x, left.y);
    EXPECT_GE(contrast(ring, face(plain)), 3.0) << std::hex << ring << " on " << face(plain);
    EXPECT_GE(contrast(ring, around), 3.0) << std::hex << ring << " beside " << around;
}

// After start-up nothing shows a cue, though Start Program has the focus;
// Tab brings the ring to End, and only the ring.
TEST_F(WindowSystemTest, TheFocusCueShowsOnlyWhenTheKeyboardMovedTheFocus) {
    table_.start();
    const HWND start = control("Form1", "Command2");
    const HWND end = control("Form1", "Command3");
    ASSERT_EQ(GetFocus(), start);
    const auto startFocused = shot(start);
    const auto endPlain = shot(end);
    EXPECT_TRUE(key(VK_TAB));
    ASSERT_EQ(GetFocus(), end);
    EXPECT_EQ(differingPixels(*shot(start), *startFocused), 0)
        << "Start Program showed a cue of some kind while it had the focus";
    expectRing(end, *endPlain);
}

// In a lesson the example object is the only control: Tab and Shift+Tab
// keep the focus there and show the ring, which stays when the window is
// left and activated again, and goes with a click.
TEST_F(WindowSystemTest, TabShowsTheRingOnALessonsOnlyControlUntilAClick) {
    startLessonMenu();
    press("Form2", "Command2");
    const HWND object = control("starting", "OLE1");
    ASSERT_EQ(GetFocus(), object);
    const auto plain = shot(object);
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
        setShift(shift);
        EXPECT_TRUE(key(VK_TAB));
        EXPECT_EQ(GetFocus(), object);
        expectRing(object, *plain);
    }
    const HWND lesson = window("starting");
    SendMessageW(lesson, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(lesson);
    SendMessageW(lesson, WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_EQ(GetFocus(), object);
    expectRing(object, *plain);
    SendMessageW(object, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(differingPixels(*shot(object), *plain), 0);
}

// The cue follows the program's last input, not the window's: a window that
// a key opened, or brought back, shows the ring on its focused control at
// once; a click takes it away.
TEST_F(WindowSystemTest, AWindowAKeyOpenedOrBroughtBackShowsTheRingAtOnce) {
    table_.start();
    const auto deliver = [&](HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
        MSG msg{to, message, wParam, lParam, 0, {}};
        windowSystem_.dispatch(msg);
        pump();
    };
    const auto click = [&](HWND at) {
        deliver(at, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        deliver(at, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    };
    deliver(control("Form1", "Command2"), WM_KEYDOWN, VK_RETURN, 1);
    const HWND first = control("Form2", "Command1");
    ASSERT_EQ(GetFocus(), first);
    auto firstRinged = shot(first);
    // Tab to the lesson "starting", whose window Return opens.
    const HWND button = control("Form2", "Command2");
    EXPECT_TRUE(key(VK_TAB));
    ASSERT_EQ(GetFocus(), button);
    deliver(button, WM_KEYDOWN, VK_RETURN, 1);
    const HWND object = control("starting", "OLE1");
    ASSERT_EQ(GetFocus(), object);
    auto objectRinged = shot(object);
    click(object);
    ASSERT_EQ(GetFocus(), object);
    {
        SCOPED_TRACE("the example object after Return on its lesson's button");
        expectRing(object, *shot(object), std::move(objectRinged));
    }
    // Alt+F4, bit 29 saying that Alt is down: the lesson closes and the
    // lesson menu is active again, its button with the focus.
    deliver(window("starting"), WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
    ASSERT_EQ(window("starting"), nullptr);
    ASSERT_EQ(GetFocus(), button);
    auto buttonBack = shot(button);
    // A click on the window's background: the focus stays, the ring goes.
    click(window("Form2"));
    ASSERT_EQ(GetFocus(), button);
    {
        SCOPED_TRACE("the lesson button after Alt+F4 on the lesson");
        expectRing(button, *shot(button), std::move(buttonBack));
    }
    {
        SCOPED_TRACE("the first lesson button after Return on Start Program");
        expectRing(first, *shot(first), std::move(firstRinged));
    }
}

// A mouse click gives a button the focus without a cue, and takes the cue
// from the button that had it.
TEST_F(WindowSystemTest, AClickedButtonShowsNoCue) {
    startLessonMenu();
    const HWND first = control("Form2", "Command2");
    const HWND dead = control("Form2", "Command7");
    const auto firstPlain = shot(first);
    const auto deadPlain = shot(dead);
    EXPECT_TRUE(key(VK_TAB));
    ASSERT_EQ(GetFocus(), first);
    expectRing(first, *firstPlain);
    // A press and release of the left button, as the mouse gives them; the
    // dot does nothing when pressed.
    SendMessageW(dead, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(dead, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump();
    ASSERT_EQ(GetFocus(), dead);
    EXPECT_EQ(differingPixels(*shot(dead), *deadPlain), 0);
    EXPECT_EQ(differingPixels(*shot(first), *firstPlain), 0);
}

TEST_F(WindowSystemTest, ExampleObjectOpensOnLeftDoubleClickAndKeysOnly) {
    startLessonMenu();
    press("Form2", "Command3");
    const HWND object = control("continuing", "OLE1");
    ASSERT_NE(object, nullptr);
    const std::string open =
        "open continuing " + std::to_string(*table_.live("continuing")->find("OLE1"));
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool opens;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 0, false},   {WM_LBUTTONDBLCLK, MK_LBUTTON, 0, true},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, 0, false}, {WM_MBUTTONDBLCLK, MK_MBUTTON, 0, false},
        {WM_KEYDOWN, VK_RETURN, 1, true},         {WM_KEYDOWN, VK_RETURN, 1 | (1 << 24), true},
        {WM_KEYDOWN, VK_SPACE, 1, true},          {WM_KEYDOWN, 'A', 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam));
        events_.log.clear();
        SendMessageW(object, c.message, c.wParam, c.lParam);
        EXPECT_EQ(events_.log,
                  c.opens ? std::vector<std::string>{open} : std::vector<std::string>{});
    }
    // A click gives the object the focus, and Tab still moves on from it.
    SendMessageW(object, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetFocus(), object);
    EXPECT_EQ(SendMessageW(object, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

} // namespace

namespace {

TEST_F(WindowSystemTest, ANoticeIsTheExampleObjectsTooltipUntilCleared) {
    const auto [live, object] = openLinks();
    const auto tools = [&] {
        const HWND tip = windowSystem_.noticeTip(live);
        return tip ? SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) : 0;
    };
    live.setNotice(object, ui::PathText("Your page is saved as C:\\Temp\\homepage.html."));
    windowSystem_.noticeChanged(live, object);
    ASSERT_EQ(tools(), 1);
    wchar_t text[200] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window("Links");
    tool.uId = reinterpret_cast<UINT_PTR>(control("Links", "OLE1"));
    tool.lpszText = text;
    SendMessageW(windowSystem_.noticeTip(live), TTM_GETTEXTW, 200, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Your page is saved as C:\\Temp\\homepage.html.");
    live.setNotice(object, ui::PathText(""));
    windowSystem_.noticeChanged(live, object);
    EXPECT_EQ(tools(), 0);
}

// A new notice shows at once, just under its object, and goes at the next
// key or click, or when its time is up; the pointer still finds it then.
TEST_F(WindowSystemTest, ANewNoticeShowsUnderItsObjectUntilTheNextKeyOrClick) {
    const auto [live, object] = openLinks();
    const HWND links = window("Links");
    const HWND ole = control("Links", "OLE1");
    const auto notice = [&] {
        live.setNotice(object, ui::PathText("Your page is saved as C:\\Temp\\homepage.html."));
        windowSystem_.noticeChanged(live, object);
        return windowSystem_.shownNotice(live);
    };
    const auto deliver = [&](UINT message, WPARAM wParam, LPARAM lParam, HWND to) {
        MSG msg{to, message, wParam, lParam, 0, {}};
        windowSystem_.dispatch(msg);
    };
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        HWND to;
        bool hides;
    } inputs[] = {
        {"a key", WM_KEYDOWN, VK_SHIFT, 1, ole, true},
        {"a held key's repeat", WM_KEYDOWN, VK_SHIFT, 1 | (1 << 30), ole, false},
        {"a key's release", WM_KEYUP, VK_SHIFT, 1, ole, false},
        {"a click elsewhere", WM_LBUTTONDOWN, MK_LBUTTON, 0, links, true},
        {"the pointer moving", WM_MOUSEMOVE, 0, 0, links, false},
        {"its time being up", WM_TIMER, win32::NoticeTip::timer, 0, links, true},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        const HWND shown = notice();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(IsWindowVisible(shown));
        RECT tip, box;
        GetWindowRect(shown, &tip);
        GetWindowRect(ole, &box);
        EXPECT_EQ(tip.left, box.left);
        EXPECT_EQ(tip.top, box.bottom);
        deliver(input.message, input.wParam, input.lParam, input.to);
        EXPECT_EQ(IsWindowVisible(shown) == FALSE, input.hides);
        // The notice stays the object's tooltip under the pointer.
        EXPECT_EQ(SendMessageW(windowSystem_.noticeTip(live), TTM_GETTOOLCOUNT, 0, 0), 1);
    }
    // Taking the notice away takes it off the screen.
    const HWND shown = notice();
    live.setNotice(object, ui::PathText(""));
    windowSystem_.noticeChanged(live, object);
    EXPECT_FALSE(IsWindowVisible(shown));
}

} // namespace

namespace {

// Releases a BSTR and gives its text.
std::wstring take(BSTR text) {
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

TEST_F(WindowSystemTest, ExampleObjectIsAButtonToAssistiveToolsWithItsNoticeAndAPressAction) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const auto [live, object] = openLinks();
    IAccessible* acc = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(control("Links", "OLE1"), OBJID_CLIENT,
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&acc)),
              S_OK);
    ASSERT_NE(acc, nullptr);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;

    EXPECT_EQ(acc->get_accName(self, &text), S_OK);
    EXPECT_EQ(take(text), win32::toWide(ui::accessibleName(live.description(), object)));
    VARIANT role{};
    EXPECT_EQ(acc->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    text = nullptr;
    EXPECT_EQ(acc->get_accDefaultAction(self, &text), S_OK);
    EXPECT_EQ(take(text), L"Press");

    // No notice, no description; a notice (its path in UTF-8) is the
    // description until it is cleared.
    text = nullptr;
    EXPECT_EQ(acc->get_accDescription(self, &text), S_FALSE);
    EXPECT_EQ(take(text), L"");
    live.setNotice(object,
                   ui::PathText("Your page is saved as C:\\Users\\Jos\xC3\xA9\\homepage.html."));
    windowSystem_.noticeChanged(live, object);
    EXPECT_EQ(acc->get_accDescription(self, &text), S_OK);
    EXPECT_EQ(take(text), L"Your page is saved as C:\\Users\\Jos\u00E9\\homepage.html.");
    live.setNotice(object, ui::PathText(""));
    windowSystem_.noticeChanged(live, object);
    text = nullptr;
    EXPECT_EQ(acc->get_accDescription(self, &text), S_FALSE);
    take(text);

    // Press opens the page once, from the message loop.
    events_.log.clear();
    EXPECT_EQ(acc->accDoDefaultAction(self), S_OK);
    EXPECT_TRUE(events_.log.empty());
    pump();
    EXPECT_EQ(events_.log, std::vector<std::string>{"open Links " + std::to_string(object)});
    acc->Release();
    CoUninitialize();
}

} // namespace

namespace {

// The lesson menu's client object, as a tool finds its children by point
// and by walking: painted labels are numbered children answered by the
// window, buttons and the groupings of lessons are objects of their own,
// and a point on a grouped button finds the grouping, whose own hit test
// then finds the button.
TEST_F(WindowSystemTest, FormChildrenAreFoundByPointAndInReadingOrder) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    startLessonMenu();
    IAccessible* form = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(window("Form2"), OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&form)),
              S_OK);
    const ui::LiveWindow& live = *table_.live("Form2");
    const std::vector<ui::AccessibleItem> all = ui::accessibleItems(live, 96);
    std::vector<ui::AccessibleItem> items; // the client object's own children
    std::copy_if(all.begin(), all.end(), std::back_inserter(items),
                 [](const ui::AccessibleItem& i) { return !i.group; });
    LONG count = 0;
    ASSERT_EQ(form->get_accChildCount(&count), S_OK);
    ASSERT_EQ(static_cast<std::size_t>(count), items.size());
    const auto nameOf = [&](const VARIANT& v) {
        BSTR text = nullptr;
        if (v.vt == VT_DISPATCH) {
            IAccessible* child = nullptr;
            v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child));
            VARIANT self{};
            self.vt = VT_I4;
            child->get_accName(self, &text);
            child->Release();
        } else {
            form->get_accName(v, &text);
        }
        return take(text);
    };
    // A point in each item's box finds that item, or its grouping.
    for (const ui::AccessibleItem& item : all) {
        SCOPED_TRACE(item.name.bytes());
        POINT p{item.box.x + item.box.width / 2, item.box.y + item.box.height / 2};
        ClientToScreen(window("Form2"), &p);
        VARIANT hit{};
        ASSERT_EQ(form->accHitTest(p.x, p.y, &hit), S_OK);
        const bool object = item.role == ui::AccessibleRole::Grouping ||
                            live.description().controls[item.control].isWindowed();
        EXPECT_EQ(hit.vt, object ? VT_DISPATCH : VT_I4);
        EXPECT_EQ(nameOf(hit), win32::toWide(item.group ? all[*item.group].name : item.name));
        if (item.group && hit.vt == VT_DISPATCH) {
            IAccessible* group = nullptr;
            hit.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&group));
            VARIANT inside{};
            ASSERT_EQ(group->accHitTest(p.x, p.y, &inside), S_OK);
            EXPECT_EQ(nameOf(inside), win32::toWide(item.name));
            VariantClear(&inside);
            group->Release();
        }
        VariantClear(&hit);
    }
    // The first child, then each next one in reading order, then no more.
    VARIANT at{};
    at.vt = VT_I4;
    at.lVal = CHILDID_SELF;
    VARIANT next{};
    ASSERT_EQ(form->accNavigate(NAVDIR_FIRSTCHILD, at, &next), S_OK);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name.bytes());
        EXPECT_EQ(nameOf(next), win32::toWide(items[i].name));
        VariantClear(&next);
        at.lVal = static_cast<LONG>(i + 1);
        EXPECT_EQ(form->accNavigate(NAVDIR_NEXT, at, &next), i + 1 < items.size() ? S_OK : S_FALSE);
    }
    // And back, as a reader goes up: the last child, then each previous one.
    at.lVal = CHILDID_SELF;
    VARIANT previous{};
    ASSERT_EQ(form->accNavigate(NAVDIR_LASTCHILD, at, &previous), S_OK);
    for (std::size_t i = items.size(); i-- > 0;) {
        SCOPED_TRACE(items[i].name.bytes());
        EXPECT_EQ(nameOf(previous), win32::toWide(items[i].name));
        VariantClear(&previous);
        at.lVal = static_cast<LONG>(i + 1);
        EXPECT_EQ(form->accNavigate(NAVDIR_PREVIOUS, at, &previous), i > 0 ? S_OK : S_FALSE);
    }
    form->Release();
    CoUninitialize();
}

// Where a windowed control lies over a painted item (an example object over
// a label of its lesson), a point in both finds the control, which is what
// the user sees there, in every window that has such a place.
TEST_F(WindowSystemTest, AWindowedControlOverAPaintedItemIsWhatAPointFinds) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    table_.show("Form2");
    int overlaps = 0;
    for (const app::WindowEntry& entry : forms::programWindows()) {
        const std::string_view name = entry.description->name;
        table_.show(name);
        const ui::LiveWindow& live = *table_.live(name);
        const std::vector<ui::AccessibleItem> all = ui::accessibleItems(live, 96);
        IAccessible* form = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(window(name), OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&form)),
                  S_OK);
        for (const ui::AccessibleItem& over : all) {
            if (over.group || !live.description().controls[over.control].isWindowed())
                continue;
            for (const ui::AccessibleItem& under : all) {
                if (under.group || live.description().controls[under.control].isWindowed())
                    continue;
                const int left = std::max(over.box.x, under.box.x);
                const int top = std::max(over.box.y, under.box.y);
                const int right = std::min(over.box.right(), under.box.right());
                const int bottom = std::min(over.box.bottom(), under.box.bottom());
                if (left >= right || top >= bottom)
                    continue;
                SCOPED_TRACE(std::string(name) + ": " + over.name.bytes() + " over " +
                             under.name.bytes());
                ++overlaps;
                POINT p{(left + right) / 2, (top + bottom) / 2};
                ClientToScreen(window(name), &p);
                VARIANT hit{};
                ASSERT_EQ(form->accHitTest(p.x, p.y, &hit), S_OK);
                ASSERT_EQ(hit.vt, VT_DISPATCH);
                IAccessible* child = nullptr;
                hit.pdispVal->QueryInterface(__uuidof(IAccessible),
                                             reinterpret_cast<void**>(&child));
                VARIANT self{};
                self.vt = VT_I4;
                BSTR text = nullptr;
                child->get_accName(self, &text);
                EXPECT_EQ(take(text), win32::toWide(over.name));
                child->Release();
                VariantClear(&hit);
            }
        }
        form->Release();
    }
    EXPECT_GT(overlaps, 0) << "no window has a control over a painted item";
    CoUninitialize();
}

} // namespace
