// Scene object hierarchy, activation and search.
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// Keeps the tree of scene objects as linked parent and child pointers, and answers questions about
// it by walking up to the root or down through the children. Nothing is cached, so a changed flag
// or a new parent shows in the next answer. Changes to activation, parent or components are
// completed here first and then reported to the world, which also handles creation and
// destruction.
SceneObject::SceneObject(Key, World& world, std::string name)
    : _world(&world), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

SceneObject* SceneObject::CreateTemplate(std::string name) {
    return World::Current().CreateTemplate(std::move(name));
}

bool SceneObject::IsTemplate() const {
    const SceneObject* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return node->_isTemplate;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* node = this; node != nullptr; node = node->_parent) {
        if (!node->_activeSelf || node->_isTemplate) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    // The world hears only of a changed own flag. ActiveInHierarchy may still stay the same, for
    // instance under an inactive parent.
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _world->OnActivationChanged(*this);
}

SceneObject& SceneObject::GetRoot() {
    SceneObject* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return *node;
}

SceneObject* SceneObject::GetChild(std::size_t index) const {
    return index < _children.size() ? _children[index] : nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* node = _parent; node != nullptr; node = node->_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetAsLastSibling() {
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
        _parent->_children.push_back(this);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // Refusing a descendant keeps the tree free of cycles, in which upward walks such as GetRoot
    // would never end. If B is a child of A, A.SetParent(&B) changes nothing.
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // The world values must be read while the old parent is still linked.
    const Vector3 position = _transform.GetPosition();
    const float rotation = _transform.GetRotationZ();
    const Vector3 scale = _transform.GetLossyScale();
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotationZ(rotation);
        const Vector3 parentScale = parent != nullptr ? parent->_transform.GetLossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local scale 3. On an axis where the parent
        // scale is 0 no quotient exists, so the old local value stays.
        const auto divide = [](float value, float by, float fallback) {
            return by != 0.0f ? value / by : fallback;
        };
        const Vector3 local = _transform.GetLocalScale();
        _transform.SetLocalScale({divide(scale.x, parentScale.x, local.x),
                                  divide(scale.y, parentScale.y, local.y),
                                  divide(scale.z, parentScale.z, local.z)});
    }
    // Reported last, so the world finds the links and the transform already in their final state.
    _world->OnActivationChanged(*this);
}

SceneObject* SceneObject::FindInChildren(const std::string& name) const {
    for (SceneObject* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    for (const SceneObject* child : _children) {
        if (SceneObject* found = child->FindInChildren(name)) {
            return found;
        }
    }
    return nullptr;
}

// The mark lands on the present root only. A child that is later moved under an unmarked root no
// longer survives.
void SceneObject::DontDestroyOnLoad() { GetRoot()._dontDestroyOnLoad = true; }

bool SceneObject::SurvivesSceneLoads() const {
    const SceneObject* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return node->_dontDestroyOnLoad;
}

void SceneObject::Destroy() { _world->Destroy(this); }

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* attached = component.get();
    // The back pointer and the list entry are set before the world is told, because
    // Component::GetComponent returns null without the back pointer.
    attached->_sceneObject = this;
    _components.push_back(std::move(component));
    _world->OnComponentAttached(*attached);
    return attached;
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    // The copy is made in the original's world, whereas Create uses the current one.
    return original.GetWorld().Instantiate(original, parent);
}

void Destroy(SceneObject* object) {
    if (object != nullptr) {
        object->GetWorld().Destroy(object);
    }
}

void Destroy(Component* component) {
    // A component reaches its world through its scene object, so an unattached one is ignored.
    if (component != nullptr && component->GetSceneObject() != nullptr) {
        component->GetSceneObject()->GetWorld().Destroy(component);
    }
}

} // namespace engine
