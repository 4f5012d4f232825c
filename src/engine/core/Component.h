// Base of every component: the lifecycle hooks and the routines a component owns.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {

class World;
class RoutineScheduler;
class SceneObject;
class Transform;

// Hooks, called by the engine:
//   Awake      once, when the component first is on an active object (at once for AddComponent on
//              an active object; after the whole tree is built for Instantiate and scene loads)
//   OnEnable   after Awake, and each time the component becomes active and enabled again
//   Start      once, at the start of the first frame in which it is active and enabled
//   Update     every frame while active and enabled, in creation order
//   OnDisable  when it stops being active and enabled (deactivation, disabling, destruction)
//   OnDestroy  at the end of the frame of its destruction, if it had been awoken
// Derive from Behaviour<YourClass> (engine/core/Behaviour.h), not from Component directly.
class Component : public Object {
public:
    Component() = default;
    // A clone copies the derived class's fields; the engine's book-keeping starts afresh.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    [[nodiscard]] SceneObject* GetSceneObject() const { return _sceneObject; }
    [[nodiscard]] Transform& GetTransform() const;

    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awoken, on an object active in the hierarchy, not being destroyed.
    [[nodiscard]] bool IsActiveAndEnabled() const { return _enableCalled; }

    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Runs the routine's first step at once, up to its first wait. A routine belongs to this
    // component: StopAllRoutines, deactivation, disabling and destruction end it without
    // resuming it. On a component whose object is inactive, nothing is started.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();
    [[nodiscard]] bool CanRunRoutines() const;

    // Deep copy for Instantiate; Behaviour<T> implements it.
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class RoutineScheduler;
    friend class SceneObject;

    SceneObject* _sceneObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyRequested = false;
    bool _destroyed = false; // OnDestroy ran
    int _liveRoutines = 0;
    uint64_t _attachOrder = 0; // the engine's count of components attached before this one
};

} // namespace engine
