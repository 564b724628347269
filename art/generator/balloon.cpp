// The question balloon as shapes, for launchers that draw the program's icon
// at 48 to 256 pixels and for the scalable icon. The motif is the one of the
// 32 x 32 window icon, in its units: the same circle and tail, a grey shadow
// to the lower right, an outline that is grey on the upper-left half and
// black elsewhere, and a blue question mark with its dot apart. Here the
// edges are smoothed by sampling each pixel many times instead of being set
// pixel by pixel, and the SVG document states the same shapes, so a
// renderer of it draws what the PNGs show.

#include "images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <vector>

namespace quillora::artgen {
namespace {

struct Point {
    double x, y;
};
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double length(Point a) { return std::sqrt(dot(a, a)); }

double segmentDistance(Point p, Point a, Point b) {
    const Point ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - (a + t * ab));
}

// An arc of a circle, from `from` round to `to` in the direction of rising
// angle, which on the screen (y pointing down) is clockwise; `longWay` when
// it turns through more than half a circle.
struct Arc {
    Point centre;
    double radius;
    Point from, to;
    bool longWay;

    bool spans(Point p) const {
        const Point d = p - centre, a = from - centre, b = to - centre;
        if (!longWay)
            return cross(a, d) >= 0 && cross(d, b) >= 0;
        // Everything but the short way round from `to` back to `from`.
        return !(cross(b, d) > 0 && cross(d, a) > 0);
    }
    double distance(Point p) const {
        if (spans(p))
            return std::fabs(length(p - centre) - radius);
        return std::min(length(p - from), length(p - to));
    }
};

// The convex hull of a few points, in order round it.
std::vector<Point> hull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> h(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(h[k - 1] - h[k - 2], points[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 1] - h[k - 2], points[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = points[i];
    }
    h.resize(k - 1);
    return h;
}

// Where the segment from a (inside the circle) to b (outside) leaves it.
Point leaveCircle(Point a, Point b, Point c, double r) {
    const Point d = b - a, f = a - c;
    const double qa = dot(d, d), qb = 2 * dot(f, d), qc = dot(f, f) - r * r;
    const double t = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
    return a + t * d;
}

// Widths and offsets, in 32 x 32 units.
constexpr double kOutline = 1.0; // the balloon's outline, centred on its edge
constexpr double kShadow = 3.0;  // how far the shadow reaches down and right
constexpr double kStroke = 3.0;  // the question mark's stroke
constexpr double kDotRadius = 1.7;
// The part of the 32 x 32 units that a drawing shows, a little larger than
// the icon itself so that the outline at the top and the shadow under the
// tail are not cut off.
constexpr double kViewLeft = -2.0, kViewTop = -1.25, kViewSize = 36.0;

// The half of a circle whose points face the upper left: from the lower left
// round to the upper right.
Arc upperLeftHalf(Point c, double r) {
    const double k = r * std::numbers::sqrt2 / 2;
    return {c, r, c + Point{-k, k}, c + Point{k, -k}, false};
}

struct Shapes {
    Point centre{balloon::centreX, balloon::centreY};
    double radius = balloon::radius;
    Point tailLeft{balloon::tailLeftX, balloon::tailLeftY};
    Point tailRight{balloon::tailRightX, balloon::tailRightY};
    Point tip{balloon::tailTipX, balloon::tailTipY};
    // Where the tail's sides cross the circle; between them the circle runs
    // inside the tail and is no edge of the balloon.
    Point joinLeft = leaveCircle(tailLeft, tip, centre, radius);
    Point joinRight = leaveCircle(tailRight, tip, centre, radius);
    // The balloon's edge: the circle the long way round, from where the
    // tail's left side leaves it to where its right side does, then the two
    // sides of the tail.
    Arc rim{centre, radius, joinLeft, joinRight, true};
    // The upper-left half of the circle, from the lower left round to the
    // upper right, which is outlined in grey.
    Arc lit = upperLeftHalf(centre, radius);
    // The question mark: a hook round a centre above the middle, then a
    // short stroke down to where the stem ends; the dot below, apart.
    Point hookCentre{15.0, 10.0};
    double hookRadius = 3.5;
    Point hookStart = hookCentre + hookRadius * Point{-1.0, 0.0};
    // About 40 degrees below the right-hand end of the centre line.
    Point hookEnd = hookCentre + hookRadius * Point{0.765, 0.644};
    Point stemEnd{15.5, 14.0};
    Point dot{15.5, 18.5};
    // The shadow of the tail: the tail swept down and right.
    std::vector<Point> shadowTail =
        hull({tailLeft, tailRight, tip, tailLeft + Point{kShadow, kShadow},
              tailRight + Point{kShadow, kShadow}, tip + Point{kShadow, kShadow}});

    bool inBalloon(Point p) const { return length(p - centre) <= radius || insideTail(p); }
    bool insideTail(Point p) const {
        const double a = cross(tailRight - tailLeft, p - tailLeft);
        const double b = cross(tip - tailRight, p - tailRight);
        const double c = cross(tailLeft - tip, p - tip);
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    }
    double edgeDistance(Point p) const {
        return std::min({rim.distance(p), segmentDistance(p, joinLeft, tip),
                         segmentDistance(p, tip, joinRight)});
    }
    // The balloon with its outline, moved by up to kShadow to the lower
    // right: round the circle that is a stroke along the move, round the
    // tail the hull of the tail and its moved copy.
    bool inShadow(Point p) const {
        if (segmentDistance(p, centre, centre + Point{kShadow, kShadow}) <= radius + kOutline / 2)
            return true;
        bool inside = true;
        double nearest = 1e9;
        for (std::size_t i = 0; i < shadowTail.size(); ++i) {
            const Point a = shadowTail[i], b = shadowTail[(i + 1) % shadowTail.size()];
            if (cross(b - a, p - a) < 0)
                inside = false;
            nearest = std::min(nearest, segmentDistance(p, a, b));
        }
        return inside || nearest <= kOutline / 2;
    }
    bool inQuestion(Point p) const {
        const Arc hook{hookCentre, hookRadius, hookStart, hookEnd, true};
        return hook.distance(p) <= kStroke / 2 ||
               segmentDistance(p, hookEnd, stemEnd) <= kStroke / 2 || length(p - dot) <= kDotRadius;
    }
};

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kBlack{0, 0, 0}, kGrey{0x80, 0x80, 0x80}, kWhite{0xFF, 0xFF, 0xFF},
    kBlue{0, 0, 0xFF};

// The colour at one point, painted back to front; false where nothing is.
bool colourAt(const Shapes& s, Point p, Colour& out) {
    bool painted = false;
    if (s.inShadow(p)) {
        out = kGrey;
        painted = true;
    }
    const double edge = s.edgeDistance(p);
    if (s.inBalloon(p) || edge <= kOutline / 2) {
        out = edge > kOutline / 2 ? kWhite : s.lit.distance(p) <= kOutline / 2 ? kGrey : kBlack;
        painted = true;
    }
    if (s.inQuestion(p)) {
        out = kBlue;
        painted = true;
    }
    return painted;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}
std::string point(Point p) {
    std::string text = number(p.x);
    text += ',';
    text += number(p.y);
    return text;
}

// Appends the pieces in turn.
template <class... Pieces> void put(std::string& out, const Pieces&... pieces) {
    (out.append(std::string_view(pieces)), ...);
}

} // namespace

RgbaImage drawSmoothBalloon(int size) {
    const Shapes shapes;
    RgbaImage img{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    // Eight by eight samples a pixel give each edge pixel one of 65 levels of
    // coverage.
    constexpr int kSamples = 8;
    const double unit = kViewSize / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{kViewLeft + (x + (sx + 0.5) / kSamples) * unit,
                                  kViewTop + (y + (sy + 0.5) / kSamples) * unit};
                    Colour c{};
                    if (!colourAt(shapes, p, c))
                        continue;
                    ++covered;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            const std::size_t at = static_cast<std::size_t>((y * size + x) * 4);
            if (covered == 0)
                continue;
            constexpr unsigned all = kSamples * kSamples;
            img.rgba[at] = static_cast<std::uint8_t>((r + covered / 2) / covered);
            img.rgba[at + 1] = static_cast<std::uint8_t>((g + covered / 2) / covered);
            img.rgba[at + 2] = static_cast<std::uint8_t>((b + covered / 2) / covered);
            img.rgba[at + 3] = static_cast<std::uint8_t>((covered * 255 + all / 2) / all);
        }
    return img;
}

std::string balloonSvg() {
    const Shapes s;
    const std::string outline = number(kOutline), radius = number(s.radius);
    const std::string hook = number(s.hookRadius);
    std::string svg;
    put(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"",
        number(kViewLeft), " ", number(kViewTop), " ", number(kViewSize), " ", number(kViewSize),
        "\">\n");
    put(svg, "  <title>Quillora</title>\n");
    // The shadow: the circle swept down and right, the tail swept likewise.
    put(svg, "  <g fill=\"#808080\" stroke=\"#808080\" stroke-linejoin=\"round\">\n");
    put(svg, "    <line x1=\"", number(s.centre.x), "\" y1=\"", number(s.centre.y), "\" x2=\"",
        number(s.centre.x + kShadow), "\" y2=\"", number(s.centre.y + kShadow),
        "\" stroke-width=\"", number(2 * s.radius + kOutline), "\" stroke-linecap=\"round\"/>\n");
    put(svg, "    <polygon points=\"");
    for (std::size_t i = 0; i < s.shadowTail.size(); ++i)
        put(svg, i == 0 ? "" : " ", point(s.shadowTail[i]));
    put(svg, "\" stroke-width=\"", outline, "\"/>\n");
    put(svg, "  </g>\n");
    // The balloon: white, outlined in black, then grey over the upper-left
    // half of the circle.
    put(svg, "  <path d=\"M", point(s.joinRight), " A", radius, ",", radius, " 0 1 0 ",
        point(s.joinLeft), " L", point(s.tip), " Z\" fill=\"#ffffff\" stroke=\"#000000\"",
        " stroke-width=\"", outline, "\" stroke-linejoin=\"round\"/>\n");
    put(svg, "  <path d=\"M", point(s.lit.from), " A", radius, ",", radius, " 0 0 1 ",
        point(s.lit.to), "\" fill=\"none\" stroke=\"#808080\" stroke-width=\"", outline, "\"/>\n");
    // The question mark.
    put(svg, "  <path d=\"M", point(s.hookStart), " A", hook, ",", hook, " 0 1 1 ",
        point(s.hookEnd), " L", point(s.stemEnd), "\" fill=\"none\" stroke=\"#0000ff\"",
        " stroke-width=\"", number(kStroke),
        "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n");
    put(svg, "  <circle cx=\"", number(s.dot.x), "\" cy=\"", number(s.dot.y), "\" r=\"",
        number(kDotRadius), "\" fill=\"#0000ff\"/>\n");
    put(svg, "</svg>\n");
    return svg;
}

} // namespace quillora::artgen
