// Tells the end-to-end tests what they need to know of the windows, from the
// same descriptions the program is built from, in pixels at 96 dpi:
//   describe            one line per window and per windowed control or
//                       label in the OCR face:
//                       window NAME X Y WIDTH HEIGHT MENU
//                       control WINDOW NAME X Y WIDTH HEIGHT (client coordinates)
//                       ocr WINDOW X Y WIDTH HEIGHT
//   describe page WINDOW FILE   writes the window's example page to FILE, byte for byte
#include "ui/live_window.h"
#include "windows/windows.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    using namespace quillora;
    if (argc == 4 && std::string_view(argv[1]) == "page") {
        for (const app::WindowEntry& e : windows::programWindows())
            if (e.description->name == argv[2])
                for (const ui::ControlDescription& c : e.description->controls)
                    if (c.example) {
                        std::ofstream out(argv[3], std::ios::binary);
                        out.write(c.example->document.data(),
                                  static_cast<std::streamsize>(c.example->document.size()));
                        return out ? 0 : 1;
                    }
        return 2;
    }
    if (argc != 1)
        return 2;
    for (const app::WindowEntry& e : windows::programWindows()) {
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
            else if (c.kind == ui::Kind::Label && c.font.face == "OCR A Extended")
                std::printf("ocr %.*s %d %d %d %d\n", static_cast<int>(d.name.size()),
                            d.name.data(), b.x, b.y, b.width, b.height);
        }
    }
    return 0;
}
