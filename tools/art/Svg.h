#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Colour.h"

// One SVG document under construction: definitions (gradients, filters) and a body, with
// helpers for the shapes the house style is made of. Coordinates are design pixels, y down.
class Svg {
public:
    Svg(int width, int height) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // Appends raw markup to the body.
    Svg& add(std::string_view markup);
    // The finished document.
    std::string str() const;

    // A vertical (or any) linear gradient; returns "url(#id)".
    std::string linear(double x1, double y1, double x2, double y2,
                       const std::vector<std::pair<double, Colour>>& stops,
                       const std::vector<double>& opacities = {});
    // A radial gradient in user space; returns "url(#id)".
    std::string radial(double cx, double cy, double r,
                       const std::vector<std::pair<double, Colour>>& stops,
                       const std::vector<double>& opacities = {});
    // A soft drop shadow under whatever carries it; returns "url(#id)".
    std::string shadow(double dy, double blur, double opacity, const Colour& tint = {0, 0, 0});
    // A plain Gaussian blur; returns "url(#id)".
    std::string blur(double radius);

private:
    std::string nextId(std::string_view stem);

    int width_;         // canvas width in pixels
    int height_;        // canvas height in pixels
    int ids_ = 0;       // counter behind unique definition ids
    std::string defs_;  // <defs> content
    std::string body_;  // drawing content
};

// Shape markup helpers. fill is any SVG paint ("#fff", "url(#g1)", "none").
std::string rrect(double x, double y, double w, double h, double r, std::string_view fill,
                  std::string_view extra = "");
std::string circle(double cx, double cy, double r, std::string_view fill,
                   std::string_view extra = "");
std::string ellipse(double cx, double cy, double rx, double ry, std::string_view fill,
                    std::string_view extra = "");
std::string path(std::string_view d, std::string_view fill, std::string_view extra = "");
// A round-capped, round-joined stroke.
std::string stroke(std::string_view d, const Colour& c, double width, std::string_view extra = "");
std::string group(std::string_view content, std::string_view attrs);
std::string num(double v);
