#pragma once

#include <string>
#include <vector>

#include "Svg.h"

// One picture to rasterise.
struct ArtItem {
    std::string name;  // frame name ("coin.png") or asset path ("textures/box.png")
    bool frame;        // true: packed into a sprite sheet; false: a file of its own
    std::string svg;   // the SVG source
    int margin = 0;    // frames: clear pixels kept around the shape when the sheet is trimmed
};

// A texture made by blurring another one.
struct BlurItem {
    std::string target;  // asset path written
    std::string source;  // asset path blurred
    double radius;       // Gaussian standard deviation in pixels
};

// Everything the art tool makes.
struct ArtSet {
    static constexpr int kSoftMargin = 2;  // clear pixels around a soft frame
    std::vector<ArtItem> items;            // pictures, in the order they were added
    std::vector<BlurItem> blurs;           // blurred copies

    void frame(const std::string& name, const Svg& svg) {
        items.push_back({name, true, svg.str()});
    }
    // A frame drawn rotated: it keeps a clear margin, so that its edges filter smoothly.
    void softFrame(const std::string& name, const Svg& svg) {
        items.push_back({name, true, svg.str(), kSoftMargin});
    }
    void texture(const std::string& path, const Svg& svg) {
        items.push_back({path, false, svg.str()});
    }
};

void addBoardArt(ArtSet& set);
void addButtonArt(ArtSet& set);
void addMenuArt(ArtSet& set);
void addDialogArt(ArtSet& set);

// ---- House style, shared by the art files ----------------------------------------------------

// A raised rounded tile: soft shadow, darker lip below, gradient face and a gloss. The tile's
// face spans (x, y, w, h) when up; pressed, it sinks by most of the lip. Occupies h + lip.
std::string raised(Svg& s, double x, double y, double w, double h, double r, const Colour& face,
                   bool pressed, double lip = 8);
// The face rectangle's top when the tile is pressed or not (where icons go).
double faceTop(double y, bool pressed, double lip = 8);
// A flat card with a soft drop shadow: the look of boxes and panels.
std::string card(Svg& s, double x, double y, double w, double h, double r, const Colour& face,
                 double shadowOpacity = 0.22);
// A glossy coin of radius r.
std::string coin(Svg& s, double cx, double cy, double r);
// A 5 x 5 grid of small dots, centred, with the given step.
std::string dotGrid(double cx, double cy, double step, double r, const Colour& c,
                    double opacity = 1);
