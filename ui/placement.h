#pragma once

#include "ui/units.h"

namespace quillora::ui {

// How far a window's frame (border, title bar) reaches beyond the part the
// platform positions, in the same pixels as the rectangles.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// Where a window goes so that all of it can be seen. `inner` is the
// rectangle the platform positions (the window without its frame), as the
// description places it; `available` is the screen's area for windows.
// A window whose frame lies inside the available area keeps its place
// exactly. Otherwise, along each axis on its own, a window that is small
// enough is moved the least distance that brings its frame inside; one
// that is larger goes to the area's left or top edge and is cut to the
// area, and the platform lets the user scroll to the rest of its content.
Rect fitToScreen(const Rect& inner, const FrameMargins& frame, const Rect& available);

// The width a notice's text is wrapped to: about sixty characters of the
// default font, short enough to read at a glance and to fit any screen.
inline constexpr int noticeWidthTwips = 5400;

// How long a notice stays shown when no key or click takes it away first:
// long enough to read the page's path twice over.
inline constexpr int noticeShownMs = 30000;

// Where a notice of `width` x `height` shown for the control at `anchor` goes: just
// under the control, or above it where there is no room below, its left edge
// at the control's but moved left as far as it must to stay on the
// available area; a notice larger than the area starts at the area's edge.
Rect placeNotice(const Rect& anchor, int width, int height, const Rect& available);

} // namespace quillora::ui
