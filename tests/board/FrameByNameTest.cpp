// The band's remembered pictures stand for their names as the cache has them now: a frame
// replaced or removed in the cache (a sheet reloaded or dropped) is not drawn from memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// A name the cache does not hold is looked up, and reported, once, however often it is asked
// for; a frame of that name added later is found.
TEST(FrameByNameTest, RemembersThatAFrameIsMissing) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    FrameByName unnamed, remembered;
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(unnamed.get(""), nullptr);
        EXPECT_EQ(remembered.get("remembered_missing.png"), nullptr);
    }
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;

    const auto added = engine::SpriteFrame::create(nullptr, engine::Rect{0, 0, 4, 4});
    cache.addSpriteFrame(added, "remembered_missing.png");
    EXPECT_EQ(remembered.get("remembered_missing.png"), added);
    cache.removeSpriteFrameByName("remembered_missing.png");
}

}  // namespace
