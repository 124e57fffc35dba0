#pragma once

#include <memory>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionList.h"

namespace engine {

// Runs actions at the same time; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    using Actions = ActionList;

    static std::shared_ptr<Spawn> create(Actions actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(std::shared_ptr<A>... actions) {
        return create(Actions{std::shared_ptr<FiniteTimeAction>(std::move(actions))...});
    }
    explicit Spawn(Actions actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

private:
    Actions actions_;                                    // all run from the start
    std::vector<bool, ActionAllocator<bool>> finished_;  // which have reached their end
};

}  // namespace engine
