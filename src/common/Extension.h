// Small scene helpers shared by the game's components.
#pragma once

#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <string>

class Extension {
public:
    // A descendant with exactly that name: the direct children first, in order; if none
    // matches, each direct child's descendants in turn (depth first); nullptr when none.
    [[nodiscard]] static engine::Transform* FindInChildren(const engine::Transform& transform,
                                                           const std::string& name);
    [[nodiscard]] static engine::SceneObject* FindInChildren(const engine::SceneObject& object,
                                                             const std::string& name);
    // Keeps the local scale's y and z and replaces x.
    static void SetLocalScaleX(engine::Transform& transform, float x);
};
