/*
 * Adds only a duration and copying to the timed action it derives from; a wait is the same in both
 * directions, so its reverse is simply a fresh copy.
 */
#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionPool.h"

namespace engine {

// Waits; the spacer of sequences.
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration) {
        return makeAction<DelayTime>(duration);
    }
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(getDuration()); }
    std::shared_ptr<FiniteTimeAction> reverse() const override { return clone(); }
};

}  // namespace engine
