#include "app/form_table.h"
#include "content/texts.h"
#include "forms/forms.h"
#include "tests/support/caption_print.h"
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace quillora {
namespace {

using ui::AccessibleItem;
using ui::AccessibleRole;

// "Label4(0)" for an array element, the plain name otherwise.
std::string controlName(const ui::WindowDescription& w, std::size_t i) {
    const ui::ControlDescription& c = w.controls[i];
    std::string name(c.name);
    if (c.index)
        name.append("(").append(std::to_string(*c.index)).append(")");
    return name;
}

std::vector<std::string> readingOrder(const ui::LiveWindow& live) {
    std::vector<std::string> order;
    for (const AccessibleItem& item : ui::accessibleItems(live, ui::logicalDpi))
        order.push_back(controlName(live.description(), item.control));
    return order;
}

struct Reading {
    const ui::WindowDescription* window;
    std::vector<std::string> order;
};

void PrintTo(const Reading& r, std::ostream* out) { *out << r.window->name; }

class ReadingOrder : public ::testing::TestWithParam<Reading> {};

// What a screen reader walks through, as the window shows it: top to bottom,
// a row left to right, the buttons and the example object where they stand.
TEST_P(ReadingOrder, FollowsTheScreen) {
    const ui::LiveWindow live(*GetParam().window);
    EXPECT_EQ(readingOrder(live), GetParam().order);
}

const Reading readings[] = {
    {&forms::form1,
     {"Image1", "active", "Image2", "Label1", "Label3", "Label4", "Command2", "Command3"}},
    // The lesson names are the names of their buttons, read once.
    {&forms::form2,
     {"Image1", "Label2", "Label10", "Label9", "Label11", "Command1", "Command2", "Command3",
      "Command4", "Command5", "Command6", "Label18", "Command7", "Command8", "Command9",
      "Command10", "Command12", "Command11"}},
    {&forms::introduction, {"Label1", "Label2", "Label3"}},
    // Each swatch is read as one item with the code label beside it.
    {&forms::starting,
     {"Label1", "Label2", "Label4(0)", "Label4(1)", "Label5", "Label4(2)", "Label6", "Label4(3)",
      "Label7", "Label8", "Label9", "OLE1", "Label3"}},
    {&forms::continuing, {"Label1", "Label2", "Label4", "Label5", "OLE1", "Label6", "Label3"}},
    {&forms::links, {"Label1", "Label2", "Label4", "OLE1", "Label3"}},
    {&forms::text, {"Label1", "Label2", "Label4", "OLE1", "Label3"}},
    {&forms::optimize, {"Label1", "Label2", "Label4", "Label5", "OLE1", "Label3"}},
};

INSTANTIATE_TEST_SUITE_P(EveryWindow, ReadingOrder, ::testing::ValuesIn(readings),
                         [](const auto& row) { return std::string(row.param.window->name); });

// Every window of the program is in the table above, so a new window
// cannot go unread.
TEST(ReadingOrderTable, CoversEveryWindow) {
    for (const app::WindowEntry& e : forms::programWindows())
        EXPECT_TRUE(std::any_of(std::begin(readings), std::end(readings), [&](const Reading& r) {
            return r.window == e.description;
        })) << e.description->name;
}

// In TabIndex order the closing line came first in four lessons; on screen
// it is last, and the title comes before the body.
TEST(ReadingOrder, LessonsReadTitleBodyAndCloseLast) {
    for (const ui::WindowDescription* w :
         {&forms::introduction, &forms::starting, &forms::continuing, &forms::links, &forms::text,
          &forms::optimize}) {
        const ui::LiveWindow live(*w);
        const auto order = readingOrder(live);
        const auto at = [&](std::string_view name) {
            return std::find(order.begin(), order.end(), name) - order.begin();
        };
        EXPECT_LT(at("Label1"), at("Label2")) << w->name;
        EXPECT_EQ(order.back(), "Label3") << w->name;
        EXPECT_EQ(ui::accessibleItems(live, ui::logicalDpi).back().name.bytes(),
                  "Close this window to continue");
    }
}

// The rule on a window made for it: a label beside a taller object reads on
// the object's row, in order from the left, while rows that overlap by one
// pixel row stay apart, and lines and empty frames are not read at all.
TEST(ReadingOrder, RowsFormAroundTheFirstItemOfEachRow) {
    using namespace ui;
    static constexpr ExamplePage page{"page.html", "<HTML></HTML>"};
    static constexpr ControlDescription controls[] = {
        label("Beside", 300, 1050, 600, 255, "beside the object"),
        ole("Object", 1200, 900, 600, 600, Example{&page}),
        label("Below", 300, 1365, 600, 255, "below, starting under the middle"),
        button("RowB", 300, 240, 255, 255, "b"),
        button("RowA", 300, 0, 255, 255, "a"),
        line("Rule", 0, 600, 2000, 600),
        shape("Frame", 0, 0, 2000, 2000),
        label("Right", 900, 225, 600, 255, "right of b, one pixel higher"),
    };
    static constexpr WindowDescription w{"w", "w", 0, 0, 2000, 2000, black, {}, controls, {}};
    EXPECT_EQ(readingOrder(LiveWindow(w)),
              (std::vector<std::string>{"RowA", "RowB", "Right", "Beside", "Object", "Below"}));
}

TEST(AccessibleNames, DotButtonsTakeTheirRowsLabel) {
    struct Row {
        std::string_view button;
        std::string name;
    };
    const Row rows[] = {
        {"Command1", "What is HTML?"}, {"Command6", "Optimize (alt text, faster image loading)"},
        {"Command7", "Tabel's"},       {"Command12", "How to put your page on the net"},
        {"Command11", "End"},
    };
    const ui::LiveWindow form2(forms::form2);
    for (const Row& row : rows)
        EXPECT_EQ(ui::accessibleName(forms::form2, *form2.find(row.button)).bytes(), row.name)
            << row.button;
}

// A button that does nothing says so; one that does something needs no
// excuse. Checked against the handler tables, so a lesson that gets its
// window and handler loses the description in the same change.
TEST(AccessibleNames, ButtonsWithoutAHandlerSayTheLessonIsNotThereYet) {
    int described = 0;
    for (const app::WindowEntry& e : forms::programWindows()) {
        const ui::LiveWindow live(*e.description);
        for (const AccessibleItem& item : ui::accessibleItems(live, ui::logicalDpi)) {
            if (item.role != AccessibleRole::Button)
                continue;
            const auto name = e.description->controls[item.control].name;
            const bool handled =
                std::any_of(e.handlers.begin(), e.handlers.end(),
                            [&](const app::HandlerBinding& h) { return h.control == name; });
            EXPECT_EQ(item.description, handled ? "" : content::lessonNotThereYet)
                << e.description->name << "." << name;
            described += handled ? 0 : 1;
        }
    }
    EXPECT_EQ(described, 5);
}

// Each swatch of the colour chart and the code beside it are one text,
// its colour and the code the chart shows, covering both; the code is the
// swatch's colour in a web page's RRGGBB notation, and nothing of the chart
// is there a second time.
TEST(AccessibleNames, ColourChartReadsEachSwatchWithItsCodeOnce) {
    const ui::LiveWindow starting(forms::starting);
    const auto& d = forms::starting;
    std::vector<std::string> chart;
    for (const AccessibleItem& item : ui::accessibleItems(starting, ui::logicalDpi)) {
        EXPECT_NE(d.controls[item.control].kind, ui::Kind::Shape) << item.name;
        // The box reaches from the swatch, 32 pixels left of the code, to
        // the end of the code.
        const ui::Rect code = ui::pixelBox(d.controls[item.control], ui::logicalDpi);
        if (item.box == code)
            continue;
        chart.push_back(item.name.bytes());
        EXPECT_EQ(item.role, AccessibleRole::StaticText);
        EXPECT_EQ(item.text, item.name);
        EXPECT_TRUE(item.oneLine);
        EXPECT_EQ(item.box.right(), code.right()) << item.name;
        EXPECT_EQ(item.box.x, code.x - 32) << item.name;
    }
    EXPECT_EQ(chart, (std::vector<std::string>{"red, number FF0000", "blue, number 0000FF",
                                               "yellow, number FFFF00", "green, number 00FF00",
                                               "white, number FFFFFF", "black, number 000000"}));
}

// A text beside another item on its rows reads as one line, so that a
// reader going by screen lines keeps it whole; a text with nothing beside
// it reads by the lines it shows.
TEST(AccessibleItems, TextsBesideOthersReadAsOneLine) {
    const struct {
        const ui::WindowDescription* window;
        std::string_view label;
        bool oneLine;
    } cases[] = {
        {&forms::form2, "Label2", true},  // "Version:" over "1.0.0", beside "by Brennik"
        {&forms::form2, "Label10", true}, // "by Brennik"
        {&forms::form1, "Label3", true},  // the version, beside "By Brennik"
        {&forms::form2, "Label9", false}, // the instructions, alone on their rows
        {&forms::starting, "Label2", false}, {&forms::continuing, "Label4", false},
    };
    for (const auto& c : cases) {
        const ui::LiveWindow live(*c.window);
        const std::size_t control = *live.find(c.label);
        const auto items = ui::accessibleItems(live, ui::logicalDpi);
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const AccessibleItem& i) { return i.control == control; });
        ASSERT_NE(it, items.end()) << c.label;
        EXPECT_EQ(it->oneLine, c.oneLine) << c.window->name << "." << c.label;
        EXPECT_EQ(it->text, live.caption(control));
    }
}

