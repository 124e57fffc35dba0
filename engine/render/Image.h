#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/PixelFormat.h"

namespace engine {

// Pixels ready for glTexImage2D: already premultiplied and packed in the target format.
// Made on the loader thread, uploaded on the main thread.
struct TexturePixels {
    int width = 0;                               // pixels across
    int height = 0;                              // pixels down, row 0 at the top of the picture
    PixelFormat format = PixelFormat::RGBA8888;  // how bytes is packed
    std::vector<std::uint8_t> bytes;  // width * height * bytesPerPixel(format), rows tightly packed
};

// An 8-bit RGBA picture on the CPU, row 0 at the top. Decoded files hold straight alpha;
// read-backs from the GPU hold premultiplied alpha (see premultiplied()).
class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied);

    // Decodes a PNG (or any format SDL_image reads). Empty with the reason in *error on failure.
    static std::optional<Image> loadFile(const std::string& path, std::string* error = nullptr);
    // Keeps the pixel formats that decoding makes alive for the run; called once before images
    // are decoded on more than one thread.
    static void holdDecoderFormats();

    int width() const { return width_; }
    int height() const { return height_; }
    bool premultiplied() const { return premultiplied_; }
    std::span<const std::uint8_t> pixels() const { return rgba_; }
    std::span<std::uint8_t> pixels() { return rgba_; }
    // The RGBA bytes of pixel (x, y), y counted from the top.
    const std::uint8_t* pixel(int x, int y) const { return &rgba_[(y * width_ + x) * 4]; }

    // Writes a PNG. Returns false (with a logged reason) when the file cannot be written.
    bool savePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<std::uint8_t> rgba_;
};

// Premultiplies a straight-alpha image (if it is not already) and packs it into the format.
// RGBA 8888 keeps every value; the 16-bit formats dither between the two nearest values they
// hold (a value they hold exactly stays), so that soft gradients do not show bands. The result
// depends only on the image, never on when or where it is packed.
TexturePixels packForUpload(const Image& image, PixelFormat format);

// The inverse of the packing, back to premultiplied 8-bit RGBA; used by tests and read-backs.
std::vector<std::uint8_t> unpackToRgba(const TexturePixels& pixels);

}  // namespace engine
