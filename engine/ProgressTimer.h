#pragma once

#include <memory>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

// Shows part of a sprite by a percentage. Bar type: the shown part grows from the midpoint
// (a fraction of the sprite's size: (0, 0) is the bottom-left corner) along the axes that
// the bar change rate selects ((1, 0): horizontally only, the full height always shown).
class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    // Null when sprite is null.
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

    ProgressTimer();

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // 0..100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(std::shared_ptr<Sprite> sprite);

    // The shown part as fractions of the sprite's content: min and max corners.
    Rect getShownFraction() const;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

private:
    std::shared_ptr<Sprite> sprite_;  // the picture; not a child
    Type type_ = Type::Bar;           // how the part grows
    Vec2 midpoint_{0.5f, 0.5f};       // where the bar starts, fraction of the size
    Vec2 barChangeRate_{1.0f, 1.0f};  // which axes grow with the percentage
    float percentage_ = 0.0f;         // 0..100
};

// Moves a progress timer's percentage from one value to another over the duration.
class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(float duration, float from, float to);
    ProgressFromTo(float duration, float from, float to)
        : ActionInterval(duration), from_(from), to_(to) {}

    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

protected:
    float from_;  // percentage at the start
    float to_;    // percentage at the end
};

// Moves a progress timer's percentage from its current value to a given one.
class ProgressTo : public ProgressFromTo {
public:
    static std::shared_ptr<ProgressTo> create(float duration, float percentage);
    ProgressTo(float duration, float percentage) : ProgressFromTo(duration, 0.0f, percentage) {}

    void startWithTarget(Node* target) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override { return nullptr; }
};

}  // namespace engine
