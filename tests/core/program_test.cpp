// The program's rule for the example pages, against a window system and page
// services that only record what they were asked: a page is opened only if
// it was written, a page that could not be written is a notice at once, and
// an answer that nothing could open it turns into a notice on the object
// that asked, if that very window is still open.
#include "app/program.h"
#include "content/example_pages.h"
#include "forms/forms.h"
#include "tests/support/recording_page_services.h"
#include "tests/support/recording_window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillora {
namespace {

// Pages written into a folder of user 1000's, with the answers to open
// requests held until the test gives them.
testing::RecordingPageServices heldPages() {
    testing::RecordingPageServices pages;
    pages.folder = "/tmp/quillora-1000/";
    pages.holdAnswers = true;
    return pages;
}

std::size_t ole1(const ui::WindowDescription& window) {
    return *ui::LiveWindow(window).find("OLE1");
}

// The program at the lesson menu with two lessons open: "starting" asks,
// "continuing" stands by.
class PageRequests : public ::testing::Test {
  protected:
    testing::RecordingWindowSystem windowSystem;
    testing::RecordingPageServices pages = heldPages();
    std::unique_ptr<app::Program> program =
        std::make_unique<app::Program>(forms::programWindows(), windowSystem, pages);
    const std::size_t object = ole1(forms::starting);

    void SetUp() override {
        program->start();
        program->click("Form1", "Command2");
        program->click("Form2", "Command2"); // starting
        program->click("Form2", "Command3"); // continuing
        windowSystem.log.clear();
    }
    ui::LiveWindow* live(std::string_view window) const { return program->table().live(window); }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const std::string& entry : windowSystem.log)
            if (entry.starts_with("notice "))
                out.push_back(entry);
        return out;
    }
};

enum class Between { Nothing, Close, CloseAndReopen, End, ProgramGone };

struct AnswerCase {
    const char* name;
    bool written;
    Between between;
    bool answer;
    std::size_t opens;
    bool notice; // the asking window ends up with the notice
};

class PageAnswers : public PageRequests, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PageAnswers, OpenOnlyWhatWasWrittenAndTellTheAskingWindow) {
    const AnswerCase& c = GetParam();
    pages.writes = c.written;
    program->openExample("starting", object);
    ASSERT_EQ(pages.opened.size(), c.opens);
    if (c.opens == 0) {
        EXPECT_TRUE(pages.answers.empty());
        EXPECT_EQ(live("starting")->notice(object),
                  "Your page could not be saved, because there is no folder for temporary files "
                  "that only you can use.");
        EXPECT_EQ(notices(), std::vector<std::string>{"notice starting OLE1"});
        return;
    }
    EXPECT_EQ(pages.written, std::vector<std::string>{"homepage1.html"});
    EXPECT_EQ(pages.opened.front(), "/tmp/quillora-1000/homepage1.html");

    switch (c.between) {
    case Between::Nothing:
        break;
    case Between::Close:
        program->closeCommand("starting");
        break;
    case Between::CloseAndReopen:
        program->closeCommand("starting");
        program->click("Form2", "Command2");
        ASSERT_NE(live("starting"), nullptr);
        break;
    case Between::End:
        program->table().end();
        break;
    case Between::ProgramGone:
        program.reset();
        break;
    }
    windowSystem.log.clear();
    ASSERT_TRUE(pages.answer(c.answer));

    if (!program) {
        EXPECT_TRUE(windowSystem.log.empty());
        return;
    }
    const std::string expected = c.notice
                                     ? "Your page is saved as /tmp/quillora-1000/homepage1.html. "
                                       "Type this address into your web browser to see it."
                                     : std::string();
    if (const ui::LiveWindow* now = live("starting")) {
        EXPECT_EQ(now->notice(object), expected);
    }
    EXPECT_EQ(notices(), c.notice ? std::vector<std::string>{"notice starting OLE1"}
                                  : std::vector<std::string>{});
    if (const ui::LiveWindow* other = live("continuing")) {
        EXPECT_EQ(other->notice(ole1(forms::continuing)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageAnswers,
    ::testing::Values(
        AnswerCase{"written_and_opened", true, Between::Nothing, true, 1, false},
        AnswerCase{"not_written_is_not_opened_but_told", false, Between::Nothing, true, 0, true},
        AnswerCase{"open_failed_sets_the_notice", true, Between::Nothing, false, 1, true},
        AnswerCase{"window_closed_before_the_answer", true, Between::Close, false, 1, false},
        AnswerCase{"window_reopened_before_the_answer", true, Between::CloseAndReopen, false, 1,
                   false},
        AnswerCase{"program_ended_before_the_answer", true, Between::End, false, 1, false},
        AnswerCase{"program_gone_before_the_answer", true, Between::ProgramGone, false, 1, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The notice stays through further failures and goes with the first open
// that succeeds; the window system hears of every failure, to show the notice
// again, and of the clearing once.
TEST_F(PageRequests, ALaterSuccessfulOpenClearsTheNotice) {
    for (bool answer : {true, false, false, true, true}) {
        program->openExample("starting", object);
        ASSERT_TRUE(pages.answer(answer));
    }
    EXPECT_EQ(live("starting")->notice(object), "");
    EXPECT_EQ(notices(), (std::vector<std::string>{"notice starting OLE1", "notice starting OLE1",
                                                   "notice starting OLE1"}));
    EXPECT_EQ(pages.opened.size(), 5u);
}

// A page that could not be written is told at every try, each time with
// the reason the services gave, in words of its own; the first page that
// opens takes the notice away.
TEST_F(PageRequests, EveryFailedWriteSaysWhyUntilAPageOpens) {
    pages.holdAnswers = false;
    pages.writes = false;
    std::vector<std::string> said;
    for (std::size_t reason = 0; reason < ui::pageWriteFailureCount; ++reason) {
        pages.whyNot = static_cast<ui::PageWriteFailure>(reason);
        program->openExample("starting", object);
        const std::string notice(live("starting")->notice(object).bytes());
        EXPECT_TRUE(notice.starts_with("Your page could not be saved, because ")) << notice;
        EXPECT_TRUE(notice.ends_with(".")) << notice;
        EXPECT_EQ(notice.find('/'), std::string::npos) << "a path in " << notice;
        EXPECT_EQ(std::count(said.begin(), said.end(), notice), 0) << "said twice: " << notice;
        said.push_back(notice);
    }
    EXPECT_TRUE(pages.opened.empty());
    EXPECT_EQ(notices().size(), ui::pageWriteFailureCount);
    pages.writes = true;
    program->openExample("starting", object);
    EXPECT_EQ(live("starting")->notice(object), "");
    EXPECT_EQ(notices().size(), ui::pageWriteFailureCount + 1);
}

// Requests that must not even write the page.
TEST_F(PageRequests, RequestsThatWriteNothing) {
    const struct {
        const char* name;
        std::string_view window;
        std::size_t control;
    } cases[] = {
        {"window not open", "optimize", ole1(forms::optimize)},
        {"unknown window", "nowhere", 0},
        {"control that is not an example object", "starting", *live("starting")->find("Label8")},
        {"control past the end", "starting", forms::starting.controls.size()},
    };
    for (const auto& c : cases) {
        program->openExample(c.window, c.control);
        EXPECT_TRUE(pages.written.empty()) << c.name;
        EXPECT_TRUE(pages.opened.empty()) << c.name;
    }
    program->table().end();
    program->openExample("starting", object);
    EXPECT_TRUE(pages.written.empty());
    EXPECT_TRUE(pages.opened.empty());
}

} // namespace
} // namespace quillora
