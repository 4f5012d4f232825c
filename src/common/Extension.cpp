// Small scene helpers.
#include "common/Extension.h"

#include "engine/core/World.h"

// Finds scene objects by name and adjusts single properties of engine components, keeping no state
// of its own. The lookups rest on SceneObject::FindInChildren and give nullptr on a miss; this
// overload goes through the transform's scene object and back to the found one's transform.
// FindActiveUnder adds the checks for active objects.
engine::Transform* Extension::FindInChildren(const engine::Transform& transform, const std::string& name) {
    engine::SceneObject* found = transform.GetSceneObject().FindInChildren(name);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

engine::SceneObject* Extension::FindInChildren(const engine::SceneObject& object, const std::string& name) {
    return object.FindInChildren(name);
}

void Extension::SetLocalScaleX(engine::Transform& transform, float x) {
    engine::Vector3 scale = transform.GetLocalScale();
    scale.x = x;
    transform.SetLocalScale(scale);
}

void Extension::SetAlpha(engine::SpriteRenderer& renderer, float alpha) { renderer.color.a = alpha; }

void Extension::SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

void Extension::SetActive(engine::CanvasGroup& group, bool isActive, bool changeAlpha) {
    if (changeAlpha) {
        group.alpha = isActive ? 1.0f : 0.0f;
    }
    // Input follows isActive even when changeAlpha is false, so a group can stay visible yet
    // ignore touches.
    group.interactable = isActive;
    group.blocksRaycasts = isActive;
}

engine::SceneObject* Extension::FindActiveUnder(const std::string& within, const std::string& name) {
    for (engine::SceneObject* root : engine::World::Current().GetRootObjects()) {
        if (root->IsDestroyRequested() || !root->ActiveInHierarchy()) {
            continue;
        }
        // The root's own name is compared first, since FindInChildren looks only at descendants.
        engine::SceneObject* parent = root->GetName() == within ? root : root->FindInChildren(within);
        if (parent == nullptr || !parent->ActiveInHierarchy()) {
            continue;
        }
        if (engine::SceneObject* found = parent->FindInChildren(name); found && found->ActiveInHierarchy()) {
            return found;
        }
    }
    return nullptr;
}
