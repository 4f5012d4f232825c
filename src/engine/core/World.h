// The world of one engine: owns the objects, the frame loop (Step), time, routines, tweens, scenes,
// the application's requests, and the slots where the engine's servers (drawing, input, audio,
// settings) are found.
#pragma once

// [SECTION] index: frame loop and hooks, time, objects and lifecycle, services, application,
//                  servers

#include "engine/base/Clock.h"
#include "engine/base/Handle.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/UrlOpener.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneDirector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TweenRunner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where back ends plug into a frame.
enum class FramePhase {
    PumpEvents, // step 1: window, pointer, keys, text, size and focus
    Interface,  // step 3, after the main-thread queue: this frame's pointer reaches the interface
    Draw,       // step 6: the renderer draws the frame
    FrameEnd,   // after step 8: presenting, audio hand-over, screenshots
};

// One world exists at a time and is reachable as World::Current(); it is made as part of the
// engine (engine/runtime/Engine.h), and tests make a fresh engine per test. World::Step runs one
// frame:
//   1. FramePhase::PumpEvents hooks
//   2. time: deltaTime = real elapsed (clamped to 0.1 s) x timeScale
//   3. the main-thread queue, in posting order; then FramePhase::Interface hooks (interface
//      clicks), so a click handler sees this frame's clock and a wait it starts ends later
//   4. Start of every component not yet started; Update of every active component, in creation order
//   5. routines whose frame or time wait is over, in start order; then tweens and delayed calls
//   6. FramePhase::Draw hooks
//   7. routines waiting for the end of the frame
//   8. destroyed objects are removed; a requested scene load is carried out
//   then FramePhase::FrameEnd hooks.
// An exception from a routine step (RoutineScheduler) leaves Step to its caller and skips the
// rest of that frame; the frame flag and the scheduler's pass are restored on the way, so the
// next Step runs as usual (what was left to do, such as destroyed objects, is done then).
class World {
public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The running world; aborts with a message when there is none.
    [[nodiscard]] static World& Current();
    [[nodiscard]] static World* CurrentOrNull();

    // [SECTION] frame loop and hooks
    void Step();
    [[nodiscard]] bool IsInFrame() const { return _inFrame; }
    // True when nothing of the engine's is running: outside a frame, and no routine step, build
    // scope, lifecycle hook (Awake, OnEnable, OnDisable, OnDestroy) or scene load is under way.
    // Only then may the scene be replaced at once (SceneManager::LoadSceneNow).
    [[nodiscard]] bool IsIdle() const;
    using HookId = uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // [SECTION] time
    [[nodiscard]] const TimeState& GetTime() const { return _time; }
    void SetTimeScale(float scale);
    [[nodiscard]] int64_t RealtimeNanoseconds() const;

    // [SECTION] objects and lifecycle
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* CreateTemplate(std::string name);
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // The first component of type T in creation order, on an active object unless includeInactive
    // (templates and objects being destroyed are never found).
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    [[nodiscard]] std::vector<SceneObject*> GetRootObjects() const;
    [[nodiscard]] std::size_t GetObjectCount() const { return _objects.size(); }

