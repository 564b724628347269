#include "ui/accessibility.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace quillora::ui {
namespace {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool saysSomething(std::string_view caption) {
    return std::any_of(caption.begin(), caption.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

// The colour as a web page writes it, RRGGBB, which is what the colour
// chart's labels show.
std::string htmlCode(Colour c) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string code(6, '0');
    const std::uint32_t rgb = c.rgb();
    for (int i = 0; i < 6; ++i)
        code[static_cast<std::size_t>(5 - i)] = digits[(rgb >> (4 * i)) & 0xF];
    return code;
}

// A filled square is a colour swatch, read as its colour's name, where its
// row gives one, and its code.
std::string swatchName(const ControlDescription& shape) {
    const std::string code = htmlCode(shape.backColor.value_or(black));
    if (shape.accessibleName.empty())
        return code;
    return std::string(shape.accessibleName) + ", " + code;
}

std::optional<AccessibleItem> itemFor(const LiveWindow& live, std::size_t i, int dpi) {
    const WindowDescription& d = live.description();
    const ControlDescription& c = d.controls[i];
    const Rect box = pixelBox(c, dpi);
    switch (c.kind) {
    case Kind::Label:
        return AccessibleItem{
            i, AccessibleRole::StaticText, std::string(trimmed(live.caption(i))), {}, box};
    case Kind::CommandButton:
        return AccessibleItem{i, AccessibleRole::Button, accessibleName(d, i),
                              std::string(c.accessibleDescription), box};
    case Kind::OLE:
        if (!c.example)
            return std::nullopt;
        // A notice (where the page was saved, when nothing could open it)
        // is said after the name.
        return AccessibleItem{i, AccessibleRole::ExampleButton, accessibleName(d, i),
                              std::string(live.notice(i)), box};
    case Kind::Image:
        if (c.accessibleName.empty())
            return std::nullopt;
        return AccessibleItem{i, AccessibleRole::Picture, std::string(c.accessibleName), {}, box};
    case Kind::Shape:
        // Outlines are frames around other things and say nothing themselves.
        if (c.effectiveBackStyle() != BackStyle::Opaque)
            return std::nullopt;
        return AccessibleItem{i, AccessibleRole::Picture, swatchName(c), {}, box};
    case Kind::Line:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::string accessibleName(const WindowDescription& window, std::size_t control) {
    const ControlDescription& c = window.controls[control];
    if (c.kind == Kind::OLE && c.example)
        return std::string(c.example->accessibleName);
    if (c.kind != Kind::CommandButton || saysSomething(c.caption))
        return std::string(trimmed(c.caption));
    // The nearest label that starts to the right of the button on its row.
    const ControlDescription* best = nullptr;
    for (const ControlDescription& other : window.controls)
        if (other.kind == Kind::Label && other.top == c.top && other.left > c.left &&
            (!best || other.left < best->left))
            best = &other;
    return std::string(trimmed(best ? best->caption : c.caption));
}

std::vector<AccessibleItem> accessibleItems(const LiveWindow& window, int dpi) {
    std::vector<AccessibleItem> items;
    for (std::size_t i = 0; i < window.description().controls.size(); ++i)
        if (auto item = itemFor(window, i, dpi))
            items.push_back(std::move(*item));

    // Top to bottom first. Whatever starts above the middle of the first
    // item of a row stands on that row, and a row reads left to right; so a
    // label beside a taller picture or object is read in its place, while
    // rows that only touch (the lesson menu's) stay apart.
    const auto& controls = window.description().controls;
    const auto top = [&](const AccessibleItem& a) { return controls[a.control].top; };
    const auto left = [&](const AccessibleItem& a) { return controls[a.control].left; };
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return std::pair(top(a), left(a)) < std::pair(top(b), left(b));
    });
    for (auto row = items.begin(); row != items.end();) {
        const int middle = top(*row) + controls[row->control].height / 2;
        auto end = std::find_if(row, items.end(), [&](const auto& a) { return top(a) >= middle; });
        if (end == row)
            ++end;
        std::stable_sort(row, end, [&](const auto& a, const auto& b) {
            return std::pair(left(a), top(a)) < std::pair(left(b), top(b));
        });
        row = end;
    }
    return items;
}

} // namespace quillora::ui