// The lesson menu's two headings each name a grouping of the lesson buttons
// under it, which are its items in reading order; End, which has a caption
// of its own, stands outside both. No other window has a grouping.
TEST(AccessibleItems, TheLessonMenuGroupsItsLessonsUnderTheirHeadings) {
    const ui::LiveWindow live(forms::form2);
    const auto items = ui::accessibleItems(live, ui::logicalDpi);
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AccessibleItem& item = items[i];
        if (item.role == AccessibleRole::Grouping) {
            groups.push_back(item.name.bytes() + ":");
            EXPECT_EQ(item.text, live.caption(item.control)) << "the heading's text, once";
            EXPECT_FALSE(item.group);
        } else if (item.group) {
            ASSERT_LT(*item.group, i);
            const AccessibleItem& group = items[*item.group];
            EXPECT_EQ(groups.back(),
                      group.name.bytes() + ":" + std::string(i - *item.group - 1, '.'))
                << item.name;
            groups.back() += ".";
            // The group covers its buttons and their labels.
            const auto label = ui::namingLabel(forms::form2, item.control);
            ASSERT_TRUE(label);
            const ui::Rect named = ui::pixelBox(forms::form2.controls[*label], ui::logicalDpi);
            for (const ui::Rect& r : {item.box, named})
                EXPECT_TRUE(r.x >= group.box.x && r.y >= group.box.y &&
                            r.right() <= group.box.right() && r.bottom() <= group.box.bottom())
                    << item.name;
        } else {
            groups.push_back(item.name.bytes());
        }
    }
    EXPECT_EQ(groups, (std::vector<std::string>{
                          "Quillora", "Version: 1.0.0", "by Brennik",
                          "Click om the button next to the lesson to read it. When you are done, "
                          "close the window.",
                          "Introduction:......",
                          std::string(content::laterLessonsHeading.bytes()) + ":.....", "End"}));
    for (const app::WindowEntry& e : forms::programWindows()) {
        const ui::LiveWindow other(*e.description);
        if (e.description == &forms::form2)
            continue;
        for (const AccessibleItem& item : ui::accessibleItems(other, ui::logicalDpi))
            EXPECT_TRUE(item.role != AccessibleRole::Grouping && !item.group)
                << e.description->name << ": " << item.name;
    }
}

