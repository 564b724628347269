#include "tests/support/fake_fonts.h"
#include "ui/line_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillora {
namespace {

std::vector<std::string> lines(ui::Caption text, int width, int charWidth = 1) {
    testing::FixedFont font(charWidth, 10);
    std::vector<std::string> out;
    for (const ui::LineSpan& l : ui::breakLines(text, width, font))
        out.emplace_back(text.substr(l.begin, l.length).bytes());
    return out;
}

struct BreakCase {
    const char* name;
    ui::Caption text;
    int width;
    std::vector<std::string> expected;
};

class LineBreaker : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaker, BreaksAtBlanksWithinWidth) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(lines(c.text, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaker,
    ::testing::Values(
        BreakCase{"fits_on_one_line", "one two", 7, {"one two"}},
        BreakCase{
            "breaks_before_the_word_that_overflows", "one two three", 8, {"one two", "three"}},
        // A line ending exactly at the box edge still fits.
        BreakCase{"exact_fit", "abc def", 7, {"abc def"}},
        // The blanks at a break are dropped: they must not shift a centred
        // line or start the next line with a blank.
        BreakCase{"blanks_at_break_dropped", "one   two", 4, {"one", "two"}},
        // The greeting ends in three blanks; they are not part of the last line.
        BreakCase{"trailing_blanks_not_counted", "pages.   ", 6, {"pages."}},
        // A word wider than the box is split, not lost.
        BreakCase{"long_word_split", "abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
        BreakCase{"leading_blank_kept_on_first_line", " Hi there", 3, {" Hi", "the", "re"}},
        BreakCase{"empty", "", 10, {}}, BreakCase{"only_blanks", "   ", 10, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LineBreakerWidth, ReportsMeasuredWidthOfEachLine) {
    testing::FixedFont font(6, 13);
    const auto result = ui::breakLines("ab cde f", 36, font);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].width, 36); // "ab cde"
    EXPECT_EQ(result[1].width, 6);
}

TEST(LineBreakerWidth, BoxNarrowerThanOneCharacterStillMakesProgress) {
    testing::FixedFont font(6, 13);
    EXPECT_EQ(ui::breakLines("abc", 2, font).size(), 3u);
}

} // namespace
} // namespace quillora
