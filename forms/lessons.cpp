// The six lesson windows. Each is a page of static text in a common frame: a
// magenta title over a yellow rule, the body text, a second rule and the
// closing line; five carry the example object of their lesson's page.
#include "content/example_pages.h"
#include "content/lesson_texts.h"
#include "forms/forms.h"

namespace quillora::forms {
namespace {

using namespace ui;
using art::PictureId;

constexpr Font titleFont{"OCR A Extended", 1575, false};
constexpr Font bodyFont{"MS Sans Serif", 975, false};
// Used only for the six colour codes of the starting window, which are set larger than the body
// text around them.
constexpr Font chartFont{"MS Sans Serif", 1200, false};
// Shared by all six windows. The lessons have no End button, so this line is what tells the reader
// how to go back to the menu.
constexpr Caption closingLine = "Close this window to continue";
// Passing y for both ends keeps the rule level. The last argument is the x where the rule ends,
// not its width: 1440 to 8640 draws 7200 units, about the 7215 of the text labels, while passing
// 7215 would stop it well short. The lambda can fill the constexpr tables below because a lambda's
// call is constexpr whenever its body allows it.
constexpr auto rule = [](std::string_view name, int x1, int y, int x2) {
    return line(name, x1, y, x2, y, BorderColor{yellow}, BorderWidth{2});
};

// The lesson tables run from the highest TabIndex down to 0, so a control added with the next
// number goes at the top. The title's box reaches slightly over the first rule, here to 240 + 615
// = 855 with the rule at 840, and by the same 15 units in the other five windows. That is why the
// titles have a transparent back: an opaque one could hide the rule.
constexpr ControlDescription introductionControls[] = {
    //    name      Left  Top   Width Height Caption        other properties
    label("Label3", 1440, 3600, 7215, 375, closingLine, ForeColor{white}, Alignment::Centre,
          TabIndex{2}),
    rule("Line2", 1440, 3360, 8640),
    label("Label2", 1440, 1200, 7215, 2055, content::introductionBody, ForeColor{white}, bodyFont,
          TabIndex{1}),
    rule("Line1", 1440, 840, 8640),
    label("Label1", 1920, 240, 6135, 615, "Introduction", ForeColor{magenta}, Alignment::Centre,
          BackStyle::Transparent, titleFont, TabIndex{0}),
};

// The colour chart is two columns of three swatches, each with its code in a label at the same
// Top, 105 units right of the swatch: 1320 + 375 + 105 = 1800. A swatch's BackColor, its
// AccessibleName and the code beside it must change together, or the picture, the spoken text and
// the number will disagree. Four codes share the name Label4 and are told apart only by Index 0 to
// 3; the other two are Label5 and Label6. The black swatch alone has a white border, since it
// would vanish on the black window.
constexpr ControlDescription startingControls[] = {
    ole("OLE1", 4920, 8160, 1095, 855, BackColor{black}, TabIndex{12},
        Example{&content::startingPage}),
    label("Label9", 1320, 8520, 3735, 255, "Double click on the icon to view the example page.",
          ForeColor{white}, TabIndex{11}),
    label("Label8", 1320, 5880, 7215, 2175, content::startingBody2, ForeColor{white}, bodyFont,
          TabIndex{10}),
    label("Label7", 1320, 5520, 7215, 255,
          "The commands: BGCOLOR is background color, TEXT is text color, LINK is link color. ",
          ForeColor{white}, Alignment::Centre, TabIndex{9}),
    label("Label4", 5400, 4920, 1695, 375, "000000", Index{3}, ForeColor{white}, chartFont,
          TabIndex{8}),
    label("Label4", 5400, 4560, 1695, 375, "00FF00", Index{2}, ForeColor{white}, chartFont,
          TabIndex{7}),
    label("Label4", 5400, 4200, 1695, 375, "0000FF", Index{1}, ForeColor{white}, chartFont,
          TabIndex{6}),
    label("Label6", 1800, 4920, 1695, 375, "FFFFFF", ForeColor{white}, chartFont, TabIndex{5}),
    label("Label5", 1800, 4560, 1695, 375, "FFFF00", ForeColor{white}, chartFont, TabIndex{4}),
    label("Label4", 1800, 4200, 1695, 375, "FF0000", Index{0}, ForeColor{white}, chartFont,
          TabIndex{3}),
    // A swatch is read as one text with the code beside it, "red, number
    // FF0000": the lesson calls the codes numbers, and three words are what
    // Orca wants before it reads a text among a window's texts on opening.
    shape("Shape6", 4920, 4920, 375, 375, BackColor{black}, BorderColor{white}, BackStyle::Opaque,
          AccessibleName{"black, number"}),
    shape("Shape5", 4920, 4560, 375, 375, BackColor{green}, BackStyle::Opaque,
          AccessibleName{"green, number"}),
    shape("Shape4", 4920, 4200, 375, 375, BackColor{blue}, BackStyle::Opaque,
          AccessibleName{"blue, number"}),
    shape("Shape3", 1320, 4920, 375, 375, BackColor{white}, BackStyle::Opaque,
          AccessibleName{"white, number"}),
    shape("Shape2", 1320, 4560, 375, 375, BackColor{yellow}, BackStyle::Opaque,
          AccessibleName{"yellow, number"}),
    shape("Shape1", 1320, 4200, 375, 375, BackColor{red}, BackStyle::Opaque,
          AccessibleName{"red, number"}),
    label("Label1", 1800, 360, 6135, 615, "Starting", ForeColor{magenta}, Alignment::Centre,
          BackStyle::Transparent, titleFont, TabIndex{2}),
    rule("Line1", 1320, 960, 8520),
    label("Label2", 1320, 1320, 7215, 2775, content::startingBody1, ForeColor{white}, bodyFont,
          TabIndex{1}),
    rule("Line2", 1320, 8880, 8520),
    label("Label3", 1320, 9120, 7215, 375, closingLine, ForeColor{white}, Alignment::Centre,
          TabIndex{0}),
};

// The body is split over two labels that must read as one text. The first ends at 1320 + 2895 =
// 4215 and the second starts at 4200, so no gap shows between them. If the first part grows, move
// the second and what stands below it.
constexpr ControlDescription continuingControls[] = {
    label("Label6", 1560, 6960, 7095, 495,
          "To view the HTML code of anny HTML page, click right mouse button on the page and "
          "click source.",
          ForeColor{white}, TabIndex{6}),
    ole("OLE1", 5400, 6360, 1455, 855, BackColor{black}, TabIndex{5},
        Example{&content::continuingPage}),
    label("Label5", 1560, 6600, 3855, 375, "Double click on the icon to vieuw the example page.",
          ForeColor{white}, TabIndex{4}),
    label("Label4", 1560, 4200, 7095, 1935, content::continuingBody2, ForeColor{white}, bodyFont,
          TabIndex{3}),
    label("Label1", 2040, 360, 6135, 615, "Continuing", ForeColor{magenta}, Alignment::Centre,
          BackStyle::Transparent, titleFont, TabIndex{2}),
    rule("Line1", 1560, 960, 8760),
    label("Label2", 1560, 1320, 7215, 2895, content::continuingBody1, ForeColor{white}, bodyFont,
          TabIndex{1}),
    rule("Line2", 1560, 7680, 8760),
    label("Label3", 1560, 7920, 7215, 375, closingLine, ForeColor{white}, Alignment::Centre,
          TabIndex{0}),
};

// All positions are fixed numbers, so nothing moves down when the text gets longer. The body ends
// at 1320 + 3255 = 4575, with the example object at 4680, the rule at 5520 and the closing line at
// 5760. A taller body means shifting all of these and the hint in Label4.
constexpr ControlDescription linksControls[] = {
    ole("OLE1", 5160, 4680, 1215, 735, BackColor{black}, TabIndex{4}, Example{&content::linksPage}),
    label("Label4", 1440, 4800, 3855, 375, "Double click on the icon to view the example page.",
          ForeColor{white}, TabIndex{3}),
    label("Label3", 1440, 5760, 7215, 375, closingLine, ForeColor{white}, Alignment::Centre,
          TabIndex{2}),
    rule("Line2", 1440, 5520, 8640),
    label("Label2", 1440, 1320, 7215, 3255, content::linksBody, ForeColor{white}, bodyFont,
          TabIndex{1}),
    rule("Line1", 1440, 1080, 8640),
    label("Label1", 1920, 480, 6135, 615, "Links", ForeColor{magenta}, Alignment::Centre,
          BackStyle::Transparent, titleFont, TabIndex{0}),
};

constexpr ControlDescription textControls[] = {
    ole("OLE1", 5280, 3600, 1455, 735, BackColor{black}, TabIndex{4}, Example{&content::textPage}),
    label("Label4", 1440, 3600, 4095, 495,
          "To view the example of the page you made untill now, double click on the icon.",
          ForeColor{white}, TabIndex{3}),
    label("Label1", 1920, 360, 6135, 615, "Text", ForeColor{magenta}, Alignment::Centre,
          BackStyle::Transparent, titleFont, TabIndex{2}),
    rule("Line1", 1440, 960, 8640),
    label("Label2", 1440, 1200, 7215, 2295, content::textBody, ForeColor{white}, bodyFont,
          TabIndex{1}),
    rule("Line2", 1440, 4440, 8640),
    label("Label3", 1440, 4680, 7215, 375, closingLine, ForeColor{white}, Alignment::Centre,
          TabIndex{0}),
};

// As in the continuing window, two labels carry the body, the second starting at 4320 where the
// first ends at 4335. Example takes the address of a page object, so the table refers to the page
// and does not hold its text.
constexpr ControlDescription optimizeControls[] = {
    ole("OLE1", 4440, 5040, 1095, 615, BackColor{black}, TabIndex{5},
        Example{&content::optimizePage}),
    label("Label5", 1320, 5280, 3735, 375, "This is how your document should look like.",
          ForeColor{white}, TabIndex{4}),
    label("Label4", 1320, 4320, 7095, 495, content::optimizeBody2, ForeColor{white}, bodyFont,
          TabIndex{3}),
    label("Label1", 1800, 480, 6135, 615, "Optimize", ForeColor{magenta}, Alignment::Centre,
          BackStyle::Transparent, titleFont, TabIndex{2}),
    rule("Line1", 1320, 1080, 8520),
    label("Label2", 1320, 1440, 7215, 2895, content::optimizeBody1, ForeColor{white}, bodyFont,
          TabIndex{1}),
    rule("Line2", 1320, 5760, 8520),
    label("Label3", 1320, 6000, 7215, 375, closingLine, ForeColor{white}, Alignment::Centre,
          TabIndex{0}),
};

// The six lessons take their icon from here, so one change reaches them all; the welcome window
// and the lesson menu name theirs separately.
constexpr PictureId lessonIcon = PictureId::InfoIcon;

} // namespace

// clang-format off
//                                    name            Caption         Left  Top   Width Height
constexpr WindowDescription introduction{"introduction", "Introduction", 1140, 1515, 9885, 9705,
                                         black, lessonIcon, introductionControls, {}};
// A constexpr variable at namespace scope is normally private to its source file. The extern
// declarations in forms.h, included above, give these six external linkage, which
// program_windows.cpp needs to take their addresses. Without that include the program would not
// link.
constexpr WindowDescription starting{    "starting",     "starting",     1155, 1515, 9735, 9705,
                                         black, lessonIcon, startingControls, {}};
// The empty braces at the end stand where the welcome window passes its menu. The lessons give no
// description after them, unlike the welcome window and the lesson menu, which share one caption
// and need a text to tell them apart; each lesson has a caption of its own.
constexpr WindowDescription continuing{  "continuing",   "Continuing",   1140, 1515, 9885, 9705,
                                         black, lessonIcon, continuingControls, {}};
constexpr WindowDescription links{       "Links",        "Links",        1140, 1515, 9900, 9705,
                                         black, lessonIcon, linksControls, {}};
constexpr WindowDescription text{        "text",         "Text",         1140, 1515, 9900, 9705,
                                         black, lessonIcon, textControls, {}};
// A further lesson needs more than a description here: an extern declaration in forms.h, an entry
// in programWindows(), and a handler with its binding in form2.cpp that shows it by the name given
// in the first field.
constexpr WindowDescription optimize{    "optimize",     "Optimize",     1140, 1515, 9885, 9720,
                                         black, lessonIcon, optimizeControls, {}};
// clang-format on

} // namespace quillora::forms
