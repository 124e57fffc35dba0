/*
 * Moves pictures between files and RGBA memory, and measures or blurs their pixels. Both load()
 * and the check in save() decode through SDL_image and convert to one byte order, so buffers can
 * be compared directly. save() encodes in memory and opens the target only once the check has
 * passed, so a failed check leaves an existing file untouched. The bounds and blur functions leave
 * their source unchanged and keep no state between calls.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "PngEncoder.h"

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
    // Assigned only after decoding and conversion have both succeeded, so a failure leaves the
    // caller's picture as it was.
    out = Image(s->w, s->h);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(out.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool Image::save(const std::string& file) const {
    const std::vector<std::uint8_t> png = encodePng(*this);
    // The game must read back exactly these pixels: checked on every file, by the decoder the
    // desktop game uses.
    Image back;
    SDL_Surface* raw =
        IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), /*freesrc=*/1);
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) {
        back = Image(s->w, s->h);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            std::memcpy(back.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(s->w) * 4);
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(raw);
    if (back.width != width || back.height != height || back.rgba != rgba) {
        std::fprintf(stderr, "tl_pack: %s would not read back as the same pixels\n", file.c_str());
        return false;
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    bool ok = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // fclose comes before the old ok in the chain, so the file is closed even after a short write,
    // and an error while flushing still counts.
    ok = out && std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "tl_pack: cannot write %s\n", file.c_str());
    return ok;
}

Bounds opaqueBounds(const Image& img) {
    // Starts inside out, so the first visible pixel sets all four edges. Visible columns 3 to 7
    // give x 3 and width 5.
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
        // The window sum slides: each step adds the sample entering at i + r + 1 and drops the one
        // at i - r. Indexes past an end repeat the edge sample. Dropped samples are read again, so
        // in and out must not overlap.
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
    // Rows go from a to b and columns from b back to a, so each pass ends with its result in a.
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
            // Undoes the premultiplication: colour 200 at alpha 128 is held as about 100.4 and
            // comes back as 200. Zero alpha gives black instead of a division by zero.
            const float v = al > 0 ? a[i + c] * 255.0f / al : 0;
            out.rgba[i + c] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
        }
        out.rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(al + 0.5f, 0.0f, 255.0f));
    }
    return out;
}
