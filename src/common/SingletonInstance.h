// The instance look-up shared by Singleton and PersistentSingleton.
#pragma once

#include "common/TypeName.h"
#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <typeinfo>

// The registered instance; else the first active T in the loaded scenes, which becomes the
// registered one; else a new object named after T with a new T, registered too.
template <class T>
T& RegisteredOrNewInstance(engine::Handle<T>& registered) {
    if (T* instance = registered.Get()) {
        return *instance;
    }
    if (T* found = engine::FindObjectOfType<T>()) {
        registered = found;
        return *found;
    }
    engine::SceneObject* object = engine::SceneObject::Create(ShortTypeName(typeid(T)));
    T* created = object->template AddComponent<T>();
    registered = created;
    return *created;
}
