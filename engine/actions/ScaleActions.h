#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target from its current scale to a given one.
class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;

protected:
    float startX_ = 1.0f;  // target's X scale at the start
    float startY_ = 1.0f;  // target's Y scale at the start
    float endX_;           // X scale at the end
    float endY_;           // Y scale at the end
};

// Multiplies the target's scale by a factor over the duration.
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float factor);
    static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}

    void startWithTarget(Node* target) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

private:
    float factorX_;  // multiplier of the X scale
    float factorY_;  // multiplier of the Y scale
};

}  // namespace engine
