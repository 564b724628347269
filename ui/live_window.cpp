/*
 * Keeps what changes in an open window beside its fixed description, and derives the Tab order and
 * pixel boxes from that description. A control is known by its position in the description's list,
 * which also indexes the captions and notices, so a result of find or of the focus functions can
 * be passed straight to caption. The description is held by pointer: it must outlive the
 * LiveWindow and keep its controls in place.
 */
#include "ui/live_window.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace quillora::ui {

namespace {

unsigned long long nextInstance() {
    // Atomic, so windows made on different threads still get different numbers; the first is 1.
    static std::atomic<unsigned long long> counter{0};
    return ++counter;
}

} // namespace

LiveWindow::LiveWindow(const WindowDescription& description)
    : description_(&description), captions_(description.controls.size()),
      notices_(description.controls.size()), instance_(nextInstance()) {}

std::optional<std::size_t> LiveWindow::find(std::string_view name, std::optional<int> index) const {
    const auto& controls = description_->controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].name == name && controls[i].index == index)
            return i;
    return std::nullopt;
}

Caption LiveWindow::caption(std::size_t control) const {
    // An optional rather than an empty text marks "not replaced", so a caption set to nothing
    // stays empty instead of falling back to the description's.
    if (captions_[control])
        return *captions_[control];
    return description_->controls[control].caption;
}

bool LiveWindow::setCaption(std::string_view name, Caption text, std::optional<int> index) {
    const auto found = find(name, index);
    if (!found)
        return false;
    captions_[*found] = CaptionText(text);
    // Counts every successful call, even one that sets the same text again.
    ++revision_;
    return true;
}

namespace {

template <class Keep>
std::vector<std::size_t> byTabIndex(const WindowDescription& description, Keep keep) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < description.controls.size(); ++i)
        if (keep(description.controls[i]))
            order.push_back(i);
    // Stable, so controls with equal TabIndex keep their listed order; a missing one counts as 0.
    // Indexes 2, none, 0 give positions 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return description.controls[a].tabIndex.value_or(0) <
               description.controls[b].tabIndex.value_or(0);
    });
    return order;
}

} // namespace

std::vector<std::size_t> focusOrder(const WindowDescription& description) {
    return byTabIndex(description, [](const ControlDescription& c) { return c.takesFocus(); });
}

std::optional<std::size_t> initialFocus(const WindowDescription& description) {
    const auto order = focusOrder(description);
    if (order.empty())
        return std::nullopt;
    return order.front();
}

std::optional<std::size_t> nextInFocusOrder(const WindowDescription& description,
                                            std::optional<std::size_t> current, bool backwards) {
    const auto order = focusOrder(description);
    if (order.empty())
        return std::nullopt;
    const auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    if (at == order.end())
        return backwards ? order.back() : order.front();
    const auto k = static_cast<std::size_t>(at - order.begin());
    // Adding the size before subtracting keeps the unsigned value from wrapping below zero: from
    // the first of three, backwards gives (0 + 3 - 1) % 3 = 2.
    return order[backwards ? (k + order.size() - 1) % order.size() : (k + 1) % order.size()];
}

Rect pixelBox(const ControlDescription& c, int dpi) {
    const auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    if (c.kind != Kind::Line)
        return {px(c.left), px(c.top), px(c.width), px(c.height)};
    // A line covers both of its end points. A thick line is centred on the
    // described position, the extra pixel going up or to the left.
    const int x1 = px(std::min(c.left, c.endX));
    const int x2 = px(std::max(c.left, c.endX));
    const int y1 = px(std::min(c.top, c.endY));
    const int y2 = px(std::max(c.top, c.endY));
    const int w = std::max(1, c.borderWidth);
    const int before = w / 2;
    // Compared in pixels, so ends a few twips apart can still make a horizontal line. From x 10 to
    // 20 it is 11 pixels wide; with w = 2 at y 20 it covers rows 19 and 20.
    if (y1 == y2)
        return {x1, y1 - before, x2 - x1 + 1, w};
    return {x1 - before, y1, w, y2 - y1 + 1};
}

Rect pixelBox(const WindowDescription& w, int dpi) {
    const auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    return {px(w.left), px(w.top), px(w.width), px(w.height)};
}

} // namespace quillora::ui
