/*
 * Checks label text from measuring to drawn pixels. The size tests need fonts alone, while the
 * drawing tests render a label with gl and judge it by colour counts, lit columns or whole-frame
 * equality. Pictures can also be prepared ahead in the TextRasterCache singleton, and two tests
 * compare those with what is rasterised directly or by a label. As that cache is shared by the
 * whole process, both clear it before and after their work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/WorkerThread.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextRasterCache.h"
#include "support/HeadlessGL.h"

namespace {

using engine::Label;
using engine::TextHAlignment;
using testsupport::pixelAt;

// Debian's fonts (fonts-dejavu-core, fonts-wqy-microhei), so the tests do not depend on the
// game's own font asset.
const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class LabelTest : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so most tests can use the created
    // labels without a null check of their own.
    void SetUp() override {
        if (!std::filesystem::exists(kLatinFont) || !std::filesystem::exists(kChineseFont)) {
            GTEST_SKIP() << "fonts-dejavu-core and fonts-wqy-microhei are needed";
        }
    }
};

// Leftmost and rightmost lit columns of the pixel row at y (from the bottom); -1 if none.
std::pair<int, int> litSpan(const engine::Image& frame, int y) {
    // Gaps between glyphs don't matter: lit columns 5, 6 and 9 give {5, 9}, and a single lit
    // column gives the same number twice.
    int first = -1;
    int last = -1;
    for (int x = 0; x < frame.width(); ++x) {
        if (pixelAt(frame, x, y).r > 128) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST_F(LabelTest, AnOutlineWidensTheLabelByTwiceItsWidth) {
    auto plain = Label::createWithTTF("Coins 120", kLatinFont, 40);
    auto outlined = Label::createWithTTF("Coins 120", kLatinFont, 40);
    ASSERT_NE(plain, nullptr);
    // An outline of 2 adds 2 on each side, hence 4 on both width and height.
    outlined->enableOutline({230, 182, 76, 255}, 2);
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
    EXPECT_GT(plain->getContentSize().width, 100);
    outlined->disableOutline();
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width);
}

TEST_F(LabelTest, TheOutlineIsDrawnBeneathTheFill) {
    TL_REQUIRE_GL(gl);
    auto label = Label::createWithTTF("I", kLatinFont, 40);
    label->setTextColor({255, 0, 0, 255});
    label->enableOutline({0, 0, 255, 255}, 3);
    label->setPosition(32, 32);
    const engine::Image frame = gl->drawFrame(*label);
    // Across the middle of the bar: blue outline, red fill, blue outline.
    int red = 0;
    int blueBeforeRed = 0;
    for (int x = 0; x < 64; ++x) {
        const auto p = pixelAt(frame, x, 32);
        if (p.r > 200 && p.b < 50) ++red;
        // The red == 0 condition counts blue only to the left of the bar; without it the
        // right-hand outline would count too. Blended edge pixels such as (128, 0, 128) pass
        // neither test.
        if (p.b > 200 && p.r < 50 && red == 0) ++blueBeforeRed;
    }
    EXPECT_GE(red, 3);
    EXPECT_GE(blueBeforeRed, 2);
}

TEST_F(LabelTest, LinesFollowTheLineHeightAndTheAlignment) {
    TL_REQUIRE_GL(gl);
    auto label = Label::createWithTTF("MMMM\nM", kLatinFont, 12);
    ASSERT_EQ(label->getStringNumLines(), 2);
    // Two lines are one line step plus one font height tall, so taking the step away leaves the
    // font height. With a step of 14 and a height of 28 that is 14, and a step of 30 must then
    // give 44.
    const float fontHeight = label->getContentSize().height - label->getLineHeight();
    label->setLineHeight(30);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 30 + fontHeight);
    label->setAnchorPoint({0, 0});
    label->setPosition(4, 4);
    // The short line sits in the lower part: find it at a quarter of the font height.
    const int y = 4 + static_cast<int>(fontHeight * 0.5f);
    std::pair<int, int> spans[3];
    const TextHAlignment alignments[3] = {TextHAlignment::Left, TextHAlignment::Center,
                                          TextHAlignment::Right};
    for (int i = 0; i < 3; ++i) {
        label->setHorizontalAlignment(alignments[i]);
        spans[i] = litSpan(gl->drawFrame(*label), y);
        // A blank row gives -1, which would pass the left-alignment check below, so it has to stop
        // the test here.
        ASSERT_GE(spans[i].first, 0) << i;
    }
    const int width = static_cast<int>(label->getContentSize().width);
    // The 4 is the label's left edge in the frame. For a width of 40, left text must start before
    // 14, centred text have its middle within 2 of 24, and right text end beyond 34.
    EXPECT_LT(spans[0].first, 4 + width / 4);
    EXPECT_NEAR((spans[1].first + spans[1].second) / 2.0, 4 + width / 2.0, 2.0);
    EXPECT_GT(spans[2].second, 4 + width * 3 / 4);
}

TEST_F(LabelTest, ChineseAndEnglishTextRender) {
    TL_REQUIRE_GL(gl);
    for (const char* text : {"你好", "Hi"}) {
        auto label = Label::createWithTTF(text, kChineseFont, 24);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().width, 20) << text;
        label->setPosition(32, 32);
        const engine::Image frame = gl->drawFrame(*label);
        int lit = 0;
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 64; ++y) {
                lit += pixelAt(frame, x, y).r > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 30) << text;
    }
}

TEST_F(LabelTest, RasterisesOnlyWhenDrawnAfterAChange) {
    TL_REQUIRE_GL(gl);
    auto label = Label::createWithTTF("0", kLatinFont, 40);
    for (int i = 1; i <= 5; ++i) {
        // Five changes before the first draw must cost one rasterisation, of the last text only.
        label->setString(std::to_string(i));  // a counting label, several changes a frame
    }
    EXPECT_EQ(label->getRasterCount(), 0) << "measuring needs no rasterisation";
    gl->drawFrame(*label);
    EXPECT_EQ(label->getRasterCount(), 1);
    gl->drawFrame(*label);
    // The loop ended on "5", so this sets the text already shown and the existing picture must be
    // kept.
    label->setString("5");
    gl->drawFrame(*label);
    EXPECT_EQ(label->getRasterCount(), 1) << "unchanged text is not drawn again";
    // The colour is part of the picture, so changing it alone forces a second rasterisation.
    label->setTextColor({1, 2, 3, 255});
    gl->drawFrame(*label);
    EXPECT_EQ(label->getRasterCount(), 2);
}

// Looks that exercise every part of the picture: the outline beneath the fill, lines placed
// by the line height and the alignment, a fixed box.
std::vector<engine::TextLook> preparedLooks() {
    engine::TextLook plain{.text = "Solved 4 / 90", .fontFile = kLatinFont, .fontSize = 14};
    engine::TextLook outlined = plain;
    outlined.text = "Normal";
    outlined.outline = 3;
    outlined.textColor = {140, 140, 140, 255};
    outlined.outlineColor = {255, 255, 255, 255};
    engine::TextLook lines = plain;
    // The empty third line must still take up its line step.
    lines.text = "MMMM\nM\n\nMM";
    lines.alignment = TextHAlignment::Center;
    lines.lineHeight = 11;
    // Copied from lines, so it keeps the same text and line height and differs only in alignment
    // and box.
    engine::TextLook boxed = lines;
    boxed.alignment = TextHAlignment::Right;
    boxed.dimensions = {60, 50};
    engine::TextLook chinese = plain;
    chinese.text = "你好 Hi";
    chinese.fontFile = kChineseFont;
    return {plain, outlined, lines, boxed, chinese};
}

TEST_F(LabelTest, PicturesPreparedOnAnotherThreadMatchTheLabelsOwnToThePixel) {
    engine::TextRasterCache& cache = engine::TextRasterCache::getInstance();
    cache.clear();
    const std::vector<engine::TextLook> looks = preparedLooks();
    // On one of the engine's own threads, as the launch does: the main thread goes on
    // measuring labels of the same fonts meanwhile.
    engine::WorkerThread worker([&] { cache.prepare(looks); });
    for (int i = 0; i < 20; ++i) {
        for (const engine::TextLook& look : looks) {
            EXPECT_NE(Label::createWithLook(look), nullptr);
        }
    }
    worker.join();
    ASSERT_EQ(cache.preparedCount(), looks.size());
    engine::FontCache& fonts = engine::FontCache::getInstance();
    for (const engine::TextLook& look : looks) {
        SCOPED_TRACE(look.text);
        // The fill always uses the face with outline 0; a second face, opened with the look's
        // outline width, is needed only when there is an outline.
        _TTF_Font* fill = fonts.font(look.fontFile, look.fontSize, 0);
        _TTF_Font* outline =
            look.outline > 0 ? fonts.font(look.fontFile, look.fontSize, look.outline) : nullptr;
        const engine::TexturePixels own =
            engine::rasteriseText(look, engine::layoutText(look, fill), fill, outline);
        engine::TexturePixels prepared;
        ASSERT_TRUE(cache.find(look, prepared));
        EXPECT_EQ(prepared.width, own.width);
        EXPECT_EQ(prepared.height, own.height);
        EXPECT_TRUE(prepared.bytes == own.bytes);
    }
    cache.clear();
}

TEST_F(LabelTest, ALabelTakesThePreparedPictureOfItsLookOnly) {
    TL_REQUIRE_GL(gl);
    engine::TextRasterCache& cache = engine::TextRasterCache::getInstance();
    cache.clear();
    for (const engine::TextLook& look : preparedLooks()) {
        SCOPED_TRACE(look.text);
        auto own = Label::createWithLook(look);
        own->setAnchorPoint({0, 0});
        own->setPosition(2, 2);
        // Drawn while the cache holds nothing for this look, so the expected frame comes from the
        // label's own rasterising.
        const engine::Image expected = gl->drawFrame(*own);
        cache.prepare({look});
        // The hit counter runs on from look to look, so each round measures from its own starting
        // value.
        const std::size_t hits = cache.hitCount();
        auto taker = Label::createWithLook(look);
        taker->setAnchorPoint({0, 0});
        taker->setPosition(2, 2);
        const engine::Image drawn = gl->drawFrame(*taker);
        EXPECT_EQ(cache.hitCount(), hits + 1);
        EXPECT_TRUE(std::equal(drawn.pixels().begin(), drawn.pixels().end(),
                               expected.pixels().begin(), expected.pixels().end()));
        // Another colour is another picture: rasterised by the label itself.
        taker->setTextColor({10, 200, 30, 255});
        gl->drawFrame(*taker);
        EXPECT_EQ(cache.hitCount(), hits + 1);
        // Taking the prepared picture counted as the first rasterisation and the label's own work
        // for the new colour as the second, while the miss left the hit count alone.
        EXPECT_EQ(taker->getRasterCount(), 2);
    }
    cache.clear();
}

TEST_F(LabelTest, AMissingFontGivesNoLabel) {
    // Messages below Error are held back during the failing load. The check is an EXPECT, so Info
    // is put back for later tests even if it fails.
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_EQ(Label::createWithTTF("x", "/nonexistent/font.ttf", 20), nullptr);
    engine::setLogThreshold(engine::LogLevel::Info);
}

}  // namespace
