// Event bus: entry clean-up, the end of a scene's bus, publish observers.
#include "bus/EventManager.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

struct ObserverEntry {
    uint64_t id;
    EventManager::Observer observer;
};

std::vector<ObserverEntry>& Observers() {
    static std::vector<ObserverEntry> observers;
    return observers;
}

uint64_t nextObserverId = 1;

} // namespace

void EventManager::OnListenerRemoved(EventKey ev, Table& eventsTable) {
    const auto entry = eventsTable.find(ev);
    if (entry != eventsTable.end() && entry->second->IsEmpty()) {
        eventsTable.erase(entry);
    }
}

void EventManager::OnDestroy() {
    // Every subscription made in this scene ends with its bus.
    _eventsDictionary0.clear();
    _eventsDictionary1.clear();
    _eventsDictionary2.clear();
    _eventsDictionary3.clear();
}

uint64_t EventManager::AddObserver(Observer observer) {
    const uint64_t id = nextObserverId++;
    Observers().push_back({id, std::move(observer)});
    return id;
}

void EventManager::RemoveObserver(uint64_t id) {
    std::erase_if(Observers(), [id](const ObserverEntry& entry) { return entry.id == id; });
}

bool EventManager::HasObservers() { return !Observers().empty(); }

void EventManager::Notify(const EventKey& ev, const std::vector<std::any>& arguments,
                          std::size_t handlersCalled) {
    // Taken first, as the handlers are, so an observer that adds or removes observers changes
    // later publishes only; on the stack for the one or two a run has.
    constexpr std::size_t InlineObserverCount = 4;
    const std::vector<ObserverEntry>& current = Observers();
    std::array<Observer, InlineObserverCount> inlineObservers;
    std::vector<Observer> heapObservers;
    std::span<const Observer> observers;
    if (current.size() <= InlineObserverCount) {
        for (std::size_t i = 0; i < current.size(); ++i) {
            inlineObservers[i] = current[i].observer;
        }
        observers = std::span<const Observer>(inlineObservers.data(), current.size());
    } else {
        for (const ObserverEntry& entry : current) {
            heapObservers.push_back(entry.observer);
        }
        observers = heapObservers;
    }
    for (const Observer& observer : observers) {
        observer(ev, arguments, handlersCalled);
    }
}
