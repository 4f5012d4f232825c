// The scene's event bus: handlers by event key in four tables, one per argument count.
#pragma once

#include "bus/Callback.h"
#include "bus/EventKey.h"
#include "bus/GameEventType.h"
#include "common/Singleton.h"

#include <algorithm>
#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

// A scene-scoped single-instance manager: the first use in a scene finds or creates the bus,
// and the bus, with every subscription made on it, dies with the scene. Main thread only;
// publishing is synchronous and re-entrant. Every refusal and every miss is silent.
class EventManager : public Singleton<EventManager> {
public:
    EventManager() = default;
    // A copy of a bus object is a new, empty bus.
    EventManager(const EventManager& other) : Singleton<EventManager>(other) {}

    // Static front: forwards to the scene's bus, creating it if needed.
    template <class... Args>
    static void AddListener(EventKey ev, Callback<Args...> handler) {
        Instance().AddListenerToDict(ev, std::move(handler));
    }
    template <class... Args>
    static void RemoveListener(EventKey ev, Callback<Args...> handler) {
        Instance().RemoveListenerFromDict(ev, std::move(handler));
    }
    // Reaches the handlers of exactly Callback<decayed argument types...>.
    template <class... Args>
    static void Invoke(EventKey ev, Args... args) {
        Instance().InvokeEvent<Args...>(ev, std::move(args)...);
    }

    // Typed front for the game's events: the handler or the arguments must be exactly the
    // event's declared types (GameEventArgs in bus/GameEventType.h), else the call does not
    // compile. Beneath, they are AddListener, RemoveListener and Invoke with the same key.
    //   EventManager::Subscribe<GameEventType::ClearRows>(this, &ScoreManager::OnClearRows);
    //   EventManager::Publish<GameEventType::ClearRows>(rows, combos);
    template <GameEventType E, class Object, class Class, class... MethodArgs>
    requires std::derived_from<Object, Class> && std::same_as<Callback<MethodArgs...>, GameEventCallback<E>>
    static void Subscribe(Object* object, void (Class::*method)(MethodArgs...)) {
        AddListener(E, Callback<MethodArgs...>(object, method));
    }
    template <GameEventType E>
    static void Subscribe(GameEventCallback<E> handler) {
        AddListener(E, std::move(handler));
    }
    template <GameEventType E, class Object, class Class, class... MethodArgs>
    requires std::derived_from<Object, Class> && std::same_as<Callback<MethodArgs...>, GameEventCallback<E>>
    static void Unsubscribe(Object* object, void (Class::*method)(MethodArgs...)) {
        RemoveListener(E, Callback<MethodArgs...>(object, method));
    }
    template <GameEventType E>
    static void Unsubscribe(GameEventCallback<E> handler) {
        RemoveListener(E, std::move(handler));
    }
    // Each argument, without const or reference, must be the declared type: no conversions, so
    // a long where an int32_t is declared is refused rather than narrowed.
    template <GameEventType E, class... Given>
    requires std::same_as<Callback<std::remove_cvref_t<Given>...>, GameEventCallback<E>>
    static void Publish(Given&&... args) {
        Instance().InvokeEvent<std::remove_cvref_t<Given>...>(E, std::forward<Given>(args)...);
    }

    template <class... Args>
    void AddListenerToDict(EventKey ev, Callback<Args...> handler);
    template <class... Args>
    void RemoveListenerFromDict(EventKey ev, Callback<Args...> handler);
    template <class... Args>
    void InvokeEvent(EventKey ev, Args... args);

    // Sees every publish on every bus (for recording and debugging): the key, copies of the
    // arguments, and how many handlers the publish reached.
    using Observer = std::function<void(const EventKey&, const std::vector<std::any>&, std::size_t)>;
    static uint64_t AddObserver(Observer observer);
    static void RemoveObserver(uint64_t id);

protected:
    void OnDestroy() override;

private:
    struct HandlerListBase {
        virtual ~HandlerListBase() = default;
        [[nodiscard]] virtual std::type_index HandlerType() const = 0;
        [[nodiscard]] virtual bool IsEmpty() const = 0;
    };
    template <class... Args>
    struct HandlerList final : HandlerListBase {
        std::vector<Callback<Args...>> calls; // in the order added; duplicates allowed
        [[nodiscard]] std::type_index HandlerType() const override { return typeid(Callback<Args...>); }
        [[nodiscard]] bool IsEmpty() const override { return calls.empty(); }
    };
    using Table = std::unordered_map<EventKey, std::unique_ptr<HandlerListBase>, EventKeyHash>;
    // Handlers a publish snapshots without touching the heap.
    static constexpr std::size_t InlineHandlerCount = 8;

