#pragma once

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionPool.h"

namespace engine {

// The child lists of composite actions (sequences, spawns), drawn from the action pool too.
using ActionList = std::vector<std::shared_ptr<FiniteTimeAction>,
                               ActionAllocator<std::shared_ptr<FiniteTimeAction>>>;

// The list without null entries (factories that failed), with a warning naming the owner.
ActionList withoutNullActions(ActionList actions, const char* owner);
// Fresh copies of every entry.
ActionList cloneActions(const ActionList& actions);

}  // namespace engine
