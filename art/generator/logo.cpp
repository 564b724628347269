// The maker's logo: an olive barrel badge on black with the brand name in
// black capitals. It is drawn with hard edges in three palette entries only:
// 0 black, 1 olive and 2 light olive.

#include "images.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quillora::artgen {
namespace {

constexpr std::uint8_t kBlack = 0, kOlive = 1, kLight = 2;
constexpr int kWidth = 172, kHeight = 142;

// The badge spans x 2 to 165 and y 7 to 134 (inclusive pixels); its middle
// band runs from y 33 to 109.
constexpr double kLeft = 2, kRight = 166, kTop = 7, kBandTop = 33, kBandBottom = 110, kBottom = 135;
constexpr double kCentre = (kLeft + kRight) / 2;

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool inEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    const double u = (px - cx) / rx, v = (py - cy) / ry;
    return u * u + v * v <= 1.0;
}

// The brand name's capitals, tested in a letter's own box: w wide and 28 high,
// with strokes six pixels thick.
constexpr double kCapHeight = 28, kStroke = 6;

bool inCapital(char c, double x, double y, double w) {
    constexpr double h = kCapHeight, s = kStroke;
    if (x < 0 || x >= w || y < 0 || y >= h)
        return false;
    switch (c) {
    case 'D': {
        const double bx = w - 12; // where the bowl's curve begins
        const bool outer = x < bx || inEllipse(x, y, bx, h / 2, 12, h / 2);
        const bool inner = x >= s && y >= s && y < h - s &&
                           (x < bx || inEllipse(x, y, bx, h / 2, 12 - s, h / 2 - s));
        return outer && !inner;
    }
    case 'U': {
        const double cy = h - w / 2;
        const bool outer = y < cy || inEllipse(x, y, w / 2, cy, w / 2, w / 2);
        const bool inner =
            x >= s && x < w - s && (y < cy || inEllipse(x, y, w / 2, cy, w / 2 - s, w / 2 - s));
        return outer && !inner;
    }
    case 'V':
        return segmentDistance(x, y, s / 2, 0, w / 2, h - s / 2) <= s / 2 + 0.3 ||
               segmentDistance(x, y, w - s / 2, 0, w / 2, h - s / 2) <= s / 2 + 0.3;
    case 'R': {
        const double bx = w - 9, by = 16; // bowl's curve and the bowl's bottom
        const bool bowl = y < by && (x < bx || inEllipse(x, y, bx, by / 2, 9, by / 2));
        const bool hole = x >= s && y >= s - 1 && y < by - s + 1 &&
                          (x < bx || inEllipse(x, y, bx, by / 2, 9 - s, by / 2 - s + 1));
        const bool stem = x < s;
        const bool leg = segmentDistance(x, y, w - 11, by - 2, w - s / 2, h) <= s / 2 + 0.3;
        return stem || (bowl && !hole) || leg;
    }
    case 'A': {
        const bool legs = segmentDistance(x, y, w / 2, s / 2, s / 2, h) <= s / 2 + 0.3 ||
                          segmentDistance(x, y, w / 2, s / 2, w - s / 2, h) <= s / 2 + 0.3 ||
                          (y < s && std::fabs(x - w / 2) < s / 2 + 1);
        const bool bar = y >= 17 && y < 22 && x > 4 && x < w - 4;
        return legs || bar;
    }
    default:
        return false;
    }
}

void drawBadge(IndexedImage& img) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint8_t c = kBlack;
            if (py >= kBandTop && py < kBandBottom) {
                if (px >= kLeft && px < kRight)
                    c = kOlive;
            } else if (py >= kTop && py < kBottom) {
                // t runs from 0 at the band to 1 at the cap's outer edge.
                const double t = py < kBandTop ? (kBandTop - py) / (kBandTop - kTop)
                                               : (py - kBandBottom) / (kBottom - kBandBottom);
                const double half = (kRight - kLeft) / 2 - 44 * t * t;
                const double spindle = 2 + 14 * (1 - (2 * t - 1) * (2 * t - 1));
                if (std::fabs(px - kCentre) < half)
                    c = std::fabs(px - kCentre) < spindle ? kOlive : kLight;
            }
            img.pixels[static_cast<std::size_t>(y * kWidth + x)] = c;
        }
}

void fill(IndexedImage& img, int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            img.pixels[static_cast<std::size_t>(y * kWidth + x)] = c;
}

void drawName(IndexedImage& img) {
    struct Cap {
        char c;
        double width;
    };
    constexpr std::array<Cap, 5> name = {{{'D', 23}, {'U', 22}, {'V', 24}, {'R', 22}, {'A', 24}}};
    constexpr double gap = 5, markGap = 3, markSize = 13;
    double total = markGap + markSize;
    for (const Cap& cap : name)
        total += cap.width;
    total += gap * (name.size() - 1);
    constexpr double top = 57;
    double left = std::floor(kCentre - total / 2);
    for (const Cap& cap : name) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (inCapital(cap.c, x + 0.5 - left, y + 0.5 - top, cap.width))
                    img.pixels[static_cast<std::size_t>(y * kWidth + x)] = kBlack;
        left += cap.width + gap;
    }
    // The trade-mark sign: a ring with a small R in it, level with the
    // capitals' tops.
    left += markGap - gap;
    const double cx = left + markSize / 2, cy = top + markSize / 2;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= markSize / 2 && d >= markSize / 2 - 1.6)
                img.pixels[static_cast<std::size_t>(y * kWidth + x)] = kBlack;
        }
    constexpr std::array<std::string_view, 7> r = {"###.", "#..#", "#..#", "###.",
                                                   "#.#.", "#..#", "#..#"};
    const int rx = static_cast<int>(cx) - 2, ry = static_cast<int>(cy) - 3;
    for (std::size_t row = 0; row < r.size(); ++row)
        for (std::size_t col = 0; col < r[row].size(); ++col)
            if (r[row][col] == '#')
                img.pixels[static_cast<std::size_t>((ry + static_cast<int>(row)) * kWidth + rx +
                                                    static_cast<int>(col))] = kBlack;
}

} // namespace

IndexedImage drawLogo() {
    IndexedImage img{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight, kBlack)};
    drawBadge(img);
    // Two black bars across the band, each ten pixels high, leaving two
    // pixels of olive at either end.
    fill(img, 4, 36, 163, 45, kBlack);
    fill(img, 4, 97, 163, 106, kBlack);
    drawName(img);
    return img;
}

} // namespace quillora::artgen
