// The welcome window: greeting, banner, the maker's logo and notice, and the
// way into the lessons.
#include "content/texts.h"
#include "forms/forms.h"

namespace quillora::forms {
namespace {

using namespace ui;
using art::PictureId;

constexpr Font boldText{"MS Sans Serif", 975, true};

constexpr ControlDescription controls[] = {
    //     name        Left  Top   Width Height Caption            other properties
    button("Command3", 5760, 5760, 1935, 495, "End", TabIndex{4}),
    button("Command2", 840, 5760, 1935, 495, "Start Program", TabIndex{3}),
    label("Label1", 3600, 4320, 3735, 735, content::makerNotice, ForeColor{red}, Alignment::Centre,
          TabIndex{7}),
    line("Line1", 3480, 4080, 3480, 5160),
    shape("Shape3", 3480, 4080, 4095, 1095, BorderColor{yellow}),
    shape("Shape2", 720, 2760, 2775, 2415, BorderColor{yellow}),
    image("Image2", 840, 2880, 2580, 2130, PictureId::Logo, AccessibleName{content::logoName}),
    image("Image1", 2160, 120, 4500, 750, PictureId::Banner, AccessibleName{content::bannerName}),
    label("Label4", 6120, 5280, 1455, 255, "By Brennik", ForeColor{red}, Alignment::Right,
          TabIndex{2}),
    label("Label3", 840, 5280, 2055, 375, content::welcomeVersion, ForeColor{yellow}, TabIndex{1}),
    label("active", 840, 960, 6855, 975, content::welcomeText, ForeColor{white}, Alignment::Centre,
          boldText, TabIndex{0}),
};

constexpr MenuItemDescription optionsItems[] = {
    {"start", "Start Program", {}},
    {"about", "About", {}},
};

constexpr MenuItemDescription menu[] = {
    {"options", "Options", optionsItems},
};

// Start Program: the lesson menu comes up first, so the program is never
// without a window, and only then does the welcome window go.
void startProgram(app::HandlerContext& self) {
    self.show("Form2");
    self.unloadSelf();
}

void about(app::HandlerContext& self) { self.setCaption("active", content::aboutText); }

void endProgram(app::HandlerContext& self) { self.end(); }

constexpr app::HandlerBinding handlers[] = {
    {"start", startProgram},
    {"Command2", startProgram},
    {"about", about},
    {"Command3", endProgram},
};

} // namespace

// clang-format off
//                                name     Caption                 Left  Top   Width Height
constexpr WindowDescription form1{"Form1", "Quillora. By Brennik", 1140, 1800, 8340, 6720,
                                  black, PictureId::QuestionIcon, controls, menu,
                                  content::welcomeWindowDescription};
// clang-format on

constexpr app::WindowEntry form1Entry{&form1, handlers};

} // namespace quillora::forms
