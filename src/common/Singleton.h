// Base of the scene-scoped single-instance managers: registered on creation, dies with its scene.
#pragma once

#include "common/SingletonInstance.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"

// class PoolManager : public Singleton<PoolManager> { ... };
// A subclass that has an Awake of its own calls Singleton<T>::Awake() first.
template <class T>
class Singleton : public engine::Behaviour<T> {
public:
    // The registered instance, found or made on first use (see RegisteredOrNewInstance).
    static T& Instance() { return RegisteredOrNewInstance(_instance); }
    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    // Registers this component, replacing any earlier registration.
    void Awake() override { _instance = static_cast<T*>(this); }

private:
    static inline engine::Handle<T> _instance;
};
