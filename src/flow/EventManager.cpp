// Event bus: entry clean-up, the end of a scene's bus, publish observers.
#include "flow/EventManager.h"

#include <algorithm>

namespace {

// Keeps the bus's tables tidy and reports published events to observers. Observers sit in one list
// shared by the whole program, so they outlive the scene's bus, whose OnDestroy clears only the
// subscriptions.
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
    // An event's entry goes once its last listener has left; a key that is not in the table is
    // ignored.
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
    // Ids count up from 1 and are not handed out again after a removal.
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
    // Iterates over a copy, so an observer may add or remove observers during the call; the change
    // counts from the next Notify.
    const std::vector<ObserverEntry> observers = Observers();
    for (const ObserverEntry& entry : observers) {
        entry.observer(ev, arguments, handlersCalled);
    }
}
