// The lesson menu: six lessons that open their windows, five that are only
// named, and End, which closes the menu alone.
#include "content/texts.h"
#include "forms/forms.h"

namespace quillora::forms {
namespace {

using namespace ui;
using art::PictureId;

// The second group's buttons have no handler.
constexpr AccessibleDescription notThereYet{content::lessonNotThereYet};

// Each lesson is a button whose caption is only a dot and a separate label beside it, and nothing
// but position joins the two. The button and its label share a Top, and the label starts at 2040,
// just right of the button's edge at 1680 + 255 = 1935. Command1 and Label3, for instance, both
// stand at 2400. Move or reorder them as a pair, or a button will stand beside the wrong lesson.
// Buttons and labels use the TabIndex values 0 to 27 once each; the picture and the lines have
// none.
constexpr ControlDescription controls[] = {
    //     name         Left  Top   Width Height Caption  other properties
    button("Command12", 1680, 5520, 255, 255, ".", TabIndex{26}, notThereYet),
    button("Command11", 3120, 6240, 3255, 615, "End", TabIndex{25}),
    button("Command10", 1680, 5280, 255, 255, ".", TabIndex{23}, notThereYet),
    button("Command9", 1680, 5040, 255, 255, ".", TabIndex{22}, notThereYet),
    button("Command8", 1680, 4800, 255, 255, ".", TabIndex{21}, notThereYet),
    button("Command7", 1680, 4560, 255, 255, ".", TabIndex{20}, notThereYet),
    button("Command6", 1680, 3600, 255, 255, ".", TabIndex{12}),
    button("Command5", 1680, 3360, 255, 255, ".", TabIndex{11}),
    button("Command4", 1680, 3120, 255, 255, ".", TabIndex{10}),
    button("Command3", 1680, 2880, 255, 255, ".", TabIndex{9}),
    button("Command2", 1680, 2640, 255, 255, ".", TabIndex{8}),
    button("Command1", 1680, 2400, 255, 255, ".", TabIndex{7}),
    image("Image1", 2760, 240, 4500, 750, PictureId::Banner, AccessibleName{content::bannerName}),
    label("Label17", 2040, 5520, 2535, 255, "How to put your page on the net", ForeColor{white},
          TabIndex{27}),
    label("Label18", 1680, 4080, 6255, 255, content::laterLessonsHeading, ForeColor{magenta},
          TabIndex{24}),
    label("Label15", 2040, 5280, 2535, 255, "Java", ForeColor{white}, TabIndex{19}),
    label("Label14", 2040, 5040, 2535, 255, "Guestbook, counter", ForeColor{white}, TabIndex{18}),
    label("Label13", 2040, 4800, 2535, 255, "Frames", ForeColor{white}, TabIndex{17}),
    label("Label12", 2040, 4560, 3855, 255, "Tabel's", ForeColor{white}, TabIndex{16}),
    label("Label11", 1680, 2040, 6255, 255, "Introduction", ForeColor{darkRed}, TabIndex{15}),
    line("Line2", 1680, 5880, 7920, 5880, BorderColor{yellow}, BorderWidth{2}),
    line("Line1", 1680, 1920, 7920, 1920, BorderColor{yellow}, BorderWidth{2}),
    label("Label10", 8160, 720, 855, 375, "by Brennik", ForeColor{red}, Alignment::Centre,
          TabIndex{14}),
    label("Label9", 1680, 1560, 6735, 255,
          "Click om the button next to the lesson to read it. When you are done, close the "
          "window.",
          ForeColor{white}, TabIndex{13}),
    label("Label8", 2040, 3600, 3375, 255, "Optimize (alt text, faster image loading)",
          ForeColor{white}, TabIndex{6}),
    label("Label7", 2040, 3360, 2535, 255, "Text (alignment, color, size, font)", ForeColor{white},
          TabIndex{5}),
    label("Label6", 2040, 3120, 2535, 255, "Links (text links, image links)", ForeColor{white},
          TabIndex{4}),
    label("Label5", 2040, 2880, 2535, 255, "Continuing (alignment, text, images)", ForeColor{white},
          TabIndex{3}),
    label("Label4", 2040, 2640, 2535, 255, "Starting (HTML, head, titel, body)", ForeColor{white},
          TabIndex{2}),
    label("Label3", 2040, 2400, 3855, 255, "What is HTML?", ForeColor{white}, TabIndex{1}),
    label("Label2", 600, 720, 855, 375, content::menuVersion, ForeColor{yellow}, Alignment::Centre,
          TabIndex{0}),
};

// The string is the window's name, the first field of its description in lessons.cpp, not its
// caption or the C++ variable. These handlers leave out the unloadSelf() that startProgram in
// form1.cpp adds, so the menu stays open behind the lesson.
void showIntroduction(app::HandlerContext& self) { self.show("introduction"); }
void showStarting(app::HandlerContext& self) { self.show("starting"); }
void showContinuing(app::HandlerContext& self) { self.show("continuing"); }
// This name is spelled with a capital L, as in the description of the window, although the
// variable there is `links`. The other five names are all lower case.
void showLinks(app::HandlerContext& self) { self.show("Links"); }
void showText(app::HandlerContext& self) { self.show("text"); }
void showOptimize(app::HandlerContext& self) { self.show("optimize"); }

// End closes only the lesson menu; open lessons stay, and the program ends
// with the last of them.
void closeMenu(app::HandlerContext& self) { self.unloadSelf(); }

// Each entry joins a control's name in the table above to its handler. The names belong to this
// window alone: Command2 opens a lesson here but starts the program in the welcome window, and
// Command3 there ends it. Command7 to Command10 and Command12 have no entry, which is what their
// notThereYet text tells the user. When one of them gets a lesson, add its entry here and take
// notThereYet off the button in the same change.
constexpr app::HandlerBinding handlers[] = {
    {"Command1", showIntroduction}, {"Command2", showStarting}, {"Command3", showContinuing},
    {"Command4", showLinks},        {"Command5", showText},     {"Command6", showOptimize},
    {"Command11", closeMenu},
};

} // namespace

// clang-format off
//                                name     Caption                 Left  Top   Width Height
constexpr WindowDescription form2{"Form2", "Quillora. By Brennik", 1140, 1515, 9750, 7155,
                                  black, PictureId::QuestionIcon, controls, {},
                                  content::lessonMenuDescription};
// clang-format on

constexpr app::WindowEntry form2Entry{&form2, handlers};

} // namespace quillora::forms
