// Reads the pictures kept in art/ and writes them as a C++ source file of
// pixel arrays, the form the program is built with, so that it needs no
// image decoder of its own at run time:
//   quillora_artpixels OUTPUT.cpp ART-FOLDER
// The arrays are premultiplied 0xAARRGGBB, ready to draw as they stand.

#include "readers.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using quillora::artgen::Pixels;

// One constant array of the generated file, eight words to a line.
template <typename T>
void writeArray(std::ostream& out, const char* type, const std::string& name,
                const std::vector<T>& values, int digits) {
    out << "constexpr " << type << ' ' << name << '[' << values.size() << "] = {";
    char word[16];
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::snprintf(word, sizeof word, "0x%0*X,", digits, static_cast<unsigned>(values[i]));
        out << (i % 8 == 0 ? "\n    " : " ") << word;
    }
    out << "\n};\n";
}

struct Named {
    const char* name;
    Pixels pixels;
};

std::string generate(const std::filesystem::path& art) {
    using namespace quillora::artgen;
    const Named images[] = {
        {"questionIcon", readIco(art / "question.ico", 32)},
        {"questionIconSmall", readIco(art / "question.ico", 16)},
        {"infoIcon", readIco(art / "info.ico", 32)},
        {"infoIconSmall", readIco(art / "info.ico", 16)},
        {"webPageIcon", readIco(art / "webpage.ico", 32)},
        {"webPageIconSmall", readIco(art / "webpage.ico", 16)},
        {"banner", readBmp(art / "banner.bmp")},
        {"logo", readGif(art / "logo.gif")},
    };
    std::ostringstream arrays, views;
    for (const Named& n : images) {
        const std::string pixels = std::string(n.name) + "Pixels";
        writeArray(arrays, "std::uint32_t", pixels, n.pixels.argb, 8);
        views << "constinit const Image " << n.name << '{' << n.pixels.width << ", "
              << n.pixels.height << ", " << pixels << "};\n";
    }
    const Pixels& web = images[4].pixels;
    writeArray(arrays, "std::uint8_t", "webPageAnd", web.andMask, 1);
    writeArray(arrays, "std::uint32_t", "webPageXor", web.xorColour, 6);
    views << "constinit const MaskedImage webPageMasked{" << web.width << ", " << web.height
          << ", webPageAnd, webPageXor};\n";
    return "// Made by quillora_artpixels from the pictures in art/. Do not edit.\n"
           "#include \"art/stored.h\"\n\n"
           "namespace quillora::art::stored {\nnamespace {\n\n" +
           arrays.str() + "\n} // namespace\n\n" + views.str() +
           "\n} // namespace quillora::art::stored\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillora_artpixels OUTPUT.cpp ART-FOLDER\n");
        return 2;
    }
    try {
        const std::string text = generate(argv[2]);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::fprintf(stderr, "quillora_artpixels: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillora_artpixels: %s\n", e.what());
        return 1;
    }
    return 0;
}
