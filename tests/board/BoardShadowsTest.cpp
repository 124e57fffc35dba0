// The board's drop shadows are kept from frame to frame; whatever happens to the box between two
// frames, after the next pass it must draw as if every shadow had been put up anew: after the
// rest of its z-order, line shadows in their casters' order, then point shadows, each lying
// beneath its caster. A pass after a frame that changed nothing must leave the box alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/board/BoardShadows.h"
#include "engine/Sprite.h"
#include "support/DrawnAt.h"

namespace {

constexpr int kLineShadowTag = 10;
constexpr int kPointShadowTag = 11;

using testsupport::drawnAt;

// What a rebuild of every shadow would show at z (7 or 10), checked against the box.
void expectAsIfMadeAnew(engine::Node& box, const std::vector<engine::Sprite*>& points, int z) {
    SCOPED_TRACE(testing::Message() << "z " << z);
    std::vector<const engine::Node*> casters;
    for (engine::Node* node : drawnAt(box, z + 1))
        if (node->getTag() != kLineShadowTag && node->getOpacity() == 255) casters.push_back(node);
    std::vector<const engine::Node*> lit;
    if (z == 7)
        for (const engine::Sprite* point : points)
            if (point->getLocalZOrder() == 9) lit.push_back(point);
    const std::vector<engine::Node*> drawn = drawnAt(box, z);
    const std::size_t shadows = casters.size() + lit.size();
    ASSERT_GE(drawn.size(), shadows);
    const std::size_t first = drawn.size() - shadows;
    for (std::size_t i = 0; i < first; ++i) {
        EXPECT_NE(drawn[i]->getTag(), kLineShadowTag) << i;
        EXPECT_NE(drawn[i]->getTag(), kPointShadowTag) << i;
    }
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const engine::Node& shadow = *drawn[first + i];
        const engine::Node& caster = *casters[i];
        EXPECT_EQ(shadow.getTag(), kLineShadowTag) << i;
        EXPECT_EQ(shadow.getPosition(), (caster.getPosition() - engine::Vec2{0.0f, 10.0f})) << i;
        EXPECT_EQ(shadow.getRotation(), caster.getRotation()) << i;
        const float shorter = caster.getTag() == 8 ? 0.9580952380952381f : 1.0f;
        EXPECT_FLOAT_EQ(shadow.getScaleX(), caster.getScaleX() * shorter) << i;
        EXPECT_EQ(shadow.getOpacity(), 50) << i;
    }
    for (std::size_t i = 0; i < lit.size(); ++i) {
        const engine::Node& shadow = *drawn[first + casters.size() + i];
        EXPECT_EQ(shadow.getTag(), kPointShadowTag) << i;
        EXPECT_EQ(shadow.getPosition(), (lit[i]->getPosition() - engine::Vec2{0.0f, 12.0f})) << i;
    }
}

struct Board {
    std::shared_ptr<engine::Node> box = engine::Node::create();
    std::vector<engine::Sprite*> points;
    BoardShadows shadows;

    engine::Sprite* add(int z, engine::Vec2 at) {
        engine::Sprite* sprite = box->addChild(engine::Sprite::create(), z);
        sprite->setPosition(at);
        return sprite;
    }
    void frame() {
        shadows.followLines(*box);
        shadows.followPoints(*box, points);
    }
};

TEST(BoardShadowsTest, TheBoxDrawsAsIfEveryShadowWereMadeAnew) {
    Board board;
    engine::Sprite* line = board.add(8, {10.0f, 20.0f});
    engine::Sprite* other = board.add(8, {30.0f, 40.0f});
    engine::Sprite* preview = board.add(11, {50.0f, 60.0f});
    for (int i = 0; i < 3; ++i) board.points.push_back(board.add(i == 1 ? 4 : 9, {i * 5.0f, 0}));
    board.add(7, {0.0f, 0.0f});  // a ring beneath the lines
    engine::Sprite* arrived = nullptr;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the first frame", [] {}},
        {"nothing", [] {}},
        {"a caster moves and turns",
         [&] {
             line->setPosition(11.0f, 25.0f);
             line->setRotation(30.0f);
         }},
        {"a caster becomes a vibrating band's piece", [&] { line->setTag(8); }},
        {"a caster fades", [&] { line->setOpacity(0); }},
        {"it shows again", [&] { line->setOpacity(255); }},
        {"a caster arrives",
         [&] {
             arrived = board.add(8, {70.0f, 80.0f});
         }},
        {"something arrives beneath the lines",
         [&] {
             board.add(7, {1.0f, 1.0f});
         }},
        {"something arrives beneath the previews",
         [&] {
             board.add(10, {1.0f, 1.0f});
         }},
        {"a caster leaves", [&] { board.box->removeChild(other); }},
        {"a caster moves up to the previews' z-order", [&] { arrived->setLocalZOrder(11); }},
        {"a preview leaves, another arrives",
         [&] {
             board.box->removeChild(preview);
             board.add(11, {90.0f, 90.0f});
         }},
        {"a point is lit", [&] { board.points[1]->setLocalZOrder(9); }},
        {"a point moves", [&] { board.points[2]->setPositionY(7.0f); }},
        {"a point goes out", [&] { board.points[0]->setLocalZOrder(4); }},
        {"the last shadow loses its tag", [&] { drawnAt(*board.box, 7).back()->setTag(-1); }},
        {"a sprite is given a shadow's tag",
         [&] {
             board.add(8, {5.0f, 5.0f})->setTag(kLineShadowTag);
         }},
        {"every child leaves and the lines come back",
         [&] {
             board.box->removeAllChildren();
             board.points.clear();
             line = board.add(8, {1.0f, 2.0f});
             board.points.push_back(board.add(9, {3.0f, 4.0f}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Two frames: the second finds what the first left (the box sorted in between).
        for (int frame = 0; frame < 2; ++frame) {
            board.frame();
            for (const int z : {7, 10}) expectAsIfMadeAnew(*board.box, board.points, z);
        }
        // A frame after one that changed nothing leaves the box as it is.
        const std::uint64_t order = board.box->getChildListVersion();
        const std::uint64_t looks = board.box->getChildrenRevision();
        board.frame();
        EXPECT_EQ(board.box->getChildListVersion(), order);
        EXPECT_EQ(board.box->getChildrenRevision(), looks);
    }
}

}  // namespace
