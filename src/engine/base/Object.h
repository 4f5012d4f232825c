// Base of everything that can be destroyed: it carries the lifetime token that weak handles watch.
#pragma once

#include <memory>

namespace engine {

// A copy gets a token of its own: a clone is a new thing, and handles to the original
// must not follow it.
class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}
    // Assigning keeps this object's own token, so there is nothing to guard against itself.
    Object& operator=(const Object&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object() = default;

    // Expires when the object is freed; Handle<T> reads as null from then on.
    [[nodiscard]] std::weak_ptr<const void> LifetimeToken() const { return _lifetime; }

private:
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

} // namespace engine
