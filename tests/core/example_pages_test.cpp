/*
 * Checks the example pages byte by byte, down to line ends, the case of tag names and how often
 * each address occurs. A table gives one row to each lesson, and its tests reach the page through
 * the lesson's window, so both the text and its assignment are tested. The first and the last page
 * are also compared with their full text. The pages between are tied to their neighbours by line
 * comparisons, so a change to one page usually has to be carried into the next. The helpers at the
 * top cut a page into lines, count substrings and collect markup names.
 */
#include "content/addresses.h"
#include "content/example_pages.h"
#include "tests/support/caption_print.h"
#include "tests/support/lesson_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quillora::content::authorMail;
using quillora::content::makerHost;
using quillora::content::pictureHost;
using quillora::ui::ExamplePage;

// Only CR LF separates lines, and the piece after the last break counts too: nine breaks give ten
// lines, a text ending in a break gives a final empty line, and an empty text gives one empty
// line.
std::vector<std::string> splitLines(std::string_view document) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = document.find("\r\n", start);
        // When no break is left, end is npos and end - start is larger than the rest of the text;
        // substr cuts the count to what is there.
        lines.emplace_back(document.substr(start, end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 2;
    }
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // The search resumes one character further on, not after the match, so overlapping matches
    // count: "aa" stands twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The names of every tag and attribute in the document, in the case written.
std::vector<std::string> markupNames(std::string_view document) {
    std::vector<std::string> names;
    std::size_t at = 0;
    // Text between tags is never looked at, so lower-case words in the page's prose do not count
    // as names.
    while ((at = document.find('<', at)) != std::string_view::npos) {
        const std::size_t end = document.find('>', at);
        if (end == std::string_view::npos) {
            break;
        }
        std::string_view tag = document.substr(at + 1, end - at - 1);
        // The slash is dropped so that a closing tag yields the same name as its opening tag.
        if (!tag.empty() && tag.front() == '/') {
            tag.remove_prefix(1);
        }
        std::size_t i = 0;
        while (i < tag.size()) {
            while (i < tag.size() && tag[i] == ' ') {
                ++i;
            }
            const std::size_t nameStart = i;
            // Digits belong to a name, so H2 comes out whole.
            while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i]))) {
                ++i;
            }
            if (i > nameStart) {
                names.emplace_back(tag.substr(nameStart, i - nameStart));
            }
            // The value is skipped so that its letters are not taken for names: A HREF=MAILTO:x
            // yields A and HREF only. A quoted value ends at its closing quote and may hold
            // spaces; an unquoted one ends at the next space.
            if (i < tag.size() && tag[i] == '=') {
                ++i;
                if (i < tag.size() && tag[i] == '"') {
                    i = tag.find('"', i + 1);
                    // A quote that is never closed swallows the rest of the tag, which also ends
                    // the loop.
                    i = (i == std::string_view::npos) ? tag.size() : i + 1;
                } else {
                    while (i < tag.size() && tag[i] != ' ') {
                        ++i;
                    }
                }
            } else if (i == nameStart) {
                // Neither a name nor an equals sign was found here, so the character is stepped
                // over; without this the loop would stay on it for ever.
                ++i;
            }
        }
        at = end + 1;
    }
    return names;
}

// Each row: a lesson window and what the page of its example object holds.
// The page is taken from the window, so a page given to the wrong lesson
// fails its row.
struct PageCase {
    // Serves as the key for finding the window and as the suffix of the test's name, so it must be
    // unique and fit for a GoogleTest name.
    const char* lesson;
    std::string_view fileName;
    std::size_t length;
    std::size_t lines;
    // How often each address stands in the page: site, picture server, mail.
    std::size_t makerHosts;
    std::size_t pictureHosts;
    std::size_t authorMails;
    // Compared as a whole set: a missing name fails as an extra one does, while repeats within a
    // page make no difference.
    std::set<std::string> lowerCaseNames;

    const ExamplePage* page() const {
        const quillora::testing::Lesson* l = quillora::testing::lesson(lesson);
        // An unknown lesson gives null, which SetUp turns into a failure.
        return l ? l->page : nullptr;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints the lesson's name for a row
// instead of the object's bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.lesson; }

class ExamplePageTest : public testing::TestWithParam<PageCase> {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies may dereference
    // page() without a check.
    void SetUp() override { ASSERT_NE(GetParam().page(), nullptr) << GetParam().lesson; }
};

TEST_P(ExamplePageTest, HasItsFileNameLengthAndLineCount) {
    const PageCase& c = GetParam();
    EXPECT_EQ(c.page()->fileName.bytes(), c.fileName);
    EXPECT_EQ(c.page()->document.size(), c.length);
    EXPECT_EQ(splitLines(c.page()->document).size(), c.lines);
}

TEST_P(ExamplePageTest, IsPrintableAsciiWithCrLfLineEnds) {
    const std::string_view doc = GetParam().page()->document;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const char ch = doc[i];
        if (ch == '\n') {
            // Each half of the pair looks for the other, so a lone CR, a lone LF and the reversed
            // order all fail.
            EXPECT_TRUE(i > 0 && doc[i - 1] == '\r') << "bare LF at byte " << i;
        } else if (ch == '\r') {
            EXPECT_TRUE(i + 1 < doc.size() && doc[i + 1] == '\n') << "bare CR at byte " << i;
        } else {
            EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E)
                << "byte " << i << " is " << static_cast<int>(static_cast<unsigned char>(ch));
        }
    }
}

