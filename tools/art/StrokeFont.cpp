/*
 * Turns text into SVG stroke paths using a small table of centre lines. Measuring and drawing look
 * characters up the same way and both skip unknown ones, so the measured width agrees with the
 * layout. Positions are worked out in glyph units, and one scaled group around all the glyphs
 * converts them to pixels.
 */
#include "StrokeFont.h"

#include "Svg.h"

namespace strokefont {
namespace {

struct Glyph {
    char c;         // the character drawn
    double width;   // advance without the gap, in glyph units
    const char* d;  // centre-line path in a box 100 units high, y down
};

// Upper-case letters, digits and the few signs the art writes.
constexpr Glyph kGlyphs[] = {
    {'A', 64, "M0 100 L32 0 L64 100 M13 64 H51"},
    {'G', 66, "M58 16 A33 50 0 1 0 66 62 V56 H40"},
    {'I', 0, "M0 0 V100"},
    {'L', 48, "M0 0 V100 H48"},
    {'M', 72, "M0 100 V0 L36 62 L72 0 V100"},
    {'N', 58, "M0 100 V0 L58 100 V0"},
    {'O', 66, "M33 0 A33 50 0 1 0 33 100 A33 50 0 1 0 33 0 Z"},
    {'R', 56, "M0 100 V0 H28 A25 25 0 0 1 28 50 H0 M24 50 L56 100"},
    {'T', 62, "M0 0 H62 M31 0 V100"},
    {'V', 62, "M0 0 L31 100 L62 0"},
    {'E', 48, "M48 0 H0 V100 H48 M0 50 H40"},
    {'S', 54, "M50 14 C40 -4 4 -4 4 24 C4 52 52 44 52 74 C52 104 10 104 2 84"},
    {'0', 52, "M26 0 A26 50 0 1 0 26 100 A26 50 0 1 0 26 0 Z"},
    {'1', 30, "M4 20 L28 0 V100"},
    {'2', 52, "M4 24 C6 -6 48 -6 48 26 C48 52 14 70 2 100 H50"},
    {'6', 54,
     "M46 8 C24 -4 4 20 4 60 C4 90 18 100 28 100 C42 100 52 88 52 72 C52 54 40 44 28 44 "
     "C16 44 6 52 4 62"},
    {'+', 44, "M0 50 H44 M22 28 V72"},
    {'x', 40, "M0 36 L40 100 M40 36 L0 100"},
    {'@', 100, "M50 0 A50 50 0 1 0 50 100 A50 50 0 1 0 50 0 Z M68 36 A24 24 0 1 0 68 64"},
    {' ', 20, ""},
};

// The match is case-sensitive: 'x' is found but 'X' is not. The result points into the static
// table, or is null for a character without a glyph.
const Glyph* find(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

}  // namespace

double width(std::string_view text, double gap) {
    double w = 0;
    int n = 0;
    for (char c : text) {
        if (const Glyph* g = find(c)) {
            w += g->width;
            ++n;
        }
    }
    // Gaps stand only between known glyphs: "LT" with a gap of 30 gives 48 + 62 + 30 = 140. The
    // test for n keeps text without known glyphs at 0 instead of minus one gap.
    return n > 0 ? w + gap * (n - 1) : 0;
}

std::string draw(std::string_view text, double x, double y, double height, const Colour& colour,
                 double weight, double gap, std::string_view extra) {
    // The height must not be zero, since the stroke weight is divided by this scale below.
    const double s = height / 100.0;
    std::string inner;
    double ox = 0;
    for (char c : text) {
        const Glyph* g = find(c);
        if (!g) continue;
        // A space has an empty path, so it only advances the position.
        if (*g->d) {
            // The group's scale also shrinks strokes, so the weight is divided by it first: at
            // height 50 a weight of 6 becomes 12 units and is drawn 6 pixels wide.
            inner += stroke(g->d, colour, weight / s, "transform=\"translate(" + num(ox) + ",0)\"");
            inner += '\n';
        }
        ox += g->width + gap;
    }
    // The group already has a transform, so extra must not contain another one; a repeated
    // attribute is invalid XML.
    return group(inner, "transform=\"translate(" + num(x) + "," + num(y) + ") scale(" + num(s) +
                            ")\" " + std::string(extra));
}

std::string drawCentred(std::string_view text, double cx, double cy, double height,
                        const Colour& colour, double weight, double gap, std::string_view extra) {
    // Converts glyph units to pixels: 140 units at height 50 are 70 pixels, so drawing starts 35
    // left of cx.
    const double w = width(text, gap) * height / 100.0;
    return draw(text, cx - w / 2, cy - height / 2, height, colour, weight, gap, extra);
}

}  // namespace strokefont
