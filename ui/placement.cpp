#include "ui/placement.h"

#include <algorithm>

namespace quillora::ui {
namespace {

struct Span {
    int start;
    int length;
};

// One axis of the window: its inner span and the frame on either side,
// fitted into the available span.
Span fitSpan(Span inner, int before, int after, Span available) {
    const int outerStart = inner.start - before;
    const int outerLength = inner.length + before + after;
    if (outerStart >= available.start &&
        outerStart + outerLength <= available.start + available.length)
        return inner;
    if (outerLength > available.length)
        return {available.start + before, std::max(0, available.length - before - after)};
    const int start =
        std::clamp(outerStart, available.start, available.start + available.length - outerLength);
    return {start + before, inner.length};
}

// A span of `length` that starts at `wanted` where it can, inside the
// available span.
int keepInside(int wanted, int length, Span available) {
    if (length >= available.length)
        return available.start;
    return std::clamp(wanted, available.start, available.start + available.length - length);
}

} // namespace

Rect fitToScreen(const Rect& inner, const FrameMargins& frame, const Rect& available) {
    const Span x =
        fitSpan({inner.x, inner.width}, frame.left, frame.right, {available.x, available.width});
    const Span y =
        fitSpan({inner.y, inner.height}, frame.top, frame.bottom, {available.y, available.height});
    return {x.start, y.start, x.length, y.length};
}

Rect placeNotice(const Rect& anchor, int width, int height, const Rect& available) {
    int y = anchor.bottom();
    if (y + height > available.bottom() && anchor.y - height >= available.y)
        y = anchor.y - height;
    return {keepInside(anchor.x, width, {available.x, available.width}),
            keepInside(y, height, {available.y, available.height}), width, height};
}

} // namespace quillora::ui
