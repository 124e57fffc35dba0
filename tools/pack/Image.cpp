#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

bool Image::load(const std::string& file, Image& out) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        std::fprintf(stderr, "tl_pack: cannot read %s: %s\n", file.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        std::fprintf(stderr, "tl_pack: cannot convert %s: %s\n", file.c_str(), SDL_GetError());
        return false;
    }
    out = Image(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(out.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

namespace {

// libpng's part of writing: it reports errors by jumping back here, so nothing of the caller
// lives across the jump.
bool writePngRows(png_structp png, png_infop info, FILE* out, int width, int height, bool opaque,
                  const std::uint8_t* pixels) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows: the pictures are drawn art whose long runs the compressor finds on its
    // own, so the files come out smaller than with per-row prediction, and the game decodes
    // them several times faster, no row being rebuilt from the one above.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * (opaque ? 3 : 4);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + y * stride);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool Image::save(const std::string& file) const {
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    std::vector<std::uint8_t> rgb;  // the pixels as stored when the picture is opaque
    if (opaque) {
        rgb.reserve(static_cast<size_t>(width) * height * 3);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "tl_pack: cannot write %s\n", file.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && writePngRows(png, info, out, width, height, opaque,
                                   opaque ? rgb.data() : rgba.data());
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "tl_pack: cannot write %s\n", file.c_str());
    return ok;
}

Bounds opaqueBounds(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.at(x, y)[3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

// One box pass of radius r along a line of n samples spaced `stride` floats apart (4 channels).
void boxLine(const float* in, float* out, int n, int stride, int r) {
    const float norm = 1.0f / (2 * r + 1);
    for (int c = 0; c < 4; ++c) {
        float acc = 0;
        for (int i = -r; i <= r; ++i) acc += in[std::clamp(i, 0, n - 1) * stride + c];
        for (int i = 0; i < n; ++i) {
            out[i * stride + c] = acc * norm;
            acc +=
                in[std::min(i + r + 1, n - 1) * stride + c] - in[std::max(i - r, 0) * stride + c];
        }
    }
}

}  // namespace

Image blurred(const Image& src, double sigma) {
    const int w = src.width, h = src.height;
    // Three box passes of this radius approximate a Gaussian of the given sigma.
    const int r =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1) - 1) / 2)));
    // Blur premultiplied colour so that transparent pixels do not darken the edges.
    std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size());
    for (size_t i = 0; i < a.size(); i += 4) {
        const float al = src.rgba[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) a[i + c] = src.rgba[i + c] * al;
        a[i + 3] = src.rgba[i + 3];
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(&a[static_cast<size_t>(y) * w * 4], &b[static_cast<size_t>(y) * w * 4], w, 4,
                    r);
        for (int x = 0; x < w; ++x) boxLine(&b[x * 4], &a[x * 4], h, w * 4, r);
    }
    Image out(w, h);
    for (size_t i = 0; i < a.size(); i += 4) {
        const float al = a[i + 3];
        for (int c = 0; c < 3; ++c) {
            const float v = al > 0 ? a[i + c] * 255.0f / al : 0;
            out.rgba[i + c] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
        }
        out.rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(al + 0.5f, 0.0f, 255.0f));
    }
    return out;
}
