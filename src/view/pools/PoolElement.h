// One pool: ready-made, inactive copies of a template, handed out first in, first out, and
// grown by a batch when it runs low.
#pragma once

#include "board/types/PoolKey.h"

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PoolElement {
public:
    // Where every object is placed when it is handed out, in world space.
    static constexpr engine::Vector3 startPosition{0.0f, 0.0f, 0.0f};

    // Makes `size` objects from the template under root. Without a template the pool keeps no
    // template, root or key and hands out nothing.
    PoolElement(engine::SceneObject* poolTemplate, engine::Transform* root, PoolKey key, int32_t size = 10);
    // Adopts the given objects, in order, and makes none; the batch size is still `size`.
    PoolElement(engine::SceneObject* poolTemplate, engine::Transform* root, PoolKey key,
                const std::vector<engine::Handle<engine::SceneObject>>& objects, int32_t size = 10);
    virtual ~PoolElement() = default;
    PoolElement(const PoolElement&) = delete;
    PoolElement& operator=(const PoolElement&) = delete;

    // count new objects from the template, each marked with the pool's key and put in the free
    // queue; count also becomes the batch size. Nothing for a count of 0 or less.
    void CreateObjectPool(int32_t count = 10);
    // Takes an object in (new or returned): under the root, inactive, marked, at the back of
    // the free queue.
    virtual void AddObjectToPool(engine::SceneObject* object);
    // The front of the free queue, growing by a batch first when at most one is free, so one
    // stays in reserve. Activated if autoActive, placed at startPosition; null when the object
    // has been destroyed meanwhile or the pool has no template.
    [[nodiscard]] engine::SceneObject* NextObject(bool autoActive);
    void ReturnObjectToPool(engine::SceneObject* object);
    // Destroys every object, free or in use; the template, root, key and batch size stay.
    void CleanPool();

    [[nodiscard]] int32_t TotalObjectsCount() const { return _totalObjectsCount; }
    [[nodiscard]] int32_t InitialCount() const { return _initialCount; }
    [[nodiscard]] std::size_t AvailableCount() const { return _availableObjectsQueue.Size(); }
    [[nodiscard]] std::size_t UsingCount() const { return _usingObjectsList.size(); }
    [[nodiscard]] PoolKey ObjectType() const { return objectType; }
    [[nodiscard]] engine::Transform* RootTransform() const;
    [[nodiscard]] engine::SceneObject* PoolTemplate() const { return poolTemplate.Get(); }

protected:
    PoolKey objectType{};
    engine::Handle<engine::SceneObject> rootTransform; // the root's object
    engine::Handle<engine::SceneObject> poolTemplate;

private:
    // A first-in first-out queue over one buffer that only grows with the pool, so taking and
    // giving back objects in play never touches the heap (a deque would, at its block edges).
    class FreeQueue {
    public:
        void Reserve(std::size_t capacity);
        void PushBack(engine::Handle<engine::SceneObject> object);
        [[nodiscard]] engine::Handle<engine::SceneObject> PopFront();
        [[nodiscard]] std::size_t Size() const { return _count; }
        void Clear();

    private:
        std::vector<engine::Handle<engine::SceneObject>> _slots;
        std::size_t _head = 0;
        std::size_t _count = 0;
    };

    // What both constructors keep of their arguments; false, keeping nothing, without a template.
    [[nodiscard]] bool TakeTemplate(engine::SceneObject* poolTemplate, engine::Transform* root, PoolKey key,
                                    int32_t size);
    void ReserveFor(int32_t total);

    FreeQueue _availableObjectsQueue;
    std::vector<engine::Handle<engine::SceneObject>> _usingObjectsList;
    int32_t _totalObjectsCount = 0;
    int32_t _initialCount = 0;
};
