/*
 * Checks which part of a progress bar shows, first by the pixels it draws and then by the
 * fractions it reports. The tests share one plain white bar that grows from the left until a test
 * gives it another midpoint or rate. Only the pixel test asks for a GL surface; the other two read
 * values back without drawing.
 */
#include <gtest/gtest.h>

#include "engine/ProgressTimer.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"

namespace {

using testsupport::pixelAt;
using testsupport::Rgba;

std::shared_ptr<engine::ProgressTimer> whiteBar() {
    auto image = testsupport::makeImage(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; });
    auto sprite = engine::Sprite::createWithTexture(
        engine::Texture2D::create(image, engine::PixelFormat::RGBA8888));
    auto bar = engine::ProgressTimer::create(sprite);
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setScale(16);  // 4 x 4 picture over the whole 64 x 64 surface
    bar->setPosition(32, 32);
    return bar;
}

TEST(ProgressTimer, BarFromTheLeftShowsThePercentageOfTheWidth) {
    TL_REQUIRE_GL(gl);
    struct Case {
        float percentage;
        int firstDarkColumn;  // 64 when the whole width shows
    };
    for (const Case c : {Case{0, 0}, Case{50, 32}, Case{25, 16}, Case{100, 64}}) {
        auto bar = whiteBar();
        bar->setPercentage(c.percentage);
        const engine::Image frame = gl->drawFrame(*bar);
        // Both ends, and both sides of the inner edges: at 25% the edge is 0.25 * 64 = 16, so
        // column 15 is lit and 16 is dark.
        for (int x : {0, 15, 16, 31, 32, 63}) {
            const bool lit = pixelAt(frame, x, 40).r == 255;
            EXPECT_EQ(lit, x < c.firstDarkColumn) << c.percentage << "% at x " << x;
            EXPECT_EQ(pixelAt(frame, x, 1).r, pixelAt(frame, x, 62).r) << "full height";
        }
    }
}

TEST(ProgressTimer, MidpointAndRateSelectWhereTheBarGrows) {
    struct Case {
        engine::Vec2 midpoint;
        engine::Vec2 rate;
        engine::Rect expected;
    };
    // On an axis with rate 1 the origin is midpoint * (1 - 0.4): 1 gives 0.6 and 0.5 gives 0.3. An
    // axis with rate 0 shows in full whatever the percentage.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 0, 0.4f, 1}},
        {{1, 0}, {1, 0}, {0.6f, 0, 0.4f, 1}},  // from the right
        {{0.5f, 0.5f}, {1, 0}, {0.3f, 0, 0.4f, 1}},
        {{0, 0}, {0, 1}, {0, 0, 1, 0.4f}},  // from the bottom
    };
    for (const Case& c : cases) {
        auto bar = whiteBar();
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(40);
        const engine::Rect got = bar->getShownFraction();
        EXPECT_NEAR(got.origin.x, c.expected.origin.x, 1e-5);
        EXPECT_NEAR(got.origin.y, c.expected.origin.y, 1e-5);
        EXPECT_NEAR(got.size.width, c.expected.size.width, 1e-5);
        EXPECT_NEAR(got.size.height, c.expected.size.height, 1e-5);
    }
}

TEST(ProgressTimer, PercentageIsClampedAndProgressToMovesIt) {
    auto bar = whiteBar();
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setPercentage(20);
    auto to = engine::ProgressTo::create(1.0f, 60);
    // The action starts from the percentage the bar has now, 20, so halfway to 60 is 20 + 0.5 * 40
    // = 40.
    to->startWithTarget(bar.get());
    to->update(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
    to->update(1.0f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
}

}  // namespace
