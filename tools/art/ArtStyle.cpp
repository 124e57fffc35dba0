/*
 * Builds composite pieces of artwork (raised buttons, cards, coins and dot grids) as SVG markup
 * strings. Gradients and shadows are registered in the Svg passed in and referenced by id, so the
 * returned markup belongs in that same document, and the caller still has to add it to the body.
 * Layers are joined back to front, because SVG paints later elements over earlier ones.
 */
#include "Art.h"

std::string raised(Svg& s, double x, double y, double w, double h, double r, const Colour& face,
                   bool pressed, double lip) {
    // A pressed face sinks by 70% of the lip: with a lip of 10 it moves down 7 and leaves 3 of the
    // base showing below it.
    const double sink = pressed ? lip * 0.7 : 0;
    const Colour f = pressed ? face.darker(0.06) : face;
    std::string m;
    const std::string sh = s.shadow(pressed ? 2 : 4, pressed ? 3 : 5, 0.25, palette::kBrownDeep);
    m += rrect(x, y + lip, w, h, r, face.darker(0.22).str(), "filter=\"" + sh + "\"") + "\n";
    // The gradient uses absolute coordinates, so it has to move by sink together with the face.
    const std::string g = s.linear(0, y + sink, 0, y + sink + h,
                                   {{0, f.lighter(0.18)}, {0.55, f}, {1, f.darker(0.04)}});
    m += rrect(x, y + sink, w, h, r, g) + "\n";
    // A soft gloss across the upper part of the face.
    const std::string gl = s.linear(0, y + sink, 0, y + sink + h * 0.5,
                                    {{0, Colour{1, 1, 1}}, {1, Colour{1, 1, 1}}}, {0.45, 0});
    // Capping the radius at 0.22 h keeps it just under half of the strip's 0.45 h height.
    m += rrect(x + r * 0.35, y + sink + 3, w - r * 0.7, h * 0.45, std::min(r, h * 0.22), gl) + "\n";
    return m;
}

// Repeats the sink used in raised; the two must change together, or content placed with this value
// drifts off the face.
double faceTop(double y, bool pressed, double lip) {
    return y + (pressed ? lip * 0.7 : 0);
}

std::string card(Svg& s, double x, double y, double w, double h, double r, const Colour& face,
                 double shadowOpacity) {
    const std::string sh = s.shadow(8, 9, shadowOpacity, palette::kBrownDeep);
    const std::string g =
        s.linear(0, y, 0, y + h, {{0, face.lighter(0.3)}, {1, face.darker(0.015)}});
    return rrect(x, y, w, h, r, g, "filter=\"" + sh + "\"") + "\n";
}

std::string coin(Svg& s, double cx, double cy, double r) {
    using namespace palette;
    std::string m;
    // The rim sits 0.08 r lower and the face is only 0.96 r, so for r = 50 a 6 pixel edge shows at
    // the bottom and none at the top.
    m += circle(cx, cy + r * 0.08, r, kGoldDeep.darker(0.12).str()) + "\n";
    const std::string g = s.radial(cx - r * 0.35, cy - r * 0.45, r * 1.5,
                                   {{0, kGold.lighter(0.45)}, {0.6, kGold}, {1, kGoldDeep}});
    m += circle(cx, cy, r * 0.96, g) + "\n";
    m += circle(cx, cy, r * 0.7, "none",
                "stroke=\"" + kGoldDeep.str() + "\" stroke-opacity=\"0.55\" stroke-width=\"" +
                    num(r * 0.08) + "\"") +
         "\n";
    // A four-pointed star, the game's sparkle, embossed in the middle.
    const double a = r * 0.42, b = r * 0.12;
    // The control points lie nearer the centre than the straight line between two tips, which
    // bends the edges inward: for r = 100 the tips are at 42 and the control points at (12, 12),
    // while that line's midpoint is (21, 21).
    m += path("M" + num(cx) + " " + num(cy - a) + " Q" + num(cx + b) + " " + num(cy - b) + " " +
                  num(cx + a) + " " + num(cy) + " Q" + num(cx + b) + " " + num(cy + b) + " " +
                  num(cx) + " " + num(cy + a) + " Q" + num(cx - b) + " " + num(cy + b) + " " +
                  num(cx - a) + " " + num(cy) + " Q" + num(cx - b) + " " + num(cy - b) + " " +
                  num(cx) + " " + num(cy - a) + " Z",
              kCream.str(), "fill-opacity=\"0.9\"") +
         "\n";
    m += ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.14, "#ffffff",
                 "fill-opacity=\"0.55\" transform=\"rotate(-30 " + num(cx - r * 0.35) + " " +
                     num(cy - r * 0.5) + ")\"") +
         "\n";
    return m;
}

std::string dotGrid(double cx, double cy, double step, double r, const Colour& c, double opacity) {
    std::string m;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            m += circle(cx + (j - 2) * step, cy + (i - 2) * step, r, c.str(),
                        "fill-opacity=\"" + num(opacity) + "\"");
        }
    }
    return m + "\n";
}
