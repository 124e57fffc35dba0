// The band's remembered pictures stand for their names as the cache has them now: a frame
// replaced or removed in the cache (a sheet reloaded or dropped) is not drawn from memory.
#include <gtest/gtest.h>

#include "core/board/FrameByName.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {

TEST(FrameByNameTest, FollowsTheCacheAndTheName) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    auto frame = [] { return engine::SpriteFrame::create(nullptr, engine::Rect{0, 0, 4, 4}); };
    const auto first = frame();
    const auto other = frame();
    cache.addSpriteFrame(first, "remembered_a.png");
    cache.addSpriteFrame(other, "remembered_b.png");

    FrameByName remembered;
    EXPECT_EQ(remembered.get("remembered_a.png"), first);
    EXPECT_EQ(remembered.get("remembered_b.png"), other) << "another name";

    const auto replacement = frame();
    cache.addSpriteFrame(replacement, "remembered_b.png");
    EXPECT_EQ(remembered.get("remembered_b.png"), replacement) << "replaced in the cache";

    cache.removeSpriteFrameByName("remembered_b.png");
    EXPECT_EQ(remembered.get("remembered_b.png"), nullptr) << "removed from the cache";
    cache.removeSpriteFrameByName("remembered_a.png");
}

}  // namespace
