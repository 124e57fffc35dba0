/*
 * Shows a picture cut down to a percentage of itself and animates that percentage. The actions
 * call setPercentage(), which stores a clamped number; draw() later turns it into a rectangle of
 * fractions and cuts the sprite's quad to that rectangle. The sprite serves only as the source of
 * quad, texture and blend mode here, so the timer's own transform and colour place and tint the
 * result.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "engine/actions/ActionPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// A point of the quad at fractions (fx, fy) of its width and height, texture coordinates
// interpolated the same way (this keeps rotated sheet frames right).
Vertex lerpQuad(const Quad& q, float fx, float fy) {
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    // Interpolates along the bottom and top edges first, then between those two points: with u 0.2
    // at bl and 0.6 at br, fx 0.25 gives 0.3. The 255s are placeholders, as draw() hands the
    // displayed colour and opacity to transformQuad().
    Vertex bottom{mix(q.bl.x, q.br.x, fx), mix(q.bl.y, q.br.y, fx), 255, 255, 255, 255,
                  mix(q.bl.u, q.br.u, fx), mix(q.bl.v, q.br.v, fx)};
    Vertex top{mix(q.tl.x, q.tr.x, fx), mix(q.tl.y, q.tr.y, fx), 255, 255, 255, 255,
               mix(q.tl.u, q.tr.u, fx), mix(q.tl.v, q.tr.v, fx)};
    return {mix(bottom.x, top.x, fy), mix(bottom.y, top.y, fy), 255, 255, 255, 255,
            mix(bottom.u, top.u, fy), mix(bottom.v, top.v, fy)};
}

}  // namespace

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    if (sprite == nullptr) {
        return nullptr;
    }
    auto timer = std::make_shared<ProgressTimer>();
    timer->setSprite(std::move(sprite));
    return timer;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2{0.5f, 0.5f});
}

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // The size is taken from the sprite at this moment; without a sprite the timer has no extent.
    setContentSize(sprite_ != nullptr ? sprite_->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::getShownFraction() const {
    const float alpha = percentage_ / 100.0f;
    // Half the shown extent per axis. At 25 percent a rate of 1 gives 0.125, and a rate of 0 gives
    // 0.5, the full extent. With midpoint 0 the span starts as -0.125..0.125 and the shift below
    // makes it 0..0.25.
    const Vec2 half{(1.0f - barChangeRate_.x + alpha * barChangeRate_.x) * 0.5f,
                    (1.0f - barChangeRate_.y + alpha * barChangeRate_.y) * 0.5f};
    Vec2 lo = midpoint_ - half;
    Vec2 hi = midpoint_ + half;
    // A bar that would stick out of the picture slides back in: a midpoint at an edge grows
    // from that edge.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (sprite_ == nullptr || sprite_->getTexture() == nullptr || percentage_ <= 0.0f) {
        return;
    }
    const uint8_t opacity = getDisplayedOpacity();
    // A fully transparent bar must still shape a stencil, so it is skipped only in ordinary
    // drawing.
    if (opacity == 0 && !renderer.isDrawingStencil()) {
        return;
    }
    const Rect f = getShownFraction();
    if (f.size.width <= 0 || f.size.height <= 0) {
        return;
    }
    const Quad& whole = sprite_->getLocalQuad();
    Quad part;
    part.bl = lerpQuad(whole, f.getMinX(), f.getMinY());
    part.br = lerpQuad(whole, f.getMaxX(), f.getMinY());
    part.tl = lerpQuad(whole, f.getMinX(), f.getMaxY());
    part.tr = lerpQuad(whole, f.getMaxX(), f.getMaxY());
    Quad world;
    transformQuad(part, worldTransform, getDisplayedColor(), opacity, world);
    renderer.drawQuad(*sprite_->getTexture(), world, sprite_->getBlendMode());
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
    return makeAction<ProgressFromTo>(duration, from, to);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) {
        // Halfway from 20 to 80 this sets 50; results outside 0..100 are clamped by the setter.
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}

std::shared_ptr<FiniteTimeAction> ProgressFromTo::clone() const {
    return create(getDuration(), from_, to_);
}

std::shared_ptr<FiniteTimeAction> ProgressFromTo::reverse() const {
    return create(getDuration(), to_, from_);
}

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float percentage) {
    return makeAction<ProgressTo>(duration, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        // Read at the start, not at creation, so the bar continues from whatever it shows when the
        // action begins.
        from_ = timer->getPercentage();
    }
}

std::shared_ptr<FiniteTimeAction> ProgressTo::clone() const {
    // Only the goal is passed on: the clone reads its own starting value in startWithTarget().
    return create(getDuration(), to_);
}

}  // namespace engine
