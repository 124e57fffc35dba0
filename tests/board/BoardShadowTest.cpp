// The drop shadows and the band follow their sprites every frame, and draw as if they were
// made anew each frame: after everything else of their z-order, line shadows in their casters'
// order and before the point shadows, band pieces in band order. They are kept from frame to
// frame where that draws the same, so these hold through a grab (rings arrive beside the
// shadows), a drag and a release that leaves the band vibrating.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "BoardSession.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Sprite.h"
#include "support/DrawnAt.h"

namespace {

constexpr int kLineShadowTag = 10;
constexpr int kPointShadowTag = 11;

bool isShadow(const engine::Node& node) {
    return node.getTag() == kLineShadowTag || node.getTag() == kPointShadowTag;
}

using testsupport::drawnAt;

void expectShadowsFollowTheirCasters(MyGame& game) {
    engine::Node& box = *game.getGameBox();
    for (const int z : {7, 10}) {
        SCOPED_TRACE(testing::Message() << "z " << z);
        std::vector<const engine::Sprite*> casters;
        for (engine::Node* node : drawnAt(box, z + 1)) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
            if (sprite && sprite->getOpacity() == 255) casters.push_back(sprite);
        }
        std::vector<const engine::Node*> lineShadows, pointShadows;
        bool shadowSeen = false;
        for (const engine::Node* node : drawnAt(box, z)) {
            if (!isShadow(*node)) {
                EXPECT_FALSE(shadowSeen) << "a sprite draws above the shadows of its z-order";
                continue;
            }
            shadowSeen = true;
            if (node->getTag() == kLineShadowTag) {
                EXPECT_TRUE(pointShadows.empty()) << "a line shadow draws above a point shadow";
                lineShadows.push_back(node);
            } else {
                pointShadows.push_back(node);
            }
        }
        ASSERT_EQ(lineShadows.size(), casters.size());
        for (std::size_t i = 0; i < casters.size(); ++i) {
            EXPECT_EQ(lineShadows[i]->getPositionX(), casters[i]->getPositionX()) << i;
            EXPECT_EQ(lineShadows[i]->getPositionY(), casters[i]->getPositionY() - 10.0f) << i;
            EXPECT_EQ(lineShadows[i]->getRotation(), casters[i]->getRotation()) << i;
        }
        if (z != 7) continue;
        std::vector<const engine::Sprite*> lit;
        for (const engine::Sprite* point : game.getPointSprites())
            if (point->getLocalZOrder() == 9) lit.push_back(point);
        ASSERT_EQ(pointShadows.size(), lit.size());
        for (std::size_t i = 0; i < lit.size(); ++i)
            EXPECT_EQ(pointShadows[i]->getPositionY(), lit[i]->getPositionY() - 12.0f) << i;
    }
    // The band's pieces are the last of the lines' z-order, in band order.
    const std::vector<MyLine*>& band = game.getBandLines();
    const std::vector<engine::Node*> lines = drawnAt(box, 8);
    ASSERT_LE(band.size(), lines.size());
    for (std::size_t i = 0; i < band.size(); ++i)
        EXPECT_EQ(lines[lines.size() - band.size() + i], band[i]) << i;
}

TEST(BoardShadowTest, ShadowsAndBandDrawAsIfMadeAnewEveryFrame) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    MyGame* game = session.open(2, 2, 2);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.settle());
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            session.step();
            expectShadowsFollowTheirCasters(*game);
            if (testing::Test::HasFailure()) return;
        }
    };
    frames(2);
    // Something new of a shadow's z-order (an effect, say) draws beneath the shadows from
    // the next frame on, as under shadows made anew.
    for (const int z : {7, 10}) {
        auto other = engine::Sprite::createWithSpriteFrameName(game->getPointFrame());
        ASSERT_NE(other, nullptr);
        game->getGameBox()->addChild(std::move(other), z);
    }
    frames(2);
    const engine::Vec2 from = session.screenOfLineMiddle(0);
    const engine::Vec2 away = from + engine::Vec2{40.0f, -260.0f};
    session.down(from);
    frames(3);
    for (int i = 1; i <= 5; ++i) {
        session.move(from + (away - from) * (static_cast<float>(i) / 5.0f));
        frames(2);
    }
    session.up(away);
    frames(10);
    EXPECT_FALSE(game->getBandLines().empty()) << "the band does not show after the release";
    frames(120);
    EXPECT_TRUE(game->getIsBackToMiddle());

    // Shadows left where they are still follow a sprite that something else moves (an
    // action, say), from the next frame on.
    MyLine* line = game->getBandLines().front();
    line->setPosition(line->getPosition() + engine::Vec2{3.0f, 5.0f});
    line->setRotation(line->getRotation() + 7.0f);
    for (engine::Sprite* point : game->getPointSprites()) {
        if (point->getLocalZOrder() != 9) continue;
        point->setPositionY(point->getPositionY() + 4.0f);
        break;
    }
    frames(2);

    // So does whatever else changes the box's children while the band vibrates: a sprite that
    // arrives after the band's pieces, fades, moves to another z-order, a shadow that loses its
    // tag, a sprite that is given a shadow's.
    engine::Node& box = *game->getGameBox();
    auto* extra = box.addChild(engine::Sprite::createWithSpriteFrameName(game->getPointFrame()), 8);
    ASSERT_NE(extra, nullptr);
    const std::function<void()> changes[] = {
        [] {},
        [&] { extra->setOpacity(100); },
        [&] {
            extra->setOpacity(255);
            extra->setLocalZOrder(11);
        },
        [&] { drawnAt(box, 7).back()->setTag(engine::kInvalidTag); },
        [&] { extra->setTag(kLineShadowTag); },  // taken down with the shadows: not used after
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(testing::Message() << "change " << i);
        changes[i]();
        frames(2);
    }
    EXPECT_FALSE(game->getBandLines().empty());
}

}  // namespace