    // While a scope is open, Awake and OnEnable of added components (and activation changes) wait
    // until the outermost scope closes, so that a component's Awake finds the whole tree built.
    // Instantiate and scene loads open one; scene data may open its own around a composite object.
    class BuildScope {
    public:
        explicit BuildScope(World& world) : _world(world) { ++_world._buildDepth; }
        ~BuildScope() { _world.EndBuildScope(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& _world;
    };

    // [SECTION] services
    [[nodiscard]] RoutineScheduler& GetRoutines() { return _routines; }
    [[nodiscard]] TweenRunner& GetTweens() { return _tweens; }
    [[nodiscard]] SceneDirector& GetScenes() { return _scenes; }
    // Shared so that a thread posting after the engine is gone finds a live (ignored) queue.
    [[nodiscard]] const std::shared_ptr<MainThreadQueue>& GetMainThreadQueue() const {
        return _mainThreadQueue;
    }

    // [SECTION] application
    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool IsQuitRequested() const { return _quitRequested; }
    // Frames per second the back end's loop aims at; -1 (the default) leaves it to the back end.
    [[nodiscard]] int GetTargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    [[nodiscard]] UrlOpener& GetUrlOpener() const { return *_urlOpener; }

    // [SECTION] servers
    // Each server of the engine (engine/render/Graphics.h, engine/input/InputSystem.h, ...) is
    // found here by its type: the engine puts it in its slot when it makes it and empties the
    // slot before it goes. A component reaches its server through the server's own Current().
    template <class T>
    void SetServer(T* server) {
        const std::size_t slot = ServerSlot<T>();
        if (_servers.size() <= slot) {
            _servers.resize(slot + 1, nullptr);
        }
        _servers[slot] = server;
    }
    template <class T>
    [[nodiscard]] T* FindServer() const {
        const std::size_t slot = ServerSlot<T>();
        return slot < _servers.size() ? static_cast<T*>(_servers[slot]) : nullptr;
    }
    // The running world's server of type T: null without a world or such a server.
    template <class T>
    [[nodiscard]] static T* CurrentServerOrNull() {
        const World* world = CurrentOrNull();
        return world != nullptr ? world->FindServer<T>() : nullptr;
    }
    // The same, aborting with a message when there is none.
    template <class T>
    [[nodiscard]] static T& CurrentServer() {
        T* server = CurrentServerOrNull<T>();
        if (server == nullptr) {
            NoServer();
        }
        return *server;
    }

protected:
    explicit World(std::shared_ptr<const Clock> clock);
    ~World();
    // Destroys every object as at a scene change; the engine calls it before its servers go.
    void DestroyEverything();

private:
    friend class Component;
    friend class SceneObject;
    friend class SceneDirector;
    class HookScope;

    // Lifecycle entry points of SceneObject, Component and SceneDirector.
    void OnComponentAttached(Component& component);
    void OnActivationChanged(SceneObject& object);
    void OnEnabledChanged(Component& component);
    // Removes what was destroyed; loops while hooks destroy more.
    void ProcessDestroyQueue();

    void AdvanceTime();
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void AddEnabled(Component& component);
    void RemoveEnabled(Component& component);
    // The index in _enabledComponents of the first component attached after `attachOrder`.
    [[nodiscard]] std::size_t NextEnabledAfter(uint64_t attachOrder) const;
    void EndBuildScope();
    void Touch(SceneObject& object);
    void RefreshSubtree(SceneObject& object);
    void RefreshComponent(Component& component);
    void FinalizeObject(SceneObject& root);
    void FinalizeComponent(Component& component);
    void DisableForDestruction(Component& component);
    void RescueChildren(const std::vector<SceneObject*>& candidates);
    SceneObject* CloneTree(const SceneObject& source, SceneObject* parent);

    [[noreturn]] static void NoServer();
    // One slot number per server type, the same for every world of the run.
    static std::size_t NewServerSlot();
    template <class T>
    static std::size_t ServerSlot() {
        static const std::size_t slot = NewServerSlot();
        return slot;
    }

    struct Hook {
        HookId id;
        FramePhase phase;
        std::shared_ptr<const std::function<void()>> run; // shared, so a pass may outlive its removal
    };

    std::shared_ptr<const Clock> _clock;
    int64_t _startNanoseconds = 0;
    int64_t _lastClockNanoseconds = 0;
    TimeState _time;
    double _scaledRemainder = 0.0;
    bool _inFrame = false;
    bool _quitRequested = false;
    int _targetFrameRate = -1;

    RoutineScheduler _routines{_time};
    TweenRunner _tweens{_time};
    SceneDirector _scenes;
    std::shared_ptr<MainThreadQueue> _mainThreadQueue = std::make_shared<MainThreadQueue>();
    std::shared_ptr<UrlOpener> _urlOpener;
    std::vector<Hook> _hooks;
    // The hooks of the running pass; kept, so steady frames do not allocate. Those removed during
    // the pass are kept alive in _retiredHooks until it ends.
    std::vector<const std::function<void()>*> _hookPass;
    std::vector<std::shared_ptr<const std::function<void()>>> _retiredHooks;
    bool _hookPassRunning = false;
    HookId _nextHookId = 1;

    std::vector<void*> _servers; // by ServerSlot; null where the engine has none

    std::vector<std::unique_ptr<SceneObject>> _objects; // creation order
    std::vector<Component*> _components;                // creation order; null once removed
    // The components whose OnEnable has run and OnDisable not since, in _components' order (by
    // _attachOrder): Start and Update walk these only, not the thousands of pooled, inactive
    // components a scene holds. _enabledVersion changes with every insertion or removal.
    std::vector<Component*> _enabledComponents;
    uint64_t _enabledVersion = 0;
    uint64_t _nextAttachOrder = 0;
    bool _startsPending = false;     // a component was enabled that may not have started
    bool _hasNullComponents = false; // _components holds a removed entry
    std::vector<Handle<SceneObject>> _destroyedObjects;
    std::vector<Handle<Component>> _destroyedComponents;
    std::vector<Handle<SceneObject>> _touched;
    int _buildDepth = 0;
    int _hookDepth = 0; // lifecycle hooks running now
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* component : _components) {
        if (component == nullptr) {
            continue;
        }
        const SceneObject* object = component->GetSceneObject();
        if (object->IsTemplate() || object->IsDestroyRequested()) {
            continue;
        }
        if (!includeInactive && !object->ActiveInHierarchy()) {
            continue;
        }
        if (auto* found = dynamic_cast<T*>(component)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

} // namespace engine
