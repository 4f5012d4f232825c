// The world: frame loop, object lifecycle, destruction at the end of the frame.
#include "engine/core/World.h"

// [SECTION] index: current world, frame loop, time, servers, objects, lifecycle refresh, destruction

#include "engine/base/RecordingUrlOpener.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

// [SECTION] current world
namespace {
World* currentWorld = nullptr;

// Clears the in-frame flag however the frame ends (a failing hook or routine propagates out).
class FrameFlag {
public:
    explicit FrameFlag(bool& flag) : _flag(flag) { _flag = true; }
    ~FrameFlag() { _flag = false; }
    FrameFlag(const FrameFlag&) = delete;
    FrameFlag& operator=(const FrameFlag&) = delete;

private:
    bool& _flag;
};
} // namespace

// Marks a lifecycle hook as running, however it is left.
class World::HookScope {
public:
    explicit HookScope(World& world) : _world(world) { ++_world._hookDepth; }
    ~HookScope() { --_world._hookDepth; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    World& _world;
};

World::World(std::shared_ptr<const Clock> clock)
    : _clock(std::move(clock)), _urlOpener(std::make_shared<RecordingUrlOpener>()) {
    if (currentWorld != nullptr) {
        std::fputs("engine: only one Engine may exist at a time\n", stderr);
        std::abort();
    }
    currentWorld = this;
    _startNanoseconds = _clock->NowNanoseconds();
    _lastClockNanoseconds = _startNanoseconds;
}

World::~World() {
    DestroyEverything();
    currentWorld = nullptr;
}

World& World::Current() {
    if (currentWorld == nullptr) {
        std::fputs("engine: no Engine exists\n", stderr);
        std::abort();
    }
    return *currentWorld;
}

World* World::CurrentOrNull() { return currentWorld; }

void World::DestroyEverything() {
    // Orderly: OnDisable and OnDestroy run as at a scene change. Hooks that make objects are
    // gone round again, a bounded number of times.
    for (int round = 0; round < 16 && !_objects.empty(); ++round) {
        for (const auto& object : _objects) {
            if (object->_parent == nullptr) {
                Destroy(object.get());
            }
        }
        ProcessDestroyQueue();
    }
    _tweens.KillAll();
    _routines.StopEverything();
    _scenes.Clear();
    _objects.clear();
    _components.clear();
    _enabledComponents.clear();
}

// [SECTION] frame loop
void World::Step() {
    const FrameFlag inFrame(_inFrame);
    _routines.BeginFrame();
    RunHooks(FramePhase::PumpEvents); // 1
    AdvanceTime();                    // 2
    _mainThreadQueue->Drain();        // 3
    RunHooks(FramePhase::Interface);
    RunStarts(); // 4
    RunUpdates();
    _routines.ResumeDue(); // 5
    _tweens.Advance();
    RunHooks(FramePhase::Draw);   // 6
    _routines.ResumeEndOfFrame(); // 7
    ProcessDestroyQueue();        // 8
    _scenes.ProcessPendingLoad(*this);
    RunHooks(FramePhase::FrameEnd);
}

bool World::IsIdle() const {
    return !_inFrame && _buildDepth == 0 && _hookDepth == 0 && !_routines.IsRunningStep() &&
           !_scenes.IsLoading();
}

World::HookId World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    const HookId id = _nextHookId++;
    _hooks.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
    return id;
}

void World::RemoveFrameHook(HookId id) {
    std::erase_if(_hooks, [this, id](Hook& hook) {
        if (hook.id != id) {
            return false;
        }
        if (_hookPassRunning) {
            _retiredHooks.push_back(std::move(hook.run)); // the running pass may still call it
        }
        return true;
    });
}

void World::RunHooks(FramePhase phase) {
    // A hook may add or remove hooks: the pass runs over the phase's hooks as they were, and a
    // hook removed meanwhile lives until the pass is over. Plain pointers, so a pass touches no
    // reference count.
    _hookPass.clear();
    for (const Hook& hook : _hooks) {
        if (hook.phase == phase) {
            _hookPass.push_back(hook.run.get());
        }
    }
    struct PassScope {
        World& world;
        explicit PassScope(World& running) : world(running) { world._hookPassRunning = true; }
        ~PassScope() {
            world._hookPassRunning = false;
            world._hookPass.clear();
            world._retiredHooks.clear();
        }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    } scope(*this);
    for (size_t i = 0; i < _hookPass.size(); ++i) {
        (*_hookPass[i])();
    }
}

