// Scene book-keeping of one engine: registered builders, the active scene, pending load, notices.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class SceneManager;

struct Scene {
    std::string name;
    int64_t handle = 0; // grows with every load, so two loads of one scene differ
    [[nodiscard]] bool IsValid() const { return handle != 0; }
    bool operator==(const Scene&) const = default;
};

enum class LoadSceneMode { Single };

using SceneBuilder = std::function<void()>;
using SceneLoadedHandler = std::function<void(const Scene&, LoadSceneMode)>;

class SceneDirector {
public:
    void Register(std::string name, SceneBuilder builder);
    [[nodiscard]] bool IsRegistered(const std::string& name) const;
    // Throws std::invalid_argument naming an unregistered scene. The last request of a frame wins.
    void RequestLoad(const std::string& name);
    [[nodiscard]] bool HasPendingLoad() const { return _pending.has_value(); }
    [[nodiscard]] const Scene& GetActiveScene() const { return _active; }

    // The notice runs after the new scene's objects are built and awoken, before their Start.
    // A handler with an owner is dropped once the owner has been destroyed.
    uint64_t SubscribeLoaded(SceneLoadedHandler handler, const Object* owner = nullptr);
    void UnsubscribeLoaded(uint64_t id);

    // True while a load tears down the old scene, builds the new one or raises the notice.
    [[nodiscard]] bool IsLoading() const { return _loading; }

private:
    friend class World;
    friend class SceneManager;

    // Step 8 of a frame.
    void ProcessPendingLoad(World& world);
    // Replaces the current scene now: every object whose root does not survive scene loads is
    // destroyed (hooks included), the builder runs in a build scope, the notice is raised.
    void Load(World& world, const std::string& name);
    void Clear();

    struct Subscription {
        uint64_t id;
        SceneLoadedHandler handler;
        bool owned;
        Handle<const Object> owner;
    };

    std::map<std::string, SceneBuilder> _builders;
    std::optional<std::string> _pending;
    Scene _active;
    int64_t _loads = 0;
    std::vector<Subscription> _subscriptions;
    uint64_t _nextSubscription = 1;
    bool _loading = false;
};

} // namespace engine
