#include "forms/forms.h"
#include "tests/support/caption_print.h"
#include "tests/support/fake_fonts.h"
#include "ui/example_object.h"
#include "ui/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace quillora {
namespace {

using namespace ui;

// The place in the paint list where a control's first operation lands,
// found by the operation that covers its box.
std::size_t indexOfFill(const PaintList& ops, Rect rect) {
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (const auto* f = std::get_if<FillRect>(&ops[i]); f && f->rect == rect)
            return i;
    ADD_FAILURE() << "no fill at " << rect.x << "," << rect.y;
    return 0;
}

std::vector<TextLine> texts(const PaintList& ops) {
    std::vector<TextLine> out;
    for (const PaintOp& op : ops)
        if (const auto* t = std::get_if<TextLine>(&op))
            out.push_back(*t);
    return out;
}

// Line1 is listed before both frames, so it is drawn after them and hides
// their shared yellow edge where it runs.
TEST(Painter, LineListedFirstIsDrawnOverTheFrames) {
    testing::FixedFonts fonts;
    LiveWindow form1(forms::form1);
    const PaintList ops = paintClientArea(form1, fonts, {ui::black}, logicalDpi);
    const std::size_t line = indexOfFill(ops, {232, 272, 1, 73});
    const std::size_t shape3Left = indexOfFill(ops, {232, 273, 1, 71});
    EXPECT_GT(line, shape3Left);
    const auto& fill = std::get<FillRect>(ops[line]);
    EXPECT_EQ(fill.colour, black);
}

TEST(Painter, BackgroundComesFirstAndCoversTheClientArea) {
    testing::FixedFonts fonts;
    LiveWindow form1(forms::form1);
    const PaintList ops = paintClientArea(form1, fonts, {}, logicalDpi);
    const auto& bg = std::get<FillRect>(ops.front());
    EXPECT_EQ(bg.rect, (Rect{0, 0, 556, 448}));
    EXPECT_EQ(bg.colour, black);
}

// An outline shape draws four edges and no fill; a missing BorderColor
// takes the desktop's text colour, whatever that is.
TEST(Painter, ShapeDefaultsToAnOutlineInTheDesktopTextColour) {
    static constexpr ControlDescription controls[] = {shape("S", 150, 150, 150, 150)};
    static constexpr WindowDescription w{"W",      "", 0, 0, 600, 600, black, art::PictureId::None,
                                         controls, {}};
    testing::FixedFonts fonts;
    const Colour text{0x00123456};
    const PaintList ops = paintClientArea(LiveWindow(w), fonts, {text}, logicalDpi);
    ASSERT_EQ(ops.size(), 5u); // background and four edges
    for (std::size_t i = 1; i < ops.size(); ++i)
        EXPECT_EQ(std::get<FillRect>(ops[i]).colour, text);
}

struct AlignCase {
    const char* name;
    Alignment alignment;
    int expectedX; // of a 30 px line (3 characters of 10 px) in a 60 px box at x 30
};

class LabelAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LabelAlignment, PlacesEachLineInItsBox) {
    ControlDescription c = label("L", 450, 0, 900, 300, "abc");
    c.alignment = GetParam().alignment;
    c.font = Font{"F", 1200, false}; // 16 px high, 10 px wide in the fixed font
    testing::FixedFonts fonts;
    PaintList ops;
    paintLabel(ops, c, "abc", fonts, SystemColours{}, logicalDpi);
    ASSERT_EQ(texts(ops).size(), 1u);
    EXPECT_EQ(texts(ops)[0].origin.x, GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignment,
                         ::testing::Values(AlignCase{"left", Alignment::Left, 30},
                                           AlignCase{"right", Alignment::Right, 60},
                                           AlignCase{"centre", Alignment::Centre, 45}),
                         [](const auto& row) { return std::string(row.param.name); });

// A caption longer than its box is cut at the lower edge; the box never grows.
TEST(Painter, LabelTextStopsAtTheLowerEdge) {
    const ControlDescription c = label("L", 0, 0, 150, 450, "aa bb cc dd ee ff gg hh");
    testing::FixedFonts fonts; // default font: 7 px wide, 13 px lines
    PaintList ops;
    paintLabel(ops, c, c.caption, fonts, SystemColours{}, logicalDpi);
    const auto lines = texts(ops);
    ASSERT_EQ(lines.size(), 3u); // 30 px holds lines at 0, 13 and 26
    for (const TextLine& t : lines)
        EXPECT_EQ(t.clip, (Rect{0, 0, 10, 30}));
}

TEST(Painter, TransparentLabelLeavesWhatIsBehind) {
    testing::FixedFonts fonts;
    ControlDescription c = label("L", 0, 0, 1500, 300, "x");
    PaintList opaque, transparent;
    paintLabel(opaque, c, "x", fonts, SystemColours{}, logicalDpi);
    c.backStyle = BackStyle::Transparent;
    paintLabel(transparent, c, "x", fonts, SystemColours{}, logicalDpi);
    EXPECT_TRUE(std::holds_alternative<FillRect>(opaque.front()));
    EXPECT_EQ(transparent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TextLine>(transparent.front()));
}

// After About, the new text is laid out in the same box.
TEST(Painter, SettingCaptionRelaysTheLabel) {
    testing::FixedFonts fonts;
    LiveWindow form1(forms::form1);
    const Rect activeBox{56, 64, 457, 65};
    const auto linesIn = [&](const PaintList& ops) {
        std::vector<std::string> out;
        for (const TextLine& t : texts(ops))
            if (t.clip == activeBox)
                out.emplace_back(t.text.bytes());
        return out;
    };
    EXPECT_GT(linesIn(paintClientArea(form1, fonts, {}, logicalDpi)).size(), 1u);
    form1.setCaption("active", "short");
    EXPECT_EQ(linesIn(paintClientArea(form1, fonts, {}, logicalDpi)),
              std::vector<std::string>{"short"});
}

struct ExampleCase {
    const char* name;
    int boxW, boxH;
    Rect clip;
};

class ExampleObjectPaint : public ::testing::TestWithParam<ExampleCase> {};

// The picture is drawn at its natural size and cut by the box, never scaled.
TEST_P(ExampleObjectPaint, PictureIsCutByTheBox) {
    testing::FixedFonts fonts;
    const ExamplePage page{"homepage.html", ""};
    const PaintList ops =
        paintExampleObject(page, GetParam().boxW, GetParam().boxH, fonts, logicalDpi);
    // The picture only: no fill hides what the window shows under the box.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(std::get<DrawMaskedIcon>(ops[0]).origin, (Point{29, 0}));
    EXPECT_EQ(std::get<DrawMaskedIcon>(ops[0]).clip, GetParam().clip);
    const auto& caption = std::get<TextLine>(ops[1]);
    EXPECT_EQ(caption.colour, (Colour{0x00000001}));
    EXPECT_EQ(caption.origin.y, 33);
}

// The page says which picture stands for it; its file name does not.
TEST(ExampleObjectPicture, FollowsThePageNotItsName) {
    testing::FixedFonts fonts;
    const struct {
        ExamplePage page;
        int iconX;
    } cases[] = {
        {{"homepage.html", "", ExamplePicture::Standard}, 29},
        {{"homepage.html", "", ExamplePicture::Wide}, 33},
        {{"homepage1.html", "", ExamplePicture::Standard}, 29},
    };
    for (const auto& c : cases) {
        const PaintList ops = paintExampleObject(c.page, 100, 60, fonts, logicalDpi);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(std::get<DrawMaskedIcon>(ops[0]).origin.x, c.iconX) << c.page.fileName;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ExampleObjectPaint,
                         ::testing::Values(ExampleCase{"continuing_whole", 97, 57, {0, 0, 91, 51}},
                                           ExampleCase{
                                               "optimize_cut_two_sides", 73, 41, {0, 0, 73, 41}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quillora
