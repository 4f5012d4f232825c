// Records every event published on the bus with its frame and time; a tool for tests and debugging.
#pragma once

#include "bus/EventKey.h"
#include "bus/GameEventType.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RecordedEvent {
    EventKey key;
    std::optional<GameEventType> gameEvent; // set when the key is a GameEventType
    int64_t frame = 0;                      // Time::frameCount when published
    double time = 0.0;                      // Time::time when published
    std::vector<std::any> arguments;        // copies of the published arguments
    std::size_t handlersCalled = 0;         // how many handlers the publish reached

    template <class T>
    [[nodiscard]] T Argument(std::size_t index) const {
        return std::any_cast<T>(arguments.at(index));
    }
};

// Records from construction to destruction, across scenes and buses, unless paused.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    [[nodiscard]] const std::vector<RecordedEvent>& GetEvents() const { return _events; }
    [[nodiscard]] std::vector<RecordedEvent> Of(GameEventType type) const;
    [[nodiscard]] std::size_t Count(GameEventType type) const;
    // "ClearRows(3, 1)@120" lines, one per event, for readable failure messages.
    [[nodiscard]] std::string Describe() const;
    void Clear() { _events.clear(); }
    // Paused, it is no observer of the bus, so the game publishes as it does when nothing records
    // (a measurement of the game's own work, say); recording again goes on from what it has.
    void Pause();
    void Resume();
    [[nodiscard]] bool IsRecording() const { return _observer != 0; }

private:
    uint64_t _observer = 0;
    std::vector<RecordedEvent> _events;
};
