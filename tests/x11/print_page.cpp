// Writes the example page of a lesson window to standard output, byte for
// byte, for the X11 tests to compare the written file with.
#include "content/example_pages.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    using namespace quillora;
    if (argc != 2)
        return 2;
    const std::string_view window = argv[1];
    const ui::ExamplePage* page = window == "starting"     ? &content::startingPage
                                  : window == "continuing" ? &content::continuingPage
                                  : window == "Links"      ? &content::linksPage
                                  : window == "text"       ? &content::textPage
                                  : window == "optimize"   ? &content::optimizePage
                                                           : nullptr;
    if (!page)
        return 2;
    return std::fwrite(page->document.data(), 1, page->document.size(), stdout) ==
                   page->document.size()
               ? 0
               : 1;
}
