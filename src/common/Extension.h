// Small scene helpers shared by the game's components.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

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
    // Keeps the colour and replaces its alpha.
    static void SetAlpha(engine::SpriteRenderer& renderer, float alpha);
    static void SetAlpha(engine::Graphic& graphic, float alpha);
    // Switches an interface group on or off as a whole: active lets it be used and catch every
    // touch, inactive lets touches through to what is behind and ignores clicks. With
    // changeAlpha it also shows (alpha 1) or hides (alpha 0) it.
    static void SetActive(engine::CanvasGroup& group, bool isActive, bool changeAlpha);
    // An active object of that name under an active root object named `within`, or under an
    // active object of that name anywhere below a root (a pop-up, a canvas); nullptr when none.
    // For whoever drives the interface from outside: the self-play player, the tests.
    [[nodiscard]] static engine::SceneObject* FindActiveUnder(const std::string& within,
                                                              const std::string& name);
};
