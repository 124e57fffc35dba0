#pragma once

#include <memory>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/Spawn.h"  // sequences and spawns are written together

namespace engine {

// Runs actions one after another. Time left over when one ends goes to the next, and instant
// actions that fall due in a step all run in that step.
class Sequence : public ActionInterval {
public:
    using Actions = ActionList;

    // Null entries (a factory that failed) are dropped with a warning.
    static std::shared_ptr<Sequence> create(Actions actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
        return create(Actions{std::shared_ptr<FiniteTimeAction>(std::move(actions))...});
    }
    explicit Sequence(Actions actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

private:
    Actions actions_;  // in order
    std::vector<double, ActionAllocator<double>>
        ends_;                     // end time of each action, seconds from the start
    std::size_t finished_ = 0;     // actions already run to their end
    bool currentStarted_ = false;  // actions_[finished_] has been started
};

}  // namespace engine
