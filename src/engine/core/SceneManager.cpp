// Static scene front over the current engine.
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

#include <stdexcept>
#include <utility>

namespace engine {

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Engine::Current().GetScenes().Register(std::move(name), std::move(builder));
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().GetScenes().RequestLoad(name); }

void SceneManager::LoadSceneNow(const std::string& name) {
    Engine& engine = Engine::Current();
    if (engine.IsInFrame()) {
        throw std::logic_error("LoadSceneNow inside a frame; use LoadScene");
    }
    if (!engine.IsIdle()) {
        throw std::logic_error(
            "LoadSceneNow while a routine, a build scope, a lifecycle hook or a scene load "
            "is running; use LoadScene");
    }
    engine.GetScenes().Load(engine, name);
}

const Scene& SceneManager::GetActiveScene() { return Engine::Current().GetScenes().GetActiveScene(); }

uint64_t SceneManager::SubscribeSceneLoaded(SceneLoadedHandler handler, const Object* owner) {
    return Engine::Current().GetScenes().SubscribeLoaded(std::move(handler), owner);
}

void SceneManager::UnsubscribeSceneLoaded(uint64_t id) {
    Engine::Current().GetScenes().UnsubscribeLoaded(id);
}

} // namespace engine
