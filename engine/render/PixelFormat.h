#pragma once

#include <string_view>

namespace engine {

// How a texture's pixels are stored on the GPU. The 16-bit formats halve the memory of
// opaque backgrounds (565) and of interface art that tolerates 4-bit alpha (4444).
enum class PixelFormat { RGBA8888, RGB565, RGBA4444 };

constexpr int bytesPerPixel(PixelFormat format) {
    return format == PixelFormat::RGBA8888 ? 4 : 2;
}

constexpr std::string_view pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return "RGBA8888";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::RGBA4444:
            return "RGBA4444";
    }
    return "?";
}

}  // namespace engine
