// Static scene front: register scenes, load one at the end of the frame, the scene-loaded notice.
#pragma once

#include "engine/SceneDirector.h"

#include <cstdint>
#include <string>

namespace engine {

class Object;

class SceneManager {
public:
    static void RegisterScene(std::string name, SceneBuilder builder);
    // Carried out at the end of the current frame (step 8).
    static void LoadScene(const std::string& name);
    // Loads at once; for start-up and tests, outside a frame only (throws std::logic_error inside).
    static void LoadSceneNow(const std::string& name);
    [[nodiscard]] static const Scene& GetActiveScene();
    static uint64_t SubscribeSceneLoaded(SceneLoadedHandler handler, const Object* owner = nullptr);
    static void UnsubscribeSceneLoaded(uint64_t id);
};

} // namespace engine
