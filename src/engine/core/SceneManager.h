// Static scene front: register scenes, load one at the end of the frame, the scene-loaded notice.
#pragma once

#include "engine/core/SceneDirector.h"

#include <cstdint>
#include <string>

namespace engine {

class Object;

class SceneManager {
public:
    static void RegisterScene(std::string name, SceneBuilder builder);
    // Carried out at the end of the current frame (step 8).
    static void LoadScene(const std::string& name);
    // Loads at once; for start-up and tests, only while the engine is idle (World::IsIdle):
    // outside a frame, and not from a routine step, a build scope, a lifecycle hook or another
    // load, whose own objects the load would free under them. Refused there with
    // std::logic_error and nothing changes; LoadScene is the way from game code.
    static void LoadSceneNow(const std::string& name);
    [[nodiscard]] static const Scene& GetActiveScene();
    static uint64_t SubscribeSceneLoaded(SceneLoadedHandler handler, const Object* owner = nullptr);
    static void UnsubscribeSceneLoaded(uint64_t id);
};

} // namespace engine
