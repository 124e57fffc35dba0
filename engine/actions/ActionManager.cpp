#include "engine/actions/ActionManager.h"

#include <cassert>

#include "engine/Node.h"
#include "engine/actions/Action.h"

namespace engine {

namespace {
constexpr std::size_t kSlotsPerEntry = 8;  // actions a node's entry has room for when made
}  // namespace

ActionManager::ActionManager() {
    // Room for the actions that end in one frame, so that ending them allocates nothing.
    constexpr std::size_t kEndingInAFrame = 64;
    doomed_.reserve(kEndingInAFrame);
    doomedFreeing_.reserve(kEndingInAFrame);
    // Entries and look-up nodes for the first nodes that run actions, made now: a touch or a
    // callback that starts an action on a node that had none then finds them. The spare lists
    // keep room for as many again, made later by a busier moment and handed back.
    constexpr std::size_t kPrepared = kEndingInAFrame;
    spareEntries_.reserve(2 * kPrepared);
    spareKeys_.reserve(2 * kPrepared);
    byTarget_.reserve(2 * kPrepared);
    entries_.reserve(2 * kPrepared);
    while (spareEntries_.size() < kPrepared) {
        auto entry = std::make_unique<Entry>();
        entry->slots.reserve(kSlotsPerEntry);
        // Any distinct key will do for making the node; it is replaced when the node is used.
        const auto* key = static_cast<const Node*>(static_cast<const void*>(entry.get()));
        byTarget_.emplace(key, nullptr);
        spareKeys_.push_back(byTarget_.extract(key));
        spareEntries_.push_back(std::move(entry));
    }
}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target, bool paused) {
    assert(target != nullptr);
    if (action == nullptr) {
        return;
    }
    assert(action->getTarget() == nullptr && "an action runs on one node at a time; clone it");
    Entry* entry = find(target);
    if (entry == nullptr) {
        std::unique_ptr<Entry> fresh;
        if (spareEntries_.empty()) {
            fresh = std::make_unique<Entry>();
            // A node mostly runs a few actions at once (a fade beside a scale, a delayed call, a
            // glow started again before the last one ended): room for them from the start, so
            // that one started later, on a frame that otherwise makes nothing, finds it. Kept
            // when the entry is reused.
            fresh->slots.reserve(kSlotsPerEntry);
        } else {
            fresh = std::move(spareEntries_.back());
            spareEntries_.pop_back();
        }
        fresh->target = target;
        fresh->guard = target->weak_from_this();
        fresh->paused = paused;
        entry = fresh.get();
        entries_.push_back(std::move(fresh));
        if (spareKeys_.empty()) {
            byTarget_.emplace(target, entry);
        } else {
            auto key = std::move(spareKeys_.back());
            spareKeys_.pop_back();
            key.key() = target;
            key.mapped() = entry;
            byTarget_.insert(std::move(key));
        }
    }
    entry->slots.push_back({action, time_});
    action->startWithTarget(target);
}

