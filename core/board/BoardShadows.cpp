#include "core/board/BoardShadows.h"

#include <algorithm>
#include <typeinfo>

#include "core/board/GameFunction.h"
#include "core/board/MyLine.h"
#include "engine/Sprite.h"

namespace {

constexpr int kLineShadowTag = 10;
constexpr int kPointShadowTag = 11;
constexpr int kLitPointZ = 9;
// The z-orders whose fully opaque sprites cast a line shadow, one z-order beneath them.
constexpr std::array<int, 2> kCasterZ = {8, 11};
constexpr uint8_t kCastingOpacity = 255;

// The sprite a node of the board box is, or null. Nearly all of the box's children are exactly
// lines or plain sprites, which comparing the type tells without the general cast's search of
// the class tree.
engine::Sprite* asSprite(engine::Node* node) {
    const std::type_info& type = typeid(*node);
    if (type == typeid(MyLine) || type == typeid(engine::Sprite))
        return static_cast<engine::Sprite*>(node);
    return dynamic_cast<engine::Sprite*>(node);
}

// A shadow that stays where it is draws last among its z-order again, as a new one would.
void arriveAgain(engine::Sprite& shadow, int z) {
    if (shadow.getLocalZOrder() != z) {
        shadow.setLocalZOrder(z);
    } else {
        shadow.arriveAgain();
    }
}

}  // namespace

BoardShadows::BoardShadows() {
    // Room for the busiest board (40 lines, a band of 10 pieces, 25 points) from the start:
    // the lists grow while the board is played, and a list that grows allocates.
    constexpr std::size_t kRoom = 64;
    for (std::vector<Cast>& list : lines_) list.reserve(kRoom);
    for (std::vector<engine::Sprite*>& list : candidates_) list.reserve(kRoom);
    points_.reserve(kRoom);
    lastPoints_.reserve(kRoom);
    spare_.reserve(2 * kRoom);
    mine_.reserve(2 * kRoom);
    strays_.reserve(kRoom);
}

BoardShadows::~BoardShadows() = default;

void BoardShadows::startOn(engine::Node& box) {
    // The last box's shadows stay with it as they are (it may still be on its way out); once it
    // lets them go, they serve this one's casters.
    for (std::vector<Cast>& list : lines_) {
        for (Cast& cast : list) spare_.push_back(std::move(cast.shadow));
        list.clear();
    }
    for (Cast& cast : points_) spare_.push_back(std::move(cast.shadow));
    points_.clear();
    lastPoints_.clear();
    box_ = &box;
    seen_ = false;
}

void BoardShadows::followLines(engine::Node& box) {
    if (&box != box_) startOn(box);
    const bool reordered = !seen_ || walkDue_ || box.getChildListVersion() != orderSeen_;
    if (!reordered && box.getChildrenRevision() == looksSeen_) return;
    if (reordered) walkForLines(box);
    walkDue_ = false;
    // Shadows no longer cast go first, so that new casters take them up (the previews' shadows
    // serve the lines a move makes) instead of new ones being made.
    for (std::size_t at = 0; at < lines_.size(); ++at) {
        const auto casting = static_cast<std::size_t>(std::count_if(
            candidates_[at].begin(), candidates_[at].end(),
            [](const engine::Sprite* c) { return c->getOpacity() == kCastingOpacity; }));
        if (casting < lines_[at].size()) dropFrom(lines_[at], casting);
    }
    for (std::size_t at = 0; at < lines_.size(); ++at) castLines(box, at, reordered);
}

