/*
 * Maps picture ids to the pixel arrays built into the program. The functions return references to
 * constants of static lifetime, so nothing is copied or freed.
 */
#include "art/pictures.h"

#include "art/stored.h"

namespace quillora::art {

const Image& image(PictureId id) {
    switch (id) {
    case PictureId::QuestionIcon:
        return stored::questionIcon;
    case PictureId::InfoIcon:
        return stored::infoIcon;
    case PictureId::WebPageIcon:
        return stored::webPageIcon;
    case PictureId::Banner:
        return stored::banner;
    case PictureId::Logo:
        return stored::logo;
    case PictureId::None:
        break;
    }
    // An empty 0 x 0 image, static so that the returned reference stays valid.
    static constexpr Image none{};
    return none;
}

const Image& smallImage(PictureId id) {
    switch (id) {
    case PictureId::QuestionIcon:
        return stored::questionIconSmall;
    case PictureId::InfoIcon:
        return stored::infoIconSmall;
    case PictureId::WebPageIcon:
        return stored::webPageIconSmall;
    default:
        // Banner, Logo and None have no separate small version.
        return image(id);
    }
}

const MaskedImage& webPageIcon() { return stored::webPageMasked; }

} // namespace quillora::art
