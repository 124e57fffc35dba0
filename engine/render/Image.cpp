#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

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

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied)
    : width_(width), height_(height), premultiplied_(premultiplied), rgba_(std::move(rgba)) {
    SDL_assert(rgba_.size() == static_cast<std::size_t>(width_) * height_ * 4);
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
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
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
    const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
    out.bytes.resize(count * bytesPerPixel(format));
    const std::uint8_t* src = image.pixels().data();
    const bool premultiply = !image.premultiplied();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t a = src[i * 4 + 3];
        std::uint8_t r = src[i * 4 + 0];
        std::uint8_t g = src[i * 4 + 1];
        std::uint8_t b = src[i * 4 + 2];
        if (premultiply) {
            r = premultiplyChannel(r, a);
            g = premultiplyChannel(g, a);
            b = premultiplyChannel(b, a);
        }
        switch (format) {
            case PixelFormat::RGBA8888: {
                std::uint8_t* dst = &out.bytes[i * 4];
                dst[0] = r;
                dst[1] = g;
                dst[2] = b;
                dst[3] = a;
                break;
            }
            case PixelFormat::RGB565: {
                const auto packed = static_cast<std::uint16_t>(
                    (quantise(r, 31) << 11) | (quantise(g, 63) << 5) | quantise(b, 31));
                std::memcpy(&out.bytes[i * 2], &packed, 2);
                break;
            }
            case PixelFormat::RGBA4444: {
                const auto packed =
                    static_cast<std::uint16_t>((quantise(r, 15) << 12) | (quantise(g, 15) << 8) |
                                               (quantise(b, 15) << 4) | quantise(a, 15));
                std::memcpy(&out.bytes[i * 2], &packed, 2);
                break;
            }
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