TEST_P(ExamplePageTest, EndsWithTheClosingTagAndNoLineBreak) {
    const std::string_view doc = GetParam().page()->document;
    // Without this guard, size() - 9 would wrap round on a shorter document and substr would
    // throw. Nine is the two bytes of the break plus the seven of the closing tag.
    ASSERT_GE(doc.size(), 9u);
    EXPECT_EQ(doc.substr(doc.size() - 9), "\r\n</HTML>");
    EXPECT_TRUE(doc.starts_with("<HTML>\r\n<HEAD>\r\n<TITLE>My web page</TITLE>\r\n</HEAD>\r\n"));
}

TEST_P(ExamplePageTest, CarriesEachAddressAsOften) {
    const PageCase& c = GetParam();
    EXPECT_EQ(occurrences(c.page()->document, makerHost), c.makerHosts);
    EXPECT_EQ(occurrences(c.page()->document, pictureHost), c.pictureHosts);
    EXPECT_EQ(occurrences(c.page()->document, authorMail), c.authorMails);
}

TEST_P(ExamplePageTest, WritesTagAndAttributeNamesInCapitalsExceptWhereLowerCase) {
    const PageCase& c = GetParam();
    std::set<std::string> lower;
    for (const std::string& name : markupNames(c.page()->document)) {
        bool hasLower = false;
        bool hasUpper = false;
        for (char ch : name) {
            hasLower = hasLower || std::islower(static_cast<unsigned char>(ch));
            hasUpper = hasUpper || std::isupper(static_cast<unsigned char>(ch));
        }
        // Digits are neither case, so H2 passes as capitals; a mixed name such as Color fails
        // whatever the row lists.
        EXPECT_FALSE(hasLower && hasUpper) << name;
        if (hasLower) {
            lower.insert(name);
        }
    }
    EXPECT_EQ(lower, c.lowerCaseNames);
}

TEST_P(ExamplePageTest, GreetsWithATrailingSpaceAndNoExclamationMark) {
    const std::vector<std::string> lines = splitLines(GetParam().page()->document);
    const std::size_t greeting = (GetParam().page() == &quillora::content::startingPage) ? 6 : 8;
    ASSERT_GT(lines.size(), greeting);
    EXPECT_EQ(lines[greeting], "Hello, welcome to my home page ");
    EXPECT_EQ(GetParam().page()->document.find('!'), std::string_view::npos);
}

// Lengths count both bytes of every line break: the starting page has 135 characters in its ten
// lines and nine breaks, 135 + 18 = 153. An edit to a page's text must be matched in its row.
INSTANTIATE_TEST_SUITE_P(
    Lessons, ExamplePageTest,
    testing::Values(PageCase{"starting", "homepage1.html", 153, 10, 0, 0, 0, {}},
                    PageCase{"continuing", "homepage.html", 309, 20, 0, 1, 0, {}},
                    PageCase{"Links", "homepage.html", 442, 26, 1, 1, 1, {}},
                    PageCase{"text", "homepage.html", 596, 30, 1, 1, 1, {"color", "size"}},
                    PageCase{
                        "optimize", "homepage.html", 644, 30, 1, 1, 1, {"alt", "color", "size"}}),
    [](const testing::TestParamInfo<PageCase>& row) { return std::string(row.param.lesson); });

// A page written out the way it reads, one line to a row; {maker}, {picture}
// and {mail} stand for the addresses.
std::string expectedDocument(std::string_view rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == '\n') {
            out += "\r\n";
        } else if (rows.substr(i).starts_with("{maker}")) {
            out += makerHost;
            // One less than the placeholder's seven characters, since the loop's own increment
            // takes the last; the two branches below do the same.
            i += 6;
        } else if (rows.substr(i).starts_with("{picture}")) {
            out += pictureHost;
            i += 8;
        } else if (rows.substr(i).starts_with("{mail}")) {
            out += authorMail;
            i += 5;
        } else {
            out += rows[i];
        }
    }
    return out;
}