    template <std::size_t Count>
    Table& TableFor();
    template <class... Args>
    bool GetDelegate(EventKey ev, Table& eventsTable, const Callback<Args...>& handler);
    template <class... Args>
    bool CheckListenerToRemoving(EventKey ev, Table& eventsTable, const Callback<Args...>& handler);
    // The entry's handlers when it has some and they are Callback<Args...>; else null.
    template <class... Args>
    [[nodiscard]] static std::vector<Callback<Args...>>* FindHandlers(EventKey ev, Table& eventsTable);
    static void OnListenerRemoved(EventKey ev, Table& eventsTable);
    static void Notify(const EventKey& ev, const std::vector<std::any>& arguments,
                       std::size_t handlersCalled);
    [[nodiscard]] static bool HasObservers();

    Table _eventsDictionary0;
    Table _eventsDictionary1;
    Table _eventsDictionary2;
    Table _eventsDictionary3;
};

template <std::size_t Count>
EventManager::Table& EventManager::TableFor() {
    static_assert(Count <= 3, "events carry at most three arguments");
    if constexpr (Count == 0) {
        return _eventsDictionary0;
    } else if constexpr (Count == 1) {
        return _eventsDictionary1;
    } else if constexpr (Count == 2) {
        return _eventsDictionary2;
    } else {
        return _eventsDictionary3;
    }
}

// Makes the entry if there is none; true when the handler's type may join it.
template <class... Args>
bool EventManager::GetDelegate(EventKey ev, Table& eventsTable, const Callback<Args...>&) {
    auto entry = eventsTable.find(ev);
    if (entry == eventsTable.end() || entry->second->IsEmpty()) {
        // The first handler fixes the entry's type.
        eventsTable[ev] = std::make_unique<HandlerList<Args...>>();
        return true;
    }
    return entry->second->HandlerType() == std::type_index(typeid(Callback<Args...>));
}

template <class... Args>
std::vector<Callback<Args...>>* EventManager::FindHandlers(EventKey ev, Table& eventsTable) {
    const auto entry = eventsTable.find(ev);
    if (entry == eventsTable.end() || entry->second->IsEmpty() ||
        entry->second->HandlerType() != std::type_index(typeid(Callback<Args...>))) {
        return nullptr;
    }
    return &static_cast<HandlerList<Args...>&>(*entry->second).calls;
}

template <class... Args>
bool EventManager::CheckListenerToRemoving(EventKey ev, Table& eventsTable, const Callback<Args...>&) {
    return FindHandlers<Args...>(ev, eventsTable) != nullptr;
}

template <class... Args>
void EventManager::AddListenerToDict(EventKey ev, Callback<Args...> handler) {
    Table& eventsTable = TableFor<sizeof...(Args)>();
    if (!GetDelegate(ev, eventsTable, handler)) {
        return;
    }
    static_cast<HandlerList<Args...>&>(*eventsTable.at(ev)).calls.push_back(std::move(handler));
}

template <class... Args>
void EventManager::RemoveListenerFromDict(EventKey ev, Callback<Args...> handler) {
    Table& eventsTable = TableFor<sizeof...(Args)>();
    if (!CheckListenerToRemoving(ev, eventsTable, handler)) {
        return;
    }
    std::vector<Callback<Args...>>& calls = *FindHandlers<Args...>(ev, eventsTable);
    // The last occurrence of an equal handler goes.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (*it == handler) {
            calls.erase(std::next(it).base());
            break;
        }
    }
    OnListenerRemoved(ev, eventsTable);
}

template <class... Args>
void EventManager::InvokeEvent(EventKey ev, Args... args) {
    Table& eventsTable = TableFor<sizeof...(Args)>();
    // The handlers are taken before the calls, so handlers that add or remove handlers change
    // later publishes only. A publish is re-entrant, so the copy is this call's own: on the stack
    // for the few handlers an event has in the game (a frame that publishes allocates nothing),
    // on the heap beyond that.
    std::array<Callback<Args...>, InlineHandlerCount> inlineCalls;
    std::vector<Callback<Args...>> heapCalls;
    std::span<const Callback<Args...>> calls;
    if (const auto* handlers = FindHandlers<Args...>(ev, eventsTable)) {
        if (handlers->size() <= InlineHandlerCount) {
            std::copy(handlers->begin(), handlers->end(), inlineCalls.begin());
            calls = std::span<const Callback<Args...>>(inlineCalls.data(), handlers->size());
        } else {
            heapCalls = *handlers;
            calls = heapCalls;
        }
    }
    if (HasObservers()) {
        std::vector<std::any> arguments;
        arguments.reserve(sizeof...(Args)); // one allocation for all of them, none for none
        (
            [&] {
                if constexpr (std::is_copy_constructible_v<Args>) {
                    arguments.emplace_back(args);
                } else {
                    arguments.emplace_back();
                }
            }(),
            ...);
        Notify(ev, arguments, calls.size());
    }
    for (const Callback<Args...>& call : calls) {
        call(args...);
    }
}
