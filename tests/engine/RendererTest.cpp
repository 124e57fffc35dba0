#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessGL.h"
#include "support/TempDir.h"

namespace {

using engine::DesignSize;
using engine::Quad;
using engine::Renderer;
using engine::Texture2D;
using testsupport::pixelAt;
using testsupport::Rgba;

constexpr float kW = testsupport::HeadlessGL::kWidth;
constexpr float kH = testsupport::HeadlessGL::kHeight;

Quad rectQuad(float x, float y, float w, float h, std::uint8_t r = 255, std::uint8_t g = 255,
              std::uint8_t b = 255, std::uint8_t a = 255) {
    Quad q;
    q.bl = {x, y, 0, 0, 0, 0, 0, 1};
    q.br = {x + w, y, 0, 0, 0, 0, 1, 1};
    q.tl = {x, y + h, 0, 0, 0, 0, 0, 0};
    q.tr = {x + w, y + h, 0, 0, 0, 0, 1, 0};
    engine::setQuadColor(q, r, g, b, a);
    return q;
}

// A texture of vertical stripes, one texel per stripe, with the given alphas (white).
std::shared_ptr<Texture2D> alphaStripes(const std::vector<std::uint8_t>& alphas) {
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t a : alphas) {
        rgba.insert(rgba.end(), {255, 255, 255, a});
    }
    engine::Image image(static_cast<int>(alphas.size()), 1, std::move(rgba), false);
    return Texture2D::create(image, engine::PixelFormat::RGBA8888);
}

engine::Image solidImage(Rgba c) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 4; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                 static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
    return engine::Image(2, 2, std::move(rgba), false);
}

std::shared_ptr<Texture2D> solidTexture(Rgba c, engine::PixelFormat format) {
    return Texture2D::create(solidImage(c), format);
}

bool isGreen(Rgba p) {
    return p.g == 255 && p.r == 0 && p.b == 0;
}
bool isBlack(Rgba p) {
    return p.g == 0 && p.r == 0 && p.b == 0;
}

TEST(Renderer, ColorQuadCoversExactlyItsDesignRectangle) {
    TL_REQUIRE_GL(gl);
    gl->beginFrame();
    gl->renderer().drawColorQuad(rectQuad(16, 8, 16, 24, 255, 0, 0));
    const engine::Image frame = gl->endFrame();
    EXPECT_EQ(pixelAt(frame, 16, 8).r, 255);   // bottom-left texel inside
    EXPECT_EQ(pixelAt(frame, 31, 31).r, 255);  // top-right texel inside
    EXPECT_EQ(pixelAt(frame, 15, 8).r, 0);     // just left
    EXPECT_EQ(pixelAt(frame, 16, 7).r, 0);     // just below: origin is bottom-left
    EXPECT_EQ(pixelAt(frame, 16, 32).r, 0);    // just above
}

// A frame that shows a given design area fits it whole into the surface, centred: the area's
// corners land on the surface's middle part and the bars beside it keep the clear colour. The
// picture read back is the whole surface, bars included.
TEST(Renderer, AScreenAreaOfAnotherAspectIsFittedWithBarsBeside) {
    TL_REQUIRE_GL(gl);
    engine::Renderer& r = gl->renderer();
    struct Case {
        DesignSize area;  // design units shown
        int x, y, w, h;   // pixels of the 64 x 64 surface it lands on
    };
    for (const Case& c : {Case{{100, 200}, 16, 0, 32, 64}, Case{{300, 150}, 0, 16, 64, 32}}) {
        SCOPED_TRACE(c.area.width);
        r.beginFrame(c.area, 0, 0, 1, 1);
        r.drawColorQuad(rectQuad(0, 0, c.area.width, c.area.height, 255, 0, 0));
        EXPECT_EQ(r.designSize().width, c.area.width);
        const engine::Image frame = r.readPixels();
        r.endFrame();
        ASSERT_EQ(frame.width(), static_cast<int>(kW));
        EXPECT_EQ(pixelAt(frame, c.x, c.y).r, 255);
        EXPECT_EQ(pixelAt(frame, c.x + c.w - 1, c.y + c.h - 1).r, 255);
        if (c.x > 0) {
            EXPECT_EQ(pixelAt(frame, c.x - 1, c.y).b, 255) << "bar on the left";
            EXPECT_EQ(pixelAt(frame, c.x + c.w, c.y).b, 255) << "bar on the right";
        } else {
            EXPECT_EQ(pixelAt(frame, c.x, c.y - 1).b, 255) << "bar below";
            EXPECT_EQ(pixelAt(frame, c.x, c.y + c.h).b, 255) << "bar above";
        }
    }
}

