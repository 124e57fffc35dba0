#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace {

using engine::PixelFormat;

// Each column holds one 8-bit value, rising by one per column: the slow ramp of a soft
// background, which plain rounding to 5 bits turns into bands eight columns wide.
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

TEST(TexturePacking, Rgb565DithersARampSoThatEveryColumnKeepsItsAverage) {
    constexpr int kWidth = 32;
    constexpr int kHeight = 256;
    const auto image = ramp(kWidth, kHeight, 100);
    const auto out = roundTrip(image, PixelFormat::RGB565);
    for (int x = 0; x < kWidth; ++x) {
        const int source = 100 + x;
        double sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            const int red = out[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            ASSERT_LE(std::abs(red - source), 9) << "only the two nearest levels, column " << x;
            sum += red;
        }
        // Rounding would give every pixel of the column the same level, up to 4 units off.
        EXPECT_NEAR(sum / kHeight, source, 1.5) << "column " << x;
    }
}

TEST(TexturePacking, ExactLevelsStayExactAndRgba4444StillRounds) {
    // 0, 255 and 132 are 5-bit levels (red and blue keep them; green has 6 bits, so only red is
    // checked). 103 lies halfway between two: it dithers. 4444 rounds everything to the nearest
    // level.
    const auto flat = [](std::uint8_t v) {
        std::vector<std::uint8_t> rgba(8 * 8 * 4, v);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return engine::Image(8, 8, std::move(rgba), false);
    };
    for (std::uint8_t level : {std::uint8_t{0}, std::uint8_t{255}, std::uint8_t{132}}) {
        const auto out = roundTrip(flat(level), PixelFormat::RGB565);
        for (std::size_t i = 0; i < out.size(); i += 4) {
            ASSERT_EQ(out[i], level) << "an exact 5-bit level is kept at pixel " << i / 4;
        }
    }
    const auto dithered = roundTrip(flat(103), PixelFormat::RGB565);
    bool mixed = false;
    for (std::size_t i = 4; i < dithered.size(); i += 4) {
        mixed = mixed || dithered[i] != dithered[0];
    }
    EXPECT_TRUE(mixed) << "a value between levels mixes the two";

    const auto rounded = roundTrip(ramp(32, 4, 100), PixelFormat::RGBA4444);
    for (int x = 0; x < 32; ++x) {
        const int nearest = (100 + x) * 15 + 127;
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(rounded[(static_cast<std::size_t>(y) * 32 + x) * 4], nearest / 255 * 17);
        }
    }
}

TEST(TexturePacking, PackingIsTheSameEveryTime) {
    const auto image = ramp(40, 40, 30);
    EXPECT_EQ(engine::packForUpload(image, PixelFormat::RGB565).bytes,
              engine::packForUpload(image, PixelFormat::RGB565).bytes);
}

}  // namespace
