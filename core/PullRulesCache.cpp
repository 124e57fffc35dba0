#include "core/PullRulesCache.h"

#include <future>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

using Positions = std::array<Point2f, kPointCount>;

struct Entry {
    Positions positions;                                         // the grid the tables are built on
    std::shared_future<std::shared_ptr<const PullRules>> rules;  // ready or being built
};

std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}

// A run sees one grid, a test run a handful: a list is enough.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

std::shared_ptr<const PullRules> build(const Positions& positions) {
    return std::make_shared<const PullRules>(positions);
}

// The tables built on this thread, as a future that is ready.
std::shared_future<std::shared_ptr<const PullRules>> buildNow(const Positions& positions) {
    std::promise<std::shared_ptr<const PullRules>> built;
    built.set_value(build(positions));
    return built.get_future().share();
}

// The entry for these positions, or null; the caller holds the mutex.
Entry* find(const Positions& positions) {
    for (Entry& entry : entries()) {
        // Equal to the bit: the tables answer for exactly these coordinates.
        if (entry.positions == positions) return &entry;
    }
    return nullptr;
}

}  // namespace

void PullRulesCache::prepare(const Positions& positions) {
    const std::lock_guard lock(cacheMutex());
    if (find(positions) != nullptr) return;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads, and its std::async, refused one, never returns: the
    // shared state it drops on the way out waits for the task that could not start. Built here
    // instead: the launch's splash, which asks, can spare the milliseconds that a board's first
    // frame cannot.
    entries().push_back({positions, buildNow(positions)});
#else
    std::shared_future<std::shared_ptr<const PullRules>> rules;
    try {
        rules = std::async(std::launch::async, build, positions).share();
    } catch (const std::system_error&) {
        // No worker threads on this platform: get() builds them when a board asks.
        return;
    }
    entries().push_back({positions, std::move(rules)});
#endif
}

std::shared_ptr<const PullRules> PullRulesCache::get(const Positions& positions) {
    std::shared_future<std::shared_ptr<const PullRules>> rules;
    {
        const std::lock_guard lock(cacheMutex());
        if (Entry* entry = find(positions)) {
            rules = entry->rules;
        } else {
            rules = buildNow(positions);
            entries().push_back({positions, rules});
        }
    }
    // Waited for outside the lock: another grid may be asked for meanwhile.
    return rules.get();
}
