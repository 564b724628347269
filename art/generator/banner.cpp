// The banner: a red badge ellipse on black with the program's title across
// it. Every pixel is sampled at 4 x 4 points; each point takes one of five
// paint colours, and the pixel gets the mix of its two commonest paints in a
// few fixed steps. Only paints that meet along an edge of the design are
// mixed; elsewhere the commoner paint wins. That keeps the anti-aliased edges
// smooth while the picture holds a small, fixed set of colours: the five
// paints and the nineteen mixes of the table below.

#include "images.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quillora::artgen {
namespace {

enum Paint : int { PBlack, PDarkRed, PRed, POrange, PYellow, PaintCount };
constexpr std::array<std::uint32_t, PaintCount> kPaint = {0x000000, 0xB30000, 0xFF0000, 0xFFB300,
                                                          0xFFFF00};

struct Pt {
    double x, y;
};

// A pen stroke: a polyline drawn with a round pen, so ends and joints come
// out soft.
struct Stroke {
    std::vector<Pt> points;
    double radius;
};

struct Letter {
    std::vector<Stroke> strokes;
    bool firstPart; // drawn in red; the rest is orange-yellow
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

constexpr double kPen = 2.0;   // pen radius, so strokes are four pixels wide
constexpr double kTop = 13.0;  // centre line of capitals and ascenders
constexpr double kMid = 20.0;  // centre line of the lower-case letters' tops
constexpr double kBase = 31.0; // centre line of the baseline
constexpr double kSlant = 0.1; // the lettering leans right, as handwriting does

constexpr double kPi = 3.14159265358979323846;

std::vector<Pt> arc(double cx, double cy, double rx, double ry, double fromDeg, double toDeg) {
    std::vector<Pt> pts;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / steps) * kPi / 180.0;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

std::vector<Pt> curve(Pt a, Pt control, Pt b) {
    std::vector<Pt> pts;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        pts.push_back({u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                       u * u * a.y + 2 * u * t * control.y + t * t * b.y});
    }
    return pts;
}

// A downstroke that ends in a small flick to the right at the baseline.
std::vector<Pt> stem(double x, double top) {
    std::vector<Pt> pts = {{x, top}, {x, kBase - 2.5}};
    const std::vector<Pt> hook = curve({x, kBase - 2.5}, {x, kBase}, {x + 3.0, kBase - 0.6});
    pts.insert(pts.end(), hook.begin() + 1, hook.end());
    return pts;
}

// The shapes of the title's letters, from a local x of 0, and their widths.
struct Shape {
    std::vector<Stroke> strokes;
    double width;
};

Shape letterShape(char c) {
    switch (c) {
    case 'Q':
        // The bowl stops short of the baseline so that the tail, which
        // crosses its lower right, shows below it.
        return {{{arc(19, 21, 19, 8, 0, 360), kPen},
                 {curve({21, 24.5}, {28, 30.5}, {39, kBase}), kPen}},
                37};
    case 'u': {
        std::vector<Pt> bowl = {{0, kMid}};
        const std::vector<Pt> bottom = arc(11, 25.5, 11, kBase - 25.5, 180, 0);
        bowl.insert(bowl.end(), bottom.begin(), bottom.end());
        bowl.push_back({22, kMid});
        return {{{bowl, kPen}, {stem(22, kMid), kPen}}, 25};
    }
    case 'i':
        return {{{stem(1, kMid), kPen}, {{{1.6, 14.2}, {1.6, 14.2}}, 2.3}}, 4};
    case 'l':
        return {{{stem(1, kTop), kPen}}, 4};
    case 'o':
        return {{{arc(12, 25.5, 12, kBase - 25.5, 0, 360), kPen}}, 24};
    case 'r':
        return {
            {{{{0, kMid}, {0, kBase}}, kPen}, {curve({0, 25}, {2, kMid}, {14, kMid + 0.6}), kPen}},
            14};
    case 'a':
        return {{{arc(10.5, 25.5, 10.5, kBase - 25.5, 0, 360), kPen}, {stem(21, kMid), kPen}}, 24};
    default:
        return {{}, 0};
    }
}

// Lays the title out so that its ink runs from x 48 to x 260.
std::vector<Letter> layoutTitle() {
    constexpr std::string_view title = "Quillora";
    constexpr double inkLeft = 48, inkRight = 260;
    std::vector<Shape> shapes;
    double widths = 0;
    for (char c : title) {
        shapes.push_back(letterShape(c));
        widths += shapes.back().width;
    }
    const double gap =
        (inkRight - inkLeft - 2 * kPen - widths) / static_cast<double>(title.size() - 1);
    std::vector<Letter> letters;
    double x = inkLeft + kPen;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Letter l;
        l.firstPart = i < 2;
        l.minX = 1e9, l.minY = 1e9, l.maxX = -1e9, l.maxY = -1e9;
        for (Stroke s : shapes[i].strokes) {
            for (Pt& p : s.points) {
                p.x += x + (kBase - p.y) * kSlant;
                l.minX = std::min(l.minX, p.x - s.radius);
                l.maxX = std::max(l.maxX, p.x + s.radius);
                l.minY = std::min(l.minY, p.y - s.radius);
                l.maxY = std::max(l.maxY, p.y + s.radius);
            }
            l.strokes.push_back(std::move(s));
        }
        letters.push_back(std::move(l));
        x += shapes[i].width + gap;
    }
    return letters;
}