void ActionManager::clearEntry(Entry& entry, std::vector<std::shared_ptr<Action>>& doomed) {
    // During an update the action being stepped may be among them: keep them all until the
    // update is over.
    std::vector<std::shared_ptr<Action>>& sink = updating_ ? doomed_ : doomed;
    for (Slot& slot : entry.slots) {
        if (slot.action != nullptr) {
            slot.action->stop();
            sink.push_back(std::move(slot.action));
        }
    }
    // update walks the slots by index, so during a pass they stay in place as nulls and compact
    // erases them later.
    if (!updating_) {
        entry.slots.clear();
    }
    needsCompact_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    Entry* entry = find(action->getOriginalTarget());
    if (entry == nullptr) {
        return;
    }
    std::shared_ptr<Action> doomed;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action.get() == action) {
            // Taken out of the slot before stop runs, so a call back into the manager no longer
            // finds the action, while the local pointer keeps it alive.
            doomed = std::move(entry->slots[i].action);
            if (!updating_) {
                entry->slots.erase(entry->slots.begin() + static_cast<std::ptrdiff_t>(i));
            }
            needsCompact_ = true;
            doomed->stop();
            if (updating_) {
                doomed_.push_back(std::move(doomed));
            }
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (Action* a = getActionByTag(tag, target)) {
        removeAction(a);
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    // Ends because each removal erases or nulls a slot, and the search passes over nulls.
    while (Action* a = getActionByTag(tag, target)) {
        removeAction(a);
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<Action>> doomed;
    clearEntry(*entry, doomed);
    forgetTarget(target);
    entry->removed = true;
    if (!updating_) {
        dropRemovedEntries();
    }
    // doomed goes out of scope last, once the tables are consistent again.
}

void ActionManager::removeAllActions() {
    std::vector<std::shared_ptr<Action>> doomed;
    for (auto& entry : entries_) {
        clearEntry(*entry, doomed);
        entry->removed = true;
    }
    while (!byTarget_.empty()) {
        spareKeys_.push_back(byTarget_.extract(byTarget_.begin()));
    }
    needsCompact_ = true;
    if (!updating_) {
        dropRemovedEntries();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (const Slot& slot : entry->slots) {
        if (slot.action != nullptr && slot.action->getTag() == tag) {
            return slot.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    for (const Slot& slot : entry->slots) {
        count += slot.action != nullptr ? 1 : 0;
    }
    return count;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& [target, entry] : byTarget_) {
        count += getNumberOfRunningActionsInTarget(target);
    }
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target)) {
        // Paused at 5.0 and resumed at 8.0, an action next stepped at 8.016 gets 0.016, not 3.016.
        // If the entry was not paused, the stamps must stay, or time already due would be lost.
        if (entry->paused) {
            // Time spent paused is not owed to the actions.
            for (Slot& slot : entry->slots) {
                slot.lastStep = time_;
            }
        }
        entry->paused = false;
    }
}

void ActionManager::update() {
    updating_ = true;
    // Entries and actions added during the pass start stepping next frame (their time is
    // counted from now, so nothing is lost).
    const std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e].get();
        if (entry->removed || entry->paused) {
            continue;
        }
        const std::shared_ptr<Node> keepAlive = entry->guard.lock();
        if (keepAlive == nullptr) {
            continue;  // the node's destructor removes the entry
        }
        const std::size_t slotCount = entry->slots.size();
        for (std::size_t s = 0; s < slotCount && !entry->removed && !entry->paused; ++s) {
            // Removed actions are parked in doomed_ until the update ends, so this stays valid.
            Action* action = entry->slots[s].action.get();
            if (action == nullptr) {
                continue;
            }
            const double delta = time_ - entry->slots[s].lastStep;
            entry->slots[s].lastStep = time_;
            action->step(static_cast<float>(delta));
            if (action->isDone() && entry->slots[s].action.get() == action) {
                action->stop();
                doomed_.push_back(std::move(entry->slots[s].action));
                needsCompact_ = true;
            }
        }
    }
    updating_ = false;
    if (needsCompact_) {
        compact();
    }
    // Freed last: an action's captures may own nodes whose destructors call back in (and park
    // actions of their own in doomed_, emptied next time). The two lists trade places and keep
    // their capacity, so an action ending allocates nothing.
    if (!doomed_.empty() && !freeingDoomed_) {
        freeingDoomed_ = true;
        doomedFreeing_.swap(doomed_);
        doomedFreeing_.clear();
        freeingDoomed_ = false;
    }
}

void ActionManager::compact() {
    needsCompact_ = false;
    for (auto& entry : entries_) {
        std::erase_if(entry->slots, [](const Slot& s) { return s.action == nullptr; });
        if (entry->slots.empty() && !entry->removed) {
            forgetTarget(entry->target);
            entry->removed = true;
        }
    }
    dropRemovedEntries();
}

void ActionManager::forgetTarget(const Node* target) {
    if (auto it = byTarget_.find(target); it != byTarget_.end()) {
        spareKeys_.push_back(byTarget_.extract(it));
    }
}

void ActionManager::dropRemovedEntries() {
    auto kept = entries_.begin();
    for (auto& entry : entries_) {
        if (!entry->removed) {
            if (&*kept != &entry) *kept = std::move(entry);
            ++kept;
            continue;
        }
        entry->target = nullptr;
        entry->guard.reset();
        entry->slots.clear();
        entry->paused = false;
        entry->removed = false;
        spareEntries_.push_back(std::move(entry));
    }
    entries_.erase(kept, entries_.end());
}

}  // namespace engine
