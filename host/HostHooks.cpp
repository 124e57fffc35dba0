#include "host/HostHooks.h"

#include <array>
#include <memory>

namespace {

// One installed hook.
struct Slot {
    engine::Handle<engine::Node> owner;          // the node the hook lives with
    const engine::Node* ownerAddress = nullptr;  // to tell owners apart in clear()
    std::function<void()> action;                // what the answer does on that screen
};

constexpr std::size_t kHookCount = 4;
std::array<Slot, kHookCount> slots;

Slot& slotOf(HostHook hook) {
    return slots[static_cast<std::size_t>(hook)];
}

}  // namespace

void HostHooks::set(HostHook hook, engine::Node* owner, std::function<void()> action) {
    Slot& slot = slotOf(hook);
    slot.owner = engine::Handle<engine::Node>(owner);
    slot.ownerAddress = owner;
    slot.action = std::move(action);
}

void HostHooks::clear(HostHook hook, engine::Node* owner) {
    Slot& slot = slotOf(hook);
    if (slot.ownerAddress == owner) slot = Slot{};
}

void HostHooks::clearAll() {
    for (Slot& slot : slots) slot = Slot{};
}

bool HostHooks::isLive(HostHook hook) {
    const Slot& slot = slotOf(hook);
    return slot.action && slot.owner.alive();
}

bool HostHooks::run(HostHook hook) {
    Slot& slot = slotOf(hook);
    // The owner is held for the action's length: the action may remove its own screen.
    const std::shared_ptr<engine::Node> owner = slot.owner.lock();
    if (!owner || !slot.action) return false;
    const std::function<void()> action = slot.action;
    action();
    return true;
}
