// Writes every event published on the bus, one JSON object a line, for tools that follow a game:
// {"frame":120,"time":2,"event":"ClearRows","args":[2,1]}.
#pragma once

#include "bus/EventKey.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace app {

class EventLog {
public:
    // Opens (truncates) the file and observes every bus of the run until the log goes. Throws
    // std::runtime_error naming the file and the reason when it cannot be opened for writing.
    explicit EventLog(const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Flushes the file; the first write that failed (a full disk, say) as one line naming the
    // file and the reason ("cannot write the events to FILE: No space left on device"), or none.
    [[nodiscard]] std::optional<std::string> Finish();

    // One event as its line, without the line end. Numbers are numbers; a block is
    // {"id","color","shape","x","y","dragging"}; a leaderboard result is {"local":{...},"rows":N};
    // an argument of another type is null.
    [[nodiscard]] static std::string Line(int64_t frame, double time, const EventKey& key,
                                          const std::vector<std::any>& arguments);
    // A JSON string literal with its quotes.
    [[nodiscard]] static std::string Quoted(std::string_view text);

private:
    void Write(const EventKey& key, const std::vector<std::any>& arguments);
    // After a write or flush: a stream gone bad marks the log failed, with the system's reason.
    void NoteFailure();

    std::string _path;
    std::ofstream _file;
    uint64_t _observer = 0;
    bool _failed = false;
    std::string _reason;
};

} // namespace app
