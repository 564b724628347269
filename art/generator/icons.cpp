// The three icons: the question balloon, the information balloon and the
// web-page sheet of the example objects. Shapes are laid out in the units of
// the 32 x 32 image and tested at each pixel's centre, so the 16 x 16 image
// follows the same geometry at half the scale; the glyphs, which would turn
// to mush if scaled, are drawn pixel by pixel for each size.

#include "images.h"

#include <cmath>
#include <string_view>

namespace quillora::artgen {
namespace {

struct Grid {
    int size;
    std::vector<std::uint8_t> on;
    explicit Grid(int s) : size(s), on(static_cast<std::size_t>(s * s), 0) {}
    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size &&
               on[static_cast<std::size_t>(y * size + x)] != 0;
    }
    void put(int x, int y) { on[static_cast<std::size_t>(y * size + x)] = 1; }
};

// Fills a grid with the pixels whose centres pass the test, given in 32 x 32
// units.
template <class Test> Grid rasterise(int size, Test test) {
    Grid g(size);
    const double unit = 32.0 / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (test((x + 0.5) * unit, (y + 0.5) * unit))
                g.put(x, y);
    return g;
}

// Whether point (px, py) lies inside the triangle a-b-c.
bool inTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                double cy) {
    const auto side = [&](double x1, double y1, double x2, double y2) {
        return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    };
    const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool hasOutsideNeighbour(const Grid& g, int x, int y) {
    return !g.get(x - 1, y) || !g.get(x + 1, y) || !g.get(x, y - 1) || !g.get(x, y + 1);
}

// Draws a glyph given as rows of text ('#' is a pixel) with its top-left
// corner at (left, top).
void drawRows(IconImage& img, int left, int top, std::initializer_list<std::string_view> rows,
              std::uint8_t colour) {
    int y = top;
    for (std::string_view row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            if (row[i] == '#')
                img.set(left + static_cast<int>(i), y, colour);
        ++y;
    }
}

// The balloon's circle and tail, in 32 x 32 units.
constexpr double kCx = balloon::centreX, kCy = balloon::centreY, kRadius = balloon::radius;

bool inDisc(double x, double y) {
    return (x - kCx) * (x - kCx) + (y - kCy) * (y - kCy) <= kRadius * kRadius;
}
bool inTail(double x, double y) {
    using namespace balloon;
    return inTriangle(x, y, tailLeftX, tailLeftY, tailRightX, tailRightY, tailTipX, tailTipY);
}

// The blue glyph of the 32 pixel balloon.
void drawLargeGlyph(IconImage& img, Glyph glyph) {
    if (glyph == Glyph::Question)
        drawRows(img, 10, 5,
                 {
                     "...####...",
                     ".########.",
                     "###....###",
                     "###....###",
                     ".......###",
                     "......###.",
                     ".....###..",
                     "....###...",
                     "....###...",
                     "....###...",
                     "..........",
                     "..........",
                     "....###...",
                     "....###...",
                     "....###...",
                 },
                 Blue);
    else
        drawRows(img, 11, 4,
                 {
                     "..###....",
                     ".#####...",
                     ".#####...",
                     ".#####...",
                     "..###....",
                     ".........",
                     "#####....",
                     "..###....",
                     "..###....",
                     "..###....",
                     "..###....",
                     "..###....",
                     "..###....",
                     "#######..",
                     "#######..",
                 },
                 Blue);
}

// The blue glyph of the 16 pixel balloon.
void drawSmallGlyph(IconImage& img, Glyph glyph) {
    if (glyph == Glyph::Question)
        drawRows(img, 5, 2,
                 {
                     ".###.",
                     "##.##",
                     "...##",
                     "..##.",
                     "..#..",
                     ".....",
                     "..#..",
                 },
                 Blue);
    else
        drawRows(img, 6, 2,
                 {
                     ".#.",
                     "...",
                     "##.",
                     ".#.",
                     ".#.",
                     ".#.",
                     "###",
                 },
                 Blue);
}

void drawGlyph(IconImage& img, Glyph glyph) {
    if (img.size == 32)
        drawLargeGlyph(img, glyph);
    else
        drawSmallGlyph(img, glyph);
}

} // namespace