void World::RunStarts() {
    // Only a component enabled since the last pass can be waiting for its Start.
    if (!_startsPending) {
        return;
    }
    _startsPending = false;
    // In attach order. A component enabled during the pass after the one running (made in a
    // Start, say) starts in this pass too; one enabled before it waits for the next frame,
    // as an index loop over _components had it.
    for (std::size_t i = 0; i < _enabledComponents.size();) {
        Component* component = _enabledComponents[i];
        if (!component->_started) {
            if (component->_sceneObject->_destroyRequested) {
                _startsPending = true;
            } else {
                component->_started = true;
                const uint64_t version = _enabledVersion;
                const uint64_t order = component->_attachOrder;
                component->Start();
                if (version != _enabledVersion) {
                    i = NextEnabledAfter(order);
                    continue;
                }
            }
        }
        ++i;
    }
}

void World::RunUpdates() {
    // Components made during the pass have not started; they update from the next frame.
    const uint64_t madeBeforePass = _nextAttachOrder;
    for (std::size_t i = 0; i < _enabledComponents.size();) {
        Component* component = _enabledComponents[i];
        if (component->_attachOrder >= madeBeforePass) {
            break;
        }
        if (component->_started && !component->_destroyRequested &&
            !component->_sceneObject->_destroyRequested) {
            const uint64_t version = _enabledVersion;
            const uint64_t order = component->_attachOrder;
            component->Update();
            // Enabled or disabled by that Update: go on after it in the list as it is now.
            if (version != _enabledVersion) {
                i = NextEnabledAfter(order);
                continue;
            }
        }
        ++i;
    }
}

std::size_t World::NextEnabledAfter(uint64_t attachOrder) const {
    return static_cast<std::size_t>(std::upper_bound(_enabledComponents.begin(), _enabledComponents.end(),
                                                     attachOrder,
                                                     [](uint64_t order, const Component* component) {
                                                         return order < component->_attachOrder;
                                                     }) -
                                    _enabledComponents.begin());
}

void World::AddEnabled(Component& component) {
    const auto at =
        std::lower_bound(_enabledComponents.begin(), _enabledComponents.end(), component._attachOrder,
                         [](const Component* each, uint64_t order) { return each->_attachOrder < order; });
    _enabledComponents.insert(at, &component);
    ++_enabledVersion;
    if (!component._started) {
        _startsPending = true;
    }
}

void World::RemoveEnabled(Component& component) {
    const auto at =
        std::lower_bound(_enabledComponents.begin(), _enabledComponents.end(), component._attachOrder,
                         [](const Component* each, uint64_t order) { return each->_attachOrder < order; });
    if (at != _enabledComponents.end() && *at == &component) {
        _enabledComponents.erase(at);
        ++_enabledVersion;
    }
}

// [SECTION] time
void World::AdvanceTime() {
    const int64_t now = _clock->NowNanoseconds();
    const int64_t elapsed = std::max<int64_t>(0, now - _lastClockNanoseconds);
    _lastClockNanoseconds = now;
    const int64_t clamped = std::min(elapsed, MaximumDeltaNanoseconds);
    // The fraction of a nanosecond lost to rounding is carried over, so that scaled time stays
    // the scale times unscaled time over any number of frames.
    const double exact = static_cast<double>(clamped) * _time.timeScale + _scaledRemainder;
    const auto scaled = static_cast<int64_t>(std::floor(exact));
    _scaledRemainder = exact - static_cast<double>(scaled);
    ++_time.frameCount;
    _time.unscaledDeltaNanoseconds = clamped;
    _time.deltaNanoseconds = scaled;
    _time.unscaledTimeNanoseconds += clamped;
    _time.timeNanoseconds += scaled;
    _time.realtimeNanoseconds = now - _startNanoseconds;
}

void World::SetTimeScale(float scale) {
    _time.timeScale = scale > 0.0f ? scale : 0.0f;
    _scaledRemainder = 0.0;
}

int64_t World::RealtimeNanoseconds() const { return _clock->NowNanoseconds() - _startNanoseconds; }

void World::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    _urlOpener = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

// [SECTION] servers
void World::NoServer() {
    std::fputs("engine: no Engine exists\n", stderr);
    std::abort();
}

std::size_t World::NewServerSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// [SECTION] objects
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(SceneObject::Key{}, *this, std::move(name));
    SceneObject* created = object.get();
    _objects.push_back(std::move(object));
    if (parent != nullptr) {
        created->_parent = parent;
        parent->_children.push_back(created);
    }
    return created;
}

SceneObject* World::CreateTemplate(std::string name) {
    SceneObject* created = CreateObject(std::move(name));
    created->_isTemplate = true;
    return created;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    const BuildScope scope(*this);
    return CloneTree(original, parent);
}

