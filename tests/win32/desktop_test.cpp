// The Win32 layer's windows, in process: frames and client rectangles, focus
// order, keys, closing and re-activation, driven by the messages Windows
// sends for them.
#include "app/events.h"
#include "app/form_table.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_desktop.h"

#include "ui/accessibility.h"
#include "ui/units.h"
#include "windows/windows.h"
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quillora;

// Passes every event to the window table and notes it.
class RecordingEvents : public app::WindowEvents {
  public:
    // Keeps a reference, so the table must outlive this object; the order of the fixture's members
    // sees to that.
    explicit RecordingEvents(app::FormTable& table) : table_(table) {}
    std::vector<std::string> log;

    // The entry is written before the event is passed on, so anything the handler sets off is
    // logged after its cause. The index is passed on but not logged.
    void click(std::string_view window, std::string_view control,
               std::optional<int> index) override {
        log.push_back("click " + std::string(window) + " " + std::string(control));
        table_.click(window, control, index);
    }
    void closeCommand(std::string_view window) override {
        log.push_back("close " + std::string(window));
        table_.closeCommand(window);
    }
    // Only logged, with the control's index rather than its name, so no page is opened during the
    // tests.
    void openExample(std::string_view window, std::size_t control) override {
        log.push_back("open " + std::string(window) + " " + std::to_string(control));
    }

  private:
    app::FormTable& table_;
};

class DesktopTest : public ::testing::TestWithParam<int> {
  protected:
    // The desktop is told of the events last, when the table and the recorder behind them exist.
    // The resolution defaults to 96 dpi for the plain tests; ClientRectTest passes its parameter.
    explicit DesktopTest(int dpi = 96)
        : desktop_(GetModuleHandleW(nullptr), dpi), table_(windows::programWindows(), desktop_),
          events_(table_) {
        desktop_.attach(events_);
    }
    // The keyboard state belongs to the thread and outlives a test, so a test that ends with Shift
    // held would change how Tab moves in the next one.
    ~DesktopTest() override { setShift(false); }

    // Null when the table has no live window of the name, which the tests use to tell that a
    // window is closed.
    HWND window(std::string_view name) {
        const ui::LiveWindow* live = table_.live(name);
        return live ? desktop_.windowHandle(*live) : nullptr;
    }
    // Null for a window that is not live, for an unknown name, and for a control that has no
    // window of its own.
    HWND control(std::string_view window, std::string_view name) {
        const ui::LiveWindow* live = table_.live(window);
        const auto i = live ? live->find(name) : std::nullopt;
        return i ? desktop_.controlHandle(*live, *i) : nullptr;
    }
    // The name of the control that has the focus in a window.
    std::string focused(std::string_view window) {
        const ui::LiveWindow* live = table_.live(window);
        // The test of f in the loop matters: a control without a window has a null handle and
        // would otherwise match when nothing has the focus.
        const HWND f = GetFocus();
        for (std::size_t i = 0; live && i < live->description().controls.size(); ++i)
            if (f && desktop_.controlHandle(*live, i) == f)
                return std::string(live->description().controls[i].name);
        return "(none)";
    }
    // A key as the message loop receives it.
    bool key(WPARAM vk, bool repeat = false) {
        // The low bits are the repeat count, here 1; bit 30 says that the key was already down,
        // which marks a repeat.
        LPARAM lParam = 1;
        if (repeat)
            lParam |= 1 << 30;
        // Handed straight to preTranslate, not queued. True means the desktop has dealt with the
        // key; after false the message is not dispatched here either, so a test must send what
        // would follow.
        MSG msg{GetFocus(), WM_KEYDOWN, vk, lParam, 0, {}};
        return desktop_.preTranslate(msg);
    }
    static void setShift(bool down) {
        // Reads the whole table first so that only Shift changes. The value 0x80 sets the high
        // bit, which means the key is down. No key message is sent.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // Delivers what is queued, as the message loop does.
    void pump() {
        MSG msg;
        // Uses the desktop's own dispatch, not DispatchMessageW, because a window unloaded in a
        // handler is destroyed in the course of it.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            desktop_.dispatch(msg);
    }
    // What a button sends its window when it is clicked.
    void press(std::string_view window, std::string_view name) {
        // A failed assertion leaves only this helper, not the test that called it, which is why
        // callers check the outcome themselves.
        const HWND b = control(window, name);
        ASSERT_NE(b, nullptr);
        SendMessageW(GetParent(b), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED),
                     reinterpret_cast<LPARAM>(b));
        pump();
    }
    // Leaves the lesson menu open, with the focus on its first button, and the welcome window
    // unloaded.
    void startLessonMenu() {
        table_.start();
        press("Form1", "Command2");
        ASSERT_NE(window("Form2"), nullptr);
    }

