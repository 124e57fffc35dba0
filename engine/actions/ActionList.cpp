/*
 * Filters and copies the child lists of composite actions. cloneActions calls clone on every
 * entry, so its list must already be free of nulls, as withoutNullActions leaves it.
 */
#include "engine/actions/ActionList.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine {

ActionList withoutNullActions(ActionList actions, const char* owner) {
    if (std::erase(actions, nullptr) > 0) {
        logWarning(std::string(owner) + ": dropped a null action");
    }
    return actions;
}

ActionList cloneActions(const ActionList& actions) {
    ActionList copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) {
        copies.push_back(a->clone());
    }
    return copies;
}

}  // namespace engine
