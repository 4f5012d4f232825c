// Static scene front over the current world.
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

#include <stdexcept>
#include <utility>

namespace engine {

// Sends each static call to the scene director of the world that is current at that moment, so
// registrations, requests and subscriptions belong to that world. LoadScene only records a
// request, while LoadSceneNow has replaced the scene by the time it returns.
void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    World::Current().GetScenes().Register(std::move(name), std::move(builder));
}

void SceneManager::LoadScene(const std::string& name) { World::Current().GetScenes().RequestLoad(name); }

void SceneManager::LoadSceneNow(const std::string& name) {
    World& world = World::Current();
    if (world.IsInFrame()) {
        throw std::logic_error("LoadSceneNow inside a frame; use LoadScene");
    }
    if (!world.IsIdle()) {
        throw std::logic_error(
            "LoadSceneNow while a routine, a build scope, a lifecycle hook or a scene load "
            "is running; use LoadScene");
    }
    // An unregistered name makes Load throw std::invalid_argument before it destroys anything.
    // This load does not clear a request left pending by LoadScene.
    world.GetScenes().Load(world, name);
}

const Scene& SceneManager::GetActiveScene() { return World::Current().GetScenes().GetActiveScene(); }

uint64_t SceneManager::SubscribeSceneLoaded(SceneLoadedHandler handler, const Object* owner) {
    return World::Current().GetScenes().SubscribeLoaded(std::move(handler), owner);
}

void SceneManager::UnsubscribeSceneLoaded(uint64_t id) { World::Current().GetScenes().UnsubscribeLoaded(id); }

} // namespace engine
