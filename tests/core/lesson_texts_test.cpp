#include "content/addresses.h"
#include "content/lesson_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using quillora::content::authorMail;
using quillora::content::makerSite;

// The bodies' bytes, which these checks read as they stand.
namespace text {
namespace content = quillora::content;
constexpr std::string_view introductionBody = content::introductionBody.bytes();
constexpr std::string_view startingBody1 = content::startingBody1.bytes();
constexpr std::string_view startingBody2 = content::startingBody2.bytes();
constexpr std::string_view continuingBody1 = content::continuingBody1.bytes();
constexpr std::string_view continuingBody2 = content::continuingBody2.bytes();
constexpr std::string_view linksBody = content::linksBody.bytes();
constexpr std::string_view textBody = content::textBody.bytes();
constexpr std::string_view optimizeBody1 = content::optimizeBody1.bytes();
constexpr std::string_view optimizeBody2 = content::optimizeBody2.bytes();
} // namespace text

struct Piece {
    const char* name;
    std::string_view body;
    std::string_view firstWords;
    // Owns its characters, unlike the views above, because the continuing2 row builds it by
    // concatenation; a view of that temporary string would dangle once the table is built.
    std::string lastWords;
    std::size_t length; // the length the label is laid out for
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid wherever it is used.
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> table = {
        {"introduction", text::introductionBody, "HTML stands for HyperText Markup Language.",
         "See end link tag. ", 614},
        {"starting1", text::startingBody1,
         "You can make HTML documents with a normal text editor like notepad.",
         "See the color plate below for the colors and their numbers.", 785},
        {"starting2", text::startingBody2, "Delete the body tag in your page and type: ",
         "next lesson will tell you about alignment, images and text attributes.", 647},
        {"continuing1", text::continuingBody1,
         "In this lesson you will continue with the HTML file you made in lesson one.",
         "Do the same as above with the second line only with the ", 990},
        {"continuing2", text::continuingBody2, "tag <B> and end tag: </B> Now you want an image.",
         "Mail to: " + std::string(authorMail), 561},
        // Thirteen full lines: the label has room for them.
        {"links", text::linksBody, "This lesson goes on where the last one has ended.",
         "That is the end of lesson 3.", 1000},
        {"text", text::textBody, "Open your page again in notepad.",
         "This is the end of this lesson. ", 708},
        {"optimize1", text::optimizeBody1,
         "In this lesson you will learn how to load images faster, but first: alternative text.",
         "Make alt", 974},
        {"optimize2", text::optimizeBody2, "text to your image and let it load faster.",
         "This is the end of this lesson. ", 114},
    };
    return table;
}

// Names the piece in test output instead of dumping its bytes.
void PrintTo(const Piece& piece, std::ostream* out) { *out << piece.name; }

class LessonPieceTest : public testing::TestWithParam<Piece> {};

TEST_P(LessonPieceTest, StartsAndEndsWithItsWords) {
    const Piece& piece = GetParam();
    EXPECT_TRUE(piece.body.starts_with(piece.firstWords)) << piece.body.substr(0, 80);
    // The message shows the last 80 bytes. Taking the minimum first keeps the unsigned subtraction
    // from wrapping when a body is shorter than that; a 114-byte body is printed from offset 34.
    EXPECT_TRUE(piece.body.ends_with(piece.lastWords))
        << piece.body.substr(piece.body.size() - std::min<std::size_t>(piece.body.size(), 80));
}

TEST_P(LessonPieceTest, LengthStaysNearItsLayout) {
    // A text much longer than planned loses lines at the label's lower edge;
    // a much shorter one leaves the label half empty.
    const Piece& piece = GetParam();
    // Three per cent either way, so the band scales with the text: a planned 614 allows 18.42 and
    // accepts 596 to 632 bytes, while a planned 114 accepts only 111 to 117.
    const double tolerance = 0.03 * static_cast<double>(piece.length);
    EXPECT_NEAR(static_cast<double>(piece.body.size()), static_cast<double>(piece.length),
                tolerance);
}