TEST(AccessibleItems, RolesNamesAndBoxes) {
    struct Case {
        const ui::WindowDescription* window;
        std::string_view control;
        AccessibleRole role;
        std::string name;
        int dpi;
        ui::Rect box;
    };
    const Case cases[] = {
        {&forms::form1, "Image1", AccessibleRole::Picture, "Quillora", 96, {144, 8, 300, 50}},
        {&forms::form1, "Image2", AccessibleRole::Picture, "DUVRA logo", 96, {56, 192, 172, 142}},
        {&forms::form1,
         "Command2",
         AccessibleRole::Button,
         "Start Program",
         96,
         {56, 384, 129, 33}},
        {&forms::form1,
         "Command2",
         AccessibleRole::Button,
         "Start Program",
         120,
         {70, 480, 161, 41}},
        // The welcome text ends in three blanks that nobody needs to hear.
        {&forms::form1,
         "active",
         AccessibleRole::StaticText,
         std::string(content::welcomeText.substr(0, content::welcomeText.size() - 3).bytes()),
         96,
         {56, 64, 457, 65}},
        {&forms::form2,
         "Label2",
         AccessibleRole::StaticText,
         "Version: 1.0.0",
         96,
         {40, 48, 57, 25}},
        {&forms::starting,
         "OLE1",
         AccessibleRole::ExampleButton,
         "homepage1.html: example page, press Enter to open it",
         96,
         {328, 544, 73, 57}},
        {&forms::links,
         "OLE1",
         AccessibleRole::ExampleButton,
         "homepage.html: example page, press Enter to open it",
         120,
         {430, 390, 101, 61}},
    };
    for (const Case& c : cases) {
        const ui::LiveWindow live(*c.window);
        const auto items = ui::accessibleItems(live, c.dpi);
        const auto found = std::find_if(items.begin(), items.end(), [&](const auto& i) {
            return c.window->controls[i.control].name == c.control;
        });
        ASSERT_NE(found, items.end()) << c.control;
        EXPECT_EQ(found->role, c.role) << c.control;
        EXPECT_EQ(found->name.bytes(), c.name) << c.control;
        EXPECT_EQ(found->box, c.box) << c.control << " at " << c.dpi;
    }
}

