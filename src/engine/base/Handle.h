// Weak handle to a scene object or component: reads as null once the target has been destroyed.
#pragma once

#include "engine/base/Object.h"

#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

// "If it still exists" is a handle check, never a dangling pointer. The handle turns null
// when the engine frees the target (destruction is carried out at the end of the frame).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target) {
        if (target != nullptr) {
            _token = static_cast<const Object*>(target)->LifetimeToken();
        }
    }
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}

    [[nodiscard]] T* Get() const { return _token.expired() ? nullptr : _target; }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "dereferencing a handle whose target has been destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        _target = nullptr;
        _token.reset();
    }

    template <class U>
    bool operator==(const Handle<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _token;
};

} // namespace engine
