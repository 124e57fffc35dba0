#include <gtest/gtest.h>

#include "engine/ClippingNode.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"

namespace {

using engine::ClippingNode;
using engine::Sprite;
using testsupport::pixelAt;
using testsupport::Rgba;

constexpr float kW = testsupport::HeadlessGL::kWidth;
constexpr float kH = testsupport::HeadlessGL::kHeight;

// A stencil sprite covering the whole surface: four vertical stripes with the given alphas.
std::shared_ptr<Sprite> stripeStencil(std::vector<int> alphas) {
    const int n = static_cast<int>(alphas.size());
    auto image = testsupport::makeImage(n, 1, [&](int x, int) {
        return Rgba{255, 255, 255, alphas[static_cast<std::size_t>(x)]};
    });
    auto sprite =
        Sprite::createWithTexture(engine::Texture2D::create(image, engine::PixelFormat::RGBA8888));
    sprite->setScale(kW / n, kH);
    sprite->setPosition(kW / 2, kH / 2);
    return sprite;
}

// A clip at the origin holding a full-surface green layer.
std::shared_ptr<ClippingNode> greenClip(std::shared_ptr<engine::Node> stencil) {
    auto clip = ClippingNode::create(std::move(stencil));
    clip->addChild(engine::LayerColor::create({0, 255, 0, 255}, kW, kH));
    return clip;
}

std::vector<bool> greenStripes(const engine::Image& frame) {
    std::vector<bool> shown;
    for (int stripe = 0; stripe < 4; ++stripe) {
        const Rgba p = pixelAt(frame, stripe * 16 + 8, 32);
        shown.push_back(p.g == 255 && p.r == 0);
    }
    return shown;
}

TEST(ClippingNode, ContentShowsOnlyWhereTheStencilCountsByItsAlphaThreshold) {
    TL_REQUIRE_GL(gl);
    struct Case {
        const char* name;
        float threshold;
        bool inverted;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"default counts every drawn texel", 1.0f, false, {true, true, true, true}},
        {"threshold 0.5", 0.5f, false, {true, true, false, false}},
        {"threshold 0.3 lets the 100 stripe count", 0.3f, false, {true, true, true, false}},
        {"inverted shows the complement", 0.5f, true, {false, false, true, true}},
        {"inverted default hides everything drawn", 1.0f, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        auto clip = greenClip(stripeStencil({255, 200, 100, 0}));
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        EXPECT_EQ(greenStripes(gl->drawFrame(*clip)), c.shown) << c.name;
    }
}

TEST(ClippingNode, AFadedOutStencilStillShapesTheClip) {
    TL_REQUIRE_GL(gl);
    auto stencil = stripeStencil({255, 255, 0, 0});
    stencil->setOpacity(0);
    auto clip = greenClip(stencil);
    clip->setAlphaThreshold(0.5f);
    EXPECT_EQ(greenStripes(gl->drawFrame(*clip)), (std::vector<bool>{true, true, false, false}));
}

TEST(ClippingNode, WithoutStencilAPlainClipShowsNothingAndAnInvertedOneEverything) {
    TL_REQUIRE_GL(gl);
    auto clip = greenClip(nullptr);
    EXPECT_EQ(greenStripes(gl->drawFrame(*clip)), (std::vector<bool>(4, false)));
    clip->setInverted(true);
    EXPECT_EQ(greenStripes(gl->drawFrame(*clip)), (std::vector<bool>(4, true)));
}

TEST(ClippingNode, AStencilThatIsAlsoAChildIsDrawnOnceAsContent) {
    TL_REQUIRE_GL(gl);
    // The holder pattern of the light sweep: the same node shapes the clip and is shown in it.
    auto holder = engine::Node::create();
    auto half = engine::LayerColor::create({255, 0, 0, 255}, kW / 2, kH);
    holder->addChild(half);
    auto clip = ClippingNode::create(holder);
    clip->addChild(holder, 1);
    auto light = engine::LayerColor::create({0, 0, 255, 128}, kW, kH);
    clip->addChild(light, 2);
    const engine::Image frame = gl->drawFrame(*clip);
    const Rgba inside = pixelAt(frame, 8, 32);
    EXPECT_NEAR(inside.r, 127, 1);  // red under half-transparent blue
    EXPECT_NEAR(inside.b, 128, 1);
    EXPECT_EQ(pixelAt(frame, 56, 32).b, 0);  // the light is cut off outside the holder
}

TEST(ClippingNode, AStencilLivingElsewhereInTheTreeStillDrawsInItsOwnPlace) {
    TL_REQUIRE_GL(gl);
    // The goal-box pattern: a visible box is also the stencil of a clip placed elsewhere.
    auto root = engine::Node::create();
    auto holder = engine::Node::create();
    holder->setPosition(32, 0);  // the box shows on the right half
    root->addChild(holder);
    auto box = engine::LayerColor::create({255, 0, 0, 255}, kW / 2, kH);
    holder->addChild(box);
    auto clip = ClippingNode::create(box->getShared());
    clip->addChild(engine::LayerColor::create({0, 255, 0, 255}, kW, kH));
    root->addChild(clip);  // at the origin: clips the left half
    for (int frame = 0; frame < 3; ++frame) {
        // As the director draws: only what changed is placed afresh.
        gl->beginFrame();
        root->visit(gl->renderer(), engine::AffineTransform::identity(), false);
        const engine::Image image = gl->endFrame();
        EXPECT_EQ(pixelAt(image, 8, 32).g, 255) << frame;   // clip content, left
        EXPECT_EQ(pixelAt(image, 56, 32).r, 255) << frame;  // the box in its own place
        EXPECT_EQ(pixelAt(image, 56, 32).g, 0) << frame;
    }
}

TEST(ClippingNode, NestedClipsShowTheIntersection) {
    TL_REQUIRE_GL(gl);
    auto outer = ClippingNode::create(engine::LayerColor::create({255, 255, 255, 255}, kW / 2, kH));
    auto inner = ClippingNode::create(engine::LayerColor::create({255, 255, 255, 255}, kW, kH / 2));
    inner->addChild(engine::LayerColor::create({0, 255, 0, 255}, kW, kH));
    outer->addChild(inner);
    const engine::Image frame = gl->drawFrame(*outer);
    EXPECT_EQ(pixelAt(frame, 8, 8).g, 255);
    EXPECT_EQ(pixelAt(frame, 56, 8).g, 0);
    EXPECT_EQ(pixelAt(frame, 8, 56).g, 0);
}

}  // namespace
