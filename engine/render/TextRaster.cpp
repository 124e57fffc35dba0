/*
 * Turns a label's look into pixels in two steps: the text is split into lines and measured into a
 * TextLayout, then each line is rendered with SDL_ttf and blended into a premultiplied RGBA
 * canvas. Rasterising reads line widths, line height and box size from the layout, so the layout
 * must come from the same look and fill font. Fonts belong to the caller, and nothing is kept here
 * between calls.
 */
#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>

namespace engine {

namespace {

auto colourKey(Color4B c) {
    return std::make_tuple(c.r, c.g, c.b, c.a);
}

// make_tuple turns each std::cref into a plain const reference, so comparing looks copies no
// strings, but the key must not outlive its look. A field left out here would make looks differing
// only in it count as the same map key.
auto lookKey(const TextLook& l) {
    return std::make_tuple(std::cref(l.text), std::cref(l.fontFile), l.fontSize, l.outline,
                           colourKey(l.textColor), colourKey(l.outlineColor), l.alignment,
                           l.dimensions.width, l.dimensions.height, l.lineHeight);
}

// Paints a glyph coverage surface in one premultiplied colour over the canvas ("over").
void compositeCoverage(SDL_Surface* coverage, Color4B color, int left, int top, int canvasWidth,
                       int canvasHeight, std::vector<std::uint8_t>& canvas) {
    SDL_Surface* argb = coverage;
    // ARGB8888 puts alpha in the top byte, which the loop relies on. If conversion fails, this
    // surface is simply not drawn.
    if (coverage->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(coverage, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb == nullptr) {
            return;
        }
    }
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int cy = top + y;
        if (cy < 0 || cy >= canvasHeight) {
            continue;
        }
        // The pitch is in bytes and may include padding, so the row is found before casting to
        // pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int cx = left + x;
            if (cx < 0 || cx >= canvasWidth) {
                continue;
            }
            const std::uint32_t cover = row[x] >> 24;
            if (cover == 0) {
                continue;
            }
            // Adding 127 rounds the division: coverage 128 with colour alpha 128 gives (16384 +
            // 127) / 255 = 64.
            const std::uint32_t a = (cover * color.a + 127) / 255;
            std::uint8_t* dst = &canvas[(static_cast<std::size_t>(cy) * canvasWidth + cx) * 4];
            const std::uint32_t keep = 255 - a;
            // The colour is multiplied by its alpha here, keeping the canvas premultiplied: red
            // 200 at a = 64 over an empty pixel stores 50.
            dst[0] = static_cast<std::uint8_t>((color.r * a + dst[0] * keep + 127) / 255);
            dst[1] = static_cast<std::uint8_t>((color.g * a + dst[1] * keep + 127) / 255);
            dst[2] = static_cast<std::uint8_t>((color.b * a + dst[2] * keep + 127) / 255);
            // The kept part is at most 255 - a, so the sum cannot overflow a byte.
            dst[3] = static_cast<std::uint8_t>(a + (dst[3] * keep + 127) / 255);
        }
    }
    SDL_UnlockSurface(argb);
    // Only the converted copy is freed; the caller frees the surface it passed in.
    if (argb != coverage) {
        SDL_FreeSurface(argb);
    }
}

}  // namespace

bool TextLook::operator<(const TextLook& other) const {
    return lookKey(*this) < lookKey(other);
}

TextLayout layoutText(const TextLook& look, TTF_Font* fill) {
    TextLayout layout;
    layoutText(look, fill, layout);
    return layout;
}

void layoutText(const TextLook& look, TTF_Font* fill, TextLayout& layout) {
    const std::string_view text = look.text;
    std::size_t count = 0;
    std::size_t start = 0;
    // Runs at least once, so empty text yields one empty line and count - 1 below cannot wrap. A
    // trailing '\n' adds an empty last line.
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Lines kept from the last layout are overwritten in place, keeping their storage.
        if (count < layout.lines.size()) {
            layout.lines[count].assign(line);
        } else {
            layout.lines.emplace_back(line);
        }
        ++count;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    layout.lines.resize(count);
    layout.lineWidths.resize(count);
    int widest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& line = layout.lines[i];
        int w = 0;
        int h = 0;
        if (fill != nullptr && !line.empty() && TTF_SizeUTF8(fill, line.c_str(), &w, &h) != 0) {
            w = 0;
        }
        layout.lineWidths[i] = w;
        widest = std::max(widest, w);
    }
    layout.lineHeight = look.lineHeight >= 0 ? look.lineHeight
                        : fill != nullptr    ? static_cast<float>(TTF_FontLineSkip(fill))
                                             : 0.0f;
    const float fontHeight = fill != nullptr ? static_cast<float>(TTF_FontHeight(fill)) : 0.0f;
    const float pad = 2.0f * static_cast<float>(look.outline);
    Size size{static_cast<float>(widest) + pad,
              layout.lineHeight * static_cast<float>(count - 1) + fontHeight + pad};
    // Each fixed dimension overrides its own axis only; lines are not rewrapped, and what falls
    // outside is clipped when drawn.
    if (look.dimensions.width > 0) {
        size.width = look.dimensions.width;
    }
    if (look.dimensions.height > 0) {
        size.height = look.dimensions.height;
    }
    layout.size = size;
}

TexturePixels rasteriseText(const TextLook& look, const TextLayout& layout, TTF_Font* fill,
                            TTF_Font* outlineFont) {
    TexturePixels pixels;
    rasteriseText(look, layout, fill, outlineFont, pixels);
    return pixels;
}

void rasteriseText(const TextLook& look, const TextLayout& layout, TTF_Font* fill,
                   TTF_Font* outlineFont, TexturePixels& pixels) {
    const int outline = look.outline;
    const int width = std::max(1, static_cast<int>(std::ceil(layout.size.width)));
    const int height = std::max(1, static_cast<int>(std::ceil(layout.size.height)));
    // Drawn straight into the premultiplied RGBA8888 pixels a texture takes: the canvas is
    // the upload.
    pixels.width = width;
    pixels.height = height;
    pixels.format = PixelFormat::RGBA8888;
    std::vector<std::uint8_t>& canvas = pixels.bytes;
    canvas.assign(static_cast<std::size_t>(width) * height * 4, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        if (line.empty() || fill == nullptr) {
            continue;
        }
        // Measured widths exclude the outline, so both sides are added before aligning. A line
        // wider than the canvas can get a negative left, which compositeCoverage clips.
        const int lineWidth = layout.lineWidths[i] + 2 * outline;
        int left = 0;
        if (look.alignment == TextHAlignment::Center) {
            left = (width - lineWidth) / 2;
        } else if (look.alignment == TextHAlignment::Right) {
            left = width - lineWidth;
        }
        // Rounding from the line index keeps fractions from accumulating: height 20.4 gives tops
        // 0, 20, 41, 61.
        const int top = static_cast<int>(std::lround(layout.lineHeight * static_cast<float>(i)));
        if (outlineFont != nullptr) {
            if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(outlineFont, line.c_str(), white)) {
                compositeCoverage(drawn, look.outlineColor, left, top, width, height, canvas);
                SDL_FreeSurface(drawn);
            }
        }
        // Drawn after the outline so it lands on top, and shifted by the outline width to sit
        // centred within it.
        if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(fill, line.c_str(), white)) {
            compositeCoverage(drawn, look.textColor, left + outline, top + outline, width, height,
                              canvas);
            SDL_FreeSurface(drawn);
        }
    }
}

}  // namespace engine
