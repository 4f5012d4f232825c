// A scene object: name, active flags, parent and ordered children, transform, layer, components.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Object.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class World;

// Made only through the engine (SceneObject::Create, Instantiate); owned by the engine and
// freed at the end of the frame of its destruction. Hold it through Handle<SceneObject>
// wherever it may die before the holder.
class SceneObject final : public Object {
    struct Key {};

public:
    SceneObject(Key, World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    // A new, active object in the current engine, last child of parent (or a root).
    static SceneObject* Create(std::string name = "New Object", SceneObject* parent = nullptr);
    // A template: never awake, never updated, never found, never drawn; Instantiate copies it
    // (the copies keep its own active flag).
    static SceneObject* CreateTemplate(std::string name);

    [[nodiscard]] const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& GetLayer() const { return _layer; }
    void SetLayer(std::string layer) { _layer = std::move(layer); }
    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] World& GetWorld() const { return *_world; }

    // Own flag, and whether it and every ancestor are active (false for templates).
    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);
    [[nodiscard]] bool IsTemplate() const;

    [[nodiscard]] SceneObject* GetParent() const { return _parent; }
    [[nodiscard]] SceneObject& GetRoot();
    [[nodiscard]] const std::vector<SceneObject*>& GetChildren() const { return _children; }
    [[nodiscard]] std::size_t GetChildCount() const { return _children.size(); }
    [[nodiscard]] SceneObject* GetChild(std::size_t index) const;
    // Becomes the last child of parent (nullptr: a root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are. Refused (no
    // change) when parent is this object or one of its descendants.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Moves to the end of its parent's children (drawn above its siblings); a root stays a root.
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;
    // A descendant with exactly this name: the direct children first, in order; then each
    // child's descendants in the same way, child by child. Inactive objects are found too.
    [[nodiscard]] SceneObject* FindInChildren(const std::string& name) const;

    // Survival across scene loads is a property of the hierarchy's root: marking any object
    // marks its root; children placed under a marked root survive with it.
    void DontDestroyOnLoad();
    [[nodiscard]] bool SurvivesSceneLoads() const;

    // Where this object goes when an ancestor is destroyed: with a fallback parent that is not
    // dying itself, the object (and its subtree) becomes the fallback's last child, world
    // position kept, instead of dying with the ancestor. For objects lent out to another part
    // of the hierarchy for a while, such as pooled ones. Destroying the object itself still
    // destroys it. nullptr (the default) clears it; Instantiate does not copy it.
    void SetFallbackParent(SceneObject* fallback) { _fallbackParent = fallback; }
    [[nodiscard]] SceneObject* GetFallbackParent() const { return _fallbackParent.Get(); }

    // Carried out at the end of the frame, with the whole subtree (but see SetFallbackParent).
    void Destroy();
    [[nodiscard]] bool IsDestroyRequested() const { return _destroyRequested; }

    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* added = component.get();
        AttachComponent(std::move(component));
        return added;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // This object first, then the descendants depth first in child order.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const SceneObject* child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& GetAllComponents() const {
        return _components;
    }

    // Appends a component made elsewhere (clones); AddComponent is the usual way.
    Component* AttachComponent(std::unique_ptr<Component> component);

private:
    friend class World;

    World* _world;
    std::string _name;
    std::string _layer = "Default";
    Transform _transform;
    bool _activeSelf = true;
    bool _isTemplate = false;
    bool _dontDestroyOnLoad = false;
    bool _destroyRequested = false;
    bool _freeing = false; // being freed at the end of this frame
    bool _touched = false; // queued for the lifecycle refresh at the end of a build scope
    SceneObject* _parent = nullptr;
    Handle<SceneObject> _fallbackParent;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Deep copy of an object tree (components cloned, children in order), as the last child of
// parent. The copies' Awake and OnEnable run once the whole copy exists.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
void Destroy(SceneObject* object);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return _sceneObject != nullptr ? _sceneObject->GetComponent<T>() : nullptr;
}

} // namespace engine
