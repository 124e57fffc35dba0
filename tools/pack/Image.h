#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A straight-alpha RGBA8 picture in memory, rows top to bottom.
struct Image {
    int width = 0;                   // pixels
    int height = 0;                  // pixels
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }

    // Reads any format SDL_image reads; false with a message on stderr when it cannot.
    static bool load(const std::string& file, Image& out);
    // Writes a PNG (see PngEncoder.h) after checking that it reads back as the same pixels;
    // false with a message on stderr when it cannot.
    bool save(const std::string& file) const;
};

// Smallest rectangle holding every pixel whose alpha is not 0.
struct Bounds {
    int x = 0;  // left
    int y = 0;  // top
    int w = 0;  // width; 0 for a fully transparent picture
    int h = 0;  // height
};
Bounds opaqueBounds(const Image& img);

// Gaussian-like blur (three box passes each way) of an opaque or translucent picture.
Image blurred(const Image& src, double sigma);
