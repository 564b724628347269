#include "ui/accessibility.h"

#include "ui/painter.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace quillora::ui {
namespace {

bool saysSomething(Caption caption) {
    const std::string_view bytes = caption.bytes();
    return std::any_of(bytes.begin(), bytes.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

// The colour as a web page writes it, RRGGBB, which is what the colour
// chart's labels show.
CaptionText htmlCode(Colour c) {
    constexpr Caption digits = "0123456789ABCDEF";
    const std::uint32_t rgb = c.rgb();
    CaptionText code;
    for (int i = 5; i >= 0; --i)
        code += digits.substr((rgb >> (4 * i)) & 0xF, 1);
    return code;
}

bool isSwatch(const ControlDescription& c) {
    return c.kind == Kind::Shape && c.effectiveBackStyle() == BackStyle::Opaque;
}

// A filled square is a colour swatch, read as what its row calls it and
// its code: the one the chart shows beside it, or else its own.
CaptionText swatchName(const ControlDescription& shape, Caption shownCode) {
    const CaptionText code =
        shownCode.empty() ? htmlCode(shape.backColor.value_or(black)) : CaptionText(shownCode);
    if (shape.accessibleName.empty())
        return code;
    return CaptionText(shape.accessibleName) + " " + code;
}

// The nearest label that starts to the right of the control on its row:
// the one that names a "." button, or shows a swatch's code.
std::optional<std::size_t> labelBeside(const WindowDescription& window, std::size_t control) {
    const ControlDescription& c = window.controls[control];
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        const ControlDescription& other = window.controls[i];
        if (other.kind == Kind::Label && other.top == c.top && other.left > c.left &&
            (!best || other.left < window.controls[*best].left))
            best = i;
    }
    return best;
}

Rect unite(const Rect& a, const Rect& b) {
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

bool rowsOverlap(const Rect& a, const Rect& b) { return a.y < b.bottom() && b.y < a.bottom(); }
bool columnsOverlap(const Rect& a, const Rect& b) { return a.x < b.right() && b.x < a.right(); }

std::optional<AccessibleItem> itemFor(const LiveWindow& live, std::size_t i, int dpi) {
    const WindowDescription& d = live.description();
    const ControlDescription& c = d.controls[i];
    const Rect box = pixelBox(c, dpi);
    switch (c.kind) {
    case Kind::Label:
        return AccessibleItem{
            i, AccessibleRole::StaticText, live.caption(i).trimmed(), {}, box, live.caption(i)};
    case Kind::CommandButton:
        return AccessibleItem{i, AccessibleRole::Button, accessibleName(d, i),
                              c.accessibleDescription, box};
    case Kind::OLE:
        if (!c.example)
            return std::nullopt;
        // A notice (where the page was saved, when nothing could open it)
        // is said after the name.
        return AccessibleItem{i,
                              AccessibleRole::ExampleButton,
                              accessibleName(d, i),
                              {},
                              box,
                              {},
                              false,
                              {},
                              live.notice(i)};
    case Kind::Image:
        if (c.accessibleName.empty())
            return std::nullopt;
        return AccessibleItem{i, AccessibleRole::Picture, c.accessibleName, {}, box};
    case Kind::Shape:
        // Outlines are frames around other things and say nothing themselves.
        if (c.effectiveBackStyle() != BackStyle::Opaque)
            return std::nullopt;
        return AccessibleItem{i, AccessibleRole::Picture, swatchName(c, {}), {}, box};
    case Kind::Line:
        return std::nullopt;
    }
    return std::nullopt;
}

// The items after a heading that are buttons named by the label beside
// them, standing below it and not left of it.
std::size_t groupedAfter(const WindowDescription& d, const std::vector<AccessibleItem>& items,
                         std::size_t heading) {
    const ControlDescription& h = d.controls[items[heading].control];
    std::size_t end = heading + 1;
    while (end < items.size() && items[end].role == AccessibleRole::Button) {
        const ControlDescription& b = d.controls[items[end].control];
        if (!namingLabel(d, items[end].control) || b.top < h.top + h.height || b.left < h.left)
            break;
        ++end;
    }
    return end - heading - 1;
}

// Makes each heading a grouping of the buttons under it; see accessibleItems.
void groupUnderHeadings(const WindowDescription& d, std::vector<AccessibleItem>& items, int dpi) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].role != AccessibleRole::StaticText || items[i].group)
            continue;
        const std::size_t n = groupedAfter(d, items, i);
        if (n == 0)
            continue;
        AccessibleItem& group = items[i];
        group.role = AccessibleRole::Grouping;
        for (std::size_t k = i + 1; k <= i + n; ++k) {
            items[k].group = i;
            group.box = unite(group.box, items[k].box);
            if (const auto label = namingLabel(d, items[k].control))
                group.box = unite(group.box, pixelBox(d.controls[*label], dpi));
        }
        i += n;
    }
}

