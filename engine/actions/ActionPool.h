#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

// Memory for actions and the lists inside them. A game starts small actions all the time (a
// fade on every touch, a move on every swipe); their blocks are kept when they end and handed
// to the next action of the same size, so that after the first few, starting an action
// allocates nothing. Blocks are never given back: the pool holds what the busiest moment held,
// in slabs of a few dozen blocks of one size.
namespace action_pool {
void* allocate(std::size_t bytes);
void deallocate(void* block, std::size_t bytes) noexcept;
}  // namespace action_pool

// A standard allocator drawing on the action pool.
template <class T>
struct ActionAllocator {
    using value_type = T;
    ActionAllocator() noexcept = default;
    template <class U>
    ActionAllocator(const ActionAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(action_pool::allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept {
        action_pool::deallocate(block, n * sizeof(T));
    }
    template <class U>
    bool operator==(const ActionAllocator<U>&) const noexcept {
        return true;
    }
};

// make_shared for actions: the action and its count share one block of the pool.
template <class T, class... Args>
std::shared_ptr<T> makeAction(Args&&... args) {
    return std::allocate_shared<T>(ActionAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine
