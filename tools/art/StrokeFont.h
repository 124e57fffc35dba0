#pragma once

#include <string>
#include <string_view>

#include "Colour.h"

// The rounded stroke lettering of logos and badges: each glyph is a centre line in a box 100
// units high, drawn with round caps and joins, so the lettering needs no font file.
namespace strokefont {

// Width of text in glyph units (100 = the glyph height), gaps included.
double width(std::string_view text, double gap = 30);
// Markup that draws text with its top-left corner at (x, y), glyphs `height` pixels high, with a
// stroke of `weight` pixels. Unknown characters are skipped.
std::string draw(std::string_view text, double x, double y, double height, const Colour& colour,
                 double weight, double gap = 30, std::string_view extra = "");
// The same, centred on (cx, cy).
std::string drawCentred(std::string_view text, double cx, double cy, double height,
                        const Colour& colour, double weight, double gap = 30,
                        std::string_view extra = "");

}  // namespace strokefont