void BoardShadows::walkForLines(engine::Node& box) {
    removeStrays(box, lines_, kLineShadowTag);
    for (std::vector<Cast>& list : lines_) forgetLost(list, box, kLineShadowTag);
    for (std::vector<engine::Sprite*>& list : candidates_) list.clear();
    for (const auto& child : box.getChildren()) {
        if (child->getTag() == kLineShadowTag) continue;
        const int z = child->getLocalZOrder();
        for (std::size_t at = 0; at < kCasterZ.size(); ++at) {
            if (z != kCasterZ[at]) continue;
            if (engine::Sprite* sprite = asSprite(child.get())) candidates_[at].push_back(sprite);
        }
    }
    // In drawing order: the child list keeps a node that arrived again (a kept band piece)
    // where it was until the box is next drawn.
    for (std::vector<engine::Sprite*>& list : candidates_) {
        std::sort(list.begin(), list.end(), [](const engine::Sprite* a, const engine::Sprite* b) {
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
    }
}

void BoardShadows::castLines(engine::Node& box, std::size_t at, bool rearrange) {
    std::vector<Cast>& list = lines_[at];
    const int z = kCasterZ[at] - 1;
    std::size_t next = 0;
    for (engine::Sprite* caster : candidates_[at]) {
        // A fade changes who casts without touching the child list.
        if (caster->getOpacity() != kCastingOpacity) continue;
        if (next == list.size()) {
            // One caster more: its shadow arrives after the others, beneath the last caster.
            list.push_back({nullptr, takeShadow(box, z), 0});
        } else if (rearrange) {
            arriveAgain(*list[next].shadow, z);
        }
        // The shadows are alike: the k-th of the z-order lies beneath the k-th caster.
        Cast& cast = list[next++];
        if (rearrange || cast.caster != caster || cast.followed != caster->getRevision()) {
            cast.caster = caster;
            GameFunction::makeLineShadow(*caster, *cast.shadow);
            cast.followed = caster->getRevision();
        }
    }
    dropFrom(list, next);
}

void BoardShadows::followPoints(engine::Node& box, std::span<engine::Sprite* const> points) {
    if (&box != box_) startOn(box);
    const bool reordered = !seen_ || box.getChildListVersion() != orderSeen_;
    const bool pointsChanged =
        !std::equal(points.begin(), points.end(), lastPoints_.begin(), lastPoints_.end());
    if (reordered || pointsChanged || box.getChildrenRevision() != looksSeen_) {
        // What this pass takes down may have been a candidate of the line pass (anything may
        // carry a point shadow's tag): that pass looks at the children anew next time.
        if (reordered) {
            walkDue_ = removeStrays(box, std::span(&points_, 1), kPointShadowTag) || walkDue_;
            forgetLost(points_, box, kPointShadowTag);
        }
        const int z = kLitPointZ - 2;
        std::size_t next = 0;
        for (engine::Sprite* point : points) {
            if (point->getLocalZOrder() != kLitPointZ) continue;
            engine::Node* parent = point->getParent();
            if (parent == nullptr) continue;
            if (next < points_.size() && points_[next].shadow->getParent() != parent) {
                // A point of another parent than the last one's: its shadow moves along.
                dropFrom(points_, next);
                walkDue_ = true;
            }
            bool arrived = false;
            if (next == points_.size()) {
                points_.push_back({nullptr, takeShadow(*parent, z), 0});
                arrived = true;
            } else if (reordered) {
                arriveAgain(*points_[next].shadow, z);
            }
            Cast& cast = points_[next++];
            if (reordered || arrived || cast.caster != point ||
                cast.followed != point->getRevision()) {
                cast.caster = point;
                GameFunction::makePointShadow(*point, *cast.shadow);
                cast.followed = point->getRevision();
            }
        }
        if (next < points_.size()) walkDue_ = true;
        dropFrom(points_, next);
        lastPoints_.assign(points.begin(), points.end());
    }
    orderSeen_ = box.getChildListVersion();
    looksSeen_ = box.getChildrenRevision();
    seen_ = true;
}

void BoardShadows::keepSpare(std::size_t count) {
    std::size_t free =
        static_cast<std::size_t>(std::count_if(spare_.begin(), spare_.end(), [](const auto& spare) {
            return spare->getParent() == nullptr;
        }));
    for (; free < count; ++free) {
        auto shadow = engine::Sprite::create();
        if (!shadow) return;
        spare_.push_back(std::move(shadow));
    }
}

std::shared_ptr<engine::Sprite> BoardShadows::takeShadow(engine::Node& parent, int z) {
    std::shared_ptr<engine::Sprite> shadow;
    // One still up in another box is not free yet.
    const auto free = std::find_if(spare_.begin(), spare_.end(),
                                   [](const auto& spare) { return spare->getParent() == nullptr; });
    if (free != spare_.end()) {
        shadow = std::move(*free);
        *free = std::move(spare_.back());
        spare_.pop_back();
    } else {
        shadow = engine::Sprite::create();
    }
    parent.addChild(shadow, z);
    return shadow;
}

void BoardShadows::dropFrom(std::vector<Cast>& list, std::size_t from) {
    while (list.size() > from) {
        std::shared_ptr<engine::Sprite> shadow = std::move(list.back().shadow);
        list.pop_back();
        shadow->removeFromParent();
        spare_.push_back(std::move(shadow));
    }
}

void BoardShadows::forgetLost(std::vector<Cast>& list, const engine::Node& box, int tag) {
    std::erase_if(list, [&](Cast& cast) {
        engine::Sprite& shadow = *cast.shadow;
        if (shadow.getParent() == &box && shadow.getTag() == tag) return false;
        // Taken down by something else: free for a later caster. Still up with another tag (or
        // elsewhere): a sprite like any other now, left as it is.
        if (shadow.getParent() == nullptr) spare_.push_back(std::move(cast.shadow));
        return true;
    });
}

bool BoardShadows::removeStrays(engine::Node& box, std::span<const std::vector<Cast>> lists,
                                int tag) {
    mine_.clear();
    for (const std::vector<Cast>& list : lists)
        for (const Cast& cast : list) mine_.push_back(cast.shadow.get());
    std::sort(mine_.begin(), mine_.end());
    strays_.clear();
    for (const auto& child : box.getChildren()) {
        if (child->getTag() == tag && !std::binary_search(mine_.begin(), mine_.end(), child.get()))
            strays_.push_back(child.get());
    }
    // What carries a shadow's tag goes with the shadows, as when they are all put up anew.
    for (engine::Node* node : strays_) node->removeFromParent();
    return !strays_.empty();
}
