// Component book-keeping: enabling, and the routines it owns.
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Passes enabling and routine calls on to the World of the component's object; with no object,
// starting gives an empty handle and stopping does nothing. The destructor goes through
// World::CurrentOrNull instead, since there may be no engine left by then.
Component::~Component() {
    // Normally every routine has ended before a component is freed; this guards the rest.
    if (_liveRoutines > 0) {
        if (World* engine = World::CurrentOrNull()) {
            engine->GetRoutines().StopAll(*this);
        }
    }
}

Transform& Component::GetTransform() const { return _sceneObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Set before the World is told, so OnEnabledChanged already sees the new value.
    _enabled = enabled;
    if (_sceneObject != nullptr) {
        _sceneObject->GetWorld().OnEnabledChanged(*this);
    }
}

bool Component::CanRunRoutines() const {
    return _sceneObject != nullptr && !_destroyRequested && !_sceneObject->IsDestroyRequested() &&
           _sceneObject->ActiveInHierarchy() && _enabled;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_sceneObject == nullptr) {
        return {};
    }
    return _sceneObject->GetWorld().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    const auto state = routine.Lock();
    // A handle to an ended routine may lock to null, and another component's routine is left
    // running.
    if (state && state->owner == this && _sceneObject != nullptr) {
        _sceneObject->GetWorld().GetRoutines().Stop(routine);
    }
}

void Component::StopAllRoutines() {
    if (_sceneObject != nullptr) {
        _sceneObject->GetWorld().GetRoutines().StopAll(*this);
    }
}

} // namespace engine
