#pragma once

// The pictures as the build read them from their files in art/: pixel
// arrays made on the build machine (art/generator/pixels.cpp writes the
// source that defines these), premultiplied, so the program decodes and
// converts nothing at run time.

#include "art/pictures.h"

namespace quillora::art::stored {

extern const Image questionIcon;
extern const Image questionIconSmall;
extern const Image infoIcon;
extern const Image infoIconSmall;
extern const Image webPageIcon;
extern const Image webPageIconSmall;
extern const Image banner;
extern const Image logo;
extern const MaskedImage webPageMasked;

} // namespace quillora::art::stored
