#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/SpriteFrameCache.h"

// A sprite frame the board asks for by name every frame (the band's pictures), looked up in
// the cache again only when the name or the cache has changed since: a lookup walks the tree of
// every loaded frame's name, a dozen nodes that a frame's drawing has pushed out of the caches.
class FrameByName {
public:
    // The cache's frame of that name, or null when none. A missing frame is remembered as
    // missing too, so the cache says so once, not every frame the name is asked for again.
    const std::shared_ptr<engine::SpriteFrame>& get(std::string_view name) {
        const engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        if (!looked_ || name != name_ || cache.changes() != changes_) {
            frame_ = cache.getSpriteFrameByName(name);
            name_ = name;
            changes_ = cache.changes();
            looked_ = true;
        }
        return frame_;
    }

private:
    std::string name_;                            // what frame_ was looked up by
    std::uint64_t changes_ = 0;                   // the cache's changes() then
    std::shared_ptr<engine::SpriteFrame> frame_;  // its answer
    bool looked_ = false;                         // frame_ answers name_ (null: none there)
};