bool inStroke(const Stroke& s, double px, double py) {
    const double r2 = s.radius * s.radius;
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
        const Pt a = s.points[i], b = s.points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
        if (ex * ex + ey * ey <= r2)
            return true;
    }
    return false;
}

// The letter whose ink covers the point, or null.
const Letter* letterAt(const std::vector<Letter>& letters, double px, double py) {
    for (const Letter& l : letters) {
        if (px < l.minX || px > l.maxX || py < l.minY || py > l.maxY)
            continue;
        for (const Stroke& s : l.strokes)
            if (inStroke(s, px, py))
                return &l;
    }
    return nullptr;
}

bool inEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    const double u = (px - cx) / rx, v = (py - cy) / ry;
    return u * u + v * v <= 1.0;
}

// The badge spans x 13 to 283 and y 3 to 46 (inclusive pixels).
constexpr double kBadgeCx = 148.5, kBadgeCy = 25.0, kBadgeRx = 135.5, kBadgeRy = 22.0;
constexpr double kRim = 2.6;

Paint badgeAt(double px, double py) {
    if (!inEllipse(px, py, kBadgeCx, kBadgeCy, kBadgeRx, kBadgeRy))
        return PBlack;
    // The fill sits low inside the rim: a black gap shows above it and none
    // below, which makes the badge look raised.
    const double fillTop = 3.0 + kRim + 1.4, fillBottom = 47.0 - kRim;
    const double fillCy = (fillTop + fillBottom) / 2, fillRy = (fillBottom - fillTop) / 2;
    if (inEllipse(px, py, kBadgeCx, fillCy, kBadgeRx - kRim - 0.6, fillRy))
        return PDarkRed;
    if (!inEllipse(px, py, kBadgeCx, kBadgeCy, kBadgeRx - kRim, kBadgeRy - kRim))
        return PRed;
    return PBlack;
}

Paint paintAt(const std::vector<Letter>& letters, double px, double py) {
    constexpr double kEdge = 1.1;   // width of the shading and of the highlights
    constexpr double kShadow = 1.4; // offset of the letters' black drop shadow
    if (const Letter* l = letterAt(letters, px, py)) {
        if (l->firstPart)
            return letterAt(letters, px + kEdge, py + kEdge) ? PRed : PDarkRed;
        return letterAt(letters, px - kEdge, py - kEdge) ? POrange : PYellow;
    }
    if (letterAt(letters, px - kShadow, py - kShadow))
        return PBlack;
    return badgeAt(px, py);
}

// The number of steps from the first paint to the second in which their mix
// is stored (so steps - 1 mixed colours), or 0 where the two are not mixed.
// The badge's outer edge is the longest and smoothest curve and gets the
// finest steps.
int mixSteps(int lo, int hi) {
    constexpr std::array<std::array<int, PaintCount>, PaintCount> steps = {{
        //  black dark red red orange yellow
        {0, 4, 5, 4, 0}, // black
        {0, 0, 4, 0, 4}, // dark red: red letters and the rim; highlight edges
        {0, 0, 0, 0, 0}, // red
        {0, 0, 0, 0, 4}, // orange: highlights
        {0, 0, 0, 0, 0}, // yellow
    }};
    return steps[static_cast<std::size_t>(lo)][static_cast<std::size_t>(hi)];
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int num, int den) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF),
                  cb = static_cast<int>((b >> shift) & 0xFF);
        const int c = (ca * (den - num) + cb * num + den / 2) / den;
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

} // namespace

RgbImage drawBanner() {
    RgbImage img{300, 50, std::vector<std::uint32_t>(300 * 50)};
    const std::vector<Letter> letters = layoutTitle();
    constexpr int kSub = 4;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::array<int, PaintCount> count{};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    ++count[static_cast<std::size_t>(
                        paintAt(letters, x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub))];
            // The two commonest paints, the first in paint order on a tie.
            int first = 0;
            for (int p = 1; p < PaintCount; ++p)
                if (count[static_cast<std::size_t>(p)] > count[static_cast<std::size_t>(first)])
                    first = p;
            int second = first == 0 ? 1 : 0;
            for (int p = 0; p < PaintCount; ++p)
                if (p != first &&
                    count[static_cast<std::size_t>(p)] > count[static_cast<std::size_t>(second)])
                    second = p;
            const int lo = std::min(first, second), hi = std::max(first, second);
            const int nLo = count[static_cast<std::size_t>(lo)],
                      nHi = count[static_cast<std::size_t>(hi)];
            const int steps = mixSteps(lo, hi);
            std::uint32_t colour = kPaint[static_cast<std::size_t>(first)];
            if (steps > 0 && nHi > 0) {
                const int step = (steps * nHi + (nLo + nHi) / 2) / (nLo + nHi);
                colour = mix(kPaint[static_cast<std::size_t>(lo)],
                             kPaint[static_cast<std::size_t>(hi)], step, steps);
            }
            img.pixels[static_cast<std::size_t>(y * img.width + x)] = colour;
        }
    return img;
}

} // namespace quillora::artgen
