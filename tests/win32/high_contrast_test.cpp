// The Win32 windows under high contrast, in process and on the pixels
// Windows shows. Wine never reports high contrast, so the test says the
// desktop asks for it and sets the scheme's system colours itself, as the
// desktop would: every painted control takes the colour the core's table
// gives it, the buttons, menus and the notice the system's, the colour chart
// and the pictures keep theirs, and the ring is the highlight.
#include "app/events.h"
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/win32_window_system.h"
#include "tests/support/lesson_map.h"
#include "tests/win32/live_windows.h"
#include "tests/win32/surface.h"
#include "tests/win32/table_events.h"
#include "ui/focus_cue.h"
#include "ui/units.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace quillora;
using quillora::testing::differingPixels;
using quillora::testing::grab;
using quillora::testing::shot;
using quillora::testing::Surface;
using quillora::testing::TableEvents;

struct Scheme {
    const char* name;
    COLORREF window, text, highlight;
};

// Windows' two high-contrast schemes, as COLORREF (0x00BBGGRR).
const Scheme schemes[] = {
    {"black", RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x1A, 0xEB, 0xFF)},
    {"white", RGB(255, 255, 255), RGB(0, 0, 0), RGB(0x37, 0x00, 0x6E)},
};

// 0xRRGGBB, as the surface reads pixels.
std::uint32_t rgb(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

double contrast(std::uint32_t a, std::uint32_t b) {
    const auto colour = [](std::uint32_t v) {
        return ui::Colour{(v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16};
    };
    return ui::contrastRatio(colour(a), colour(b));
}

std::map<std::uint32_t, int> colours(const Surface& s, const RECT& part) {
    std::map<std::uint32_t, int> n;
    for (LONG y = std::max(0L, part.top); y < std::min<LONG>(s.height(), part.bottom); ++y)
        for (LONG x = std::max(0L, part.left); x < std::min<LONG>(s.width(), part.right); ++x)
            ++n[s.at(x, y)];
    return n;
}

// The welcome window, the lesson menu, and each lesson with the lesson
// menu's button that opens it.
const std::vector<std::pair<std::string_view, std::string_view>>& windows() {
    static const auto all = [] {
        std::vector<std::pair<std::string_view, std::string_view>> w{{"", "Form1"}, {"", "Form2"}};
        for (const quillora::testing::Lesson& l : quillora::testing::lessons())
            w.emplace_back(l.button, l.name());
        return w;
    }();
    return all;
}

class HighContrastTest : public ::testing::TestWithParam<std::tuple<int, int>>,
                         protected quillora::testing::LiveWindows {
  protected:
    static constexpr int elements[] = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                       COLOR_BTNTEXT, COLOR_HIGHLIGHT,  COLOR_HIGHLIGHTTEXT,
                                       COLOR_MENU,    COLOR_MENUTEXT,   COLOR_MENUBAR};

    HighContrastTest() : LiveWindows(96), events_(table_) {
        windowSystem_.attach(events_);
        for (const int e : elements)
            saved_.push_back(GetSysColor(e));
    }
    ~HighContrastTest() override {
        SetSysColors(static_cast<int>(saved_.size()), elements, saved_.data());
    }

    const Scheme& scheme() const { return schemes[std::get<0>(GetParam())]; }
    // Opens the window of the test's parameter and returns it.
    HWND openWindow() {
        const auto& [lesson, name] = windows()[std::get<1>(GetParam())];
        table_.start();
        if (name != "Form1")
            press("Form1", "Command2");
        if (!lesson.empty())
            press("Form2", lesson);
        return window(name);
    }

    // The desktop turns to the scheme and tells its windows.
    void turnOn() {
        const Scheme& s = scheme();
        const COLORREF values[] = {s.window, s.text,   s.window, s.text,  s.highlight,
                                   s.window, s.window, s.text,   s.window};
        windowSystem_.setHighContrastForTesting(true);
        SetSysColors(static_cast<int>(std::size(elements)), elements, values);
        settingsChanged();
    }
    void settingsChanged() {
        for (const app::WindowEntry& e : forms::programWindows())
            if (HWND w = window(e.description->name))
                SendMessageW(w, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }
    bool tab() {
        MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
        return windowSystem_.preTranslate(msg);
    }

    TableEvents events_;
    std::vector<COLORREF> saved_;
};

// Every painted control of every window: labels in the text colour on the
// window colour (the titles' smooth face blends the two), lines and frames
// in the text colour, swatches and pictures as without high contrast.
TEST_P(HighContrastTest, EveryWindowTakesTheSchemesColoursButTheChart) {
    const Scheme& s = scheme();
    const std::uint32_t window = rgb(s.window), text = rgb(s.text);
    const HWND hwnd = openWindow();
    ASSERT_NE(hwnd, nullptr);
    const auto own = shot(hwnd);
    turnOn();
    const auto shown = shot(hwnd);
    EXPECT_EQ(shown->at(1, 1), window);
    {
        const std::string_view name = windows()[std::get<1>(GetParam())].second;
        const ui::WindowDescription& d = table_.live(name)->description();
        std::vector<RECT> windowed;
        for (const ui::ControlDescription& c : d.controls)
            if (c.isWindowed()) {
                const ui::Rect b = ui::pixelBox(c, 96);
                windowed.push_back({b.x, b.y, b.right(), b.bottom()});
            }
        for (const ui::ControlDescription& c : d.controls) {
            SCOPED_TRACE(std::string(c.name));
            const ui::Rect b = ui::pixelBox(c, 96);
            const RECT box{b.x, b.y, b.right(), b.bottom()};
            std::map<std::uint32_t, int> n;
            for (LONG y = box.top; y < std::min<LONG>(box.bottom, shown->height()); ++y)
                for (LONG x = box.left; x < std::min<LONG>(box.right, shown->width()); ++x) {
                    const POINT p{x, y};
                    bool covered = false;
                    for (const RECT& w : windowed)
                        covered = covered || PtInRect(&w, p);
                    if (!covered)
                        ++n[shown->at(x, y)];
                }
            switch (c.kind) {
            case ui::Kind::Label:
                for (const auto& [colour, count] : n) {
                    const bool grey = (colour >> 16 & 0xFF) == (colour & 0xFF) &&
                                      (colour >> 8 & 0xFF) == (colour & 0xFF);
                    const bool smooth = c.font.face != ui::defaultFont.face;
                    EXPECT_TRUE(colour == window || colour == text || (smooth && grey))
                        << std::hex << colour;
                }
                if (!c.caption.empty()) {
                    EXPECT_GT(n[text], 0);
                }
                break;
            case ui::Kind::Line:
                EXPECT_EQ(n.size(), 1u);
                EXPECT_GT(n[text], 0);
                break;
            case ui::Kind::Shape: {
                const int mx = (box.left + box.right) / 2, my = (box.top + box.bottom) / 2;
                if (c.effectiveBackStyle() == ui::BackStyle::Opaque) {
                    EXPECT_EQ(shown->at(mx, my), own->at(mx, my));
                } else {
                    EXPECT_EQ(shown->at(mx, box.top), text);
                }
                break;
            }
            case ui::Kind::Image:
                for (LONG y = box.top; y < box.bottom; ++y)
                    for (LONG x = box.left; x < box.right; ++x)
                        ASSERT_EQ(shown->at(x, y), own->at(x, y)) << x << "," << y;
                break;
            default:
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, HighContrastTest,
                         ::testing::Combine(::testing::Values(0, 1),
                                            ::testing::Range(0, int(windows().size()))),
                         [](const auto& param) {
                             return std::string(schemes[std::get<0>(param.param)].name) + "_" +
                                    std::string(windows()[std::get<1>(param.param)].second);
                         });

// The buttons in the system's button colours; Tab brings the ring in the
// highlight colour, which stands out by 3:1 from the face and the window.
// The example object's box is the window colour, and its ring the highlight.
// The notice and the menu bar are in the window and text colours.
class HighContrastControlsTest : public HighContrastTest {};

TEST_P(HighContrastControlsTest, ButtonsRingsMenuAndNotice) {
    const Scheme& s = scheme();
    const std::uint32_t window = rgb(s.window), text = rgb(s.text), ring = rgb(s.highlight);
    table_.start();
    turnOn();
    const HWND form1 = this->window("Form1");
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetMenuBarInfo(form1, OBJID_MENU, 0, &bar));
    RECT frame;
    GetWindowRect(form1, &frame);
    const RECT inFrame{bar.rcBar.left - frame.left, bar.rcBar.top - frame.top,
                       bar.rcBar.right - frame.left, bar.rcBar.bottom - frame.top};
    const auto menu = grab(form1, inFrame, true);
    EXPECT_EQ(menu->at(menu->width() - 2, menu->height() / 2), window) << "menu bar";
    EXPECT_GT(colours(*menu, {0, 0, menu->width(), menu->height()})[text], 0) << "menu text";

    press("Form1", "Command2");
    const HWND form2 = this->window("Form2");
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const auto face = shot(control("Form2", "Command" + std::to_string(i)));
        EXPECT_EQ(face->at(face->width() / 2, 3), window) << "button face";
    }
    const auto endShot = shot(control("Form2", "Command12"));
    EXPECT_GT(colours(*endShot, {0, 0, endShot->width(), endShot->height()})[text], 0)
        << "button text";
    ASSERT_TRUE(tab());
    const HWND focused = GetFocus();
    const auto ringed = shot(focused);
    EXPECT_EQ(ringed->at(0, ringed->height() / 2), ring);
    EXPECT_EQ(ringed->at(1, ringed->height() / 2), ring);
    RECT box;
    GetWindowRect(focused, &box);
    POINT left{box.left - 1, (box.top + box.bottom) / 2};
    ScreenToClient(form2, &left);
    const std::uint32_t beside = shot(form2)->at(left.x, left.y);
    EXPECT_EQ(beside, window);
    EXPECT_GE(contrast(ring, beside), 3.0);

    press("Form2", "Command2");
    const HWND object = control("starting", "OLE1");
    const auto plain = shot(object);
    // Below the picture, inside the ring that the keyboard's window shows.
    EXPECT_EQ(plain->at(plain->width() / 2, plain->height() - 4), window) << "object's box";
    ASSERT_TRUE(tab());
    const auto objectRinged = shot(object);
    EXPECT_EQ(objectRinged->at(0, objectRinged->height() / 2), ring);
    EXPECT_EQ(objectRinged->at(objectRinged->width() / 2, objectRinged->height() - 1), ring);

    ui::LiveWindow& live = *table_.live("starting");
    const std::size_t i = *live.find("OLE1");
    live.setNotice(i, ui::PathText("Your page is saved as C:\\Temp\\homepage1.html."));
    windowSystem_.noticeChanged(live, i);
    const HWND tip = windowSystem_.shownNotice(live);
    ASSERT_NE(tip, nullptr);
    RECT tipBox;
    GetClientRect(tip, &tipBox);
    const auto notice = grab(tip, tipBox);
    EXPECT_EQ(notice->at(3, notice->height() / 2), window) << "notice";
    EXPECT_GT(colours(*notice, tipBox)[text], 0) << "notice text";
}

INSTANTIATE_TEST_SUITE_P(Schemes, HighContrastControlsTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0)),
                         [](const auto& param) {
                             return std::string(schemes[std::get<0>(param.param)].name);
                         });

// Turned off while the windows are open, they show their own colours again.
TEST(HighContrastFollowed, OffAgainWhileRunning) {
    win32::Win32WindowSystem windowSystem(GetModuleHandleW(nullptr), 96);
    app::FormTable table(forms::programWindows(), windowSystem);
    table.start();
    const HWND form1 = windowSystem.windowHandle(*table.live("Form1"));
    const auto own = shot(form1);
    const auto tell = [&](std::optional<bool> asked) {
        windowSystem.setHighContrastForTesting(asked);
        SendMessageW(form1, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    };
    tell(true);
    EXPECT_EQ(shot(form1)->at(1, 1), rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_NE(shot(form1)->at(1, 1), own->at(1, 1));
    tell(false);
    const auto again = shot(form1);
    ASSERT_EQ(again->width(), own->width());
    ASSERT_EQ(again->height(), own->height());
    EXPECT_EQ(differingPixels(*again, *own), 0);
}

} // namespace