TEST(Renderer, PremultipliedOpacityBlendsOverWhatIsDrawn) {
    TL_REQUIRE_GL(gl);
    gl->beginFrame(0, 0, 255);
    gl->renderer().drawColorQuad(rectQuad(0, 0, kW, kH, 255, 0, 0, 128));
    const Rgba p = pixelAt(gl->endFrame(), 10, 10);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 127, 1);
}

TEST(Renderer, BatchesConsecutiveQuadsThatShareTextureAndState) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    auto a = solidTexture({255, 0, 0, 255}, engine::PixelFormat::RGBA8888);
    auto b = solidTexture({0, 255, 0, 255}, engine::PixelFormat::RGBA8888);
    struct Case {
        const char* name;
        int quads;
        bool alternateTexture;
        bool alternateBlend;
        int expectedDrawCalls;
    };
    const Case cases[] = {
        {"one texture", 500, false, false, 1},
        {"alternating textures", 10, true, false, 10},
        {"alternating blend", 10, false, true, 10},
        {"more than one batch holds", 20000, false, false, 2},
    };
    for (const Case& c : cases) {
        gl->beginFrame();
        for (int i = 0; i < c.quads; ++i) {
            Texture2D& tex = (c.alternateTexture && i % 2 == 1) ? *b : *a;
            const auto blend = (c.alternateBlend && i % 2 == 1) ? engine::BlendMode::Additive
                                                                : engine::BlendMode::Normal;
            r.drawQuad(tex, rectQuad(static_cast<float>(i % 60), 0, 4, 4), blend);
        }
        gl->endFrame();
        EXPECT_EQ(r.lastFrameStats().drawCalls, c.expectedDrawCalls) << c.name;
        EXPECT_EQ(r.lastFrameStats().quads, c.quads) << c.name;
    }
}

// The stencil is a texture of four stripes with alphas 255, 200, 100, 0 stretched over the whole
// surface; the content is a full-screen green quad. Sampled at the stripe centres.
TEST(Renderer, ClipShowsContentWhereStencilAlphaIsAboveThreshold) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    auto stencil = alphaStripes({255, 200, 100, 0});
    struct Case {
        const char* name;
        float threshold;
        bool inverted;
        bool expected[4];
    };
    const Case cases[] = {
        {"threshold 0.5", 0.5f, false, {true, true, false, false}},
        {"threshold 0 drops only empty texels", 0.0f, false, {true, true, true, false}},
        {"threshold 0.9", 0.9f, false, {true, false, false, false}},
        {"threshold 1 disables the test", 1.0f, false, {true, true, true, true}},
        {"inverted threshold 0.5", 0.5f, true, {false, false, true, true}},
        {"inverted threshold 0", 0.0f, true, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        gl->beginFrame();
        ASSERT_TRUE(r.pushClip(c.threshold, c.inverted));
        EXPECT_TRUE(r.isDrawingStencil());
        // Transparent vertex colour: the shape counts, not the opacity.
        r.drawQuad(*stencil, rectQuad(0, 0, kW, kH, 255, 255, 255, 0));
        r.beginClipContent();
        r.drawColorQuad(rectQuad(0, 0, kW, kH, 0, 255, 0));
        r.popClip();
        const engine::Image frame = gl->endFrame();
        for (int stripe = 0; stripe < 4; ++stripe) {
            const Rgba p = pixelAt(frame, stripe * 16 + 8, 32);
            EXPECT_EQ(isGreen(p), c.expected[stripe]) << c.name << ", stripe " << stripe;
            if (!c.expected[stripe]) {
                EXPECT_TRUE(isBlack(p)) << c.name << ", stripe " << stripe;
            }
        }
    }
}

