#pragma once

#include <string>
#include <vector>

#include "tools/pack/Image.h"

// Where and how to draw one picture; design units, y up, like the game's nodes.
struct Placement {
    double x = 0, y = 0;   // anchor point position
    double anchorX = 0.5;  // anchor inside the content, 0..1
    double anchorY = 0.5;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;                     // degrees, clockwise as the game's nodes turn
    double opacity = 1;                      // 0..1
    double tintR = 1, tintG = 1, tintB = 1;  // colour multiplied in
};

// A picture cut from a sheet (or a whole image), with its untrimmed size.
struct Picture {
    const Image* image = nullptr;    // the sheet or standalone image
    int x = 0, y = 0, w = 0, h = 0;  // trimmed rectangle in the image, origin top-left
    int sourceW = 0, sourceH = 0;    // untrimmed (content) size
    int offsetX = 0, offsetY = 0;    // trimmed centre minus source centre, y up
};

// An RGBA canvas in design units (1 unit = 1 pixel) that pictures are composited onto.
class Canvas {
public:
    Canvas(int width, int height, std::uint32_t rgb);

    // Draws the picture with bilinear sampling and straight-alpha "over" blending.
    void draw(const Picture& p, const Placement& at);
    // Draws UTF-8 text centred on (x, y) (design units, y up) in the font at `size`, with an
    // optional outline of the text colour.
    void text(const std::string& fontFile, const std::string& s, double x, double y, int size,
              std::uint32_t rgb, int outline = 0);
    void fill(int x, int y, int w, int h, std::uint32_t rgb);  // image coordinates, y down
    bool save(const std::string& file) const { return image_.save(file); }
    int width() const { return image_.width; }
    int height() const { return image_.height; }

private:
    void blend(int x, int y, const double rgba[4]);

    Image image_;  // the pixels, row 0 at the top
};
