// One pool's book-keeping: batches, the free queue and the objects in use.
#include "view/pools/PoolElement.h"

#include "view/pools/ObjectPoolElement.h"

#include <algorithm>

// Tracks a pool's objects in two places: a ring buffer of free ones and a list of those in use.
// NextObject moves an object from the front of the ring to the list, and AddObjectToPool moves it
// back to the end of the ring or takes in one the pool has not seen. CreateObjectPool fills the
// ring through that same method, so new, adopted and returned objects all get the same parent,
// mark and inactive state. Both containers are reserved as the total grows.
void PoolElement::FreeQueue::Reserve(std::size_t capacity) {
    if (capacity <= _slots.size()) {
        return;
    }
    std::vector<engine::Handle<engine::SceneObject>> slots(capacity);
    for (std::size_t i = 0; i < _count; ++i) {
        // Unrolls the ring so the oldest entry lands in slot 0: with 4 slots, head 3 and count 2,
        // old slots 3 and 0 become 0 and 1.
        slots[i] = std::move(_slots[(_head + i) % _slots.size()]);
    }
    _slots = std::move(slots);
    _head = 0;
}

void PoolElement::FreeQueue::PushBack(engine::Handle<engine::SceneObject> object) {
    if (_count == _slots.size()) {
        // Also keeps the modulo below from dividing by zero while the buffer has no slots.
        Reserve(std::max<std::size_t>(16, _slots.size() * 2));
    }
    _slots[(_head + _count) % _slots.size()] = std::move(object);
    ++_count;
}

engine::Handle<engine::SceneObject> PoolElement::FreeQueue::PopFront() {
    if (_count == 0) {
        return {};
    }
    engine::Handle<engine::SceneObject> front = std::move(_slots[_head]);
    _slots[_head].Reset();
    _head = (_head + 1) % _slots.size();
    --_count;
    return front;
}

void PoolElement::FreeQueue::Clear() {
    for (auto& slot : _slots) {
        slot.Reset();
    }
    _head = 0;
    _count = 0;
}

PoolElement::PoolElement(engine::SceneObject* poolTemplate, engine::Transform* root, PoolKey key,
                         int32_t size) {
    if (!TakeTemplate(poolTemplate, root, key, size)) {
        return;
    }
    CreateObjectPool(size);
}

PoolElement::PoolElement(engine::SceneObject* poolTemplate, engine::Transform* root, PoolKey key,
                         const std::vector<engine::Handle<engine::SceneObject>>& objects, int32_t size) {
    if (!TakeTemplate(poolTemplate, root, key, size)) {
        return;
    }
    for (const auto& object : objects) {
        // A handle whose object is gone gives null and is skipped, so the pool can start with
        // fewer objects than the list.
        AddObjectToPool(object.Get());
    }
}

bool PoolElement::TakeTemplate(engine::SceneObject* poolTemplate, engine::Transform* root, PoolKey key,
                               int32_t size) {
    if (poolTemplate == nullptr) {
        return false;
    }
    this->poolTemplate = poolTemplate;
    rootTransform = root != nullptr ? &root->GetSceneObject() : nullptr;
    objectType = key;
    // At least 1, so a pool set up with size 0 can still grow when NextObject asks for a batch.
    _initialCount = std::max(size, 1);
    return true;
}

engine::Transform* PoolElement::RootTransform() const {
    engine::SceneObject* root = rootTransform.Get();
    return root != nullptr ? &root->GetTransform() : nullptr;
}

void PoolElement::ReserveFor(int32_t total) {
    const auto capacity = static_cast<std::size_t>(std::max(total, 0));
    _availableObjectsQueue.Reserve(capacity);
    _usingObjectsList.reserve(capacity);
}

void PoolElement::CreateObjectPool(int32_t count) {
    engine::SceneObject* source = poolTemplate.Get();
    if (count <= 0 || source == nullptr) {
        return;
    }
    _initialCount = count;
    // Room for the whole batch at once, so the reserve for each object in AddObjectToPool finds it
    // already there.
    ReserveFor(_totalObjectsCount + count);
    for (int32_t i = 0; i < count; ++i) {
        engine::SceneObject* object = engine::Instantiate(*source, rootTransform.Get());
        auto* element = object->GetComponent<ObjectPoolElement>();
        if (element == nullptr) {
            element = object->AddComponent<ObjectPoolElement>();
        }
        element->poolType = objectType;
        AddObjectToPool(object);
    }
}

void PoolElement::AddObjectToPool(engine::SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    // A second return of a free object would put it in the queue twice and later hand it out
    // to two users at once; it is ignored instead.
    bool alreadyFree = false;
    // The size is the same at each check, because every pop is followed by a push into the slot it
    // freed.
    for (std::size_t i = 0; i < _availableObjectsQueue.Size(); ++i) { // a full turn keeps the order
        engine::Handle<engine::SceneObject> front = _availableObjectsQueue.PopFront();
        alreadyFree = alreadyFree || front == object;
        _availableObjectsQueue.PushBack(std::move(front));
    }
    if (alreadyFree) {
        return;
    }
    object->SetParent(nullptr, true);
    object->SetActive(false);
    object->SetParent(rootTransform.Get(), true);
    auto* element = object->GetComponent<ObjectPoolElement>();
    if (element == nullptr) {
        element = object->AddComponent<ObjectPoolElement>();
    }
    element->poolType = objectType;
    // An object found in use is a return and leaves the total alone; any other is new to the pool
    // and raises it.
    const auto used = std::find(_usingObjectsList.begin(), _usingObjectsList.end(), object);
    if (used != _usingObjectsList.end()) {
        _usingObjectsList.erase(used);
    } else {
        ++_totalObjectsCount;
        ReserveFor(_totalObjectsCount);
    }
    _availableObjectsQueue.PushBack(object);
}

engine::SceneObject* PoolElement::NextObject(bool autoActive) {
    // A pool whose template is gone still hands out what is left in the queue.
    if (!poolTemplate && _availableObjectsQueue.Size() == 0) {
        return nullptr;
    }
    // A pool of 10 grows on its tenth request, when one is left, and that older object is still
    // handed out before the new ones.
    if (_availableObjectsQueue.Size() <= 1) {
        CreateObjectPool(_initialCount);
    }
    engine::SceneObject* object = _availableObjectsQueue.PopFront().Get();
    if (object == nullptr || object->IsDestroyRequested()) {
        return nullptr;
    }
    _usingObjectsList.push_back(object);
    if (autoActive) {
        object->SetActive(true);
    }
    object->GetTransform().SetPosition(startPosition);
    return object;
}

void PoolElement::ReturnObjectToPool(engine::SceneObject* object) { AddObjectToPool(object); }

void PoolElement::CleanPool() {
    while (_availableObjectsQueue.Size() > 0) {
        if (engine::SceneObject* object = _availableObjectsQueue.PopFront().Get()) {
            engine::Destroy(object);
        }
    }
    for (const auto& used : _usingObjectsList) {
        if (engine::SceneObject* object = used.Get()) {
            engine::Destroy(object);
        }
    }
    _usingObjectsList.clear();
    _availableObjectsQueue.Clear();
    // A total of 0 lets PoolManager::CreateObjectPools fill the pool again.
    _totalObjectsCount = 0;
}