TEST(Renderer, NestedClipsIntersectAndPopRestoresTheOuterClip) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    gl->beginFrame();
    ASSERT_TRUE(r.pushClip(1.0f, false));
    r.drawColorQuad(rectQuad(0, 0, kW / 2, kH));  // left half
    r.beginClipContent();
    ASSERT_TRUE(r.pushClip(1.0f, false));
    r.drawColorQuad(rectQuad(0, 0, kW, kH / 2));  // bottom half
    r.beginClipContent();
    EXPECT_EQ(r.clipDepth(), 2);
    r.drawColorQuad(rectQuad(0, 0, kW, kH, 0, 255, 0));
    r.popClip();
    // Back inside the outer clip only: blue shows on the left half, under the green.
    r.drawColorQuad(rectQuad(0, kH / 2, kW, kH / 2, 0, 0, 255));
    r.popClip();
    EXPECT_EQ(r.clipDepth(), 0);
    // Unclipped again.
    r.drawColorQuad(rectQuad(kW - 4, kH - 4, 4, 4, 255, 0, 0));
    const engine::Image frame = gl->endFrame();
    EXPECT_TRUE(isGreen(pixelAt(frame, 10, 10)));  // bottom-left: both clips
    EXPECT_TRUE(isBlack(pixelAt(frame, 50, 10)));  // bottom-right: outside the outer clip
    EXPECT_EQ(pixelAt(frame, 10, 50).b, 255);      // top-left: outer clip only
    EXPECT_TRUE(isBlack(pixelAt(frame, 50, 50)));  // top-right: outside the outer clip
    EXPECT_EQ(pixelAt(frame, 62, 62).r, 255);      // after both pops
}

TEST(Renderer, InvertedClipInsideANormalClipShowsTheDifference) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    gl->beginFrame();
    ASSERT_TRUE(r.pushClip(1.0f, false));
    r.drawColorQuad(rectQuad(0, 0, kW / 2, kH));  // left half
    r.beginClipContent();
    ASSERT_TRUE(r.pushClip(1.0f, true));
    r.drawColorQuad(rectQuad(0, 0, kW, kH / 2));  // not the bottom half
    r.beginClipContent();
    r.drawColorQuad(rectQuad(0, 0, kW, kH, 0, 255, 0));
    r.popClip();
    r.popClip();
    const engine::Image frame = gl->endFrame();
    EXPECT_TRUE(isBlack(pixelAt(frame, 10, 10)));
    EXPECT_TRUE(isGreen(pixelAt(frame, 10, 50)));
    EXPECT_TRUE(isBlack(pixelAt(frame, 50, 50)));
}