TEST(ExamplePages, StartingIsTheBarePage) {
    // The greeting's row ends in a space that belongs to the page; an editor that strips trailing
    // blanks would break the comparison.
    EXPECT_EQ(quillora::content::startingPage.document, expectedDocument(R"(<HTML>
<HEAD>
<TITLE>My web page</TITLE>
</HEAD>
<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>

Hello, welcome to my home page 

</BODY>
</HTML>)"));
}

TEST(ExamplePages, OptimizeIsTheFinishedPage) {
    EXPECT_EQ(quillora::content::optimizePage.document, expectedDocument(R"(<HTML>
<HEAD>
<TITLE>My web page</TITLE>
</HEAD>

<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>
<CENTER>
<H2>
Hello, welcome to my home page 
</H2>
<BR>
<B> This homepage is all about me </B>
<HR>
<BR>
<A HREF="http://{maker}">
<IMG SRC="http://{picture}/ab/duvra/images/red.gif" WIDTH="150" HEIGHT="150" alt="This is alt text"><BR>
<H3>The DUVRA Website.</H3>
</A>
<A HREF=MAILTO:{mail}>
<B>Mail me</B>
</A>
</CENTER>
<BR>
<FONT FACE="Times New Roman" color=0000FF size=5>
Hi, I am 16 years old and live in holland. My favorite thing to do is making websites.
</FONT>

</BODY>

</HTML>)"));
}

// Lines [from, to) of a page, counted from 1 as the lessons count them.
std::vector<std::string> linesOf(const ExamplePage& page, std::size_t from, std::size_t to) {
    const std::vector<std::string> lines = splitLines(page.document);
    // The end may be one past the last line, so that the last line can be included. A start of 0
    // would wrap in from - 1. A bad range records a failure and returns nothing, as the fatal
    // assertions cannot be used in a function that returns a value.
    if (from < 1 || to > lines.size() + 1 || from > to) {
        ADD_FAILURE() << "lines " << from << " to " << to << " of " << lines.size();
        return {};
    }
    return {lines.begin() + static_cast<std::ptrdiff_t>(from - 1),
            lines.begin() + static_cast<std::ptrdiff_t>(to - 1)};
}

std::string lineOf(const ExamplePage& page, std::size_t number) {
    const std::vector<std::string> lines = linesOf(page, number, number + 1);
    // An empty result can also be a truly empty line; for a number out of range linesOf has
    // already recorded the failure.
    return lines.empty() ? std::string() : lines.front();
}

TEST(ExamplePages, ContinuingMovesTheEmptyLineAndAddsCentredContent) {
    using namespace quillora::content;
    EXPECT_EQ(linesOf(continuingPage, 1, 5), linesOf(startingPage, 1, 5));
    EXPECT_EQ(lineOf(continuingPage, 5), "");
    EXPECT_EQ(lineOf(continuingPage, 6), lineOf(startingPage, 5));
    EXPECT_EQ(lineOf(continuingPage, 15),
              "<IMG SRC=\"http://" + std::string(pictureHost) + "/ab/duvra/images/red.gif\">");
    EXPECT_EQ(linesOf(continuingPage, 17, 21),
              (std::vector<std::string>{"", "</BODY>", "", "</HTML>"}));
}

TEST(ExamplePages, LinksWrapsThePictureInTheSiteLinkAndAddsTheMailLink) {
    using namespace quillora::content;
    EXPECT_EQ(linesOf(linksPage, 1, 15), linesOf(continuingPage, 1, 15));
    EXPECT_EQ(lineOf(linksPage, 15), "<A HREF=\"http://" + std::string(makerHost) + "\">");
    EXPECT_EQ(lineOf(linksPage, 16), lineOf(continuingPage, 15) + "<BR>");
    EXPECT_EQ(lineOf(linksPage, 19), "<A HREF=MAILTO:" + std::string(authorMail) + ">");
    EXPECT_EQ(linesOf(linksPage, 22, 27), linesOf(continuingPage, 16, 21));
}

TEST(ExamplePages, TextAddsTheSentenceAfterTheCentredPart) {
    using namespace quillora::content;
    EXPECT_EQ(linesOf(textPage, 1, 23), linesOf(linksPage, 1, 23));
    EXPECT_EQ(linesOf(textPage, 27, 31), linesOf(linksPage, 23, 27));
}

TEST(ExamplePages, OptimizeChangesOnlyThePictureLine) {
    using namespace quillora::content;
    const std::vector<std::string> text = splitLines(textPage.document);
    const std::vector<std::string> optimize = splitLines(optimizePage.document);
    ASSERT_EQ(text.size(), optimize.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The condition uses the line number, the index plus one, so it can be read against the
        // lessons' own count.
        if (i + 1 == 16) {
            EXPECT_NE(optimize[i], text[i]);
        } else {
            EXPECT_EQ(optimize[i], text[i]) << "line " << i + 1;
        }
    }
    // The five characters cut off are the tag's closing bracket and the BR tag after it, put back
    // behind the new attributes. The insertion is 48 characters long, the difference between the
    // table's lengths 596 and 644.
    EXPECT_EQ(lineOf(optimizePage, 16),
              lineOf(textPage, 16).substr(0, lineOf(textPage, 16).size() - 5) +
                  " WIDTH=\"150\" HEIGHT=\"150\" alt=\"This is alt text\"><BR>");
}

} // namespace
