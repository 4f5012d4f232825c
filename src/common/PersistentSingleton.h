// Base of the run-long single-instance managers: the first instance survives every scene load.
#pragma once

#include "common/SingletonInstance.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"

// class SoundManager : public PersistentSingleton<SoundManager> { ... };
// A subclass with an Awake of its own calls PersistentSingleton<T>::Awake() first and does
// nothing more when IsRegisteredInstance() is false (its object is on its way out).
template <class T>
class PersistentSingleton : public engine::Behaviour<T> {
public:
    // The registered instance, found or made on first use (see RegisteredOrNewInstance).
    static T& Instance() { return RegisteredOrNewInstance(_instance); }
    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(_instance); }
    [[nodiscard]] bool IsRegisteredInstance() const { return _instance.Get() == this; }

protected:
    // The first instance registers and marks its object to survive scene loads; a later one on
    // another object destroys its own object, so the first stays for the whole run. An instance
    // that Instance() found before its Awake is registered already and is marked here too.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance || _instance.Get() == self) {
            _instance = self;
            this->GetSceneObject()->DontDestroyOnLoad();
        } else if (_instance->GetSceneObject() != this->GetSceneObject()) {
            this->GetSceneObject()->Destroy();
        }
    }

private:
    static inline engine::Handle<T> _instance;
};
