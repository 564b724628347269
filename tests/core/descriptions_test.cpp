#include "app/form_table.h"
#include "forms/forms.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace quillora {
namespace {

using ui::ControlDescription;
using ui::Kind;
using ui::WindowDescription;

const ControlDescription& control(const WindowDescription& w, std::string_view name) {
    for (const ControlDescription& c : w.controls)
        if (c.name == name)
            return c;
    ADD_FAILURE() << "no control " << name << " in " << w.name;
    return w.controls.front();
}

class EveryWindow : public ::testing::TestWithParam<const app::WindowEntry*> {};

// Tab order is by TabIndex alone, so two equal values would make the focus
// order depend on list order.
TEST_P(EveryWindow, TabIndexesAreDistinct) {
    std::set<int> seen;
    for (const ControlDescription& c : GetParam()->description->controls) {
        if (c.tabIndex) {
            EXPECT_TRUE(seen.insert(*c.tabIndex).second) << c.name << " " << *c.tabIndex;
        }
    }
}

// At 96 dpi every box must fall on whole pixels, or the layout blurs.
TEST_P(EveryWindow, EveryPositionIsWholePixels) {
    const WindowDescription& w = *GetParam()->description;
    for (int v : {w.left, w.top, w.width, w.height})
        EXPECT_EQ(v % 15, 0) << w.name;
    for (const ControlDescription& c : w.controls)
        for (int v : {c.left, c.top, c.width, c.height, c.endX, c.endY})
            EXPECT_EQ(v % 15, 0) << w.name << "." << c.name;
}

TEST_P(EveryWindow, LinesAreHorizontalOrVertical) {
    for (const ControlDescription& c : GetParam()->description->controls) {
        if (c.kind == Kind::Line) {
            EXPECT_TRUE(c.left == c.endX || c.top == c.endY) << c.name;
            EXPECT_EQ(c.width, 0) << c.name;
            EXPECT_EQ(c.height, 0) << c.name;
        }
    }
}

// Handlers are joined by name; a misspelt name would silently do nothing.
TEST_P(EveryWindow, EveryHandlerNamesAClickableControl) {
    const WindowDescription& w = *GetParam()->description;
    for (const app::HandlerBinding& h : GetParam()->handlers) {
        bool found = false;
        for (const ControlDescription& c : w.controls)
            found |= c.name == h.control && c.kind == Kind::CommandButton;
        for (const ui::MenuItemDescription& top : w.menu)
            for (const ui::MenuItemDescription& item : top.items)
                found |= item.name == h.control;
        EXPECT_TRUE(found) << w.name << "." << h.control;
    }
}

// Names are unique within a window, except the elements of a control array,
// which differ by index.
TEST_P(EveryWindow, ControlsAreFoundByNameAndIndex) {
    std::set<std::pair<std::string, int>> seen;
    for (const ControlDescription& c : GetParam()->description->controls)
        EXPECT_TRUE(seen.insert({std::string(c.name), c.index.value_or(-1)}).second) << c.name;
}

// A picture box is exactly its picture, so nothing is stretched or cut.
TEST_P(EveryWindow, ImageBoxesAreTheirPicturesSize) {
    for (const ControlDescription& c : GetParam()->description->controls)
        if (c.kind == Kind::Image) {
            const art::Image& img = art::image(c.picture);
            EXPECT_EQ(c.width, img.width * 15) << c.name;
            EXPECT_EQ(c.height, img.height * 15) << c.name;
        }
}

std::vector<const app::WindowEntry*> entries() {
    std::vector<const app::WindowEntry*> out;
    for (const app::WindowEntry& e : forms::programWindows())
        out.push_back(&e);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, ::testing::ValuesIn(entries()),
                         [](const auto& row) { return std::string(row.param->description->name); });

TEST(WindowTable, HoldsTheEightWindowsWithTheWelcomeWindowFirst) {
    std::vector<std::string> names;
    for (const app::WindowEntry& e : forms::programWindows())
        names.emplace_back(e.description->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Form1", "Form2", "introduction", "starting",
                                               "continuing", "Links", "text", "optimize"}));
}