// The example object says where its page was saved when nothing could open
// it, and nothing once the notice is gone.
TEST(AccessibleItems, ExampleObjectDescribesItsNotice) {
    ui::LiveWindow links(forms::links);
    const std::size_t ole = *links.find("OLE1");
    // The notice is a path's text, kept apart from the captions' texts.
    const auto description = [&] {
        for (const AccessibleItem& item : ui::accessibleItems(links, ui::logicalDpi))
            if (item.control == ole)
                return item.description.bytes() + "|" + item.notice.bytes();
        return std::string("(no item)");
    };
    EXPECT_EQ(description(), "|");
    links.setNotice(ole, ui::PathText("Saved as /tmp/q/homepage.html"));
    EXPECT_EQ(description(), "|Saved as /tmp/q/homepage.html");
    links.setNotice(ole, ui::PathText(""));
    EXPECT_EQ(description(), "|");
}

// The texts are the live captions: after About the greeting's item reads the
// author's words.
TEST(AccessibleItems, FollowTheLiveCaption) {
    ui::LiveWindow form1(forms::form1);
    ASSERT_TRUE(form1.setCaption("active", content::aboutText));
    const auto items = ui::accessibleItems(form1, ui::logicalDpi);
    ASSERT_EQ(forms::form1.controls[items[1].control].name, "active");
    EXPECT_TRUE(items[1].name.bytes().starts_with("Hi, I'm Brennik Ostra"))
        << items[1].name.bytes();
    EXPECT_TRUE(items[1].name.bytes().ends_with("Please continue.")) << items[1].name.bytes();
}

} // namespace
} // namespace quillora
