// The event recorder.
#include "bus/EventRecorder.h"

#include "bus/EventManager.h"
#include "engine/core/World.h"

#include <algorithm>
#include <sstream>

// Logs bus publishes through one observer registered with EventManager; its id, kept in _observer,
// doubles as the recording flag, with 0 meaning paused. Each publish appends an entry to _events,
// which Of, Count and Describe scan in recorded order. The observer captures this recorder's
// address, so the destructor unregisters it through Pause before the members go.
EventRecorder::EventRecorder() { Resume(); }

EventRecorder::~EventRecorder() { Pause(); }

void EventRecorder::Pause() {
    if (_observer != 0) {
        EventManager::RemoveObserver(_observer);
        _observer = 0;
    }
}

void EventRecorder::Resume() {
    // A second registration would record each publish twice and lose the first id, leaving that
    // observer impossible to remove.
    if (_observer != 0) {
        return;
    }
    _observer = EventManager::AddObserver(
        [this](const EventKey& key, const std::vector<std::any>& arguments, std::size_t handlersCalled) {
            RecordedEvent event{key, std::nullopt, 0, 0.0, arguments, handlersCalled};
            if (key.Is<GameEventType>()) {
                event.gameEvent = static_cast<GameEventType>(key.GetValue());
            }
            // With no current world, frame and time stay 0.
            if (engine::World::CurrentOrNull() != nullptr) {
                event.frame = engine::Time::frameCount();
                event.time = engine::Time::time();
            }
            // The bus notifies observers before it calls handlers, so an event published from a
            // handler lands after the one that triggered it.
            _events.push_back(std::move(event));
        });
}

std::vector<RecordedEvent> EventRecorder::Of(GameEventType type) const {
    std::vector<RecordedEvent> found;
    std::copy_if(_events.begin(), _events.end(), std::back_inserter(found),
                 [type](const RecordedEvent& event) { return event.gameEvent == type; });
    return found;
}

std::size_t EventRecorder::Count(GameEventType type) const {
    return static_cast<std::size_t>(
        std::count_if(_events.begin(), _events.end(),
                      [type](const RecordedEvent& event) { return event.gameEvent == type; }));
}

std::string EventRecorder::Describe() const {
    std::ostringstream text;
    for (const RecordedEvent& event : _events) {
        if (event.gameEvent) {
            text << GameEventTypeName(*event.gameEvent);
        } else {
            text << "key " << event.key.GetValue();
        }
        text << "(";
        for (std::size_t i = 0; i < event.arguments.size(); ++i) {
            const std::any& argument = event.arguments[i];
            text << (i > 0 ? ", " : "");
            // The pointer form yields null on a type mismatch instead of throwing; only an exact
            // int prints its value.
            if (const int* value = std::any_cast<int>(&argument)) {
                text << *value;
            } else {
                text << "...";
            }
        }
        text << ")@" << event.frame << "\n";
    }
    return text.str();
}
