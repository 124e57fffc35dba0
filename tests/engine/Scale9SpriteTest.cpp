/*
 * Draws small pictures stretched to larger sizes and reads pixels back to see that the corners
 * keep their size while the edges and centre fill the rest. Each region has a colour of its own,
 * so a sampled pixel, reduced to a letter, tells which region landed there. One test gives the
 * centre rectangle, one leaves it empty, and the last reads sizes only and draws nothing.
 */
#include <gtest/gtest.h>

#include "engine/Scale9Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"

namespace {

using testsupport::pixelAt;
using testsupport::Rgba;

// 8 x 8: 2-pixel red corners, green edges, blue centre; the caps are the 2-pixel border.
std::shared_ptr<engine::SpriteFrame> ninePatch() {
    // The pattern is the same mirrored or turned upside down, so the tests do not depend on which
    // row of the image comes first.
    auto image = testsupport::makeImage(8, 8, [](int x, int y) {
        const bool edgeX = x < 2 || x >= 6;
        const bool edgeY = y < 2 || y >= 6;
        if (edgeX && edgeY) return Rgba{255, 0, 0, 255};
        if (edgeX || edgeY) return Rgba{0, 255, 0, 255};
        return Rgba{0, 0, 255, 255};
    });
    auto texture = engine::Texture2D::create(image, engine::PixelFormat::RGBA8888);
    return engine::SpriteFrame::create(texture, engine::Rect{0, 0, 8, 8});
}

// The margins allow for slight rounding, but a pixel blended from two regions, or the black
// background, gives '?' and fails every comparison.
char classify(Rgba p) {
    if (p.r > 200 && p.g < 50 && p.b < 50) return 'R';
    if (p.g > 200 && p.r < 50 && p.b < 50) return 'G';
    if (p.b > 200 && p.r < 50 && p.g < 50) return 'B';
    return '?';
}

TEST(Scale9Sprite, CornersKeepTheirPixelsAtEverySize) {
    TL_REQUIRE_GL(gl);
    struct Case {
        float width;
        float height;
    };
    // The first size doubles both axes; the second stretches them by different factors, 5 across
    // and 3 up, so an axis mix-up shows.
    for (const Case c : {Case{16, 16}, Case{40, 24}}) {
        // The rectangle is the stretchable centre as x, y, width, height: 2 + 4 + 2 = 8 leaves a
        // 2-pixel cap on every side.
        auto sprite = engine::Scale9Sprite::createWithSpriteFrame(ninePatch(), {2, 2, 4, 4});
        ASSERT_NE(sprite, nullptr);
        sprite->setContentSize({c.width, c.height});
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(4, 4);
        const engine::Image frame = gl->drawFrame(*sprite);
        const int x0 = 4;
        const int y0 = 4;
        // The last column and row inside the sprite, not the first beyond it: a width of 16 from x
        // 4 ends at 4 + 16 - 1 = 19.
        const int x1 = 4 + static_cast<int>(c.width) - 1;
        const int y1 = 4 + static_cast<int>(c.height) - 1;
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        // Every pixel of each 2 x 2 corner is red; just inside the caps the edges are green.
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                EXPECT_EQ(classify(pixelAt(frame, x0 + dx, y0 + dy)), 'R') << at;
                EXPECT_EQ(classify(pixelAt(frame, x1 - dx, y0 + dy)), 'R') << at;
                EXPECT_EQ(classify(pixelAt(frame, x0 + dx, y1 - dy)), 'R') << at;
                EXPECT_EQ(classify(pixelAt(frame, x1 - dx, y1 - dy)), 'R') << at;
            }
        }
        const int midX = (x0 + x1) / 2;
        const int midY = (y0 + y1) / 2;
        EXPECT_EQ(classify(pixelAt(frame, midX, y0)), 'G') << at;
        EXPECT_EQ(classify(pixelAt(frame, x0, midY)), 'G') << at;
        EXPECT_EQ(classify(pixelAt(frame, x1, midY)), 'G') << at;
        EXPECT_EQ(classify(pixelAt(frame, midX, y1)), 'G') << at;
        EXPECT_EQ(classify(pixelAt(frame, midX, midY)), 'B') << at;
        // The right edge is green at this height, so a sprite drawn one pixel too wide would show
        // in the green channel.
        EXPECT_EQ(pixelAt(frame, x1 + 1, midY).g, 0) << at;  // nothing beyond the size
    }
}

TEST(Scale9Sprite, WithoutInsetsTheMiddleThirdStretches) {
    TL_REQUIRE_GL(gl);
    // 9 x 9 picture in thirds: the corners are 3 x 3 red (rows and columns 0-2 and 6-8).
    auto image = testsupport::makeImage(9, 9, [](int x, int y) {
        const bool edgeX = x < 3 || x >= 6;
        const bool edgeY = y < 3 || y >= 6;
        return edgeX && edgeY ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    auto frame = engine::SpriteFrame::create(
        engine::Texture2D::create(image, engine::PixelFormat::RGBA8888), engine::Rect{0, 0, 9, 9});
    // Empty insets stand for a centre of one third each way, here {3, 3, 3, 3}.
    auto sprite = engine::Scale9Sprite::createWithSpriteFrame(frame, {});
    sprite->setContentSize({40, 40});
    sprite->setAnchorPoint({0, 0});
    const engine::Image shot = gl->drawFrame(*sprite);
    // No position is set, so the sprite covers 0 to 39 on both axes. Its far corner is then pixels
    // 37 to 39, which 38 lies inside, and 20 falls in the stretched middle.
    EXPECT_EQ(classify(pixelAt(shot, 1, 1)), 'R');
    EXPECT_EQ(classify(pixelAt(shot, 38, 38)), 'R');
    EXPECT_EQ(classify(pixelAt(shot, 20, 1)), 'B');
    EXPECT_EQ(classify(pixelAt(shot, 20, 20)), 'B');
}

TEST(Scale9Sprite, ContentSizeDefaultsToThePictureAndFollowsSetContentSize) {
    auto sprite = engine::Scale9Sprite::createWithSpriteFrame(ninePatch(), {2, 2, 4, 4});
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{8, 8}));
    sprite->setPreferredSize({100, 30});
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{100, 30}));
    EXPECT_EQ(engine::Scale9Sprite::createWithSpriteFrame(nullptr, {}), nullptr);
}

}  // namespace
