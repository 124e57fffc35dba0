/*
 * Assembles an SVG document as text. Gradient and filter calls append a definition to one string
 * and return a reference to it, drawing markup is appended to another, and str() wraps both into
 * the finished file. The free functions keep no state; they only format single elements, which
 * reach the document when the caller passes them to add. Text is inserted without XML escaping, so
 * callers must supply valid attribute values and markup.
 */
#include "Svg.h"

#include <cstdio>

// Formats a number with at most two decimals and no padding: 12.50 becomes "12.5" and 3.00 becomes
// "3". Trimming cannot shorten 100 to 1, because the text is "100.00" and the loop stops at the
// point.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Small negative values such as -0.001 round to "-0.00" and trim to "-0", which is written as
    // plain zero.
    return s == "-0" ? "0" : s;
}

// The order of calls is the paint order, with later markup on top. Returning the document allows
// calls to be chained.
Svg& Svg::add(std::string_view markup) {
    body_ += markup;
    body_ += '\n';
    return *this;
}

// Works on a copy and leaves the document unchanged, so it can be called again after more has been
// added.
std::string Svg::str() const {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width_) +
         "\" height=\"" + std::to_string(height_) + "\" viewBox=\"0 0 " + std::to_string(width_) +
         " " + std::to_string(height_) + "\">\n";
    if (!defs_.empty()) s += "<defs>\n" + defs_ + "</defs>\n";
    s += body_;
    s += "</svg>\n";
    return s;
}

std::string Svg::nextId(std::string_view stem) {
    // One counter serves all stems, so a gradient followed by a shadow gets lg1 and sh2. Every
    // document starts again at 1, so ids are unique only within one document.
    return std::string(stem) + std::to_string(++ids_);
}

static std::string stopList(const std::vector<std::pair<double, Colour>>& stops,
                            const std::vector<double>& opacities) {
    std::string s;
    for (size_t i = 0; i < stops.size(); ++i) {
        s += "<stop offset=\"" + num(stops[i].first) + "\" stop-color=\"" + stops[i].second.str() +
             "\"";
        // The opacity list may be shorter than the stops; a stop without an entry gets no
        // attribute and is fully opaque by SVG's default.
        if (i < opacities.size()) s += " stop-opacity=\"" + num(opacities[i]) + "\"";
        s += "/>";
    }
    return s;
}

std::string Svg::linear(double x1, double y1, double x2, double y2,
                        const std::vector<std::pair<double, Colour>>& stops,
                        const std::vector<double>& opacities) {
    const std::string id = nextId("lg");
    // With userSpaceOnUse the end points are coordinates of the drawing, not fractions of the
    // painted shape, so a gradient has to be placed where its shape is. Each call adds a new
    // definition, even for equal arguments; keep the returned string to share one.
    defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(x1) +
             "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\">" +
             stopList(stops, opacities) + "</linearGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::radial(double cx, double cy, double r,
                        const std::vector<std::pair<double, Colour>>& stops,
                        const std::vector<double>& opacities) {
    const std::string id = nextId("rg");
    // Shapes may reach beyond r: SVG continues the last stop's colour there.
    defs_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + num(cx) +
             "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\">" + stopList(stops, opacities) +
             "</radialGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::shadow(double dy, double blur, double opacity, const Colour& tint) {
    const std::string id = nextId("sh");
    // Blurs the shape's alpha, shifts it down by dy, cuts the tinted flood to that silhouette and
    // merges the original shape on top. The enlarged region gives the blur room, but it is
    // relative to the shape's bounding box: a shape 40 high has 20 above and below. The blur value
    // is a standard deviation, so the visible spread is wider than the number itself.
    defs_ += "<filter id=\"" + id +
             "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
             "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"" +
             num(blur) + "\"/><feOffset dy=\"" + num(dy) +
             "\" result=\"o\"/><feFlood flood-color=\"" + tint.str() + "\" flood-opacity=\"" +
             num(opacity) +
             "\"/><feComposite in2=\"o\" operator=\"in\"/>"
             "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>\n";
    return "url(#" + id + ")";
}

std::string Svg::blur(double radius) {
    const std::string id = nextId("bl");
    // Unlike shadow, this has no merge step, so the blurred result replaces the element that
    // carries it.
    defs_ += "<filter id=\"" + id +
             "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feGaussianBlur "
             "stdDeviation=\"" +
             num(radius) + "\"/></filter>\n";
    return "url(#" + id + ")";
}

std::string rrect(double x, double y, double w, double h, double r, std::string_view fill,
                  std::string_view extra) {
    // Only rx is written; SVG uses the same value for ry, which makes the corners circular.
    return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" rx=\"" + num(r) + "\" fill=\"" + std::string(fill) + "\" " +
           std::string(extra) + "/>";
}

std::string circle(double cx, double cy, double r, std::string_view fill, std::string_view extra) {
    return "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\" fill=\"" +
           std::string(fill) + "\" " + std::string(extra) + "/>";
}

std::string ellipse(double cx, double cy, double rx, double ry, std::string_view fill,
                    std::string_view extra) {
    return "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" +
           num(ry) + "\" fill=\"" + std::string(fill) + "\" " + std::string(extra) + "/>";
}

std::string path(std::string_view d, std::string_view fill, std::string_view extra) {
    return "<path d=\"" + std::string(d) + "\" fill=\"" + std::string(fill) + "\" " +
           std::string(extra) + "/>";
}

std::string stroke(std::string_view d, const Colour& c, double width, std::string_view extra) {
    // The explicit "none" matters because SVG fills paths with black by default, even open ones.
    return "<path d=\"" + std::string(d) + "\" fill=\"none\" stroke=\"" + c.str() +
           "\" stroke-width=\"" + num(width) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" " + std::string(extra) + "/>";
}

std::string group(std::string_view content, std::string_view attrs) {
    // The attributes act on the content as a whole, so a transform here combines with those inside
    // it, as the lettering relies on.
    return "<g " + std::string(attrs) + ">\n" + std::string(content) + "</g>";
}