SceneObject* World::CloneTree(const SceneObject& source, SceneObject* parent) {
    // Copied before cloning: the copy may be going under the source itself.
    const std::vector<SceneObject*> children = source._children;
    SceneObject* copy = CreateObject(source._name, parent);
    copy->_activeSelf = source._activeSelf;
    copy->_layer = source._layer;
    copy->_transform.CopyLocalFrom(source._transform);
    Touch(*copy);
    for (const auto& component : source._components) {
        if (!component->_destroyRequested) {
            copy->AttachComponent(component->Clone());
        }
    }
    for (const SceneObject* child : children) {
        if (!child->_destroyRequested) {
            CloneTree(*child, copy);
        }
    }
    return copy;
}

std::vector<SceneObject*> World::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : _objects) {
        if (object->_parent == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

// [SECTION] lifecycle refresh
void World::OnComponentAttached(Component& component) {
    component._attachOrder = _nextAttachOrder++;
    _components.push_back(&component);
    if (_buildDepth > 0) {
        Touch(*component._sceneObject);
    } else {
        RefreshComponent(component);
    }
}

void World::OnActivationChanged(SceneObject& object) {
    if (_buildDepth > 0) {
        Touch(object);
    } else {
        RefreshSubtree(object);
    }
}

void World::OnEnabledChanged(Component& component) {
    if (_buildDepth > 0) {
        Touch(*component._sceneObject);
    } else {
        RefreshComponent(component);
    }
}

void World::Touch(SceneObject& object) {
    if (!object._touched) {
        object._touched = true;
        _touched.emplace_back(&object);
    }
}

void World::EndBuildScope() {
    if (--_buildDepth > 0) {
        return;
    }
    // In touch order, which for a built tree is creation order (parents before children).
    while (!_touched.empty()) {
        const std::vector<Handle<SceneObject>> touched = std::move(_touched);
        _touched.clear();
        for (const Handle<SceneObject>& handle : touched) {
            if (SceneObject* object = handle.Get()) {
                object->_touched = false;
                RefreshSubtree(*object);
            }
        }
    }
}

void World::RefreshSubtree(SceneObject& object) {
    const Handle<SceneObject> alive(&object);
    // Index loops and handle checks: hooks may add components, children, or deactivate again.
    for (std::size_t i = 0; alive && i < object._components.size(); ++i) {
        RefreshComponent(*object._components[i]);
    }
    for (std::size_t i = 0; alive && i < object._children.size(); ++i) {
        RefreshSubtree(*object._children[i]);
    }
}

void World::RefreshComponent(Component& component) {
    SceneObject& object = *component._sceneObject;
    const auto live = [&] {
        return object.ActiveInHierarchy() && !object._destroyRequested && !component._destroyRequested;
    };
    if (!component._awoken && live()) {
        component._awoken = true;
        const HookScope hook(*this);
        component.Awake();
    }
    const bool wanted = component._awoken && component._enabled && live();
    if (wanted && !component._enableCalled) {
        component._enableCalled = true;
        AddEnabled(component);
        const HookScope hook(*this);
        component.OnEnable();
    } else if (!wanted && component._enableCalled) {
        component._enableCalled = false;
        RemoveEnabled(component);
        _routines.StopAll(component);
        const HookScope hook(*this);
        component.OnDisable();
    }
    if (!component._enabled || !live()) {
        _routines.StopAll(component);
    }
}

// [SECTION] destruction
void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->_destroyRequested) {
        return;
    }
    // Routines end now; hooks and freeing wait for the end of the frame. A descendant with a
    // fallback parent is held back until the whole dying tree is known: if its fallback dies
    // too, so does it; otherwise it moves to its fallback.
    std::vector<SceneObject*> pending{object};
    std::vector<SceneObject*> heldBack;
    while (!pending.empty()) {
        while (!pending.empty()) {
            SceneObject* node = pending.back();
            pending.pop_back();
            node->_destroyRequested = true;
            for (const auto& component : node->_components) {
                _routines.StopAll(*component);
            }
            for (SceneObject* child : node->_children) {
                (child->_fallbackParent && !child->_destroyRequested ? heldBack : pending).push_back(child);
            }
        }
        for (auto it = heldBack.begin(); it != heldBack.end();) {
            const SceneObject* fallback = (*it)->_fallbackParent.Get();
            if (fallback == nullptr || fallback->_destroyRequested) {
                pending.push_back(*it);
                it = heldBack.erase(it);
            } else {
                ++it;
            }
        }
    }
    _destroyedObjects.emplace_back(object);
    RescueChildren(heldBack);
}

