#include "app/form_table.h"
#include "content/texts.h"
#include "tests/core/recording_desktop.h"
#include "windows/windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillora {
namespace {

using Names = std::set<std::string>;

class ProgramWindows : public ::testing::Test {
  protected:
    testing::RecordingDesktop desktop;
    app::FormTable table{windows::programWindows(), desktop};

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

TEST_F(ProgramWindows, StartShowsTheWelcomeWindowAlone) {
    table.start();
    EXPECT_EQ(open(), Names{"Form1"});
    EXPECT_EQ(desktop.log, std::vector<std::string>{"open Form1"});
}

// Start Program must show the lesson menu before the welcome window goes, or
// the program would find itself without windows and end.
TEST_F(ProgramWindows, StartProgramShowsLessonMenuThenUnloadsWelcome) {
    for (const char* control : {"start", "Command2"}) {
        testing::RecordingDesktop d;
        app::FormTable t(windows::programWindows(), d);
        t.start();
        t.click("Form1", control);
        EXPECT_EQ(d.log, (std::vector<std::string>{"open Form1", "open Form2", "close Form1"}))
            << control;
        EXPECT_FALSE(t.ended()) << control;
    }
}

// Each row: the clicks after reaching the lesson menu, and the windows left open.
struct NavigationCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> clicks;
    Names open;
    bool ended;
};

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(Navigation, ClicksLeaveTheseWindowsOpen) {
    testing::RecordingDesktop desktop;
    app::FormTable table(windows::programWindows(), desktop);
    table.start();
    table.click("Form1", "Command2");
    for (const auto& [window, control] : GetParam().clicks)
        table.click(window, control);
    Names names;
    for (std::string_view n : table.openWindows())
        names.emplace(n);
    EXPECT_EQ(names, GetParam().open);
    EXPECT_EQ(table.ended(), GetParam().ended);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Navigation,
    ::testing::Values(
        NavigationCase{"lesson1", {{"Form2", "Command1"}}, {"Form2", "introduction"}, false},
        NavigationCase{"lesson2", {{"Form2", "Command2"}}, {"Form2", "starting"}, false},
        NavigationCase{"lesson3", {{"Form2", "Command3"}}, {"Form2", "continuing"}, false},
        NavigationCase{"lesson4", {{"Form2", "Command4"}}, {"Form2", "Links"}, false},
        NavigationCase{"lesson5", {{"Form2", "Command5"}}, {"Form2", "text"}, false},
        NavigationCase{"lesson6", {{"Form2", "Command6"}}, {"Form2", "optimize"}, false},
        NavigationCase{"second_group_does_nothing",
                       {{"Form2", "Command7"},
                        {"Form2", "Command8"},
                        {"Form2", "Command9"},
                        {"Form2", "Command10"},
                        {"Form2", "Command12"}},
                       {"Form2"},
                       false},
        NavigationCase{
            "all_lessons_each_once",
            {{"Form2", "Command1"},
             {"Form2", "Command2"},
             {"Form2", "Command3"},
             {"Form2", "Command4"},
             {"Form2", "Command5"},
             {"Form2", "Command6"},
             {"Form2", "Command1"}},
            {"Form2", "introduction", "starting", "continuing", "Links", "text", "optimize"},
            false},
        NavigationCase{"end_with_lessons_open_keeps_them",
                       {{"Form2", "Command2"}, {"Form2", "Command11"}},
                       {"starting"},
                       false},
        NavigationCase{"end_alone_ends_program", {{"Form2", "Command11"}}, {}, true},
        // The welcome window is gone; its buttons can no longer do anything.
        NavigationCase{"welcome_window_never_returns",
                       {{"Form1", "Command2"}, {"Form1", "Command3"}},
                       {"Form2"},
                       false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProgramWindows, ShowOfAnOpenWindowRaisesItWithoutRebuilding) {
    startAtLessonMenu();
    table.click("Form2", "Command2");
    ui::LiveWindow* first = table.live("starting");
    table.click("Form2", "Command2");
    EXPECT_EQ(table.live("starting"), first);
    EXPECT_EQ(desktop.log.back(), "raise starting");
}

TEST_F(ProgramWindows, AboutReplacesTheGreetingAndStaysReplaced) {
    table.start();
    ui::LiveWindow& form1 = *table.live("Form1");
    const std::size_t active = *form1.find("active");
    EXPECT_EQ(form1.caption(active), content::welcomeText);
    table.click("Form1", "about");
    table.click("Form1", "about");
    EXPECT_EQ(form1.caption(active), content::aboutText);
    EXPECT_EQ(desktop.log.back(), "caption Form1 active");
    EXPECT_EQ(open(), Names{"Form1"});
}

TEST_F(ProgramWindows, EndOnWelcomeWindowEndsAtOnceAndNothingRunsAfter) {
    table.start();
    table.click("Form1", "Command3");
    EXPECT_TRUE(table.ended());
    EXPECT_TRUE(desktop.quitCalled);
    EXPECT_TRUE(open().empty());
    const auto logAtEnd = desktop.log;
    table.click("Form1", "Command2");
    table.closeCommand("Form1");
    table.show("Form2");
    EXPECT_EQ(desktop.log, logAtEnd);
}

TEST_F(ProgramWindows, ClosingTheLastWindowEndsTheProgram) {
    startAtLessonMenu();
    table.click("Form2", "Command4");
    table.click("Form2", "Command5");
    table.closeCommand("Form2");
    EXPECT_FALSE(table.ended());
    table.closeCommand("Links");
    EXPECT_FALSE(table.ended());
    table.closeCommand("text");
    EXPECT_TRUE(table.ended());
    EXPECT_EQ(desktop.log.back(), "quit");
}

TEST_F(ProgramWindows, CloseBoxOnWelcomeWindowEndsTheProgram) {
    table.start();
    table.closeCommand("Form1");
    EXPECT_TRUE(table.ended());
    EXPECT_TRUE(desktop.quitCalled);
}

// A handler that unloads its own window and then touches it again must
// find the window still in memory: it is freed only after the handler.
struct UnloadThenTouch {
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
    static const app::WindowEntry entries[] = {{&w, handlers}};
    testing::RecordingDesktop desktop;
    app::FormTable table(entries, desktop);
    table.start();
    table.click("W", "Command1");
    EXPECT_TRUE(UnloadThenTouch::touched);
    EXPECT_TRUE(table.ended());
    EXPECT_EQ(desktop.log, (std::vector<std::string>{"open W", "close W", "quit"}));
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
    static constexpr app::HandlerBinding handlers[] = {
        {"Change", [](app::HandlerContext& self) { self.setCaption("Label1", "changed"); }},
        {"Open", [](app::HandlerContext& self) { self.show("Other"); }},
    };
    static const app::WindowEntry entries[] = {{&hub, handlers}, {&other, handlers}};
    testing::RecordingDesktop desktop;
    app::FormTable table(entries, desktop);
    table.start();
    table.click("Hub", "Open");
    table.click("Other", "Change");
    const auto caption = [&] {
        const ui::LiveWindow* w = table.live("Other");
        return std::string(w->caption(*w->find("Label1")));
    };
    EXPECT_EQ(caption(), "changed");
    table.closeCommand("Other");
    table.click("Hub", "Open");
    EXPECT_EQ(caption(), "described");
}

} // namespace
} // namespace quillora
