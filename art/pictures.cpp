/*
 * Decodes the embedded pictures on demand and keeps each result until the program ends. Requests
 * for an image pass through one lookup, which picks a function-local static by picture and size,
 * so callers get references to long-lived objects and repeated calls cost no decoding. The
 * web-page icon is also offered as colours with a separate mask, built once from the same decoded
 * image. The raw file bytes bypass all of this and come straight from the embedded data.
 */
#include "art/pictures.h"

#include "art/decode.h"
#include "art/embedded.h"

#include <utility>
#include <vector>

namespace quillora::art {
namespace {

// A decoded image kept for the whole run, with the views that the interface
// hands out.
struct Held {
    // Must stay declared before view, since members are initialised in declaration order and view
    // is built from this one.
    DecodedImage decoded;
    Image view;

    explicit Held(DecodedImage d)
        : decoded(std::move(d)), view{decoded.width, decoded.height, decoded.pixels} {}
};

// Every static h has its own block, so the 16 and 32 pixel forms are separate objects. The
// language runs each initialiser once, even when threads arrive together. For the banner, the logo
// and None, small has no effect.
const Held& held(PictureId id, bool small) {
    // Each image is decoded the first time it is asked for, and only then.
    switch (id) {
    case PictureId::QuestionIcon: {
        if (small) {
            static const Held h(decodeIco(embedded::questionIco(), 16));
            return h;
        }
        static const Held h(decodeIco(embedded::questionIco(), 32));
        return h;
    }
    case PictureId::InfoIcon: {
        if (small) {
            static const Held h(decodeIco(embedded::infoIco(), 16));
            return h;
        }
        static const Held h(decodeIco(embedded::infoIco(), 32));
        return h;
    }
    case PictureId::WebPageIcon: {
        if (small) {
            static const Held h(decodeIco(embedded::webpageIco(), 16));
            return h;
        }
        static const Held h(decodeIco(embedded::webpageIco(), 32));
        return h;
    }
    case PictureId::Banner: {
        static const Held h(decodeBmp(embedded::bannerBmp()));
        return h;
    }
    case PictureId::Logo: {
        static const Held h(decodeGif(embedded::logoGif()));
        return h;
    }
    case PictureId::None:
        break;
    }
    // None, or a value outside the cases, yields this default-constructed image, so the function
    // can return a reference for any id.
    static const Held none{DecodedImage{}};
    return none;
}

} // namespace

const Image& image(PictureId id) { return held(id, false).view; }

const Image& smallImage(PictureId id) {
    // Only the icons are looked up at 16 pixels; other pictures give the same object as image().
    const bool icon =
        id == PictureId::QuestionIcon || id == PictureId::InfoIcon || id == PictureId::WebPageIcon;
    return held(id, icon).view;
}

const MaskedImage& webPageIcon() {
    static const MaskedImage masked = [] {
        const DecodedImage& d = held(PictureId::WebPageIcon, false).decoded;
        // Static, so the colours outlive the lambda that fills them.
        static std::vector<std::uint32_t> colours;
        colours.reserve(d.pixels.size());
        // Clears the top byte and keeps the low 24 bits: 0xFF123456 becomes 0x00123456.
        for (std::uint32_t p : d.pixels)
            colours.push_back(p & 0x00FFFFFFu);
        return MaskedImage{d.width, d.height, d.mask, colours};
    }();
    return masked;
}

std::span<const std::uint8_t> fileBytes(PictureId id) {
    switch (id) {
    case PictureId::QuestionIcon:
        return embedded::questionIco();
    case PictureId::InfoIcon:
        return embedded::infoIco();
    case PictureId::Banner:
        return embedded::bannerBmp();
    case PictureId::Logo:
        return embedded::logoGif();
    case PictureId::WebPageIcon:
        return embedded::webpageIco();
    case PictureId::None:
        break;
    }
    return {};
}

} // namespace quillora::art
