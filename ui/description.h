#pragma once

#include "art/pictures.h"
#include "ui/caption.h"
#include "ui/colour.h"
#include "ui/example_page.h"
#include "ui/font.h"

#include <optional>
#include <span>
#include <string_view>

namespace quillora::ui {

enum class Kind : std::uint8_t { CommandButton, Label, Line, Shape, Image, OLE };
enum class Alignment : std::uint8_t { Left = 0, Right = 1, Centre = 2 };
enum class BackStyle : std::uint8_t { Transparent = 0, Opaque = 1 };

// One control of a window, as constant data. Which fields mean something
// depends on the kind; absent properties take the defaults below.
struct ControlDescription {
    std::string_view name;
    std::optional<int> index; // element of a control array
    Kind kind = Kind::Label;
    // The box in twips, relative to the client area. A Line has no box: it
    // runs from (left, top) to (endX, endY), and its width and height are 0.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int endX = 0;
    int endY = 0;
    Caption caption;
    Colour foreColor = black;
    std::optional<Colour> backColor;
    std::optional<BackStyle> backStyle;
    Alignment alignment = Alignment::Left;
    Font font = defaultFont;
    std::optional<int> tabIndex;
    std::optional<Colour> borderColor; // absent: the desktop's window-text colour
    int borderWidth = 1;
    art::PictureId picture = art::PictureId::None;
    const ExamplePage* example = nullptr;
    // What a screen reader calls a picture (one without a name is not read),
    // or the colour of a filled square.
    Caption accessibleName;
    // What a screen reader says about the control besides its name.
    Caption accessibleDescription;

    // Labels are opaque unless they say otherwise; shapes are outlines.
    constexpr BackStyle effectiveBackStyle() const {
        if (backStyle)
            return *backStyle;
        return kind == Kind::Shape ? BackStyle::Transparent : BackStyle::Opaque;
    }
    constexpr bool isWindowed() const { return kind == Kind::CommandButton || kind == Kind::OLE; }
    constexpr bool takesFocus() const { return isWindowed(); }
};

struct MenuItemDescription {
    std::string_view name;
    Caption caption;
    std::span<const MenuItemDescription> items; // the drop-down, top to bottom
};

struct WindowDescription {
    std::string_view name;
    Caption caption;
    // The client area in twips, in screen coordinates.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Colour backColor = black;
    art::PictureId icon = art::PictureId::None;
    std::span<const ControlDescription> controls; // front to back within a layer
    std::span<const MenuItemDescription> menu;
    // What a screen reader says of the window besides its caption, which
    // two windows share: which of the program's windows this is.
    Caption accessibleDescription = {};
};

// Property values as they stand in the "other properties" column of a layout
// table. Each row of a description is one call of a kind's builder below with
// the properties the control sets, in any order.
struct TabIndex {
    int value;
};
struct Index {
    int value;
};
struct ForeColor {
    Colour value;
};
struct BackColor {
    Colour value;
};
struct BorderColor {
    Colour value;
};
struct BorderWidth {
    int value;
};
struct Example {
    const ExamplePage* page;
};
struct AccessibleName {
    Caption text;
};
struct AccessibleDescription {
    Caption text;
};

namespace detail {

constexpr void set(ControlDescription& c, TabIndex v) { c.tabIndex = v.value; }
constexpr void set(ControlDescription& c, Index v) { c.index = v.value; }
constexpr void set(ControlDescription& c, ForeColor v) { c.foreColor = v.value; }
constexpr void set(ControlDescription& c, BackColor v) { c.backColor = v.value; }
constexpr void set(ControlDescription& c, BorderColor v) { c.borderColor = v.value; }
constexpr void set(ControlDescription& c, BorderWidth v) { c.borderWidth = v.value; }
constexpr void set(ControlDescription& c, BackStyle v) { c.backStyle = v; }
constexpr void set(ControlDescription& c, Alignment v) { c.alignment = v; }
constexpr void set(ControlDescription& c, Font v) { c.font = v; }
constexpr void set(ControlDescription& c, art::PictureId v) { c.picture = v; }
constexpr void set(ControlDescription& c, Example v) { c.example = v.page; }
constexpr void set(ControlDescription& c, AccessibleName v) { c.accessibleName = v.text; }
constexpr void set(ControlDescription& c, AccessibleDescription v) {
    c.accessibleDescription = v.text;
}

template <class... P>
constexpr ControlDescription make(Kind kind, std::string_view name, int a, int b, int w, int h,
                                  Caption caption, P... props) {
    ControlDescription c;
    c.name = name;
    c.kind = kind;
    c.left = a;
    c.top = b;
    c.width = w;
    c.height = h;
    c.caption = caption;
    (set(c, props), ...);
    return c;
}

} // namespace detail

template <class... P>
constexpr ControlDescription button(std::string_view name, int left, int top, int width, int height,
                                    Caption caption, P... props) {
    return detail::make(Kind::CommandButton, name, left, top, width, height, caption, props...);
}

// Every label in the program sits on black, so BackColor defaults to it here
// and a row names it only where it differs.
template <class... P>
constexpr ControlDescription label(std::string_view name, int left, int top, int width, int height,
                                   Caption caption, P... props) {
    return detail::make(Kind::Label, name, left, top, width, height, caption, BackColor{black},
                        props...);
}

template <class... P>
constexpr ControlDescription line(std::string_view name, int x1, int y1, int x2, int y2,
                                  P... props) {
    ControlDescription c = detail::make(Kind::Line, name, x1, y1, 0, 0, {}, props...);
    c.endX = x2;
    c.endY = y2;
    return c;
}

template <class... P>
constexpr ControlDescription shape(std::string_view name, int left, int top, int width, int height,
                                   P... props) {
    return detail::make(Kind::Shape, name, left, top, width, height, {}, props...);
}

template <class... P>
constexpr ControlDescription image(std::string_view name, int left, int top, int width, int height,
                                   P... props) {
    return detail::make(Kind::Image, name, left, top, width, height, {}, props...);
}

template <class... P>
constexpr ControlDescription ole(std::string_view name, int left, int top, int width, int height,
                                 P... props) {
    return detail::make(Kind::OLE, name, left, top, width, height, {}, props...);
}

} // namespace quillora::ui