TEST_P(LessonPieceTest, IsOneLineOfPrintableWindows1252) {
    // Only the ellipsis of the text lesson lies outside printable ASCII; a
    // NUL here would mean the joined texts were sized wrongly.
    const Piece& piece = GetParam();
    std::size_t ellipses = 0;
    for (std::size_t i = 0; i < piece.body.size(); ++i) {
        // Plain char may be signed, in which case the ellipsis byte would compare as a negative
        // number and never equal 0x85.
        const auto byte = static_cast<unsigned char>(piece.body[i]);
        if (byte == 0x85) {
            ++ellipses;
        } else {
            // Line feeds, carriage returns and tabs lie below 0x20 and fail here too, which is
            // what holds each piece to one line.
            EXPECT_TRUE(byte >= 0x20 && byte <= 0x7e)
                << "byte 0x" << std::hex << int{byte} << " at " << std::dec << i;
        }
    }
    // The name is wrapped in a string_view so that characters are compared, not pointers. The text
    // piece must hold exactly one ellipsis, and a second one fails just as a missing one does.
    EXPECT_EQ(ellipses, std::string_view(piece.name) == "text" ? 1U : 0U);
}

TEST_P(LessonPieceTest, NoPunctuationDirectlyAfterATag) {
    // A beginner copies what stands between the blanks: "<BR>." or "<HR>,"
    // typed into a page shows a stray mark. A tag here is "<" with a letter
    // or "/" after it; the bare symbols "<" and ">" of the introduction are
    // not tags.
    const std::string_view body = GetParam().body;
    // The search resumes one byte after the last "<", not after its closing ">", so a "<" that
    // turns out not to open a tag cannot hide a real tag behind it.
    for (std::size_t open = body.find('<'); open != std::string_view::npos;
         open = body.find('<', open + 1)) {
        // The bounds test has to come first, since a "<" may be the last byte of the body. The
        // cast is needed because isalpha is undefined for negative char values.
        if (open + 1 >= body.size() ||
            !(std::isalpha(static_cast<unsigned char>(body[open + 1])) || body[open + 1] == '/'))
            continue;
        const std::size_t close = body.find('>', open);
        // This must stop the test instead of only recording a failure: npos + 1 wraps to 0, and
        // the check below would then judge the first byte of the body.
        ASSERT_NE(close, std::string_view::npos) << body.substr(open, 40);
        // A tag that ends the piece has nothing after it to check.
        if (close + 1 < body.size()) {
            // Looks the following byte up in the list of marks; npos means it is not one of them.
            // For "<BR>." the lookup returns 0, so the expectation fails and prints "<BR>.".
            EXPECT_EQ(std::string_view(".,;:!?)").find(body[close + 1]), std::string_view::npos)
                << body.substr(open, close - open + 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPieces, LessonPieceTest, testing::ValuesIn(pieces()),
                         [](const testing::TestParamInfo<Piece>& paramInfo) {
                             // GoogleTest builds the test's full name from this string and accepts
                             // only letters, digits and underscores, without duplicates. A new row
                             // in the table needs a name that keeps to this.
                             return std::string(paramInfo.param.name);
                         });

// Where a lesson runs over two labels, the second label takes over exactly
// where the first stops. In continuing the blank stays at the end of the first
// label; in optimize the label edge itself parts "alt" from "text".
TEST(LessonTextCuts, SplitLessonsJoinExactlyAtTheCut) {
    struct Cut {
        std::string_view first;
        std::string_view second;
        std::string_view acrossTheCut;
    };
    // Each expected string spans the seam, so neither half can satisfy it alone. The first needs
    // "with the " from one label and "tag <B>" from the next; the second expects "alttext" because
    // no blank is stored at that cut.
    const Cut cuts[] = {
        {text::continuingBody1, text::continuingBody2,
         "second line only with the tag <B> and end tag: </B> Now"},
        {text::optimizeBody1, text::optimizeBody2, "alt text\"> Make alttext to your image"},
    };
    for (const Cut& cut : cuts) {
        // Joined with nothing in between, so a blank lost or doubled at the cut changes the result
        // and the search below fails.
        const std::string whole = std::string(cut.first) + std::string(cut.second);
        EXPECT_NE(whole.find(cut.acrossTheCut), std::string::npos) << cut.acrossTheCut;
        EXPECT_FALSE(cut.second.starts_with(' '));
    }
}

// Every HTML example and quoted sentence, exactly as the reader has to type or
// read it: blanks and letter case matter to a beginner copying them.
TEST(LessonTextPassages, EveryExampleAndQuotedSentenceStandsVerbatim) {
    struct Passage {
        std::string_view body;
        // A string instead of a view, because several rows are put together from the site or mail
        // address.
        std::string passage;
    };
    // Copied into strings because the rows join them to literals with +, which string_view does
    // not offer.
    const std::string site(makerSite);
    const std::string mail(authorMail);
    // Each passage has to occur at least once in its own piece; order and repetition are not
    // checked. In the ellipsis row the literal is split after \x85 because the A of "And" is a hex
    // digit and would be read as part of the escape.
    const Passage passages[] = {
        {text::introductionBody, "<IMG SRC= \"image.gif\">"},
        {text::introductionBody, "<A HREF=\"" + site + "\">"},
        {text::introductionBody, "</A>"},
        {text::introductionBody,
         "End tags always have this symbol (/) after the open symbol. See end link tag."},
        {text::startingBody1, "lets make a web page!"},
        {text::startingBody1, "Is it that easy? Yes it is."},
        {text::startingBody1, "<HTML>"},
        {text::startingBody1, "</HTML>"},
        {text::startingBody1, "<HEAD>"},
        {text::startingBody1, "</HEAD>"},
        {text::startingBody1, "<TITLE> My web page </TITLE>"},
        {text::startingBody1, "<BODY>"},
        {text::startingBody1, "In HTML colors are numbers."},
        {text::startingBody2, "<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>"},
        {text::startingBody2, "Hello, welcome to my home page!"},
        {text::startingBody2, "</BODY></HTML>"},
        {text::startingBody2, "homepage.html"},
        {text::startingBody2, "C:\\My files\\homepage.html"},
        {text::startingBody2, "So this was lesson 1, go on, next lesson will tell you about "
                              "alignment, images and text attributes."},
        {text::continuingBody1, "Hello, welcome to my home page!"},
        {text::continuingBody1, "This homepage is all about me"},
        {text::continuingBody1, "See lesson one"},
        {text::continuingBody1, "<BR>"},
        {text::continuingBody1, "BR means break, and it is the same as enter in notepad."},
        {text::continuingBody1, "<CENTER>"},
        {text::continuingBody1, "</CENTER>"},
        {text::continuingBody1, "<HR>"},
        {text::continuingBody1, "<H2>"},
        {text::continuingBody1, "</H2>"},
        {text::continuingBody2, "<IMG SRC= \"image.gif\">"},
        {text::continuingBody2, "<BR>"},
        {text::continuingBody2, "That was lesson 2, go on to the next lesson."},
        {text::linksBody, "<A HREF= \"homepage.html\">"},
        {text::linksBody, "</A>"},
        {text::linksBody, "my page"},
        {text::linksBody, "<A HREF=" + site + ">The DUVRA web site</A>"},
        {text::linksBody, "Do that."},
        {text::linksBody, "<A HREF=MAILTO:" + mail + ">Mail me</A>"},
        {text::textBody, "</BODY></HTML>"},
        {text::textBody, "<BR>"},
        {text::textBody, "\x85"
                         "And on and on\""},
        {text::textBody, "<FONT FACE= \"Arial\" COLOR=00FF00 SIZE=4>"},
        {text::textBody, "</FONT>"},
        {text::textBody, "lesson \"starting\""},
        {text::textBody, "Times New Roman"},
        {text::textBody, "<B></B>"},
        {text::textBody, "<U></U>"},
        {text::textBody, "<I></I>"},
        {text::optimizeBody1, "<A HREF=" + site + "><IMG SRC= \"image.gif\"></A>"},
        {text::optimizeBody1, "<IMG SRC= \"image.gif\" alt= \"This is alt text\">"},
        {text::optimizeBody1, "red cross for Internet explorer"},
        {text::optimizeBody1, "<IMG SRC= \"image.gif\" height=100 width=300>"},
        {text::optimizeBody1, "<IMG SRC= \"image.gif\" height=100 width=300 alt= \"this is alt "
                              "text\">"},
    };
    for (const Passage& p : passages) {
        EXPECT_NE(p.body.find(p.passage), std::string_view::npos) << p.passage;
    }
}

// The numbers the lessons give themselves: "lesson " followed by a digit.
std::string lessonNumbers(std::string_view body) {
    std::string numbers;
    constexpr std::string_view word = "lesson ";
    // The match is case-sensitive and needs the blank, so "lessons" and "Lesson 2" are passed
    // over.
    for (std::size_t at = body.find(word); at != std::string_view::npos;
         at = body.find(word, at + 1)) {
        const std::size_t next = at + word.size();
        // The bound is tested first because a body may end in "lesson ". Only one digit is taken:
        // "lesson 3." adds "3", "lesson one" adds nothing, and "lesson 12" would add just "1".
        if (next < body.size() && std::isdigit(static_cast<unsigned char>(body[next]))) {
            numbers += body[next];
        }
    }
    return numbers;
}

// The digits are compared as one string, so a lesson must give its number exactly once: a second
// "lesson 1" in the starting text would yield "11" and fail.
TEST(LessonTextNumbers, OnlyTheFirstThreeLessonsNumberThemselves) {
    struct Lesson {
        std::string body;
        std::string numbers;
    };
    // Lessons split over two labels are joined before the search, so a number standing right after
    // the cut is still found.
    const Lesson lessons[] = {
        {std::string(text::introductionBody), ""},
        {std::string(text::startingBody1) + std::string(text::startingBody2), "1"},
        {std::string(text::continuingBody1) + std::string(text::continuingBody2), "2"},
        {std::string(text::linksBody), "3"},
        {std::string(text::textBody), ""},
        {std::string(text::optimizeBody1) + std::string(text::optimizeBody2), ""},
    };
    for (const Lesson& lesson : lessons) {
        EXPECT_EQ(lessonNumbers(lesson.body), lesson.numbers) << lesson.body.substr(0, 40);
    }
}

// The lesson texts as they were published, by a digest of each piece with
// the addresses taken out (they are set in one place and may change): any
// edit of a piece, one word or one letter, fails here and names the piece,
// not only in the screenshots. A deliberate edit updates the digest with
// the one this test prints.
std::string withoutAddresses(std::string body) {
    const std::pair<std::string_view, std::string_view> addresses[] = {
        {quillora::content::makerSite, "<site>"},
        {quillora::content::makerHost, "<host>"},
        {quillora::content::pictureHost, "<pictures>"},
        {authorMail, "<mail>"}};
    for (const auto& [address, mark] : addresses) {
        for (std::size_t at = body.find(address); at != std::string::npos;
             at = body.find(address, at + mark.size())) {
            body.replace(at, address.size(), mark);
        }
    }
    return body;
}

// FNV-1a, 64 bits, in hexadecimal.
std::string digestOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

TEST(LessonTextDigests, EveryPieceIsAsPublished) {
    const std::map<std::string, std::string> published = {
        {"introduction", "aa13830d8766b8c4"}, {"starting1", "c59a7da4d56cd522"},
        {"starting2", "7b257394099763c2"},    {"continuing1", "2b914b3a8a4ec700"},
        {"continuing2", "c140ef1b37ab5b4e"},  {"links", "d1c041d572ea9160"},
        {"text", "099835973cd85b86"},         {"optimize1", "66343d164bbc9a3a"},
        {"optimize2", "c9cd8ba6d5375358"},
    };
    ASSERT_EQ(published.size(), pieces().size());
    for (const Piece& piece : pieces()) {
        EXPECT_EQ(digestOf(withoutAddresses(std::string(piece.body))), published.at(piece.name))
            << piece.name << " is not the text that was published";
    }
}

} // namespace