// The outermost clip of a target resets the whole stencil, not only its own bit: what an
// earlier clip of the frame left (an inverted one sets every bit), and what it sets itself,
// must not reach the levels nested in it or the clips after it. Two clips one after the other
// at the outermost level, each holding a clip of the top half (normal or inverted); the green
// content of the inner clips, sampled in the four quarters.
TEST(Renderer, OutermostClipsStartFromAClearStencilWhateverCameBefore) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    struct Case {
        const char* name;
        bool firstInverted, secondInverted, innerInverted;
        bool green[4];  // bottom-left, bottom-right, top-left, top-right
    };
    const Case cases[] = {
        {"normal, then normal holding normal", false, false, false, {false, false, true, false}},
        {"inverted, then normal holding normal", true, false, false, {false, false, true, false}},
        {"inverted, then inverted holding normal", true, true, false, {false, false, false, true}},
        {"inverted, then normal holding inverted", true, false, true, {true, false, false, false}},
        {"normal, then inverted holding inverted", false, true, true, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        gl->beginFrame();
        // The first clip marks the right half and shows nothing of its own.
        ASSERT_TRUE(r.pushClip(1.0f, c.firstInverted));
        r.drawColorQuad(rectQuad(kW / 2, 0, kW / 2, kH));
        r.beginClipContent();
        r.popClip();
        // The second marks the left half and holds a clip of the top half.
        ASSERT_TRUE(r.pushClip(1.0f, c.secondInverted));
        r.drawColorQuad(rectQuad(0, 0, kW / 2, kH));
        r.beginClipContent();
        ASSERT_TRUE(r.pushClip(1.0f, c.innerInverted));
        r.drawColorQuad(rectQuad(0, kH / 2, kW, kH / 2));
        r.beginClipContent();
        r.drawColorQuad(rectQuad(0, 0, kW, kH, 0, 255, 0));
        r.popClip();
        r.popClip();
        const engine::Image frame = gl->endFrame();
        const int at[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
        for (int q = 0; q < 4; ++q) {
            const Rgba p = pixelAt(frame, at[q][0], at[q][1]);
            EXPECT_EQ(isGreen(p), c.green[q]) << c.name << ", quarter " << q;
            if (!c.green[q]) {
                EXPECT_TRUE(isBlack(p)) << c.name << ", quarter " << q;
            }
        }
    }
}

TEST(Renderer, ClipsNestEightDeepAndRefuseTheNinth) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    gl->beginFrame();
    for (int level = 0; level < Renderer::maxClipDepth(); ++level) {
        ASSERT_TRUE(r.pushClip(1.0f, false)) << level;
        // Each level shrinks the area from the left by 2 units.
        r.drawColorQuad(rectQuad(static_cast<float>(level * 2), 0, kW, kH));
        r.beginClipContent();
    }
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_FALSE(r.pushClip(1.0f, false));
    engine::setLogThreshold(engine::LogLevel::Info);
    r.drawColorQuad(rectQuad(0, 0, kW, kH, 0, 255, 0));
    for (int level = 0; level < Renderer::maxClipDepth(); ++level) {
        r.popClip();
    }
    const engine::Image frame = gl->endFrame();
    EXPECT_TRUE(isBlack(pixelAt(frame, 13, 10)));  // cut by the eighth level (x < 14)
    EXPECT_TRUE(isGreen(pixelAt(frame, 14, 10)));
}

// The clip built ahead is no part of any frame: the frames that build it show and count only
// what they draw, and clipping works as before once it is built.
TEST(Renderer, PreparingClipsLeavesTheFramesAsTheyWere) {
    TL_REQUIRE_GL(gl);
    // A renderer of its own: the shared one may have clipped already, and then prepares nothing.
    const std::unique_ptr<Renderer> r = Renderer::create(gl->view());
    ASSERT_NE(r, nullptr);
    r->setDesignHeight(kH);
    auto frame = [&r] {
        r->beginFrame(0, 0, 1, 1);
        r->drawColorQuad(rectQuad(0, 0, kW / 2, kH, 255, 0, 0));
        engine::Image image = r->readPixels();
        r->endFrame();
        return image;
    };
    const engine::Image plain = frame();
    r->prepareClipping();
    for (int i = 0; i < 3; ++i) {  // the clip is built over the first two
        const engine::Image image = frame();
        EXPECT_TRUE(std::ranges::equal(image.pixels(), plain.pixels())) << "frame " << i;
        EXPECT_EQ(r->lastFrameStats().drawCalls, 1) << "frame " << i;
        EXPECT_EQ(r->lastFrameStats().quads, 1) << "frame " << i;
    }
    r->beginFrame();
    ASSERT_TRUE(r->pushClip(1.0f, false));
    r->drawColorQuad(rectQuad(0, 0, kW / 2, kH));
    r->beginClipContent();
    r->drawColorQuad(rectQuad(0, 0, kW, kH, 0, 255, 0));
    r->popClip();
    const engine::Image clipped = r->readPixels();
    r->endFrame();
    EXPECT_TRUE(isGreen(pixelAt(clipped, 10, 10)));
    EXPECT_TRUE(isBlack(pixelAt(clipped, 50, 10)));
}

