#pragma once

#include <memory>

namespace engine {

// A non-owning reference to a node (or anything held by shared_ptr) that knows whether its
// object still exists: a callback that arrives after its dialog closed finds it empty and does
// nothing.
template <class T>
class Handle {
public:
    Handle() = default;
    // From an object managed by shared_ptr (nodes always are); anything else gives an empty
    // handle.
    explicit Handle(T* object) {
        if (object != nullptr) {
            weak_ = std::static_pointer_cast<T>(object->weak_from_this().lock());
        }
    }
    Handle(const std::shared_ptr<T>& object) : weak_(object) {}

    // The object, or null once it has been destroyed.
    T* get() const {
        const std::shared_ptr<T> locked = weak_.lock();
        return locked.get();
    }
    // Keeps the object alive for the caller's scope.
    std::shared_ptr<T> lock() const { return weak_.lock(); }
    bool alive() const { return !weak_.expired(); }
    explicit operator bool() const { return alive(); }
    void reset() { weak_.reset(); }

private:
    std::weak_ptr<T> weak_;  // expires with the object
};

}  // namespace engine
