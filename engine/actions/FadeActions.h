#pragma once

#include <cstdint>
#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's opacity from its current value to a given one.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;

protected:
    uint8_t from_ = 255;  // opacity at the start
    uint8_t to_;          // opacity at the end
};

// Fades the target to full opacity.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(getDuration()); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
};

// Fades the target out to opacity 0.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(getDuration()); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
};

}  // namespace engine
