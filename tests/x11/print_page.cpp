// Writes the example page of a lesson window to standard output, byte for
// byte, for the X11 tests to compare the written file with.
#include "tests/support/lesson_map.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    using namespace quillora;
    if (argc != 2)
        return 2;
    const testing::Lesson* lesson = testing::lesson(argv[1]);
    if (!lesson || !lesson->page)
        return 2;
    const std::string_view document = lesson->page->document;
    return std::fwrite(document.data(), 1, document.size(), stdout) == document.size() ? 0 : 1;
}
