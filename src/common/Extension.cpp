// Small scene helpers.
#include "common/Extension.h"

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
