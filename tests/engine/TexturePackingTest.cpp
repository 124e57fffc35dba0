#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

using engine::PixelFormat;

// Each column holds one 8-bit value, rising by one per column: the slow ramp of soft art, which
// plain rounding to 16 bits turns into bands several columns wide.
engine::Image ramp(int width, int height, std::uint8_t start) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(start + x);
            p[3] = 255;
        }
    }
    return engine::Image(width, height, std::move(rgba), false);
}

// How a channel's 8-bit value reads back after packing and unpacking.
std::vector<std::uint8_t> roundTrip(const engine::Image& image, PixelFormat format) {
    return engine::unpackToRgba(engine::packForUpload(image, format));
}

// The 16-bit formats, with one step of red in 8-bit units.
struct SixteenBit {
    PixelFormat format;  // the format packed into
    int step;            // 255 / (levels of red - 1), rounded up
};
constexpr SixteenBit kSixteenBit[] = {{PixelFormat::RGB565, 9}, {PixelFormat::RGBA4444, 17}};

TEST(TexturePacking, SixteenBitFormatsDitherARampSoThatEveryColumnKeepsItsAverage) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 256;
    const auto image = ramp(kWidth, kHeight, 100);
    for (const SixteenBit& f : kSixteenBit) {
        SCOPED_TRACE(std::string(engine::pixelFormatName(f.format)));
        const auto out = roundTrip(image, f.format);
        for (int x = 0; x < kWidth; ++x) {
            const int source = 100 + x;
            double sum = 0;
            for (int y = 0; y < kHeight; ++y) {
                const int red = out[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                ASSERT_LE(std::abs(red - source), f.step)
                    << "only the two nearest levels, column " << x;
                sum += red;
            }
            // Rounding gives every pixel of the column one level, up to half a step off.
            EXPECT_NEAR(sum / kHeight, source, 2.0) << "column " << x;
        }
    }
}

TEST(TexturePacking, ExactLevelsStayExactAndOthersMixTheirTwoNeighbours) {
    const auto flat = [](std::uint8_t v, std::uint8_t alpha) {
        std::vector<std::uint8_t> rgba(8 * 8 * 4, v);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = alpha;
        return engine::Image(8, 8, std::move(rgba), false);
    };
    // Red is checked: 0, 255 and 132 are 5-bit levels, 0, 255 and 136 are 4-bit ones; 103 lies
    // about halfway between two levels of either.
    const struct Case {
        PixelFormat format;
        std::uint8_t level;
    } exact[] = {{PixelFormat::RGB565, 0},     {PixelFormat::RGB565, 255},
                 {PixelFormat::RGB565, 132},   {PixelFormat::RGBA4444, 0},
                 {PixelFormat::RGBA4444, 255}, {PixelFormat::RGBA4444, 136}};
    for (const Case& c : exact) {
        const auto out = roundTrip(flat(c.level, 255), c.format);
        for (std::size_t i = 0; i < out.size(); i += 4) {
            ASSERT_EQ(out[i], c.level) << engine::pixelFormatName(c.format) << " pixel " << i / 4;
        }
    }
    for (const SixteenBit& f : kSixteenBit) {
        const auto out = roundTrip(flat(103, 255), f.format);
        bool mixed = false;
        for (std::size_t i = 4; i < out.size(); i += 4) mixed = mixed || out[i] != out[0];
        EXPECT_TRUE(mixed) << engine::pixelFormatName(f.format);
    }
    // Premultiplied colour never exceeds its alpha, however the two are dithered.
    const auto translucent = roundTrip(flat(255, 103), PixelFormat::RGBA4444);
    for (std::size_t i = 0; i < translucent.size(); i += 4) {
        ASSERT_LE(translucent[i], translucent[i + 3]) << "pixel " << i / 4;
    }
}

TEST(TexturePacking, PackingIsTheSameEveryTime) {
    const auto image = ramp(40, 40, 30);
    for (const SixteenBit& f : kSixteenBit) {
        EXPECT_EQ(engine::packForUpload(image, f.format).bytes,
                  engine::packForUpload(image, f.format).bytes);
    }
}

}  // namespace
