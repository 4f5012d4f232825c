// Scene loading: tearing down the old scene, building the new one, the scene-loaded notice.
#include "engine/core/SceneDirector.h"

#include "engine/core/World.h"

#include <stdexcept>
#include <utility>

namespace engine {

void SceneDirector::Register(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneDirector::IsRegistered(const std::string& name) const { return _builders.contains(name); }

void SceneDirector::RequestLoad(const std::string& name) {
    if (!IsRegistered(name)) {
        throw std::invalid_argument("no scene named \"" + name + "\" is registered");
    }
    _pending = name;
}

uint64_t SceneDirector::SubscribeLoaded(SceneLoadedHandler handler, const Object* owner) {
    const uint64_t id = _nextSubscription++;
    _subscriptions.push_back({id, std::move(handler), owner != nullptr, Handle<const Object>(owner)});
    return id;
}

void SceneDirector::UnsubscribeLoaded(uint64_t id) {
    std::erase_if(_subscriptions, [id](const Subscription& subscription) { return subscription.id == id; });
}

void SceneDirector::ProcessPendingLoad(World& world) {
    if (!_pending) {
        return;
    }
    const std::string name = std::move(*_pending);
    _pending.reset();
    Load(world, name);
}

void SceneDirector::Load(World& world, const std::string& name) {
    const auto builder = _builders.find(name);
    if (builder == _builders.end()) {
        throw std::invalid_argument("no scene named \"" + name + "\" is registered");
    }
    _loading = true;
    const struct LoadingFlag {
        bool& flag;
        ~LoadingFlag() { flag = false; }
    } loading{_loading};
    // Hooks of the dying scene may make objects (a manager found missing is created on use);
    // they belong to the dying scene too, so go round until none is left.
    for (int round = 0; round < 16; ++round) {
        bool destroyedAny = false;
        for (SceneObject* root : world.GetRootObjects()) {
            if (!root->SurvivesSceneLoads()) {
                world.Destroy(root);
                destroyedAny = true;
            }
        }
        world.ProcessDestroyQueue();
        if (!destroyedAny) {
            break;
        }
    }
    _active = Scene{name, ++_loads};
    {
        const World::BuildScope scope(world);
        builder->second();
    }
    std::erase_if(_subscriptions, [](const Subscription& subscription) {
        return subscription.owned && subscription.owner.Get() == nullptr;
    });
    const std::vector<Subscription> notified = _subscriptions;
    for (const Subscription& subscription : notified) {
        if (!subscription.owned || subscription.owner.Get() != nullptr) {
            subscription.handler(_active, LoadSceneMode::Single);
        }
    }
    // What the new scene destroyed while being built (duplicates of persistent managers, pools
    // that removed their component) is gone before the first frame of the scene.
    world.ProcessDestroyQueue();
}

void SceneDirector::Clear() {
    _pending.reset();
    _subscriptions.clear();
}

} // namespace engine
