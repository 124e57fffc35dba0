#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Image.h"

struct _TTF_Font;

namespace engine {

// Where each line of a multi-line text sits within the label's width.
enum class TextHAlignment { Left, Center, Right };

// Everything that decides a label's picture: two equal looks rasterise to the same pixels,
// so a picture made ahead (or on another thread) can stand in for the label's own.
struct TextLook {
    std::string text;                                 // UTF-8, lines split at '\n'
    std::string fontFile;                             // as given to the label
    int fontSize = 0;                                 // pixels
    int outline = 0;                                  // outline width, pixels; 0: none
    Color4B textColor{255, 255, 255, 255};            // glyph colour
    Color4B outlineColor{0, 0, 0, 255};               // outline colour
    TextHAlignment alignment = TextHAlignment::Left;  // line placement
    Size dimensions{};                                // fixed box; zero: fit the text
    float lineHeight = -1;                            // < 0: the font's line skip

    bool operator==(const TextLook&) const = default;
    bool operator<(const TextLook& other) const;
};

// The lines of a text and the box they fill.
struct TextLayout {
    std::vector<std::string> lines;  // the text split at '\n'
    std::vector<int> lineWidths;     // fill width of each line, pixels
    float lineHeight = 0;            // distance between the tops of consecutive lines
    Size size;                       // the label's content size
};

// Measures the text in `fill` (the look's font without outline; null measures nothing).
TextLayout layoutText(const TextLook& look, _TTF_Font* fill);
// The same into `layout`, reusing its lines' storage: a label whose text changes to one of
// no more lines, each no longer than before, measures without allocating.
void layoutText(const TextLook& look, _TTF_Font* fill, TextLayout& layout);

// The text drawn into premultiplied RGBA pixels of the layout's size: the outline (drawn with
// `outlineFont`, the same font with the look's outline set) beneath the fill. Any thread, as
// long as no other thread uses the same fonts at the same time.
TexturePixels rasteriseText(const TextLook& look, const TextLayout& layout, _TTF_Font* fill,
                            _TTF_Font* outlineFont);
// The same into `pixels`, whose storage is reused when it is large enough.
void rasteriseText(const TextLook& look, const TextLayout& layout, _TTF_Font* fill,
                   _TTF_Font* outlineFont, TexturePixels& pixels);

}  // namespace engine
