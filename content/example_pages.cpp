#include "content/example_pages.h"

#include "content/addresses.h"
#include "content/texts.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quillora::content {

namespace {

using namespace std::string_view_literals;

// Joins the pieces held in `Pieces` (a constexpr array of string_views) into
// one character array at compile time, with `Separator` between neighbours.
template <const auto& Pieces, const std::string_view& Separator> constexpr auto join() {
    constexpr std::size_t size = [] {
        std::size_t total = 0;
        for (std::string_view piece : Pieces) {
            total += piece.size();
        }
        return total + Separator.size() * (Pieces.size() - 1);
    }();
    std::array<char, size> out{};
    std::size_t at = 0;
    bool first = true;
    for (std::string_view piece : Pieces) {
        if (!first) {
            for (char c : Separator) {
                out[at++] = c;
            }
        }
        first = false;
        for (char c : piece) {
            out[at++] = c;
        }
    }
    return out;
}

template <std::size_t N> constexpr std::string_view view(const std::array<char, N>& chars) {
    return {chars.data(), N};
}

constexpr std::string_view nothing = "";
constexpr std::string_view lineEnd = "\r\n";

// The lines that carry an address, each address spelt once in addresses.h.
constexpr std::array siteLinkParts{"<A HREF=\"http://"sv, makerHost, "\">"sv};
constexpr auto siteLinkLine = join<siteLinkParts, nothing>();

constexpr std::string_view pictureStart = "<IMG SRC=\"http://";
constexpr std::string_view pictureSource = "/ab/duvra/images/red.gif";
constexpr std::array pictureParts{pictureStart, pictureHost, pictureSource, "\">"sv};
constexpr auto pictureLine = join<pictureParts, nothing>();

constexpr std::array pictureBreakParts{pictureStart, pictureHost, pictureSource, "\"><BR>"sv};
constexpr auto pictureBreakLine = join<pictureBreakParts, nothing>();

constexpr std::array pictureSizeParts{
    pictureStart, pictureHost, pictureSource,
    "\" WIDTH=\"150\" HEIGHT=\"150\" alt=\"This is alt text\"><BR>"sv};
constexpr auto pictureSizeLine = join<pictureSizeParts, nothing>();

constexpr std::array mailParts{"<A HREF=MAILTO:"sv, authorMail, ">"sv};
constexpr auto mailLine = join<mailParts, nothing>();

// Lesson 1: the bare page.
constexpr std::array startingLines{
    "<HTML>"sv,
    "<HEAD>"sv,
    "<TITLE>My web page</TITLE>"sv,
    "</HEAD>"sv,
    "<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>"sv,
    ""sv,
    "Hello, welcome to my home page "sv,
    ""sv,
    "</BODY>"sv,
    "</HTML>"sv,
};

// Lesson 2: centred content, a heading, a bold line, a rule and a picture.
constexpr std::array continuingLines{
    "<HTML>"sv,    "<HEAD>"sv,  "<TITLE>My web page</TITLE>"sv,
    "</HEAD>"sv,   ""sv,        "<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>"sv,
    "<CENTER>"sv,  "<H2>"sv,    "Hello, welcome to my home page "sv,
    "</H2>"sv,     "<BR>"sv,    "<B> This homepage is all about me </B>"sv,
    "<HR>"sv,      "<BR>"sv,    view(pictureLine),
    "</CENTER>"sv, ""sv,        "</BODY>"sv,
    ""sv,          "</HTML>"sv,
};

// Lesson 3: the picture links to the maker's site, then a mail link.
constexpr std::array linksLines{
    "<HTML>"sv,
    "<HEAD>"sv,
    "<TITLE>My web page</TITLE>"sv,
    "</HEAD>"sv,
    ""sv,
    "<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>"sv,
    "<CENTER>"sv,
    "<H2>"sv,
    "Hello, welcome to my home page "sv,
    "</H2>"sv,
    "<BR>"sv,
    "<B> This homepage is all about me </B>"sv,
    "<HR>"sv,
    "<BR>"sv,
    view(siteLinkLine),
    view(pictureBreakLine),
    "<H3>The DUVRA Website.</H3>"sv,
    "</A>"sv,
    view(mailLine),
    "<B>Mail me</B>"sv,
    "</A>"sv,
    "</CENTER>"sv,
    ""sv,
    "</BODY>"sv,
    ""sv,
    "</HTML>"sv,
};

// Lesson 4: a sentence in a font of its own colour and size.
constexpr std::array textLines{
    "<HTML>"sv,
    "<HEAD>"sv,
    "<TITLE>My web page</TITLE>"sv,
    "</HEAD>"sv,
    ""sv,
    "<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000>"sv,
    "<CENTER>"sv,
    "<H2>"sv,
    "Hello, welcome to my home page "sv,
    "</H2>"sv,
    "<BR>"sv,
    "<B> This homepage is all about me </B>"sv,
    "<HR>"sv,
    "<BR>"sv,
    view(siteLinkLine),
    view(pictureBreakLine),
    "<H3>The DUVRA Website.</H3>"sv,
    "</A>"sv,
    view(mailLine),
    "<B>Mail me</B>"sv,
    "</A>"sv,
    "</CENTER>"sv,
    "<BR>"sv,
    "<FONT FACE=\"Times New Roman\" color=0000FF size=5>"sv,
    "Hi, I am 16 years old and live in holland. My favorite thing to do is making websites."sv,
    "</FONT>"sv,
    ""sv,
    "</BODY>"sv,
    ""sv,
    "</HTML>"sv,
};

// Lesson 5: the text page with a fixed picture size and alternative text.
constexpr std::array optimizeLines = [] {
    auto lines = textLines;
    lines[15] = view(pictureSizeLine);
    return lines;
}();

constexpr auto startingDocument = join<startingLines, lineEnd>();
constexpr auto continuingDocument = join<continuingLines, lineEnd>();
constexpr auto linksDocument = join<linksLines, lineEnd>();
constexpr auto textDocument = join<textLines, lineEnd>();
constexpr auto optimizeDocument = join<optimizeLines, lineEnd>();

// The page lengths follow from the fixed text plus the addresses; with the
// 17-letter addresses they are 153, 309, 442, 596 and 644 bytes.
constexpr std::size_t hosts = makerHost.size() + pictureHost.size() + authorMail.size();
static_assert(startingDocument.size() == 153);
static_assert(continuingDocument.size() == 292 + pictureHost.size());
static_assert(linksDocument.size() == 391 + hosts);
static_assert(textDocument.size() == 545 + hosts);
static_assert(optimizeDocument.size() == 593 + hosts);
constexpr bool seventeenLetterAddresses =
    makerHost.size() == 17 && pictureHost.size() == 17 && authorMail.size() == 17;
static_assert(!seventeenLetterAddresses ||
              (continuingDocument.size() == 309 && linksDocument.size() == 442 &&
               textDocument.size() == 596 && optimizeDocument.size() == 644));

// The first lesson's page has a file of its own; the later ones each replace
// the one before, as the page grows.
constexpr std::string_view firstPageFile = "homepage1.html";
constexpr std::string_view pageFile = "homepage.html";

// The example object is read as the file it opens and how to open it.
constexpr std::string_view objectNameEnd = ": example page, press Enter to open it";
constexpr std::array firstObjectNameParts{firstPageFile, objectNameEnd};
constexpr auto firstObjectName = join<firstObjectNameParts, nothing>();
constexpr std::array objectNameParts{pageFile, objectNameEnd};
constexpr auto objectName = join<objectNameParts, nothing>();

constexpr ui::ExamplePage page(ui::Caption file, std::string_view document, ui::Caption name,
                               ui::ExamplePicture picture = ui::ExamplePicture::Standard) {
    return {.fileName = file,
            .document = document,
            .picture = picture,
            .accessibleName = name,
            .noticeBeforePath = pageSavedAs,
            .noticeAfterPath = typeThisAddress,
            .notSaved = pageNotSaved,
            .notSavedReasons = &pageNotSavedReasons,
            .notSavedEnd = pageNotSavedEnd};
}

constexpr ui::Caption firstFileCaption{firstPageFile};
constexpr ui::Caption fileCaption{pageFile};
constexpr ui::Caption firstObjectCaption{view(firstObjectName)};
constexpr ui::Caption objectCaption{view(objectName)};

constexpr bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}
static_assert(isAscii(firstPageFile) && isAscii(pageFile) && isAscii(pageSavedAs) &&
                  isAscii(typeThisAddress) && isAscii(pageNotSaved) && isAscii(pageNotSavedEnd),
              "the file names and the notices' words go into paths' texts as they are");

} // namespace

// "homepage1.html" is the longer name and gets the wider picture.
constexpr ui::ExamplePage startingPage =
    page(firstFileCaption, view(startingDocument), firstObjectCaption, ui::ExamplePicture::Wide);
constexpr ui::ExamplePage continuingPage =
    page(fileCaption, view(continuingDocument), objectCaption);
constexpr ui::ExamplePage linksPage = page(fileCaption, view(linksDocument), objectCaption);
constexpr ui::ExamplePage textPage = page(fileCaption, view(textDocument), objectCaption);
constexpr ui::ExamplePage optimizePage = page(fileCaption, view(optimizeDocument), objectCaption);

} // namespace quillora::content
