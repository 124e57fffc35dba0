// Lines drawn at an angle with the built line art: their long edges are soft (pixels partly
// covered by the line, as filtering of the art's clear margin gives them), not stair-steps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AssetCatalog.h"
#include "assets/AssetRoot.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/HeadlessGL.h"

namespace {

namespace fs = std::filesystem;

// Along each long edge of a soft line, at least this many pixels per unit of length are
// partly covered; a hard-edged line shows next to none.
constexpr double kPartialPixelsPerUnit = 0.5;
// Coverage counted as partial: strictly between these shares of the line's own colour.
constexpr double kPartialLow = 0.1;
constexpr double kPartialHigh = 0.9;

using testsupport::assetRoot;

struct Case {
    const char* frame;  // a line frame
    float degrees;      // its rotation
};

class LineEdgeSmoothness : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { engine::FileUtils::setAssetRoot(assetRoot()); }
};

TEST_P(LineEdgeSmoothness, LongEdgesShowPartlyCoveredPixels) {
    TL_REQUIRE_GL(gl);
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (auto sheet : AssetCatalog::kSheets) ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
    const Case c = GetParam();
    auto line = engine::Sprite::createWithSpriteFrameName(c.frame);
    ASSERT_NE(line, nullptr);
    // 60 units long in the 64-unit view, turned about its middle.
    constexpr float kLength = 60.0f;
    const float scale = kLength / line->getContentSize().width;
    line->setScale(scale, 1.0f);
    line->setRotation(c.degrees);
    line->setPosition(32.0f, 32.0f);
    // Tinted black on white, a pixel's darkness is the share of it the line covers, whatever
    // the art's own shading.
    line->setColor(engine::Color3B::black());
    auto root = engine::Node::create();
    root->addChild(line);

    gl->beginFrame(255, 255, 255);
    root->visit(gl->renderer(), engine::AffineTransform::identity(), true);
    const engine::Image shot = gl->endFrame();
    ASSERT_LT(testsupport::pixelAt(shot, 32, 32).g, 10) << "the line's middle is not covered";
    int partial = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const double cover = 1.0 - testsupport::pixelAt(shot, x, y).g / 255.0;
            partial += cover > kPartialLow && cover < kPartialHigh;
        }
    }
    const double perUnit = partial / (2.0 * kLength);
    std::printf("%s at %.0f degrees: %.2f partly covered pixels per unit of edge\n", c.frame,
                c.degrees, perUnit);
    EXPECT_GE(perUnit, kPartialPixelsPerUnit);
}

INSTANTIATE_TEST_SUITE_P(ThirtyAndFortyFiveDegrees, LineEdgeSmoothness,
                         ::testing::Values(Case{"line_1.png", 30.0f}, Case{"line_1.png", 45.0f},
                                           Case{"line_1_light.png", 30.0f},
                                           Case{"line_1_light.png", 45.0f},
                                           Case{"line_black.png", 30.0f},
                                           Case{"line_black.png", 45.0f}));

}  // namespace
