// Base of the scene-scoped single-instance managers: registered on creation, dies with its scene.
#pragma once

#include "common/TypeName.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Handle.h"

// class PoolManager : public Singleton<PoolManager> { ... };
// A subclass that has an Awake of its own calls Singleton<T>::Awake() first.
template <class T>
class Singleton : public engine::Behaviour<T> {
public:
    // The registered instance; else the first T found in the loaded scene, which becomes the
    // registered one; else a new object named after T with a new T.
    static T& Instance() {
        if (T* registered = _instance.Get()) {
            return *registered;
        }
        if (T* found = engine::FindObjectOfType<T>()) {
            _instance = found;
            return *found;
        }
        engine::SceneObject* object = engine::SceneObject::Create(ShortTypeName(typeid(T)));
        T* created = object->template AddComponent<T>();
        _instance = created;
        return *created;
    }
    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    // Registers this component, replacing any earlier registration.
    void Awake() override { _instance = static_cast<T*>(this); }

private:
    static inline engine::Handle<T> _instance;
};
