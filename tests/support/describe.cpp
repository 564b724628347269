// Tells the scripts that drive the real program what they need to know of
// the windows, from the same descriptions the program is built from, in
// pixels at 96 dpi:
//   describe            one line per window, per windowed control and per
//                       label, and one more for a label in the OCR face:
//                       window NAME X Y WIDTH HEIGHT MENU
//                       control WINDOW NAME X Y WIDTH HEIGHT (client coordinates)
//                       label WINDOW NAME X Y WIDTH HEIGHT
//                       ocr WINDOW X Y WIDTH HEIGHT
//   describe page WINDOW [FILE]
//                       the window's example page, byte for byte, to FILE or
//                       to standard output (under Wine give a FILE: the
//                       console would turn line ends into CR LF)
#include "forms/forms.h"
#include "ui/live_window.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace quillora;

const ui::ExamplePage* pageOf(std::string_view window) {
    for (const app::WindowEntry& e : forms::programWindows())
        if (e.description->name == window)
            for (const ui::ControlDescription& c : e.description->controls)
                if (c.example)
                    return c.example;
    return nullptr;
}

int writePage(std::string_view window, const char* file) {
    const ui::ExamplePage* page = pageOf(window);
    if (!page)
        return 2;
    const std::string_view document = page->document;
    if (!file)
        return std::fwrite(document.data(), 1, document.size(), stdout) == document.size() ? 0 : 1;
    std::ofstream out(file, std::ios::binary);
    out.write(document.data(), static_cast<std::streamsize>(document.size()));
    return out ? 0 : 1;
}

void printLayout() {
    for (const app::WindowEntry& e : forms::programWindows()) {
        const ui::WindowDescription& d = *e.description;
        const ui::Rect w = ui::pixelBox(d, ui::logicalDpi);
        std::printf("window %.*s %d %d %d %d %d\n", static_cast<int>(d.name.size()), d.name.data(),
                    w.x, w.y, w.width, w.height, d.menu.empty() ? 0 : 1);
        for (const ui::ControlDescription& c : d.controls) {
            const ui::Rect b = ui::pixelBox(c, ui::logicalDpi);
            if (c.isWindowed())
                std::printf("control %.*s %.*s %d %d %d %d\n", static_cast<int>(d.name.size()),
                            d.name.data(), static_cast<int>(c.name.size()), c.name.data(), b.x, b.y,
                            b.width, b.height);
            else if (c.kind == ui::Kind::Label) {
                std::printf("label %.*s %.*s %d %d %d %d\n", static_cast<int>(d.name.size()),
                            d.name.data(), static_cast<int>(c.name.size()), c.name.data(), b.x, b.y,
                            b.width, b.height);
                if (c.font.face == "OCR A Extended")
                    std::printf("ocr %.*s %d %d %d %d\n", static_cast<int>(d.name.size()),
                                d.name.data(), b.x, b.y, b.width, b.height);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == "page")
        return writePage(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc != 1)
        return 2;
    printLayout();
    return 0;
}