// The states drawn ahead are no part of any frame either: every frame of the warm-up shows
// and counts only what it draws (a clipped quad among them, so an open clip of the frame's own
// is not disturbed by the slices), and the frames after it draw as before.
TEST(Renderer, PreparingStatesLeavesTheFramesAsTheyWere) {
    TL_REQUIRE_GL(gl);
    const std::unique_ptr<Renderer> r = Renderer::create(gl->view());
    ASSERT_NE(r, nullptr);
    r->setDesignHeight(kH);
    const auto art = solidTexture({0, 255, 0, 255}, engine::PixelFormat::RGBA4444);
    auto frame = [&] {
        r->beginFrame(0, 0, 1, 1);
        r->drawColorQuad(rectQuad(0, 0, kW / 2, kH, 255, 0, 0));
        if (r->pushClip(1.0f, false)) {
            r->drawColorQuad(rectQuad(kW / 2, 0, kW / 4, kH));
            r->beginClipContent();
            r->drawQuad(*art, rectQuad(kW / 2, 0, kW / 2, kH), engine::BlendMode::Additive);
            r->popClip();
        }
        engine::Image image = r->readPixels();
        r->endFrame();
        return image;
    };
    const engine::Image plain = frame();
    const engine::FrameStats plainStats = r->lastFrameStats();
    r->prepareStates();
    const int slices = r->statesToPrepare();
    ASSERT_GT(slices, 0);
    for (int i = 0; i <= slices; ++i) {
        const engine::Image image = frame();
        ASSERT_TRUE(std::ranges::equal(image.pixels(), plain.pixels())) << "frame " << i;
        EXPECT_EQ(r->lastFrameStats().drawCalls, plainStats.drawCalls) << "frame " << i;
        EXPECT_EQ(r->lastFrameStats().quads, plainStats.quads) << "frame " << i;
    }
    EXPECT_EQ(r->statesToPrepare(), 0);
    r->prepareStates();  // once per renderer
    EXPECT_EQ(r->statesToPrepare(), 0);
}

TEST(Renderer, RenderTargetKeepsItsPictureUpright) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    auto target = r.createRenderTarget(32, 32, {kW, kH});
    ASSERT_NE(target, nullptr);
    gl->beginFrame();
    r.pushRenderTarget(*target);
    r.drawColorQuad(rectQuad(0, kH / 2, kW, kH / 2, 255, 0, 0));  // top half red
    const engine::Image inside = r.readPixels();
    r.popRenderTarget();
    r.drawTextureRect(*target->texture(), 0, 0, kW, kH);
    const engine::Image frame = gl->endFrame();
    EXPECT_EQ(inside.width(), 32);
    EXPECT_EQ(pixelAt(inside, 16, 28).r, 255);
    EXPECT_EQ(pixelAt(inside, 16, 4).r, 0);
    EXPECT_EQ(pixelAt(frame, 32, 56).r, 255);
    EXPECT_EQ(pixelAt(frame, 32, 8).r, 0);
}

TEST(Renderer, SixteenBitFormatsComeOutWithinTheirPrecision) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    struct Case {
        engine::PixelFormat format;
        Rgba straight;
        int tolerance;  // a step of the coarsest channel (16-bit formats dither between two),
                        // plus a rounding unit
    };
    const Case cases[] = {
        {engine::PixelFormat::RGBA8888, {201, 99, 37, 255}, 1},
        {engine::PixelFormat::RGB565, {201, 99, 37, 255}, 9},
        {engine::PixelFormat::RGBA4444, {201, 99, 37, 255}, 18},
        {engine::PixelFormat::RGBA4444, {201, 99, 37, 136}, 18},
    };
    for (const Case& c : cases) {
        auto texture = solidTexture(c.straight, c.format);
        EXPECT_EQ(texture->pixelFormat(), c.format);
        gl->beginFrame();
        r.drawTextureRect(*texture, 0, 0, kW, kH);
        const Rgba got = pixelAt(gl->endFrame(), 32, 32);
        const double a = c.straight.a / 255.0;
        const auto name = engine::pixelFormatName(c.format);
        EXPECT_NEAR(got.r, c.straight.r * a, c.tolerance) << name;
        EXPECT_NEAR(got.g, c.straight.g * a, c.tolerance) << name;
        EXPECT_NEAR(got.b, c.straight.b * a, c.tolerance) << name;
        // The GPU shows exactly what the CPU packing kept (the format really is 16-bit): the
        // middle of the stretched 2 x 2 texture is the mean of its four packed texels.
        const auto packed =
            engine::unpackToRgba(engine::packForUpload(solidImage(c.straight), c.format));
        auto mean = [&packed](int channel) {
            return (packed[channel] + packed[4 + channel] + packed[8 + channel] +
                    packed[12 + channel]) /
                   4.0;
        };
        EXPECT_NEAR(got.r, mean(0), 1) << name;
        EXPECT_NEAR(got.g, mean(1), 1) << name;
        EXPECT_NEAR(got.b, mean(2), 1) << name;
    }
}

