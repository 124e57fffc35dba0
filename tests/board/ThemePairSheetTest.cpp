// Every pair of line themes that double mode can draw together, on a real board, for normal
// vision and the three simulated colour-vision deficiencies: one sheet under
// <build>/screenshots/themes for a person to look at (columns: the ten pairs; rows: normal,
// protanopia, deuteranopia, tritanopia, and grayscale, where only shape and lightness tell the
// inactive set from the active one).

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "board/BoardScreenshotFixture.h"
#include "core/board/MyGame.h"
#include "engine/Random.h"
#include "support/ColourVision.h"

namespace {

using testsupport::Vision;

// The board card's part of a 540 x 960 screenshot, shrunk by half.
constexpr int kCropX = 40, kCropY = 300, kCropW = 464, kCropH = 480;
constexpr int kCellW = kCropW / 2, kCellH = kCropH / 2;

void pasteHalf(const engine::Image& shot, engine::Image& sheet, int cellX, int cellY) {
    for (int y = 0; y < kCellH; ++y) {
        for (int x = 0; x < kCellW; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint8_t* p = shot.pixel(kCropX + 2 * x + dx, kCropY + 2 * y + dy);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            }
            std::uint8_t* d = sheet.pixels().data() +
                              (static_cast<std::size_t>(cellY + y) * sheet.width() + cellX + x) * 4;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(sum[c] / 4);
            d[3] = 255;
        }
    }
}

class ThemePairSheet : public BoardScreenshotFixture {
protected:
    ThemePairSheet() : BoardScreenshotFixture("themes") {}
};

TEST_F(ThemePairSheet, DoubleModeWithEveryPairOfThemesInEveryColourVision) {
    constexpr int kPairs = 10, kGap = 6;
    constexpr int kRows = static_cast<int>(testsupport::kVisions.size()) + 1;
    const int sheetW = kPairs * (kCellW + kGap), sheetH = kRows * (kCellH + kGap);
    engine::Image sheet(
        sheetW, sheetH,
        std::vector<std::uint8_t>(static_cast<std::size_t>(sheetW) * sheetH * 4, 40), false);
    std::set<std::pair<int, int>> shown;
    // The board draws its two themes from the shared random source: seeds are tried in turn
    // until each unordered pair has come up once.
    for (long seed = 1; seed < 400 && shown.size() < kPairs; ++seed) {
        engine::Random::shared().seed(seed);
        MyGame* game = session.open(3, 2, 2);
        ASSERT_NE(game, nullptr);
        const int a = game->getArtIndex(1), b = game->getArtIndex(2);
        const std::pair<int, int> pair{std::min(a, b), std::max(a, b)};
        if (shown.count(pair)) continue;
        // A fresh session for the picture, so that nothing of the boards tried before shows.
        BoardSession fresh;
        ASSERT_TRUE(fresh.ok()) << fresh.error();
        engine::Director::getInstance().setFrameSize(540, 960);
        engine::Director::getInstance().setRenderer(renderer);
        engine::Random::shared().seed(seed);
        game = fresh.open(3, 2, 2);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(fresh.settle());
        // The active set's line pulled onto the middle point: two diagonals beside the
        // inactive set's straight line.
        fresh.drag(0, 12, 20);
        ASSERT_EQ(game->getActiveSet(), 1);
        fresh.step(40);
        const engine::Image shot = renderer->readPixels();
        ASSERT_GE(shot.width(), kCropX + kCropW);
        ASSERT_GE(shot.height(), kCropY + kCropH);
        const int column = static_cast<int>(shown.size());
        if (column == 0) {
            EXPECT_TRUE(shot.savePng((folder / "double_first_pair.png").string()));
        }
        for (std::size_t row = 0; row < testsupport::kVisions.size(); ++row) {
            engine::Image seen = shot;
            testsupport::simulate(seen, testsupport::kVisions[row]);
            pasteHalf(seen, sheet, column * (kCellW + kGap),
                      static_cast<int>(row) * (kCellH + kGap));
        }
        engine::Image gray = shot;
        testsupport::toGrayscale(gray);
        pasteHalf(gray, sheet, column * (kCellW + kGap), (kRows - 1) * (kCellH + kGap));
        shown.insert(pair);
    }
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(kPairs));
    EXPECT_TRUE(sheet.savePng((folder / "double_theme_pairs.png").string()));
}

}  // namespace
