/*
 * Composites pictures and text onto one opaque image. Both paths end in blend(), which mixes a
 * single straight-alpha colour into a pixel and drops whatever falls outside the image, so callers
 * may run over the edges. Pictures are mapped backwards, from canvas pixel to sheet pixel; text is
 * rasterised by SDL_ttf and copied across. Positions of pictures and text have y up and are
 * flipped to rows here, while fill() and blend() take rows directly.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height, std::uint32_t rgb) : image_(width, height) {
    fill(0, 0, width, height, rgb);
}

// Overwrites instead of blending. The loop bounds clip the rectangle, so one wholly outside the
// image writes nothing.
void Canvas::fill(int x, int y, int w, int h, std::uint32_t rgb) {
    for (int j = std::max(0, y); j < std::min(image_.height, y + h); ++j) {
        for (int i = std::max(0, x); i < std::min(image_.width, x + w); ++i) {
            std::uint8_t* d = image_.at(i, j);
            d[0] = rgb >> 16;
            d[1] = (rgb >> 8) & 255;
            d[2] = rgb & 255;
            d[3] = 255;
        }
    }
}

// The colours in s run 0..255 but s[3] runs 0..1. A value of 200 at alpha 0.5 over 100 gives 150.
void Canvas::blend(int x, int y, const double s[4]) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || s[3] <= 0) return;
    std::uint8_t* d = image_.at(x, y);
    const double a = std::min(1.0, s[3]);
    for (int c = 0; c < 3; ++c) {
        // A tint above 1 can push the sum past 255, so it is clamped before the narrowing cast.
        d[c] = static_cast<std::uint8_t>(std::clamp(s[c] * a + d[c] * (1 - a), 0.0, 255.0));
    }
    d[3] = 255;
}

void Canvas::draw(const Picture& p, const Placement& at) {
    const double rad = at.rotation * M_PI / 180;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // Content space: origin bottom-left of the untrimmed picture, y up. A content point (u, v)
    // lands at P + R(-rotation) * S * ((u, v) - anchor).
    const double ax = at.anchorX * p.sourceW, ay = at.anchorY * p.sourceH;
    // Positive rotation is clockwise with y up: at 90 degrees cs is 0 and sn is 1, so a point one
    // unit right of the anchor lands one unit below it.
    auto toCanvas = [&](double u, double v, double& X, double& Y) {
        const double lx = (u - ax) * at.scaleX, ly = (v - ay) * at.scaleY;
        X = at.x + lx * cs + ly * sn;
        Y = at.y - lx * sn + ly * cs;
    };
    // The trimmed rectangle inside the content.
    const double x0 = (p.sourceW - p.w) / 2.0 + p.offsetX, y0 = (p.sourceH - p.h) / 2.0 + p.offsetY;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (double u : {x0, x0 + p.w}) {
        for (double v : {y0, y0 + p.h}) {
            double X, Y;
            toCanvas(u, v, X, Y);
            minX = std::min(minX, X), maxX = std::max(maxX, X);
            minY = std::min(minY, Y), maxY = std::max(maxY, Y);
        }
    }
    // The loop below divides by both scales.
    if (at.scaleX == 0 || at.scaleY == 0) return;
    const int H = image_.height;
    // Rows count downwards, so maxY gives the first row. The bounding box gets a pixel of margin
    // for the truncation to int; the exact test is the one on u and v.
    for (int py = std::max(0, int(H - maxY) - 1); py <= std::min(H - 1, int(H - minY) + 1); ++py) {
        for (int px = std::max(0, int(minX) - 1); px <= std::min(image_.width - 1, int(maxX) + 1);
             ++px) {
            // Invert the placement for the pixel centre.
            const double X = px + 0.5 - at.x, Y = (H - py - 0.5) - at.y;
            // The transposed rotation undoes the turn. Dividing by a negative scale works too and
            // mirrors the picture.
            const double lx = X * cs - Y * sn, ly = X * sn + Y * cs;
            const double u = lx / at.scaleX + ax - x0, v = ly / at.scaleY + ay - y0;
            if (u < 0 || v < 0 || u >= p.w || v >= p.h) continue;
            // Sheet coordinates, y down, bilinear.
            const double sx = p.x + u - 0.5, sy = p.y + (p.h - v) - 0.5;
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const double fx = sx - ix, fy = sy - iy;
            double acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Clamping to the trimmed rectangle keeps neighbouring pictures on the sheet from
                // bleeding into the edges.
                const int cx = std::clamp(ix + (k & 1), p.x, p.x + p.w - 1);
                const int cy = std::clamp(iy + (k >> 1), p.y, p.y + p.h - 1);
                const double wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const std::uint8_t* s = p.image->at(cx, cy);
                // Colour is weighted by alpha so that transparent texels add none. Half an opaque
                // 200 and half a transparent texel give acc 100 and alpha 0.5, which divides back
                // to 200.
                const double al = s[3] / 255.0 * wgt;
                for (int c = 0; c < 3; ++c) acc[c] += s[c] * al;
                acc[3] += al;
            }
            if (acc[3] <= 0) continue;
            const double out[4] = {acc[0] / acc[3] * at.tintR, acc[1] / acc[3] * at.tintG,
                                   acc[2] / acc[3] * at.tintB, acc[3] * at.opacity};
            blend(px, py, out);
        }
    }
}

void Canvas::text(const std::string& fontFile, const std::string& s, double x, double y, int size,
                  std::uint32_t rgb, int outline) {
    if (s.empty()) return;
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
    if (!font) return;
    const SDL_Color c{Uint8(rgb >> 16), Uint8((rgb >> 8) & 255), Uint8(rgb & 255), 255};
    // An outlined label is its outline with the plain text on top, as the game draws it.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        // An outline enlarges the surface on every side; centring each pass by its own size keeps
        // the two aligned.
        TTF_SetFontOutline(font, pass == 0 ? outline : 0);
        SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), c, 0);
        if (!raw) continue;
        // RGBA32 fixes the byte order as R, G, B, A on any platform, which the indexing below
        // relies on.
        SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const int left = int(x - surf->w / 2.0), top = int(image_.height - y - surf->h / 2.0);
        SDL_LockSurface(surf);
        for (int j = 0; j < surf->h; ++j) {
            // Rows are stepped by pitch because it may be larger than four bytes times the width.
            const auto* row = static_cast<const std::uint8_t*>(surf->pixels) + j * surf->pitch;
            for (int i = 0; i < surf->w; ++i) {
                const double px[4] = {double(row[i * 4]), double(row[i * 4 + 1]),
                                      double(row[i * 4 + 2]), row[i * 4 + 3] / 255.0};
                blend(left + i, top + j, px);
            }
        }
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
    }
    TTF_CloseFont(font);
}
