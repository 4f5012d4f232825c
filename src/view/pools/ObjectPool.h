// The scene component that registers one pool at scene load: its template, key and batch size
// are scene data. Concrete forms per key enumeration: ObjectPoolNormalBlock,
// ObjectPoolSpecialBlock, ObjectPoolBlockExplosion.
#pragma once

#include "view/pools/IPoolManager.h"
#include "view/pools/ObjectPoolElement.h"
#include "view/pools/PoolManager.h"

#include "board/types/PoolKey.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <iostream>
#include <vector>

// Derived names the concrete form (for cloning); KeyEnum its key enumeration.
template <PoolKeyEnum KeyEnum, class Derived>
class ObjectPool : public engine::Behaviour<Derived> {
public:
    engine::Handle<engine::SceneObject> objectTemplate;
    KeyEnum objectPoolType{};

    ObjectPool() = default;
    ObjectPool(engine::SceneObject* poolTemplate, KeyEnum key, int32_t initCount = 0)
        : objectTemplate(poolTemplate), objectPoolType(key), _initCount(initCount) {}

    [[nodiscard]] int32_t InitCount() const { return _initCount; }
    void SetInitCount(int32_t count) { _initCount = count; }
    [[nodiscard]] const std::vector<engine::Handle<engine::SceneObject>>& CreatedObjects() const {
        return createdObjects;
    }
    void SetCreatedObjects(std::vector<engine::Handle<engine::SceneObject>> objects) {
        createdObjects = std::move(objects);
    }

    // The editor's preparation, run by the scene data: the objects made ahead of time, as
    // children of this object, inactive and marked with the key; one log line.
    void OnReLoadList() {
        engine::SceneObject* own = this->GetSceneObject();
        engine::SceneObject* source = objectTemplate.Get();
        if (own == nullptr || source == nullptr) {
            return;
        }
        // All the old children go at once: out of the hierarchy now, freed at the frame's end.
        const std::vector<engine::SceneObject*> oldChildren = own->GetChildren();
        for (engine::SceneObject* child : oldChildren) {
            child->SetParent(nullptr, true);
            engine::Destroy(child);
        }
        const int32_t count = _initCount > 0 ? _initCount : 0;
        createdObjects.assign(static_cast<std::size_t>(count), {});
        for (auto& created : createdObjects) {
            engine::SceneObject* object = engine::Instantiate(*source, own);
            object->SetName(source->GetName());
            auto* element = object->template GetComponent<ObjectPoolElement>();
            if (element == nullptr) {
                element = object->template AddComponent<ObjectPoolElement>();
            }
            element->poolType = objectPoolType;
            object->SetActive(false);
            created = object;
        }
        std::clog << source->GetName() << ": Load Success\n";
    }

protected:
    // The registry: the PoolManager on the root of this object's hierarchy, so the pools sit
    // below it in the scene. A scene without one there uses the scene's registry.
    [[nodiscard]] virtual IPoolManager* GetPoolManager() {
        if (auto* manager = this->GetSceneObject()->GetRoot().template GetComponent<PoolManager>()) {
            return manager;
        }
        return &PoolManager::Instance();
    }

    void Awake() override {
        engine::SceneObject* own = this->GetSceneObject();
        if (!objectTemplate) {
            engine::Destroy(this);
            return;
        }
        if (_initCount == 0) {
            _initCount = _defaultInitCount;
        }
        IPoolManager* registry = GetPoolManager();
        if (!createdObjects.empty()) {
            registry->InitPool(objectTemplate.Get(), objectPoolType, own->GetTransform(), createdObjects,
                               _initCount);
        } else {
            registry->InitPool(objectTemplate.Get(), objectPoolType, own->GetTransform(), _initCount);
        }
        engine::Destroy(this); // its object stays, as the pool's root
    }

private:
    int32_t _defaultInitCount = 10;
    int32_t _initCount = 0;
    std::vector<engine::Handle<engine::SceneObject>> createdObjects;
};