// The welcome window and the lesson menu carry the program's question
// balloon; every lesson window carries the information balloon.
TEST(WindowTable, EachWindowCarriesItsBalloonIcon) {
    const auto balloon = [](art::PictureId id) -> std::string {
        return id == art::PictureId::QuestionIcon ? "question"
               : id == art::PictureId::InfoIcon   ? "information"
                                                  : "other";
    };
    std::map<std::string, std::string> icons;
    for (const app::WindowEntry& e : forms::programWindows())
        icons.emplace(e.description->name, balloon(e.description->icon));
    EXPECT_EQ(icons, (std::map<std::string, std::string>{{"Form1", "question"},
                                                         {"Form2", "question"},
                                                         {"introduction", "information"},
                                                         {"starting", "information"},
                                                         {"continuing", "information"},
                                                         {"Links", "information"},
                                                         {"text", "information"},
                                                         {"optimize", "information"}}));
}

TEST(WelcomeWindow, LineOneRunsDownTheSharedEdgeOfTheFrames) {
    const auto& line1 = control(forms::form1, "Line1");
    const auto& shape2 = control(forms::form1, "Shape2");
    const auto& shape3 = control(forms::form1, "Shape3");
    EXPECT_EQ(shape3.left, shape2.left + shape2.width - 15); // left edge on Shape2's right edge
    EXPECT_EQ(shape3.top + shape3.height, shape2.top + shape2.height);
    EXPECT_EQ(line1.left, shape3.left);
    EXPECT_EQ(line1.top, shape3.top);
    EXPECT_EQ(line1.endX, shape3.left);
    EXPECT_FALSE(line1.borderColor.has_value()); // drawn in the desktop's text colour
}

TEST(FocusOrder, FollowsTabIndexNotListOrder) {
    std::vector<std::string> order;
    for (std::size_t i : ui::focusOrder(forms::form2))
        order.emplace_back(forms::form2.controls[i].name);
    EXPECT_EQ(order, (std::vector<std::string>{"Command1", "Command2", "Command3", "Command4",
                                               "Command5", "Command6", "Command7", "Command8",
                                               "Command9", "Command10", "Command11", "Command12"}));
    EXPECT_EQ(forms::form1.controls[*ui::initialFocus(forms::form1)].name, "Command2");
}

// Only the example object takes the focus in a lesson window; the
// introduction has none, so nothing there can be pressed by a key.
TEST(FocusOrder, LessonWindowsFocusOnlyTheirExampleObject) {
    EXPECT_FALSE(ui::initialFocus(forms::introduction).has_value());
    for (const WindowDescription* w :
         {&forms::starting, &forms::continuing, &forms::links, &forms::text, &forms::optimize}) {
        const auto order = ui::focusOrder(*w);
        ASSERT_EQ(order.size(), 1u) << w->name;
        EXPECT_EQ(w->controls[order[0]].name, "OLE1");
        EXPECT_NE(w->controls[order[0]].example, nullptr);
    }
}

// The title's box reaches one pixel row below the top rule; the title must
// be transparent there or it would hide the rule.
TEST(LessonWindows, TitlesAreTransparentOverTheTopRule) {
    for (const WindowDescription* w : {&forms::introduction, &forms::starting, &forms::continuing,
                                       &forms::links, &forms::text, &forms::optimize}) {
        const auto& title = control(*w, "Label1");
        const auto& rule = control(*w, "Line1");
        EXPECT_EQ(title.top + title.height, rule.top + 15) << w->name;
        EXPECT_EQ(title.effectiveBackStyle(), ui::BackStyle::Transparent) << w->name;
    }
}

} // namespace
} // namespace quillora