// Labels that are read as part of another item: the name of a button, the
// code of a swatch (codes, by swatch).
struct ReadWithOthers {
    std::vector<bool> absorbed;
    std::vector<std::optional<std::size_t>> codes;
};

ReadWithOthers labelsReadWithOthers(const WindowDescription& d) {
    ReadWithOthers read{std::vector<bool>(d.controls.size(), false),
                        std::vector<std::optional<std::size_t>>(d.controls.size())};
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        if (const auto label = namingLabel(d, i))
            read.absorbed[*label] = true;
        if (isSwatch(d.controls[i])) {
            read.codes[i] = labelBeside(d, i);
            if (read.codes[i])
                read.absorbed[*read.codes[i]] = true;
        }
    }
    return read;
}

// A text that shares its rows with another item reads as one line.
void markOneLineTexts(std::vector<AccessibleItem>& items) {
    for (AccessibleItem& item : items)
        if (item.role == AccessibleRole::StaticText)
            item.oneLine =
                item.oneLine || std::any_of(items.begin(), items.end(), [&](const auto& o) {
                    return &o != &item && rowsOverlap(o.box, item.box) &&
                           !columnsOverlap(o.box, item.box);
                });
}

// Top to bottom first. Whatever starts above the middle of the first item of
// a row stands on that row, and a row reads left to right; so a label beside
// a taller picture or object is read in its place, while rows that only touch
// (the lesson menu's) stay apart.
void sortInReadingOrder(const WindowDescription& d, std::vector<AccessibleItem>& items) {
    const auto& controls = d.controls;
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
}

} // namespace

std::optional<std::size_t> namingLabel(const WindowDescription& window, std::size_t control) {
    const ControlDescription& c = window.controls[control];
    if (c.kind != Kind::CommandButton || saysSomething(c.caption))
        return std::nullopt;
    return labelBeside(window, control);
}

CaptionText accessibleName(const WindowDescription& window, std::size_t control) {
    const ControlDescription& c = window.controls[control];
    if (c.kind == Kind::OLE && c.example)
        return c.example->accessibleName;
    const auto label = namingLabel(window, control);
    return (label ? window.controls[*label].caption : c.caption).trimmed();
}

std::vector<Rect> characterBoxes(const LiveWindow& window, const AccessibleItem& item,
                                 const FontMetrics& font, int dpi) {
    if (item.role != AccessibleRole::StaticText && item.role != AccessibleRole::Grouping)
        return {};
    const ControlDescription& label = window.description().controls[item.control];
    const Caption caption = window.caption(item.control);
    const Rect labelBox = pixelBox(label, dpi);
    // The text is the caption, or ends with it trimmed (a swatch's code).
    const Caption shown = caption.trimmed();
    const std::size_t ownWords = item.text.size() >= shown.size() && item.text != caption
                                     ? item.text.size() - shown.size()
                                     : 0;
    const std::size_t lead =
        ownWords ? static_cast<std::size_t>(shown.bytes().data() - caption.bytes().data()) : 0;
    const Rect swatch{item.box.x, item.box.y, std::max(0, labelBox.x - item.box.x),
                      item.box.height};
    const std::vector<PlacedLine> lines = placeLines(label, caption, font, dpi);
    std::vector<Rect> out(item.text.size(), swatch);
    for (std::size_t k = ownWords; k < item.text.size(); ++k) {
        const std::size_t at = lead + k - ownWords;
        const auto line = std::find_if(lines.rbegin(), lines.rend(),
                                       [&](const PlacedLine& l) { return l.begin <= at; });
        if (line == lines.rend())
            continue;
        const std::size_t inLine = std::min(at - line->begin, line->length);
        const int x = line->box.x + font.advance(caption.substr(line->begin, inLine));
        const int w = at < line->begin + line->length ? font.advance(caption.substr(at, 1)) : 0;
        out[k] = {x, line->box.y, w, line->box.height};
    }
    return out;
}

std::vector<AccessibleItem> accessibleItems(const LiveWindow& window, int dpi) {
    const WindowDescription& d = window.description();
    const ReadWithOthers read = labelsReadWithOthers(d);
    std::vector<AccessibleItem> items;
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        if (read.absorbed[i])
            continue;
        auto item = itemFor(window, i, dpi);
        if (!item)
            continue;
        if (const auto code = read.codes[i]) {
            // The swatch and its code: one static text, standing where the
            // code stands among the items and covering both.
            item->control = *code;
            item->role = AccessibleRole::StaticText;
            item->name = swatchName(d.controls[i], window.caption(*code).trimmed());
            item->text = item->name;
            item->box = unite(item->box, pixelBox(d.controls[*code], dpi));
            item->oneLine = true;
        }
        items.push_back(std::move(*item));
    }
    markOneLineTexts(items);
    sortInReadingOrder(d, items);
    groupUnderHeadings(d, items, dpi);
    return items;
}

} // namespace quillora::ui