IconImage drawBalloon(int size, Glyph glyph) {
    IconImage img(size);
    const Grid disc = rasterise(size, inDisc);
    const Grid shape =
        rasterise(size, [](double x, double y) { return inDisc(x, y) || inTail(x, y); });
    const double unit = 32.0 / size;

    // The shadow: the balloon moved down and to the right by up to three
    // pixels (two in the small image), wherever the balloon itself is not.
    const int reach = size == 32 ? 3 : 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (shape.get(x, y))
                continue;
            for (int k = 1; k <= reach; ++k)
                if (shape.get(x - k, y - k)) {
                    img.set(x, y, Grey);
                    break;
                }
        }

    // The body, white inside an outline that is grey where it faces the
    // upper left and black elsewhere, the tail included.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!shape.get(x, y))
                continue;
            if (!hasOutsideNeighbour(shape, x, y)) {
                img.set(x, y, White);
                continue;
            }
            const double nx = (x + 0.5) * unit - kCx, ny = (y + 0.5) * unit - kCy;
            const bool upperLeft = disc.get(x, y) && nx + ny < 0;
            img.set(x, y, upperLeft ? Grey : Black);
        }

    // Silver fills the inner corners of the grey edge's steps, which rounds
    // the upper-left edge off.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!shape.get(x, y) || !hasOutsideNeighbour(shape, x, y))
                continue;
            const std::uint8_t here = img.index[img.at(x, y)];
            if (here != Grey)
                continue;
            const bool stepLeft = !shape.get(x - 1, y) && !shape.get(x, y - 1) &&
                                  shape.get(x - 1, y + 1) && shape.get(x + 1, y - 1);
            if (stepLeft)
                img.set(x, y, Silver);
        }

    drawGlyph(img, glyph);
    return img;
}

namespace {

// The sheet, with its top-right corner folded over.
void drawSheet(IconImage& img) {
    const int size = img.size;
    constexpr double left = 9, right = 27, top = 1, bottom = 31, fold = 7;
    const auto inSheet = [&](double x, double y) {
        return x >= left && x <= right && y >= top && y <= bottom &&
               (x - (right - fold)) <= (y - top);
    };
    const auto inFlap = [&](double x, double y) {
        return x >= right - fold && y <= top + fold && (x - (right - fold)) <= (y - top);
    };
    const Grid sheet = rasterise(size, inSheet);
    const Grid flap = rasterise(size, inFlap);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!sheet.get(x, y))
                continue;
            const bool edge = hasOutsideNeighbour(sheet, x, y);
            if (flap.get(x, y))
                img.set(x, y, edge || hasOutsideNeighbour(flap, x, y) ? Black : Silver);
            else
                img.set(x, y, edge ? Black : White);
        }
}

// The globe over the sheet's left edge: blue, darker towards the lower
// right, with a lit spot at the upper left, crossed by a meridian and the
// equator, and circled by a tilted ring.
void drawGlobe(IconImage& img) {
    const int size = img.size;
    const double unit = 32.0 / size;
    constexpr double gx = 10.5, gy = 19.5, gr = 7.5;
    const auto inGlobe = [&](double x, double y) {
        return (x - gx) * (x - gx) + (y - gy) * (y - gy) <= gr * gr;
    };
    // The ring as an ellipse turned by about twenty degrees; its front half
    // (below the globe's centre line along the ring) passes in front of the
    // globe and its back half behind it.
    constexpr double ca = 0.94, sa = -0.34, ra = 10.5, rb = 3.4;
    const auto ringLocal = [&](double x, double y, double& u, double& v) {
        u = (x - gx) * ca + (y - gy) * sa;
        v = -(x - gx) * sa + (y - gy) * ca;
    };
    const auto inRing = [&](double x, double y) {
        double u, v;
        ringLocal(x, y, u, v);
        const double e = std::sqrt((u / ra) * (u / ra) + (v / rb) * (v / rb));
        return e >= 0.78 && e <= 1.08;
    };
    const Grid globe = rasterise(size, inGlobe);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = (x + 0.5) * unit, py = (y + 0.5) * unit;
            double u, v;
            ringLocal(px, py, u, v);
            const bool ring = inRing(px, py);
            if (globe.get(x, y) && !(ring && v > 0)) {
                const double dx = px - gx, dy = py - gy;
                std::uint8_t c = Blue;
                if (hasOutsideNeighbour(globe, x, y) || dx + dy > 0.75 * gr)
                    c = Navy;
                else if ((dx + 3) * (dx + 3) + (dy + 3) * (dy + 3) < 4.5)
                    c = Aqua;
                else if (size == 32 && // too fine for the small image
                         (std::fabs(dx * 1.0 - dy * 0.25) < 0.6 * unit ||
                          std::fabs(dy + dx * 0.34) < 0.6 * unit))
                    c = Aqua;
                img.set(x, y, c);
            } else if (ring && !(globe.get(x, y) && v < 0)) {
                img.set(x, y, Yellow);
            }
        }
}

} // namespace

IconImage drawWebPage(int size) {
    IconImage img(size);
    drawSheet(img);
    drawGlobe(img);
    return img;
}

} // namespace quillora::artgen
