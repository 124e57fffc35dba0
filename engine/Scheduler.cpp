/*
 * Calls per-frame and timed callbacks for targets, each target having one live entry that entries_
 * owns and byTarget_ finds. While update() walks the lists nothing is taken out of them: removals
 * are marked, and compact() sweeps them afterwards. Dropped callbacks collect in doomed_ and are
 * destroyed by flushDoomed() once the tables are consistent, because destroying their captures can
 * call back into the scheduler. Emptied entries, timers and map nodes go to spare lists, from
 * which later scheduling is served first.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"

namespace engine {

namespace {
constexpr std::size_t kPrepared = 16;       // entries, timers and keys made with the scheduler
constexpr std::size_t kTimersPerEntry = 4;  // timers an entry has room for when made

// Keeps, in order, the items of `list` that are not removed, handing the others to `done`
// (in place: std::stable_partition would ask for a buffer).
template <class List, class Done>
void dropRemovedFrom(List& list, Done&& done) {
    // With A, B, C and B removed, C moves to slot 1 and the resize cuts the list to two. A
    // handed-over slot holds a null pointer until it is overwritten or cut off.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->removed) {
            done(std::move(list[i]));
        } else {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.resize(kept);
}
}  // namespace

Scheduler::Scheduler() {
    constexpr std::size_t kRoom = 4 * kPrepared;
    entries_.reserve(kRoom);
    byTarget_.reserve(kRoom);
    doomed_.reserve(kRoom);
    flushing_.reserve(kRoom);
    spareEntries_.reserve(kRoom);
    spareTimers_.reserve(kRoom);
    spareKeys_.reserve(kRoom);
    for (std::size_t i = 0; i < kPrepared; ++i) {
        auto entry = std::make_unique<Entry>();
        entry->timers.reserve(kTimersPerEntry);
        // Any distinct key will do for making the node; it is replaced when the node is used.
        const void* key = entry.get();
        byTarget_.emplace(key, nullptr);
        // Extracting takes the node out without freeing it, so byTarget_ ends up empty while its
        // nodes wait in spareKeys_.
        spareKeys_.push_back(byTarget_.extract(key));
        spareEntries_.push_back(std::move(entry));
        spareTimers_.push_back(std::make_unique<Timer>());
    }
}

Scheduler::~Scheduler() {
    // Done while the members still exist, since destroying a callback's captures may call back
    // into this scheduler.
    unscheduleAll();
}

void Scheduler::forgetTarget(const void* target) {
    // The extracted node is empty when the target is unknown, and nothing happens then.
    if (auto node = byTarget_.extract(target)) {
        spareKeys_.push_back(std::move(node));
    }
}

// The blank Timer resets the counters for the next user. Callers have already moved the callback
// to doomed_, so no captures are destroyed in the middle of a table change.
void Scheduler::retire(std::unique_ptr<Timer> timer) {
    *timer = Timer{};
    spareTimers_.push_back(std::move(timer));
}

void Scheduler::retire(std::unique_ptr<Entry> entry) {
    for (auto& timer : entry->timers) retire(std::move(timer));
    // Clearing keeps the vector's capacity, so the reused entry has room for its timers.
    entry->timers.clear();
    entry->target = nullptr;
    entry->guard.reset();
    entry->guarded = false;
    entry->paused = false;
    entry->update = nullptr;
    entry->removed = false;
    spareEntries_.push_back(std::move(entry));
}

void Scheduler::dropRemoved(Entry& entry) {
    dropRemovedFrom(entry.timers, [this](std::unique_ptr<Timer> t) { retire(std::move(t)); });
}

Scheduler::Entry* Scheduler::find(const void* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// An entry that exists is returned as it is: guard and paused count only when a new one is made.
// The reference stays valid while entries_ grows, because the list holds pointers.
Scheduler::Entry& Scheduler::obtain(const void* target, const std::weak_ptr<const void>& guard,
                                    bool paused) {
    if (Entry* entry = find(target)) {
        return *entry;
    }
    std::unique_ptr<Entry> fresh;
    if (spareEntries_.empty()) {
        fresh = std::make_unique<Entry>();
        fresh->timers.reserve(kTimersPerEntry);
    } else {
        fresh = std::move(spareEntries_.back());
        spareEntries_.pop_back();
    }
    fresh->target = target;
    fresh->guard = guard;
    // An empty weak_ptr and an expired one look alike; owner_before tells them apart.
    const std::weak_ptr<const void> empty;
    fresh->guarded = guard.owner_before(empty) || empty.owner_before(guard);
    fresh->paused = paused;
    Entry& ref = *fresh;
    entries_.push_back(std::move(fresh));
    if (spareKeys_.empty()) {
        byTarget_[target] = &ref;
    } else {
        auto key = std::move(spareKeys_.back());
        spareKeys_.pop_back();
        // A map node's key can be changed only while it is outside the map. The insert meets no
        // duplicate, since find() has just failed for this target.
        key.key() = target;
        key.mapped() = &ref;
        byTarget_.insert(std::move(key));
    }
    return ref;
}

void Scheduler::schedule(Callback fn, const void* target, std::weak_ptr<const void> guard,
                         float interval, unsigned repeat, float delay, bool paused,
                         std::string key) {
    // Must come before key is moved into the new timer. Outside a frame, removing a target's only
    // callback also drops its entry, so obtain() then makes a new one at the end of the calling
    // order, with the guard and paused given here.
    unschedule(key, target);
    Entry& entry = obtain(target, guard, paused);
    std::unique_ptr<Timer> timer;
    if (spareTimers_.empty()) {
        timer = std::make_unique<Timer>();
    } else {
        timer = std::move(spareTimers_.back());
        spareTimers_.pop_back();
    }
    timer->key = std::move(key);
    timer->fn = std::move(fn);
    timer->interval = interval < 0.0f ? 0.0 : interval;
    timer->delay = delay < 0.0f ? 0.0 : delay;
    timer->delayPending = timer->delay > 0.0;
    timer->repeat = repeat;
    // Counting starts at the current scheduler time, so time before the scheduling is not charged
    // to the timer.
    timer->lastStep = time_;
    timer->lastFire = time_;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    for (auto it = entry->timers.begin(); it != entry->timers.end(); ++it) {
        Timer& timer = **it;
        // A timer already marked may share its key with a fresh one scheduled in the same frame;
        // skipping it finds the live one.
        if (timer.removed || timer.key != key) {
            continue;
        }
        timer.removed = true;
        compactPending_ = true;
        doomed_.push_back(std::move(timer.fn));
        // During a frame the timer stays in its slot, since update() is indexing the list.
        // Otherwise it goes at once, and the entry with it if nothing is left; neither may be
        // touched after that.
        if (!updating_) {
            retire(std::move(*it));
            entry->timers.erase(it);
            dropEntryIfEmpty(*entry);
        }
        break;
    }
    if (!updating_) {
        flushDoomed();
    }
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr) {
        return false;
    }
    for (const auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            return true;
        }
    }
    return false;
}

void Scheduler::scheduleUpdate(Callback fn, const void* target, std::weak_ptr<const void> guard,
                               bool paused) {
    Entry& entry = obtain(target, guard, paused);
    if (entry.update) {
        doomed_.push_back(std::move(entry.update));
    }
    entry.update = std::move(fn);
    if (!updating_) {
        flushDoomed();
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    Entry* entry = find(target);
    if (entry == nullptr || !entry->update) {
        return;
    }
    doomed_.push_back(std::move(entry->update));
    // A moved-from std::function is not guaranteed to be empty, and an empty update is what marks
    // the entry as having no per-frame callback.
    entry->update = nullptr;
    compactPending_ = true;
    if (!updating_) {
        dropEntryIfEmpty(*entry);
        flushDoomed();
    }
}

void Scheduler::flushDoomed() {
    // A callback's captures may own nodes whose destructors drop callbacks in turn: those go
    // to doomed_ meanwhile, and the loop takes them too.
    if (inFlush_) return;
    inFlush_ = true;
    while (!doomed_.empty()) {
        // The swap leaves doomed_ empty and ready to receive callbacks while clear() runs
        // destructors. Clearing doomed_ directly would let them append to the vector being
        // cleared.
        flushing_.swap(doomed_);
        flushing_.clear();
    }
    inFlush_ = false;
}

void Scheduler::dropEntryIfEmpty(Entry& entry) {
    if (entry.update || !entry.timers.empty() || updating_) {
        return;
    }
    // Comes before retire(), which resets entry.target. During a frame the early return above
    // leaves this work to compact().
    forgetTarget(entry.target);
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&entry](const auto& e) { return e.get() == &entry; });
    if (it != entries_.end()) {
        retire(std::move(*it));
        entries_.erase(it);
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    if (entry->update) {
        doomed_.push_back(std::move(entry->update));
        entry->update = nullptr;
    }
    for (auto& timer : entry->timers) {
        timer->removed = true;
        if (timer->fn) {
            doomed_.push_back(std::move(timer->fn));
        }
    }
    // Forgotten at once, even during a frame, so that scheduling for the same target again gets a
    // fresh entry instead of the one being dropped.
    forgetTarget(target);
    if (updating_) {
        entry->removed = true;
        compactPending_ = true;
    } else {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [entry](const auto& e) { return e.get() == entry; });
        if (it != entries_.end()) {
            retire(std::move(*it));
            entries_.erase(it);
        }
        // Destroyed after the tables are consistent again.
        flushDoomed();
    }
}

void Scheduler::unscheduleAll() {
    // The targets are copied first because each removal changes byTarget_. One that vanishes
    // meanwhile, through a destroyed capture, is simply not found.
    std::vector<const void*> targets;
    targets.reserve(byTarget_.size());
    for (const auto& [target, entry] : byTarget_) {
        targets.push_back(target);
    }
    for (const void* target : targets) {
        unscheduleAllForTarget(target);
    }
}

void Scheduler::pauseTarget(const void* target) {
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    if (entry->paused) {
        // Time spent paused does not count toward the timers.
        for (auto& timer : entry->timers) {
            // Elapsed time is kept: a 2 second timer paused with 1.5 counted is due 0.5 seconds
            // after resuming. lastFire is not moved, so the seconds passed to the callback include
            // the pause.
            timer->lastStep = time_;
        }
    }
    entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Entry* entry = find(target);
    return entry != nullptr && entry->paused;
}

void Scheduler::runTimer(Timer& timer) {
    timer.elapsed += time_ - timer.lastStep;
    timer.lastStep = time_;
    // The delay replaces the first interval instead of adding to it: delay 1 and interval 0.5 call
    // at 1.0, 1.5 and so on. kTimeEpsilon lets a sum that rounding left just short count as due.
    if (timer.delayPending) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) {
            return;
        }
        timer.elapsed -= timer.delay;
        timer.delayPending = false;
    } else if (timer.elapsed + kTimeEpsilon < timer.interval) {
        return;
    } else {
        timer.elapsed -= timer.interval;
    }
    // A long frame calls once and drops the missed calls rather than bursting.
    if (timer.interval <= 0.0) {
        timer.elapsed = 0.0;
    } else if (timer.elapsed + kTimeEpsilon >= timer.interval) {
        // With interval 0.5 and a frame of 1.2 seconds, 0.7 remains after the subtraction and 0.2
        // after this: one call, which receives 1.2, and the rhythm is kept.
        timer.elapsed = std::fmod(timer.elapsed, timer.interval);
    }
    const float sinceLast = static_cast<float>(time_ - timer.lastFire);
    timer.lastFire = time_;
    ++timer.fired;
    // repeat counts the calls after the first, so repeat 2 ends with the third call.
    const bool last = timer.repeat != kForever && timer.fired > timer.repeat;
    if (last) {
        // Marked before the call so that the callback may schedule the same key afresh.
        timer.removed = true;
        compactPending_ = true;
    }
    const Callback fn = timer.fn;  // the callback may unschedule itself
    if (last) {
        doomed_.push_back(std::move(timer.fn));
    }
    fn(sinceLast);
}

void Scheduler::update(float dt) {
    time_ += dt;
    updating_ = true;
    // Entries added by callbacks lie past this count and wait for the next frame. Nothing is
    // erased meanwhile, so the indices stay valid.
    const std::size_t entryCount = entries_.size();
    // Per-frame updates first, then timed callbacks.
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry& entry = *entries_[e];
        if (entry.removed || entry.paused || !entry.update) {
            continue;
        }
        // Holds the target until this iteration ends, even if the callback drops the last other
        // reference. An entry whose guard has expired is passed over; one that never had a guard
        // still runs.
        const std::shared_ptr<const void> keepAlive = entry.guard.lock();
        if (entry.guarded && keepAlive == nullptr) {
            continue;
        }
        const Callback fn = entry.update;
        fn(dt);
    }
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry& entry = *entries_[e];
        if (entry.removed || entry.paused) {
            continue;
        }
        const std::shared_ptr<const void> keepAlive = entry.guard.lock();
        if (entry.guarded && keepAlive == nullptr) {
            continue;
        }
        const std::size_t timerCount = entry.timers.size();
        // Both flags are read again before each timer, because the previous callback may have
        // paused or unscheduled its own target.
        for (std::size_t t = 0; t < timerCount && !entry.removed && !entry.paused; ++t) {
            Timer* timer = entry.timers[t].get();
            if (!timer->removed) {
                runTimer(*timer);
            }
        }
    }
    // Cleared before the clean-up, so that destructors run by it change the tables directly
    // instead of marking.
    updating_ = false;
    // Most frames remove nothing: the tables are only combed through when something was.
    if (compactPending_) {
        compact();
    } else if (!doomed_.empty()) {
        // Replacing a per-frame callback dooms the old one without marking anything removed, so it
        // is destroyed here.
        flushDoomed();
    }
}

void Scheduler::compact() {
    compactPending_ = false;
    for (auto& entry : entries_) {
        dropRemoved(*entry);
        // An entry already marked must not reach forgetTarget(): its target may have a newer entry
        // by now, which would be cut off from look-up.
        if (!entry->removed && !entry->update && entry->timers.empty()) {
            forgetTarget(entry->target);
            entry->removed = true;
        }
    }
    dropRemovedFrom(entries_, [this](std::unique_ptr<Entry> e) { retire(std::move(e)); });
    // Destroyed last: a callback's captures may own nodes whose destructors call back in.
    flushDoomed();
}

}  // namespace engine
