// Stands for a module that someone put beside a copy of the program: loaded,
// it leaves an empty file at the path in QUILLORA_PLANTED_MARKER.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMark() {
    if (const char* marker = std::getenv("QUILLORA_PLANTED_MARKER"))
        if (std::FILE* f = std::fopen(marker, "w"))
            std::fclose(f);
}

} // namespace
