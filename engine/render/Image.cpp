#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

std::uint8_t premultiplyChannel(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

// Nearest n-bit value of an 8-bit channel.
std::uint16_t quantise(std::uint8_t value, int maxValue) {
    return static_cast<std::uint16_t>((value * maxValue + 127) / 255);
}

std::uint8_t expand(std::uint16_t value, int maxValue) {
    return static_cast<std::uint8_t>((value * 255 + maxValue / 2) / maxValue);
}

// The dither threshold 0..15 of a pixel: scattered by a hash of its position, so that a dithered
// area keeps its average colour without a regular pattern. (An ordered 4 x 4 pattern beat
// against the sampling grid of a background drawn at a third of its size and showed a lattice.)
int ditherThreshold(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int>(h >> 28);
}

// An n-bit value of an 8-bit channel, dithered by a threshold 0..15: the lower or upper
// neighbour, by how far the value lies between them, so that a gradient becomes a fine pattern
// instead of bands. A value that is exactly one of the format's levels stays that level.
std::uint16_t quantiseAt(std::uint8_t value, int maxValue, int threshold) {
    const std::uint16_t nearest = quantise(value, maxValue);
    if (expand(nearest, maxValue) == value) {
        return nearest;
    }
    const int scaled = value * maxValue;
    const int lower = scaled / 255;
    const int rest = scaled - lower * 255;  // how far past the lower level, in 1/255 of a step
    return static_cast<std::uint16_t>(lower + (rest * 32 > (2 * threshold + 1) * 255 ? 1 : 0));
}

// quantiseAt for every threshold (row) and value of one channel width, looked up per pixel:
// the arithmetic per channel would cost the loader thread several times the plain rounding.
template <int MaxValue>
const std::array<std::array<std::uint8_t, 256>, 16>& quantiseTable() {
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 256>, 16> t{};
        for (int threshold = 0; threshold < 16; ++threshold) {
            for (int v = 0; v < 256; ++v) {
                t[threshold][v] = static_cast<std::uint8_t>(
                    quantiseAt(static_cast<std::uint8_t>(v), MaxValue, threshold));
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied)
    : width_(width), height_(height), premultiplied_(premultiplied), rgba_(std::move(rgba)) {
    SDL_assert(rgba_.size() == static_cast<std::size_t>(width_) * height_ * 4);
}

void Image::holdDecoderFormats() {
    // SDL keeps one shared record per RGB pixel format in a list of its own, made with the first
    // surface of that format and freed with the last. With images decoded on several threads, one
    // thread can make a record and another free it. SDL guards the list with a spinlock of its
    // own, which a thread checker cannot see inside a library it did not instrument, so it
    // reports a race that is none. Taking one more hold on each format the decoders make (PNG and
    // JPEG as 24- or 32-bit, and our RGBA target) before any decoder starts ends that churn, and
    // the false report with it: the records stay in SDL's list until the process ends. Indexed
    // formats are never shared (each surface has its own), so they need no hold.
    static const bool held = [] {
        for (const Uint32 format :
             {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888,
              SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24}) {
            SDL_AllocFormat(format);
        }
        return true;
    }();
    (void)held;
}

std::optional<Image> Image::loadFile(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = "cannot decode '" + path + "': " + IMG_GetError();
        }
        return std::nullopt;
    }
    // ABGR8888 is R, G, B, A in memory order on little- and big-endian machines alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = "cannot convert '" + path + "' to RGBA: " + SDL_GetError();
        }
        return std::nullopt;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&bytes[static_cast<std::size_t>(y) * width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return Image(width, height, std::move(bytes), false);
}

bool Image::savePng(const std::string& path) const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba_.data()), width_, height_,
                                           32, width_ * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        logError(std::string("Image: cannot wrap pixels for '") + path + "': " + SDL_GetError());
        return false;
    }
    // The file is closed here, not by the encoder, so that a write the close finds failed (a
    // full disk: the data sat in a buffer until then) counts as the failure it is.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    bool ok = out != nullptr && IMG_SavePNG_RW(surface, out, 0) == 0;
    if (out != nullptr && SDL_RWclose(out) != 0) ok = false;
    if (!ok) {
        logError(std::string("Image: cannot write '") + path + "': " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

TexturePixels packForUpload(const Image& image, PixelFormat format) {
    TexturePixels out;
    out.width = image.width();
    out.height = image.height();
    out.format = format;
    const int width = out.width;
    const int height = out.height;
    out.bytes.resize(static_cast<std::size_t>(width) * height * bytesPerPixel(format));
    const std::uint8_t* src = image.pixels().data();
    const bool premultiply = !image.premultiplied();
    const auto& levels4 = quantiseTable<15>();
    const auto& levels5 = quantiseTable<31>();
    const auto& levels6 = quantiseTable<63>();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const std::uint8_t a = src[i * 4 + 3];
            std::uint8_t r = src[i * 4 + 0];
            std::uint8_t g = src[i * 4 + 1];
            std::uint8_t b = src[i * 4 + 2];
            if (premultiply) {
                r = premultiplyChannel(r, a);
                g = premultiplyChannel(g, a);
                b = premultiplyChannel(b, a);
            }
            if (format == PixelFormat::RGBA8888) {
                std::uint8_t* dst = &out.bytes[i * 4];
                dst[0] = r;
                dst[1] = g;
                dst[2] = b;
                dst[3] = a;
                continue;
            }
            // The 16-bit formats are dithered everywhere. Rounding drew contour bands in the
            // soft backgrounds (565) and, rounding each channel at its own place, tinted stripes
            // into the interface art's neutral gradients (4444). One threshold for all channels of
            // a pixel keeps its hue, and keeps premultiplied colour within its alpha. (Dithering
            // only gradients and rounding flat parts drew faint rings along the borders between
            // the two; an ordered pattern showed a lattice or stripes once drawn scaled down.)
            const auto row = static_cast<std::size_t>(ditherThreshold(x, y));
            std::uint16_t packed = 0;
            if (format == PixelFormat::RGB565) {
                packed = static_cast<std::uint16_t>((levels5[row][r] << 11) |
                                                    (levels6[row][g] << 5) | levels5[row][b]);
            } else {
                packed =
                    static_cast<std::uint16_t>((levels4[row][r] << 12) | (levels4[row][g] << 8) |
                                               (levels4[row][b] << 4) | levels4[row][a]);
            }
            std::memcpy(&out.bytes[i * 2], &packed, 2);
        }
    }
    return out;
}

std::vector<std::uint8_t> unpackToRgba(const TexturePixels& pixels) {
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    std::vector<std::uint8_t> out(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* dst = &out[i * 4];
        if (pixels.format == PixelFormat::RGBA8888) {
            std::memcpy(dst, &pixels.bytes[i * 4], 4);
            continue;
        }
        std::uint16_t packed = 0;
        std::memcpy(&packed, &pixels.bytes[i * 2], 2);
        if (pixels.format == PixelFormat::RGB565) {
            dst[0] = expand((packed >> 11) & 31, 31);
            dst[1] = expand((packed >> 5) & 63, 63);
            dst[2] = expand(packed & 31, 31);
            dst[3] = 255;
        } else {
            dst[0] = expand((packed >> 12) & 15, 15);
            dst[1] = expand((packed >> 8) & 15, 15);
            dst[2] = expand((packed >> 4) & 15, 15);
            dst[3] = expand(packed & 15, 15);
        }
    }
    return out;
}

}  // namespace engine