    // The order of these three matters: the table is built on the desktop and the recorder on the
    // table, and they are destroyed in reverse.
    win32::Win32Desktop desktop_;
    app::FormTable table_;
    RecordingEvents events_;
};

// Every window's client area lies at its described place and size at the
// screen's resolution, below the menu bar where there is one.
class ClientRectTest : public DesktopTest {
  protected:
    ClientRectTest() : DesktopTest(GetParam()) {}
};

TEST_P(ClientRectTest, EveryWindowHasItsDescribedClientRectangle) {
    const int dpi = GetParam();
    // All eight at once: the last window to go would end the program.
    for (const app::WindowEntry& entry : windows::programWindows())
        table_.show(entry.description->name);
    for (const app::WindowEntry& entry : windows::programWindows()) {
        const ui::WindowDescription& d = *entry.description;
        SCOPED_TRACE(std::string(d.name));
        const HWND hwnd = window(d.name);
        ASSERT_NE(hwnd, nullptr);
        RECT client;
        GetClientRect(hwnd, &client);
        // The client rectangle starts at 0,0, so its right and bottom are the width and height;
        // its place on the screen needs this conversion. A twip is 1/1440 inch, so a width of 1440
        // twips is 96 pixels at 96 dpi and 144 at 144 dpi.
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

// These are the scalings of 100, 125 and 150 percent.
INSTANTIATE_TEST_SUITE_P(Resolutions, ClientRectTest, ::testing::Values(96, 120, 144));

TEST_F(DesktopTest, ControlsAreButtonsAndExampleObjectsWithSafeIdentifiers) {
    for (const app::WindowEntry& entry : windows::programWindows())
        table_.show(entry.description->name);
    for (const app::WindowEntry& entry : windows::programWindows()) {
        const ui::WindowDescription& d = *entry.description;
        const ui::LiveWindow& live = *table_.live(d.name);
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const ui::ControlDescription& c = d.controls[i];
            const HWND h = desktop_.controlHandle(live, i);
            SCOPED_TRACE(std::string(d.name) + "." + std::string(c.name));
            if (!c.isWindowed()) {
                EXPECT_EQ(h, nullptr);
                continue;
            }
            ASSERT_NE(h, nullptr);
            // IDOK and IDCANCEL are what Return and Escape send.
            const int id = GetDlgCtrlID(h);
            // IDOK is 1 and IDCANCEL is 2, so identifiers simply counted from 1 would collide with
            // them and a key would look like a click on that control.
            EXPECT_NE(id, IDOK);
            EXPECT_NE(id, IDCANCEL);
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (c.kind == ui::Kind::CommandButton) {
                EXPECT_STREQ(cls, L"Button");
                // Never a default button.
                EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
            } else {
                // Windows sends double-click messages only to windows whose class has this style;
                // without it the example objects could not be opened by a double click.
                EXPECT_TRUE(GetClassLongPtrW(h, GCL_STYLE) & CS_DBLCLKS);
            }
        }
    }
}

TEST_F(DesktopTest, EarlierListedButtonLiesInFront) {
    // On the lesson menu the 17-pixel buttons overlap by one row; Command1
    // is listed after Command2, so Command2 is in front.
    startLessonMenu();
    const HWND command1 = control("Form2", "Command1");
    const HWND command2 = control("Form2", "Command2");
    bool command2First = false;
    // The walk goes through the children from front to back, so the first of the two buttons it
    // meets is the one in front. Meeting neither leaves the flag false and fails the test.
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

TEST_F(DesktopTest, TabFollowsTheFocusOrderAndWraps) {
    startLessonMenu();
    EXPECT_EQ(focused("Form2"), "Command1");
    // Starts after Command1, which has the focus, and ends with it: the twelfth Tab has to wrap.
    const std::vector<std::string> forwards = {"Command2",  "Command3",  "Command4",  "Command5",
                                               "Command6",  "Command7",  "Command8",  "Command9",
                                               "Command10", "Command11", "Command12", "Command1"};
    for (const std::string& want : forwards) {
        EXPECT_TRUE(key(VK_TAB));
        EXPECT_EQ(focused("Form2"), want);
    }
    // From Command1 backwards, the first step already wraps to Command12. The fixture releases
    // Shift at the end.
    setShift(true);
    for (const char* want : {"Command12", "Command11", "Command10"}) {
        EXPECT_TRUE(key(VK_TAB));
        EXPECT_EQ(focused("Form2"), want);
    }
}

TEST_F(DesktopTest, ReturnPressesTheFocusedButtonOnceAndRepeatsAreIgnored) {
    startLessonMenu();
    EXPECT_TRUE(key(VK_TAB));
    ASSERT_EQ(focused("Form2"), "Command2");
    // The dialog manager turns Return into IDOK, as no button is a default.
    EXPECT_FALSE(key(VK_RETURN));
    // Sent by hand, as key does not run the dialog manager. IDOK must press the button that has
    // the focus, here Command2, which opens the "starting" window.
    SendMessageW(window("Form2"), WM_COMMAND, IDOK, 0);
    pump();
    EXPECT_NE(window("starting"), nullptr);
    EXPECT_EQ(events_.log.back(), "click Form2 Command2");
    // A held key arrives again with bit 30 set and goes nowhere.
    EXPECT_TRUE(key(VK_RETURN, true));
    EXPECT_TRUE(key(VK_SPACE, true));
}

TEST_F(DesktopTest, UnloadInAHandlerHidesAtOnceAndDestroysAfterwards) {
    table_.start();
    const HWND form1 = window("Form1");
    const HWND start = control("Form1", "Command2");
    PostMessageW(form1, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(start), BN_CLICKED),
                 reinterpret_cast<LPARAM>(start));
    MSG msg;
    // Takes only the click from the queue and leaves other messages there. DispatchMessageW then
    // runs the handler without the desktop's own dispatch, which makes the state between hiding
    // and destroying visible.
    ASSERT_TRUE(PeekMessageW(&msg, form1, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    DispatchMessageW(&msg);
    // The handler has run: the lesson menu is up, the welcome window hidden
    // but not yet destroyed.
    EXPECT_NE(window("Form2"), nullptr);
    EXPECT_TRUE(IsWindow(form1));
    EXPECT_FALSE(IsWindowVisible(form1));
    pump();
    // The queue may have been empty at the first pump, so an empty message gives the desktop one
    // more dispatch in which to destroy the window.
    PostMessageW(window("Form2"), WM_NULL, 0, 0);
    pump();
    EXPECT_FALSE(IsWindow(form1));
}

TEST_F(DesktopTest, CloseCommandUnloadsAndTheLastWindowEndsTheProgram) {
    startLessonMenu();
    press("Form2", "Command1");
    ASSERT_NE(window("introduction"), nullptr);
    // The menu goes first while a lesson is still open: closing it must not end the program, and
    // closing the remaining window must.
    SendMessageW(window("Form2"), WM_CLOSE, 0, 0);
    pump();
    EXPECT_EQ(window("Form2"), nullptr);
    EXPECT_FALSE(table_.ended());
    SendMessageW(window("introduction"), WM_CLOSE, 0, 0);
    EXPECT_TRUE(table_.ended());
    EXPECT_EQ(desktop_.run(), 0);
}

TEST_F(DesktopTest, ShowOfAMinimisedWindowRestoresIt) {
    startLessonMenu();
    press("Form2", "Command1");
    const HWND lesson = window("introduction");
    ShowWindow(lesson, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(lesson));
    // Showing a window that is already open must bring back the same one, so the old handle is
    // checked afterwards.
    table_.show("introduction");
    EXPECT_FALSE(IsIconic(lesson));
    EXPECT_TRUE(IsWindowVisible(lesson));
}

TEST_F(DesktopTest, ReactivationGivesTheFocusBackToItsControl) {
    startLessonMenu();
    // Three Tabs from Command1 lead to Command4, a control that does not have the focus to begin
    // with.
    for (int i = 0; i < 3; ++i)
        key(VK_TAB);
    ASSERT_EQ(focused("Form2"), "Command4");
    const HWND form2 = window("Form2");
    SendMessageW(form2, WM_ACTIVATE, WA_INACTIVE, 0);
    // Moves the focus to the window itself, so that it can return to the button only through the
    // handling of the activation that follows.
    SetFocus(form2);
    SendMessageW(form2, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(focused("Form2"), "Command4");
}

TEST_F(DesktopTest, ExampleObjectOpensOnLeftDoubleClickAndKeysOnly) {
    startLessonMenu();
    press("Form2", "Command3");
    const HWND object = control("continuing", "OLE1");
    ASSERT_NE(object, nullptr);
    // The recorder logs the control's index, so the expected entry is built by looking the name
    // up.
    const std::string open =
        "open continuing " + std::to_string(*table_.live("continuing")->find("OLE1"));
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool opens;
    };
    // Bit 24 marks an extended key, which for Return is the Enter key of the numeric keypad; it
    // has to open the page as well.
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 0, false},   {WM_LBUTTONDBLCLK, MK_LBUTTON, 0, true},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, 0, false}, {WM_MBUTTONDBLCLK, MK_MBUTTON, 0, false},
        {WM_KEYDOWN, VK_RETURN, 1, true},         {WM_KEYDOWN, VK_RETURN, 1 | (1 << 24), true},
        {WM_KEYDOWN, VK_SPACE, 1, true},          {WM_KEYDOWN, 'A', 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam));
        // Cleared for each message, so comparing the whole log proves one opening, not two, or
        // none at all.
        events_.log.clear();
        SendMessageW(object, c.message, c.wParam, c.lParam);
        EXPECT_EQ(events_.log,
                  c.opens ? std::vector<std::string>{open} : std::vector<std::string>{});
    }
    // A click gives the object the focus, and Tab still moves on from it.
    SendMessageW(object, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(GetFocus(), object);
    // With this answer the dialog manager leaves keys to the object, so Return reaches it instead
    // of becoming IDOK.
    EXPECT_EQ(SendMessageW(object, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

} // namespace

namespace {

TEST_F(DesktopTest, ANoticeIsTheExampleObjectsTooltipUntilCleared) {
    startLessonMenu();
    press("Form2", "Command4");
    ui::LiveWindow& live = *table_.live("Links");
    const std::size_t object = *live.find("OLE1");
    // No tooltip window and a tooltip window without tools both count as 0, so the test does not
    // depend on which of them clearing leaves behind.
    const auto tools = [&] {
        const HWND tip = desktop_.noticeTip(live);
        return tip ? SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) : 0;
    };
    live.setNotice(object, "Your page is saved as C:\\Temp\\homepage.html.");
    // Setting the notice changes only the live window's data; the desktop has to be told
    // afterwards to bring its tooltip in line.
    desktop_.noticeChanged(live, object);
    ASSERT_EQ(tools(), 1);
    wchar_t text[200] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window("Links");
    // A tool is identified by its window together with this id, which is the object's own handle;
    // with another value the text would not be found.
    tool.uId = reinterpret_cast<UINT_PTR>(control("Links", "OLE1"));
    tool.lpszText = text;
    SendMessageW(desktop_.noticeTip(live), TTM_GETTEXTW, 200, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Your page is saved as C:\\Temp\\homepage.html.");
    live.setNotice(object, "");
    desktop_.noticeChanged(live, object);
    EXPECT_EQ(tools(), 0);
}

} // namespace

namespace {

// Releases a BSTR and gives its text.
std::wstring take(BSTR text) {
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

TEST_F(DesktopTest, ExampleObjectIsAButtonToAssistiveToolsWithItsNoticeAndAPressAction) {
    // SUCCEEDED also accepts S_FALSE, which says that COM was already running on this thread. Both
    // cases are balanced by the CoUninitialize at the end.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    startLessonMenu();
    press("Form2", "Command4");
    ui::LiveWindow& live = *table_.live("Links");
    const std::size_t object = *live.find("OLE1");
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
    EXPECT_EQ(take(text), win32::cp1252ToWide(ui::accessibleName(live.description(), object)));
    VARIANT role{};
    EXPECT_EQ(acc->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    // take has freed the text, so the pointer is cleared before it is used again; a call that
    // returned nothing would otherwise leave it to be freed twice.
    text = nullptr;
    EXPECT_EQ(acc->get_accDefaultAction(self, &text), S_OK);
    EXPECT_EQ(take(text), L"Press");

    // No notice, no description; a notice (its path in UTF-8) is the
    // description until it is cleared.
    text = nullptr;
    EXPECT_EQ(acc->get_accDescription(self, &text), S_FALSE);
    EXPECT_EQ(take(text), L"");
    // The two bytes C3 A9 are one letter in UTF-8, U+00E9. Read as Windows-1252, like the
    // accessible name above, they would come out as two characters and fail the comparison.
    live.setNotice(object, "Your page is saved as C:\\Users\\Jos\xC3\xA9\\homepage.html.");
    desktop_.noticeChanged(live, object);
    EXPECT_EQ(acc->get_accDescription(self, &text), S_OK);
    EXPECT_EQ(take(text), L"Your page is saved as C:\\Users\\Jos\u00E9\\homepage.html.");
    live.setNotice(object, "");
    desktop_.noticeChanged(live, object);
    text = nullptr;
    EXPECT_EQ(acc->get_accDescription(self, &text), S_FALSE);
    take(text);

    // Press opens the page once, from the message loop.
    events_.log.clear();
    // The call returns before the page is opened: the log is still empty here, and the opening is
    // seen only after the queue is pumped.
    EXPECT_EQ(acc->accDoDefaultAction(self), S_OK);
    EXPECT_TRUE(events_.log.empty());
    pump();
    EXPECT_EQ(events_.log, std::vector<std::string>{"open Links " + std::to_string(object)});
    // Released while COM is still running, hence before CoUninitialize.
    acc->Release();
    CoUninitialize();
}

} // namespace
