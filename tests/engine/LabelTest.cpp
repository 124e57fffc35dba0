#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Label.h"
#include "engine/Log.h"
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
    void SetUp() override {
        if (!std::filesystem::exists(kLatinFont) || !std::filesystem::exists(kChineseFont)) {
            GTEST_SKIP() << "fonts-dejavu-core and fonts-wqy-microhei are needed";
        }
    }
};

// Leftmost and rightmost lit columns of the pixel row at y (from the bottom); -1 if none.
std::pair<int, int> litSpan(const engine::Image& frame, int y) {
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
        if (p.b > 200 && p.r < 50 && red == 0) ++blueBeforeRed;
    }
    EXPECT_GE(red, 3);
    EXPECT_GE(blueBeforeRed, 2);
}

TEST_F(LabelTest, LinesFollowTheLineHeightAndTheAlignment) {
    TL_REQUIRE_GL(gl);
    auto label = Label::createWithTTF("MMMM\nM", kLatinFont, 12);
    ASSERT_EQ(label->getStringNumLines(), 2);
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
        ASSERT_GE(spans[i].first, 0) << i;
    }
    const int width = static_cast<int>(label->getContentSize().width);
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
        label->setString(std::to_string(i));  // a counting label, several changes a frame
    }
    EXPECT_EQ(label->getRasterCount(), 0) << "measuring needs no rasterisation";
    gl->drawFrame(*label);
    EXPECT_EQ(label->getRasterCount(), 1);
    gl->drawFrame(*label);
    label->setString("5");
    gl->drawFrame(*label);
    EXPECT_EQ(label->getRasterCount(), 1) << "unchanged text is not drawn again";
    label->setTextColor({1, 2, 3, 255});
    gl->drawFrame(*label);
    EXPECT_EQ(label->getRasterCount(), 2);
}

TEST_F(LabelTest, AMissingFontGivesNoLabel) {
    engine::setLogThreshold(engine::LogLevel::Error);
    EXPECT_EQ(Label::createWithTTF("x", "/nonexistent/font.ttf", 20), nullptr);
    engine::setLogThreshold(engine::LogLevel::Info);
}

}  // namespace
