// Event handlers as bound methods (object plus member function) that compare equal by binding.
#pragma once

#include "engine/base/Object.h"

#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// Callback<> takes no argument, Callback<T0> one, and so on. Two handlers are equal when they
// bind the same object and the same method with the same argument types, however separately
// they were made, so a freshly made handler removes an earlier subscription.
template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class Object, class Class>
    requires std::derived_from<Object, Class> Callback(Object* object, void (Class::*method)(Args...))
        : _object(static_cast<Class*>(object)), _class(typeid(Class)), _invoke(&InvokeAs<Class>),
          _sameMethod(&SameMethod<Class>) {
        static_assert(sizeof(method) <= sizeof(_method), "member function pointer too large");
        std::memcpy(_method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, Class>) {
            // A handler whose component has been destroyed is never called.
            _lifetime = static_cast<const engine::Object*>(static_cast<Class*>(object))->LifetimeToken();
            _watched = true;
        }
    }

    void operator()(Args... args) const {
        if (_invoke != nullptr && IsAlive()) {
            _invoke(*this, std::forward<Args>(args)...);
        }
    }

    [[nodiscard]] bool IsAlive() const { return !_watched || !_lifetime.expired(); }
    explicit operator bool() const { return _invoke != nullptr; }

    bool operator==(const Callback& other) const {
        if (_invoke == nullptr || other._invoke == nullptr) {
            return _invoke == other._invoke;
        }
        return _object == other._object && _class == other._class && _sameMethod(_method, other._method);
    }

private:
    template <class Class>
    static void InvokeAs(const Callback& self, Args... args) {
        void (Class::*method)(Args...) = nullptr;
        std::memcpy(&method, self._method, sizeof(method));
        (static_cast<Class*>(const_cast<void*>(self._object))->*method)(std::forward<Args>(args)...);
    }
    template <class Class>
    static bool SameMethod(const unsigned char* left, const unsigned char* right) {
        void (Class::*a)(Args...) = nullptr;
        void (Class::*b)(Args...) = nullptr;
        std::memcpy(&a, left, sizeof(a));
        std::memcpy(&b, right, sizeof(b));
        return a == b;
    }

    struct Probe {
        void Method();
    };

    const void* _object = nullptr;
    std::type_index _class = typeid(void);
    alignas(std::max_align_t) unsigned char _method[2 * sizeof(void(Probe::*)())] = {};
    void (*_invoke)(const Callback&, Args...) = nullptr;
    bool (*_sameMethod)(const unsigned char*, const unsigned char*) = nullptr;
    std::weak_ptr<const void> _lifetime;
    bool _watched = false;
};

// Callback(this, &ScoreManager::OnClearRows) deduces Callback<int32_t, int32_t>.
template <class Object, class Class, class... Args>
Callback(Object*, void (Class::*)(Args...)) -> Callback<Args...>;
