#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Runs per-frame updates and timed callbacks for targets (usually nodes). Callbacks may
// schedule and unschedule anything, themselves included; changes made during a frame take
// effect at once for removals and next frame for additions. A target's guard (a weak
// reference) is locked while its callbacks run, so a node that removes itself stays alive
// until its callback returns.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Repeat count of a callback that runs until it is unscheduled.
    static constexpr unsigned kForever = 0xFFFFFFFFu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn every interval seconds (0: every frame), repeat + 1 times (kForever: until
    // unscheduled), the first time after delay (or after interval when delay is 0). fn gets the
    // seconds since it was scheduled or last called. Scheduling a key again replaces it.
    void schedule(Callback fn, const void* target, std::weak_ptr<const void> guard, float interval,
                  unsigned repeat, float delay, bool paused, std::string key);
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;

    // fn(dt) once every frame.
    void scheduleUpdate(Callback fn, const void* target, std::weak_ptr<const void> guard,
                        bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

private:
    struct Timer {
        std::string key;            // name within the target
        Callback fn;                // what to call
        double interval = 0.0;      // seconds between calls
        double delay = 0.0;         // seconds before the first call
        unsigned repeat = 0;        // calls after the first
        unsigned fired = 0;         // calls made
        bool delayPending = false;  // the delay has not passed yet
        double elapsed = 0.0;       // seconds counted toward the next call
        double lastStep = 0.0;      // scheduler time of the previous count
        double lastFire = 0.0;      // scheduler time of the previous call (or scheduling)
        bool removed = false;       // unscheduled while the frame ran
    };
    struct Entry {
        const void* target = nullptr;                // whose callbacks these are
        std::weak_ptr<const void> guard;             // locked while they run
        bool guarded = false;                        // a guard was given
        bool paused = false;                         // held with the target
        Callback update;                             // per-frame callback, may be empty
        std::vector<std::unique_ptr<Timer>> timers;  // timed callbacks
        bool removed = false;                        // dropped while the frame ran
    };

    Entry* find(const void* target) const;
    Entry& obtain(const void* target, const std::weak_ptr<const void>& guard, bool paused);
    void dropEntryIfEmpty(Entry& entry);
    void runTimer(Timer& timer);
    void compact();
    // Destroys callbacks dropped outside a frame.
    void flushDoomed();
    // Drops a target from the look-up table, keeping its node for the next target.
    void forgetTarget(const void* target);
    // Keeps an entry, or a timer, that is done with for the next one (its callbacks are gone).
    void retire(std::unique_ptr<Entry> entry);
    void retire(std::unique_ptr<Timer> timer);
    // Takes the entries and timers marked removed out of their lists, keeping them for reuse.
    void dropRemoved(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries_;       // calling order
    std::unordered_map<const void*, Entry*> byTarget_;  // live entries only
    std::vector<Callback> doomed_;                      // callbacks to destroy after the frame
    // What a callback scheduled and then done with leaves, kept for the next ones, so that a
    // timer started on a frame that builds nothing (a touch's hold timeout) allocates nothing.
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    std::vector<std::unique_ptr<Timer>> spareTimers_;
    std::vector<std::unordered_map<const void*, Entry*>::node_type> spareKeys_;
    std::vector<Callback> flushing_;  // the doomed callbacks being destroyed
    bool inFlush_ = false;            // flushDoomed() is destroying callbacks
    double time_ = 0.0;               // sum of frame deltas
    bool updating_ = false;           // inside update()
    bool compactPending_ = false;     // something was marked removed since the last compact()
};

}  // namespace engine