void World::RescueChildren(const std::vector<SceneObject*>& candidates) {
    for (SceneObject* child : candidates) {
        SceneObject* fallback = child->_fallbackParent.Get();
        if (fallback != nullptr && !fallback->_destroyRequested && !child->_destroyRequested) {
            child->SetParent(fallback);
        }
    }
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->_destroyRequested) {
        return;
    }
    component->_destroyRequested = true;
    _routines.StopAll(*component);
    _destroyedComponents.emplace_back(component);
}

void World::DisableForDestruction(Component& component) {
    _routines.StopAll(component);
    if (component._enableCalled) {
        component._enableCalled = false;
        RemoveEnabled(component);
        const HookScope hook(*this);
        component.OnDisable();
    }
}

void World::ProcessDestroyQueue() {
    for (int round = 0; round < 64 && (!_destroyedObjects.empty() || !_destroyedComponents.empty());
         ++round) {
        const std::vector<Handle<Component>> components = std::move(_destroyedComponents);
        _destroyedComponents.clear();
        for (const Handle<Component>& handle : components) {
            if (Component* component = handle.Get()) {
                FinalizeComponent(*component);
            }
        }
        const std::vector<Handle<SceneObject>> objects = std::move(_destroyedObjects);
        _destroyedObjects.clear();
        for (const Handle<SceneObject>& handle : objects) {
            if (SceneObject* object = handle.Get()) {
                FinalizeObject(*object);
            }
        }
    }
    if (_hasNullComponents) {
        std::erase(_components, nullptr);
        _hasNullComponents = false;
    }
}

void World::FinalizeComponent(Component& component) {
    SceneObject& object = *component._sceneObject;
    if (object._destroyRequested) {
        return; // goes with its object
    }
    DisableForDestruction(component);
    if (component._awoken && !component._destroyed) {
        component._destroyed = true;
        const HookScope hook(*this);
        component.OnDestroy();
    }
    std::replace(_components.begin(), _components.end(), &component, static_cast<Component*>(nullptr));
    _hasNullComponents = true;
    std::erase_if(object._components, [&](const auto& owned) { return owned.get() == &component; });
}

void World::FinalizeObject(SceneObject& root) {
    const auto collect = [&root] {
        std::vector<SceneObject*> tree{&root};
        for (std::size_t i = 0; i < tree.size(); ++i) {
            tree.insert(tree.end(), tree[i]->_children.begin(), tree[i]->_children.end());
        }
        return tree;
    };
    // Children placed under the dying tree since its destruction was asked for go to their
    // fallback parent, as the tree's own did then (one with a dying fallback dies).
    std::vector<SceneObject*> latecomers;
    for (std::vector<SceneObject*> walk{&root}; !walk.empty();) {
        const SceneObject* node = walk.back();
        walk.pop_back();
        for (SceneObject* child : node->_children) {
            const SceneObject* fallback = child->_fallbackParent.Get();
            const bool rescued = !child->_destroyRequested && fallback != nullptr &&
                                 !fallback->_destroyRequested && fallback != &root &&
                                 !fallback->IsChildOf(root);
            (rescued ? latecomers : walk).push_back(child); // a rescued subtree moves whole
        }
    }
    RescueChildren(latecomers);
    // Hooks may place new children under the dying tree; they die with it, hooks included.
    std::vector<SceneObject*> tree = collect();
    for (std::size_t done = 0; done < tree.size();) {
        const std::size_t end = tree.size();
        for (std::size_t i = done; i < end; ++i) {
            tree[i]->_destroyRequested = true;
            tree[i]->_freeing = true;
        }
        for (std::size_t i = done; i < end; ++i) {
            for (std::size_t c = 0; c < tree[i]->_components.size(); ++c) {
                DisableForDestruction(*tree[i]->_components[c]);
            }
        }
        for (std::size_t i = done; i < end; ++i) {
            for (std::size_t c = 0; c < tree[i]->_components.size(); ++c) {
                Component& component = *tree[i]->_components[c];
                if (component._awoken && !component._destroyed) {
                    component._destroyed = true;
                    const HookScope hook(*this);
                    component.OnDestroy();
                }
            }
        }
        done = end;
        for (SceneObject* node : collect()) {
            if (!node->_freeing) {
                tree.push_back(node);
            }
        }
    }
    if (root._parent != nullptr) {
        std::erase(root._parent->_children, &root);
        root._parent = nullptr;
    }
    for (Component*& component : _components) {
        if (component != nullptr && component->_sceneObject->_freeing) {
            if (component->_enableCalled) {
                RemoveEnabled(*component); // every one was disabled above; never left behind
            }
            component = nullptr;
            _hasNullComponents = true;
        }
    }
    std::erase_if(_objects, [](const auto& object) { return object->_freeing; });
}

} // namespace engine
