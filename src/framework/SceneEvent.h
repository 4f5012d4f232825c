// A parameterless event list whose listeners the scene data sets: a button's action, a pop-up's
// opening and closing, a scene's opening.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Object.h"

#include <functional>
#include <utility>
#include <vector>

// A listener tied to an owner (a component or scene object) is skipped once the owner is gone,
// so a listener never reaches into a destroyed object. Listeners added or removed while the list
// is being invoked take effect from the next Invoke.
class SceneEvent {
public:
    void AddListener(std::function<void()> listener) {
        _listeners.push_back({{}, false, std::move(listener)});
    }
    void AddListener(const engine::Object& owner, std::function<void()> listener) {
        _listeners.push_back({engine::Handle<const engine::Object>(&owner), true, std::move(listener)});
    }
    void RemoveAllListeners() { _listeners.clear(); }
    [[nodiscard]] size_t GetListenerCount() const { return _listeners.size(); }

    void Invoke() const {
        const std::vector<Listener> listeners = _listeners;
        for (const Listener& listener : listeners) {
            if (listener.owned && !listener.owner) {
                continue;
            }
            if (listener.call) {
                listener.call();
            }
        }
    }

private:
    struct Listener {
        engine::Handle<const engine::Object> owner;
        bool owned = false;
        std::function<void()> call;
    };
    std::vector<Listener> _listeners;
};
