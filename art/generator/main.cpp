// Draws the program's pictures and writes them, as the files the program
// embeds, into the folder named on the command line. The output depends on
// nothing but this code, so running it again gives the same bytes.

#include "images.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using quillora::artgen::Bytes;

bool save(const std::filesystem::path& folder, const char* name, const Bytes& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in the check
    // below. A failed open or write also leaves the stream in a failed state, so this one test
    // covers all three steps.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quillora_artgen: cannot write %s\n",
                     (folder / name).string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillora::artgen;
    // Exactly one argument is accepted; status 2 marks wrong usage, while 1 marks a file that
    // could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillora_artgen OUTPUT-FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // With an error code passed in, a failure is reported there and not thrown. The code goes
    // unread because a folder that can't be used makes the first save fail and print its message.
    std::filesystem::create_directories(folder, ec);

    const IconImage question32 = drawBalloon(32, Glyph::Question);
    const IconImage question16 = drawBalloon(16, Glyph::Question);
    // The chain stops at the first failure, so later pictures are neither drawn nor written, while
    // files already saved stay in place.
    const bool ok =
        save(folder, "question.ico", writeIco({question32, question16})) &&
        save(folder, "program.ico",
             writeIco({question32, question16}, {drawSmoothBalloon(48), drawSmoothBalloon(256)})) &&
        save(folder, "info.ico",
             writeIco({drawBalloon(32, Glyph::Info), drawBalloon(16, Glyph::Info)})) &&
        save(folder, "webpage.ico", writeIco({drawWebPage(32), drawWebPage(16)})) &&
        save(folder, "banner.bmp", writeBmp24(drawBanner())) &&
        save(folder, "logo.gif", writeGif(drawLogo(), kLogoPalette, kLogoTransparent)) &&
        save(folder, "question-16.png", writePng(question16)) &&
        save(folder, "question-32.png", writePng(question32));
    // Starting from ok carries an earlier failure into the loop, where the && then skips both
    // drawing and saving for every size.
    bool large = ok;
    for (int size : {48, 64, 128, 256})
        large = large && save(folder, ("question-" + std::to_string(size) + ".png").c_str(),
                              writePng(drawSmoothBalloon(size)));
    const std::string svg = balloonSvg();
    return large && save(folder, "question.svg", Bytes(svg.begin(), svg.end())) ? 0 : 1;
}
