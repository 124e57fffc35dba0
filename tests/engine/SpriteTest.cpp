/*
 * Checks sprites cut from a sheet, from the geometry read out of the property list to the pixels
 * and draw calls they produce. The fixture writes a small generated image and its list to a
 * temporary folder and loads them into the shared frame cache, from which the tests create sprites
 * by frame name. The geometry test needs no drawing, while the other two render through the
 * headless context and read back pixels or renderer statistics. Both caches outlive a test, so
 * they are emptied after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/TempDir.h"

namespace {

using engine::Sprite;
using engine::SpriteFrameCache;
using testsupport::pixelAt;
using testsupport::Rgba;

// A 16 x 8 sheet: the left 8 x 8 square red with a white top row; at x 8 an 8 x 4 frame
// stored turned clockwise (4 x 8 texels in the sheet), green with a blue top row.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>red.png</key><dict>
    <key>frame</key><string>{{0,0},{8,8}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceSize</key><string>{8,8}</string>
  </dict>
  <key>turned.png</key><dict>
    <key>frame</key><string>{{8,0},{8,4}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/>
    <key>sourceSize</key><string>{8,4}</string>
  </dict>
  <key>trimmed.png</key><dict>
    <key>frame</key><string>{{0,0},{8,8}}</string>
    <key>offset</key><string>{2,-1}</string>
    <key>rotated</key><false/>
    <key>sourceSize</key><string>{20,12}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string>
  <key>size</key><string>{16,8}</string>
</dict>
</dict></plist>
)";

// The picture has to agree with the frame rectangles in the list above: columns 0 to 7 are the red
// frame, 8 to 11 the turned one, and 12 to 15 stay transparent.
engine::Image sheetImage() {
    return testsupport::makeImage(16, 8, [](int x, int y) {
        if (x < 8) return y == 0 ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 0, 255};
        // Stored turned clockwise, the frame's top row is the stored rightmost column.
        if (x < 12) return x == 11 ? Rgba{0, 0, 255, 255} : Rgba{0, 255, 0, 255};
        return Rgba{0, 0, 0, 0};
    });
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto folder = testsupport::tempDir() / "sheet_test";
        std::filesystem::create_directories(folder);
        // The list names its texture as sheet.png, so the image is saved beside it, before the
        // frames are loaded.
        sheetImage().savePng((folder / "sheet.png").string());
        plist_ = (folder / "sheet.plist").string();
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // when the cache reads it.
        std::ofstream(plist_) << kSheet;
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist_));
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    std::string plist_;
};

TEST_F(SpriteTest, SheetFramesKeepTheirGeometry) {
    auto& cache = SpriteFrameCache::getInstance();
    auto turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The size is that of the upright picture, 8 x 4, although the sheet stores it as 4 x 8.
    EXPECT_EQ(turned->getOriginalSize(), (engine::Size{8, 4}));
    auto trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), (engine::Size{20, 12}));
    // Trimmed picture centred at offset (2, -1) from the source centre.
    const engine::Quad& q = trimmed->getLocalQuad();
    // Left edge: (20 - 8) / 2 + 2 = 8. Bottom edge: (12 - 8) / 2 - 1 = 1. Adding the 8 x 8 frame
    // gives the top right corner at 16, 9.
    EXPECT_FLOAT_EQ(q.bl.x, 8);
    EXPECT_FLOAT_EQ(q.bl.y, 1);
    EXPECT_FLOAT_EQ(q.tr.x, 16);
    EXPECT_FLOAT_EQ(q.tr.y, 9);
    // The missing name below is expected, so lower-level messages are held back for that one call
    // and let through again afterwards.
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    engine::setLogThreshold(engine::LogLevel::Info);
    cache.removeSpriteFramesFromFile(plist_);
    EXPECT_FALSE(cache.hasSpriteFrame("red.png"));
}

TEST_F(SpriteTest, RotatedAndFlippedFramesDrawUpright) {
    TL_REQUIRE_GL(gl);
    struct Case {
        const char* frame;
        bool flipY;
        Rgba top;     // colour of the top row
        Rgba bottom;  // colour of the bottom row
    };
    const Case cases[] = {
        {"red.png", false, {255, 255, 255, 255}, {255, 0, 0, 255}},
        {"red.png", true, {255, 0, 0, 255}, {255, 255, 255, 255}},
        {"turned.png", false, {0, 0, 255, 255}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        auto sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr);
        sprite->setFlippedY(c.flipY);
        // Each texel 5 x 5 pixels, so that a texel's centre is a pixel's centre.
        sprite->setScale(5);
        sprite->setPosition(32, 32);
        const engine::Image frame = gl->drawFrame(*sprite);
        const float h = sprite->getContentSize().height * 5;
        // Rows count upwards here. For the 8-high frame h is 40, the sprite covers 12 to 52, and
        // its top texel covers pixels 47 to 51 with centre 49. The bottom texel covers 12 to 16
        // with centre 14. The turned frame, 20 pixels high, gives 39 and 24.
        const int topY = static_cast<int>(32 + h / 2) - 3;
        const int bottomY = static_cast<int>(32 - h / 2) + 2;
        const Rgba top = pixelAt(frame, 32, topY);
        const Rgba bottom = pixelAt(frame, 32, bottomY);
        EXPECT_EQ(top.r, c.top.r) << c.frame << (c.flipY ? " flipped" : "");
        // Blue is what tells the white row from the red one, as both have full red; at the bottom
        // green does the same.
        EXPECT_EQ(top.b, c.top.b) << c.frame << (c.flipY ? " flipped" : "");
        EXPECT_EQ(bottom.g, c.bottom.g) << c.frame;
        EXPECT_EQ(bottom.r, c.bottom.r) << c.frame;
    }
}

TEST_F(SpriteTest, SpritesOfOneSheetDrawInOneCall) {
    TL_REQUIRE_GL(gl);
    auto root = engine::Node::create();
    for (int i = 0; i < 200; ++i) {
        // The two frames alternate but share one texture, so switching between them must not break
        // the batch.
        auto sprite = Sprite::createWithSpriteFrameName(i % 2 == 0 ? "red.png" : "turned.png");
        sprite->setPosition(static_cast<float>(i % 64), static_cast<float>(i / 4));
        sprite->setRotation(static_cast<float>(i * 7));
        // Stays between 100 and 199, so no sprite is fully transparent and all 200 quads are
        // counted.
        sprite->setOpacity(static_cast<uint8_t>(100 + i % 100));
        root->addChild(sprite);
    }
    gl->drawFrame(*root);
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 1);
    // Position, rotation and opacity differ from sprite to sprite and still must not cost an extra
    // call.
    EXPECT_EQ(gl->renderer().lastFrameStats().quads, 200);

    // A sprite of another texture in the middle splits the run in three.
    auto other = Sprite::createWithTexture(
        engine::Texture2D::create(testsupport::makeImage(2, 2,
                                                         [](int, int) {
                                                             // The colour does not matter; what counts is that
                                                             // this is a separate texture, which cannot share a
                                                             // batch with the sheet.
                                                             return Rgba{1, 2, 3, 255};
                                                         }),
                                  engine::PixelFormat::RGBA8888));
    root->addChild(other, 0);
    other->setLocalZOrder(0);
    // Back to the sheet's texture after the foreign sprite. The runs are the 200 sprites, the
    // foreign one and this one, hence three calls.
    auto tail = Sprite::createWithSpriteFrameName("red.png");
    root->addChild(tail);
    gl->drawFrame(*root);
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 3);

    // Invisible and fully transparent sprites cost nothing.
    for (const auto& child : root->getChildren()) {
        // Covers the foreign sprite and the tail as well, so not a single quad may remain.
        child->setOpacity(0);
    }
    gl->drawFrame(*root);
    EXPECT_EQ(gl->renderer().lastFrameStats().quads, 0);
}

}  // namespace
