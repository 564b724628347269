/*
 * Drives the form table by window and control name, as a user's clicks and close commands would,
 * and checks which windows stay open, whether the program has ended and what the recording window
 * system logged. Navigation rules sit in a table of cases, each replayed step by step on a table
 * of its own; single tests cover raising, captions and the end of the program. These run on the
 * program's real windows, with lesson buttons looked up in the lesson map. The lifetime tests at
 * the end build tiny windows instead, so that their handlers can do what they need. In every test
 * that clicks, start comes first.
 */
#include "app/form_table.h"
#include "content/texts.h"
#include "forms/forms.h"
#include "tests/support/lesson_map.h"
#include "tests/support/recording_window_system.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillora {
namespace {

using Names = std::set<std::string>;

// Gives each test a new table over the program's windows, not yet started, so a test can choose
// between start and startAtLessonMenu.
class ProgramWindows : public ::testing::Test {
  protected:
    // Declared before the table because members are built in this order and the table's
    // constructor is handed this object; swapping the two would pass it one not yet constructed.
    testing::RecordingWindowSystem windowSystem;
    app::FormTable table{forms::programWindows(), windowSystem};

    // Copies the names into a set, so comparisons ignore the order in which the table lists its
    // windows.
    Names open() const {
        Names names;
        for (std::string_view n : table.openWindows())
            names.emplace(n);
        return names;
    }
    void startAtLessonMenu() {
        table.start();
        table.click("Form1", "Command2");
    }
};

// Start Program must show the lesson menu before the welcome window goes, or
// the program would find itself without windows and end.
TEST_F(ProgramWindows, StartProgramShowsLessonMenuThenUnloadsWelcome) {
    // Both controls must behave alike. Each gets a new table, since the first click already closes
    // Form1 and would leave the second control nothing to act on.
    for (const char* control : {"start", "Command2"}) {
        testing::RecordingWindowSystem d;
        app::FormTable t(forms::programWindows(), d);
        t.start();
        t.click("Form1", control);
        EXPECT_EQ(d.log, (std::vector<std::string>{"open Form1", "open Form2", "close Form1"}))
            << control;
        EXPECT_FALSE(t.ended()) << control;
    }
}

// One thing the user does: a click on a control, or a window's close command
// (close box, system menu, Alt+F4).
struct Step {
    std::string window;
    std::string control; // empty: the close command
};

Step click(std::string window, std::string control) {
    return {std::move(window), std::move(control)};
}
Step close(std::string window) { return {std::move(window), {}}; }
// The lesson menu's button for a lesson window.
Step openLesson(std::string_view window) {
    // A window without a lesson gives a null pointer; the step then carries a control name that
    // says so, rather than dereferencing null, and the case fails on the windows left open.
    const testing::Lesson* l = testing::lesson(window);
    return click("Form2", l ? std::string(l->button) : "no button for " + std::string(window));
}

// Each row: what the user does from start-up on, the windows left open and
// whether the program is over.
struct NavigationCase {
    std::string name;
    std::vector<Step> steps;
    Names open;
    bool ended = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NavigationCase; failure messages then show the case's name.
void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

// Puts the click that leads to the lesson menu in front of the given steps, so a case lists just
// what happens from Form2 on. An empty list still yields that one step.
std::vector<Step> fromLessonMenu(std::vector<Step> steps) {
    steps.insert(steps.begin(), click("Form1", "Command2"));
    return steps;
}

std::vector<NavigationCase> navigationCases() {
    std::vector<NavigationCase> cases = {
        {"start_shows_the_welcome_window", {}, {"Form1"}},
        {"about_leaves_the_welcome_window_alone",
         {click("Form1", "about"), click("Form1", "about")},
         {"Form1"}},
        {"start_program_from_the_menu", {click("Form1", "start")}, {"Form2"}},
        {"start_program_button", {click("Form1", "Command2")}, {"Form2"}},
        {"end_on_the_welcome_window", {click("Form1", "Command3")}, {}, true},
        {"close_box_on_the_welcome_window", {close("Form1")}, {}, true},
        {"second_group_does_nothing",
         fromLessonMenu({click("Form2", "Command7"), click("Form2", "Command8"),
                         click("Form2", "Command9"), click("Form2", "Command10"),
                         click("Form2", "Command12")}),
         {"Form2"}},
        {"unknown_names_do_nothing",
         fromLessonMenu(
             {click("Nowhere", "Command1"), click("Form2", "Command99"), close("Nowhere")}),
         {"Form2"}},
        {"end_with_lessons_open_keeps_them",
         fromLessonMenu({openLesson("starting"), click("Form2", "Command11")}),
         {"starting"}},
        {"end_alone_ends_program", fromLessonMenu({click("Form2", "Command11")}), {}, true},
        {"closing_the_menu_keeps_the_lessons",
         fromLessonMenu({openLesson("Links"), openLesson("text"), close("Form2")}),
         {"Links", "text"}},
        {"closing_the_last_lesson_ends_program",
         fromLessonMenu({openLesson("Links"), openLesson("text"), close("Form2"), close("Links"),
                         close("text")}),
         {},
         true},
        {"closed_lesson_opens_again",
         fromLessonMenu({openLesson("starting"), close("starting"), openLesson("starting")}),
         {"Form2", "starting"}},
        // The welcome window is gone; its buttons can no longer do anything.
        {"welcome_window_never_returns",
         fromLessonMenu({click("Form1", "Command2"), click("Form1", "Command3")}),
         {"Form2"}},
    };
    // Each lesson button opens its lesson beside the menu; pressed again, it
    // opens nothing more.
    NavigationCase all{"all_lessons_each_once", fromLessonMenu({}), {"Form2"}};
    // Adds one case per lesson and, in the same pass, extends the combined case. The button and
    // window names become part of the test's name, so they must be made of letters, digits and
    // underscores, and the result must be unique.
    for (const testing::Lesson& l : testing::lessons()) {
        cases.push_back({std::string(l.button) + "_opens_" + std::string(l.name()),
                         fromLessonMenu({click("Form2", std::string(l.button))}),
                         {"Form2", std::string(l.name())}});
        all.steps.push_back(click("Form2", std::string(l.button)));
        all.open.emplace(l.name());
    }
    // The second round presses the same buttons without adding to the expected windows. With six
    // lessons the combined case has 1 + 6 + 6 = 13 steps, yet expects Form2 and one window per
    // lesson.
    for (const testing::Lesson& l : testing::lessons())
        all.steps.push_back(click("Form2", std::string(l.button)));
    // Added last because push_back stores a copy: steps appended to the local afterwards would not
    // reach the case.
    cases.push_back(all);
    return cases;
}

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(Navigation, StepsLeaveTheseWindowsOpen) {
    testing::RecordingWindowSystem windowSystem;
    app::FormTable table(forms::programWindows(), windowSystem);
    table.start();
    for (const Step& step : GetParam().steps) {
        // An empty control name stands for the close command, so a click step must always name a
        // control.
        if (step.control.empty())
            table.closeCommand(step.window);
        else
            table.click(step.window, step.control);
    }
    Names names;
    for (std::string_view n : table.openWindows())
        names.emplace(n);
    EXPECT_EQ(names, GetParam().open);
    EXPECT_EQ(table.ended(), GetParam().ended);
    EXPECT_EQ(windowSystem.quitCalled, GetParam().ended);
    // The window system shows exactly the windows the table has open.
    std::multiset<std::string> shown;
    // A multiset keeps duplicates: a lesson opened twice on the window system would count twice
    // here and once in names, and the comparison would fail.
    for (const ui::LiveWindow* w : windowSystem.open_)
        shown.emplace(w->name());
    EXPECT_EQ(shown, std::multiset<std::string>(names.begin(), names.end()));
}

INSTANTIATE_TEST_SUITE_P(Table, Navigation, ::testing::ValuesIn(navigationCases()),
                         [](const auto& row) { return row.param.name; });

// Six lessons, five of them with an example page.
TEST(LessonMap, PairsEveryLessonButtonWithALessonWindow) {
    EXPECT_EQ(testing::lessons().size(), 6u);
    EXPECT_EQ(testing::lessonsWithPages().size(), 5u);
}

TEST_F(ProgramWindows, ShowOfAnOpenWindowRaisesItWithoutRebuilding) {
    startAtLessonMenu();
    table.click("Form2", "Command2");
    ui::LiveWindow* first = table.live("starting");
    table.click("Form2", "Command2");
    // The same address means the second click kept the existing window, along with any state it
    // had gathered.
    EXPECT_EQ(table.live("starting"), first);
    EXPECT_EQ(windowSystem.log.back(), "raise starting");
}

TEST_F(ProgramWindows, AboutReplacesTheGreetingAndStaysReplaced) {
    table.start();
    // The reference holds throughout because nothing in this test closes Form1.
    ui::LiveWindow& form1 = *table.live("Form1");
    const std::size_t active = *form1.find("active");
    EXPECT_EQ(form1.caption(active), content::welcomeText);
    table.click("Form1", "about");
    table.click("Form1", "about");
    EXPECT_EQ(form1.caption(active), content::aboutText);
    EXPECT_EQ(windowSystem.log.back(), "caption Form1 active");
    EXPECT_EQ(open(), Names{"Form1"});
}

TEST_F(ProgramWindows, EndOnWelcomeWindowEndsAtOnceAndNothingRunsAfter) {
    table.start();
    table.click("Form1", "Command3");
    EXPECT_TRUE(table.ended());
    EXPECT_TRUE(windowSystem.quitCalled);
    EXPECT_TRUE(open().empty());
    // A copy, not a reference, so that the comparison below notices anything the click, the close
    // command or the show adds to the log after the end.
    const auto logAtEnd = windowSystem.log;
    table.click("Form1", "Command2");
    table.closeCommand("Form1");
    table.show("Form2");
    EXPECT_EQ(windowSystem.log, logAtEnd);
}

// A handler that unloads its own window and then touches it again must
// find the window still in memory: it is freed only after the handler.
struct UnloadThenTouch {
    // The handler is a static function with no object to report to, so it leaves its mark in a
    // static flag, set after the last call to show that it ran to its end.
    static inline bool touched = false;
    static void handler(app::HandlerContext& self) {
        self.unloadSelf();
        self.setCaption("Label1", "after unload"); // must be ignored, not crash
        touched = true;
    }
};

TEST(FormTableLifetime, UnloadedWindowOutlivesItsHandler) {
    static constexpr ui::ControlDescription controls[] = {
        ui::button("Command1", 0, 0, 150, 150, "x", ui::TabIndex{0}),
        ui::label("Label1", 0, 150, 150, 150, "y", ui::TabIndex{1}),
    };
    static constexpr ui::WindowDescription w{
        "W", "W", 0, 0, 300, 300, ui::black, art::PictureId::None, controls, {}};
    static constexpr app::HandlerBinding handlers[] = {{"Command1", UnloadThenTouch::handler}};
    // The entry takes the description's address, so the description must outlive the table; static
    // storage sees to that.
    static const app::WindowEntry entries[] = {{&w, handlers}};
    testing::RecordingWindowSystem windowSystem;
    app::FormTable table(entries, windowSystem);
    table.start();
    table.click("W", "Command1");
    EXPECT_TRUE(UnloadThenTouch::touched);
    EXPECT_TRUE(table.ended());
    // No caption entry appears, so the call made after the unload changed nothing on screen. W was
    // the only window, which is why quit follows its close.
    EXPECT_EQ(windowSystem.log, (std::vector<std::string>{"open W", "close W", "quit"}));
}

// A window closed and shown again is built afresh: a caption that a handler
// changed in the earlier instance is gone.
TEST(FormTableLifetime, ReopenedWindowStartsFromItsDescription) {
    static constexpr ui::ControlDescription controls[] = {
        ui::button("Change", 0, 0, 150, 150, "x", ui::TabIndex{0}),
        ui::button("Open", 0, 150, 150, 150, "y", ui::TabIndex{1}),
        ui::label("Label1", 150, 0, 150, 150, "described", ui::TabIndex{2}),
    };
    static constexpr ui::WindowDescription hub{
        "Hub", "", 0, 0, 300, 300, ui::black, art::PictureId::None, controls, {}};
    static constexpr ui::WindowDescription other{
        "Other", "", 0, 0, 300, 300, ui::black, art::PictureId::None, controls, {}};
    // Both windows share these handlers and controls; self is the window that was clicked, so
    // Change on Other alters the label of Other and not that of Hub.
    static constexpr app::HandlerBinding handlers[] = {
        {"Change", [](app::HandlerContext& self) { self.setCaption("Label1", "changed"); }},
        {"Open", [](app::HandlerContext& self) { self.show("Other"); }},
    };
    static const app::WindowEntry entries[] = {{&hub, handlers}, {&other, handlers}};
    testing::RecordingWindowSystem windowSystem;
    app::FormTable table(entries, windowSystem);
    table.start();
    table.click("Hub", "Open");
    table.click("Other", "Change");
    // Looks the window up on every call, since the instance seen first is gone after the close and
    // a kept pointer would dangle.
    const auto caption = [&] {
        const ui::LiveWindow* w = table.live("Other");
        return std::string(w->caption(*w->find("Label1")).bytes());
    };
    EXPECT_EQ(caption(), "changed");
    // Hub is still open here, so closing Other does not end the program and Open can show it
    // again.
    table.closeCommand("Other");
    table.click("Hub", "Open");
    EXPECT_EQ(caption(), "described");
}

} // namespace
} // namespace quillora