// A picture sent a band of rows a frame draws exactly as the same picture sent whole, in every
// format, and so does one drawn before its last band (the draw sends the rest). The queue keeps
// to the frame's budget, from the frame after the one that queued.
TEST(Renderer, TexturesSentInBandsDrawExactlyAsTexturesSentWhole) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    constexpr int kPictureW = 24;
    constexpr int kPictureH = 40;
    constexpr int kBandRows = 7;  // 40 rows: six bands, the last of 5
    const engine::Image picture = testsupport::makeImage(kPictureW, kPictureH, [](int x, int y) {
        return Rgba{x * 10, y * 6, (x * y) % 256, 64 + (x + y) * 3};
    });
    auto draw = [&](Texture2D& texture) {
        gl->beginFrame(0, 0, 255);
        r.drawTextureRect(texture, 0, 0, kW, kH);
        return gl->endFrame();
    };
    auto emptyFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            gl->beginFrame();
            r.endFrame();
        }
    };
    const std::size_t defaultBudget = r.uploadBudget();
    for (const auto format : {engine::PixelFormat::RGBA8888, engine::PixelFormat::RGB565,
                              engine::PixelFormat::RGBA4444}) {
        SCOPED_TRACE(engine::pixelFormatName(format));
        const std::size_t band = kBandRows * kPictureW * engine::bytesPerPixel(format);
        r.setUploadBudget(band);
        auto whole = Texture2D::create(picture, format);
        const engine::Image expected = draw(*whole);

        auto banded = Texture2D::create(picture, format);
        r.queueUpload(banded);
        emptyFrames(1);  // the frame that queues is busy with what made the texture
        EXPECT_EQ(banded->uploadedRows(), 0);
        int frames = 0;
        for (; banded->hasPendingPixels() && frames < 10; ++frames) {
            emptyFrames(1);
            EXPECT_LE(r.lastFrameStats().uploadedBytes, band);
        }
        EXPECT_EQ(frames, 6);
        EXPECT_EQ(r.queuedUploads(), 0u);
        EXPECT_TRUE(std::ranges::equal(draw(*banded).pixels(), expected.pixels()));

        auto halfway = Texture2D::create(picture, format);
        r.queueUpload(halfway);
        emptyFrames(3);
        EXPECT_EQ(halfway->uploadedRows(), 2 * kBandRows);
        EXPECT_TRUE(std::ranges::equal(draw(*halfway).pixels(), expected.pixels()));
        EXPECT_FALSE(halfway->hasPendingPixels());
    }
    r.setUploadBudget(defaultBudget);
}

TEST(Renderer, ScreenshotWritesTheFrameAsAnOpaquePng) {
    TL_REQUIRE_GL(gl);
    Renderer& r = gl->renderer();
    const auto path = testsupport::tempDir() / "renderer_shot.png";
    gl->beginFrame();
    r.drawColorQuad(rectQuad(0, 0, kW / 2, kH, 10, 200, 30, 128));
    ASSERT_TRUE(r.saveScreenshot(path.string()));
    r.endFrame();
    const auto loaded = engine::Image::loadFile(path.string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width(), static_cast<int>(kW));
    const std::uint8_t* left = loaded->pixel(8, 8);
    EXPECT_NEAR(left[1], 100, 1);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(loaded->pixel(60, 8)[1], 0);
}

}  // namespace
