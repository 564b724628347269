#pragma once

#include "content/addresses.h"
#include "content/concat.h"
#include "ui/caption.h"

#include <string_view>

// The body texts of the six lesson windows, one string per body label. Each is
// a single line in Windows-1252 that the label wraps at blanks; the lengths are
// chosen so that every piece fills its label without losing a line at the
// bottom edge (tests/qt/text_fit_test.cpp lays every label out with the real
// fonts to check this).
//
// Where a lesson runs over two labels the text is cut exactly where the second
// label takes over, sometimes in mid-word, so the two pieces read as one.

namespace quillora::content {

namespace detail {

inline constexpr auto introductionChars = join(
    "HTML stands for HyperText Markup Language. It is the programming language that all web "
    "pages are made of. Many people think it is hard, but it is quite simple. An HTML document "
    "is made of HTML tags. Every tag begins with the symbol < and ends with >, and between them "
    "you put a command, like the command for an image. <IMG SRC= \"image.gif\"> is the tag "
    "for an image. It makes no difference if you use capital letters or not. There are begin "
    "and end tags, like the tag for a link: <A HREF=\"",
    address<makerSite>,
    "\"> and </A> is where this tag ends. End tags always have this symbol (/) after the open "
    "symbol. See end link tag. ");

inline constexpr auto continuingSecondChars = join(
    "tag <B> and end tag: </B> Now you want an image. Make an image in GIF or JPG format and "
    "save it in the same directory as homepage.html. On a new line under the second text, "
    "inside the CENTER tags, type: <IMG SRC= \"image.gif\"> and change image.gif "
    "into the name of your image. Save the page again and view it in your web browser. If you want "
    "the image on a new line, type <BR> before it. That was lesson 2, go on to the next lesson. "
    "If you need help or want to show me your page, you can always mail me, any time you like. "
    "Mail to: ",
    address<authorMail>);

inline constexpr auto linksChars = join(
    "This lesson goes on where the last one has ended. This lesson is about making a link. "
    "<A HREF= \"homepage.html\"> is the tag for a link, where homepage.html is the page you want "
    "to "
    "link to, and </A> is its end tag. Open the file homepage.html that you saved and we will "
    "make a link to my page. Type <A HREF=",
    address<makerSite>,
    ">The DUVRA web site</A> on a new line under the image. Save your page and load it in your "
    "web browser. When you click on the red text under the picture, your web browser takes you "
    "to the DUVRA web site. If you put the link tag before the image tag and the end link tag "
    "behind it, the image is a link too. Do that. If you want an e-mail address at the bottom "
    "of your page, go to the end of the page "
    "and type <A HREF=MAILTO:",
    address<authorMail>,
    ">Mail me</A> and change the address into your own. You can change the text of a link the "
    "same way as other text, so make the mail me link bold and the link to DUVRA bigger, with "
    "the tags you already know. That is the end of lesson 3.");

inline constexpr auto optimizeFirstChars = join(
    "In this lesson you will learn how to load images faster, but first: alternative text. Alt "
    "text is the text that comes in a little box when you move your mouse over an image. Open "
    "your document in notepad. The tag of your image link should look like this: <A HREF=",
    address<makerSite>,
    "><IMG SRC= \"image.gif\"></A> To add alt text, change the image tag into: <IMG SRC= "
    "\"image.gif\" alt= \"This is alt text\"> This also works for images that are not a link. "
    "If the web browser can not find the image, the alt text shows instead, next to the not "
    "found image (red cross for Internet explorer). An image loads faster if you add its height "
    "and width to the tag, so you have to know how high and wide your image is. You can see "
    "that in your paint program. If your image is 100 pixels high and 300 pixels wide, the tag "
    "is: <IMG SRC= \"image.gif\" height=100 width=300> And with the alt text as well: <IMG SRC= "
    "\"image.gif\" height=100 width=300 alt= \"this is alt text\"> Make alt");

} // namespace detail

// Introduction: what HTML and tags are.
inline constexpr ui::Caption introductionBody{detail::introductionChars.view()};

// Starting, above the colour chart: the head and the body tag.
inline constexpr ui::Caption startingBody1 =
    "You can make HTML documents with a normal text editor like notepad. So open notepad and "
    "lets make a web page! Is it that easy? Yes it is. Now make a new document in notepad. "
    "Every page begins with the tag <HTML> and </HTML> is always its last tag. After the first tag "
    "comes the head tag. What you put between <HEAD> and </HEAD> will not show on the page. Now "
    "type <HTML> and then <HEAD> on a new line. The title of your page goes in the head, so "
    "type <TITLE> My web page </TITLE> under it. There are a lot more things that fit in the head, "
    "but I "
    "will come to them later. Now type </HEAD> and the head is closed. Then type <BODY> to "
    "open the body. In the body you can do a lot more things, like colors. In HTML colors are "
    "numbers. See the color plate below for the colors and their numbers.";

// Starting, below the colour chart: colours, the greeting and viewing the page.
inline constexpr ui::Caption startingBody2 =
    "Delete the body tag in your page and type: <BODY BGCOLOR=FFFFFF TEXT=000000 LINK=FF0000> "
    "instead. That gives you a white background, black text and red links. Now type anything "
    "you want on your page, for example: Hello, welcome to my home page! At the end of your "
    "page you close the body and html tags, so type </BODY></HTML> on a new line. To view "
    "your page, save it as homepage.html, open your web browser and type the file's location "
    "in the address line. If you saved the document in the directory My files, you type "
    "C:\\My files\\homepage.html there. So this was lesson 1, go on, next lesson will tell "
    "you about alignment, images and text attributes.";

// Continuing, first label: line breaks, centring, rules and headings. It stops
// in mid-sentence; continuingBody2 goes on from there.
inline constexpr ui::Caption continuingBody1 =
    "In this lesson you will continue with the HTML file you made in lesson one. The only "
    "text in it is: Hello, welcome to my home page! Click behind that text, press enter to get "
    "a new line and type: This homepage is all about me. Save your page and open it in your "
    "web browser (See lesson one). You will see that the new text is not on a new line, it is "
    "right behind the first text. Go back to notepad and type <BR> after the first line. BR "
    "means break, and it is the same as enter in notepad. Now I want all of the text in the "
    "middle of the page. To do that, type <CENTER> just after the body tag and type </CENTER> "
    "at the end of the second text. For a horizontal line you type the tag <HR> right after "
    "the second text, inside the CENTER tags. Now we will make the first line a bit bigger: "
    "type <H2> in front of it and </H2> at the end of it. The numbers of the headings go from "
    "1 (big) to 6 (small), so try some others too. Do the same as above with the second line "
    "only with the ";

// Continuing, second label: bold, the first image and the author's address.
inline constexpr ui::Caption continuingBody2{detail::continuingSecondChars.view()};

// Links: text links, a link to the maker's site, an image link and a mail link.
inline constexpr ui::Caption linksBody{detail::linksChars.view()};

// Text: the FONT tag and bold, underline and italic.
inline constexpr ui::Caption textBody =
    "Open your page again in notepad. After the last line and above </BODY></HTML> you type "
    "<BR> on a new line. Now type a text, like: \"I am 14 years old and I live in "
    "Canada\x85"
    "And on and on\" or a text of your own. To change the font, size, color "
    "and more, put the tag <FONT FACE= \"Arial\" COLOR=00FF00 SIZE=4> in front of the text "
    "and its end tag </FONT> after it. You write the colors as in lesson \"starting\". The "
    "face is the font of your page, and it must be on your system or it will not work. Now "
    "change the text you typed to blue, size 5 and the font Times New Roman. <B></B> is "
    "bold, <U></U> underline and <I></I> italic, with the text between. Save your document and "
    "view it. This is the end of this lesson. ";

// Optimize, first label: alt text and image sizes. It stops in the middle of
// "alt text"; optimizeBody2 begins with the second word.
inline constexpr ui::Caption optimizeBody1{detail::optimizeFirstChars.view()};

// Optimize, second label.
inline constexpr ui::Caption optimizeBody2 =
    "text to your image and let it load faster. You can also stretch images this way. This is "
    "the end of this lesson. ";

} // namespace quillora::content
