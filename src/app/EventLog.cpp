// The bus's events as JSON lines.
#include "app/EventLog.h"

#include "bus/EventManager.h"
#include "bus/GameEventType.h"
#include "services/UserScoreManager.h"

#include "board/Block.h"
#include "board/types/BlockType.h"
#include "engine/base/Utf8.h"
#include "engine/core/Time.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace app {

namespace {

// Shortest text that reads back as the same value; JSON has no infinities or NaN.
std::string Number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 hold any finite value, and the closing zero that snprintf adds.
    std::array<char, 32> text{};
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} ? std::string(text.data(), end) : std::string("null");
#else
    // A library without floating-point to_chars (the browser build's): the fewest digits that
    // read back as the same value, as to_chars gives.
    for (int digits = 1; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
        // Digits are added until the text reads back equal: 0.1 is done at one digit, 1.0 / 3
        // needs 16, and 17 are enough for any double, so a finite value leaves the loop by its
        // return.
        const int length = std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) {
            return std::string(text.data(), static_cast<std::size_t>(length));
        }
    }
    return "null";
#endif
}

// Tries one held type after another. The pointer form of any_cast gives null on a mismatch instead
// of throwing, and it matches the exact type only: a uint32_t, a const char* or an enumeration
// value falls through to the final null. A new argument type therefore needs a branch of its own
// here.
std::string Argument(const std::any& argument) {
    if (const auto* value = std::any_cast<int32_t>(&argument)) {
        return std::to_string(*value);
    }
    if (const auto* value = std::any_cast<int64_t>(&argument)) {
        return std::to_string(*value);
    }
    if (const auto* value = std::any_cast<bool>(&argument)) {
        return *value ? "true" : "false";
    }
    // The float is widened to double before it is written, so 0.1f appears as 0.10000000149011612.
    if (const auto* value = std::any_cast<float>(&argument)) {
        return Number(*value);
    }
    if (const auto* value = std::any_cast<double>(&argument)) {
        return Number(*value);
    }
    if (const auto* value = std::any_cast<std::string>(&argument)) {
        return EventLog::Quoted(*value);
    }
    // An empty block pointer must be caught before the dereference below; it reads as null, just
    // like an argument of an unlisted type.
    if (const auto* value = std::any_cast<std::shared_ptr<Block>>(&argument)) {
        if (!*value) {
            return "null";
        }
        const Block& block = **value;
        return "{\"id\":" + std::to_string(block.ID) +
               ",\"color\":" + std::to_string(block.blockColorAndType.blockColor) +
               ",\"shape\":" + EventLog::Quoted(BlockTypeName(block.Type())) +
               ",\"x\":" + std::to_string(block.worldCoordinate.x) +
               ",\"y\":" + std::to_string(block.worldCoordinate.y) +
               ",\"dragging\":" + std::to_string(block.DraggingSquaresCount()) + "}";
    }
    if (const auto* value = std::any_cast<UserScoreManager>(&argument)) {
        const UserScore& local = value->localUserScore;
        return "{\"local\":{\"name\":" + EventLog::Quoted(local.name) +
               ",\"score\":" + std::to_string(local.score) + ",\"rank\":" + std::to_string(local.rank) +
               "},\"rows\":" + std::to_string(value->internetUserScores.size()) + "}";
    }
    return "null";
}

} // namespace

EventLog::EventLog(const std::string& path) : _path(path) {
    // Binary mode keeps each line end a single '\n' on every platform.
    _file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!_file) {
        // Copied first, because building the message may itself change errno.
        const int error = errno;
        throw std::runtime_error(engine::Quoted(path) + ": " +
                                 (error != 0 ? std::strerror(error) : "cannot be opened"));
    }
    // Registered last: when the open above throws, no destructor runs, so an observer added
    // earlier would keep a dangling this.
    _observer = EventManager::AddObserver([this](const EventKey& key, const std::vector<std::any>& arguments,
                                                 std::size_t) { Write(key, arguments); });
}

EventLog::~EventLog() { EventManager::RemoveObserver(_observer); }

// A failure is remembered, so later calls give the same reason without flushing again. After a
// success the log goes on taking events.
std::optional<std::string> EventLog::Finish() {
    if (!_failed) {
        // Cleared so that a reason found afterwards comes from this flush and not from an older,
        // unrelated call.
        errno = 0;
        _file.flush();
        NoteFailure();
    }
    if (_failed) {
        return "cannot write the events to " + engine::Quoted(_path) + ": " + _reason;
    }
    return std::nullopt;
}

// After the first failure further events are dropped, which keeps the first reason.
void EventLog::Write(const EventKey& key, const std::vector<std::any>& arguments) {
    if (_failed) {
        return;
    }
    errno = 0;
    // The '\n' does not flush, so lines gather in the stream's buffer and a full disk may show
    // only at a later event or in Finish.
    _file << Line(engine::Time::frameCount(), engine::Time::time(), key, arguments) << '\n';
    NoteFailure();
}

void EventLog::NoteFailure() {
    if (_file) {
        return;
    }
    // The stream's buffer is written by the system call that failed, which left its errno.
    const int error = errno;
    _failed = true;
    _reason = error != 0 ? std::strerror(error) : "the events could not all be written";
}

std::string EventLog::Line(int64_t frame, double time, const EventKey& key,
                           const std::vector<std::any>& arguments) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + Number(time) + ",\"event\":";
    // Values of two enumerations can coincide, so the cast to GameEventType is valid only after
    // this check of the key's type.
    if (key.Is<GameEventType>()) {
        line += Quoted(GameEventTypeName(static_cast<GameEventType>(key.GetValue())));
    } else {
        // A key of another enumeration has no name here; its value tells it apart.
        line += "null,\"key\":" + std::to_string(key.GetValue());
    }
    line += ",\"args\":[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += Argument(arguments[i]);
    }
    line += "]}";
    return line;
}

std::string EventLog::Quoted(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\u00";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 0x0Fu];
        } else if (byte >= 0x80) {
            // A line of the log stays valid UTF-8 whatever a name holds.
            const size_t length = engine::Utf8SequenceLength(text, at);
            // Length 0 marks a byte that starts no valid sequence. Only that byte is replaced and
            // the scan resumes at the next one, so readable text after it survives.
            if (length == 0) {
                quoted += "\\ufffd";
                ++at;
                continue;
            }
            quoted.append(text.substr(at, length));
            at += length;
            // The whole sequence has been stepped over already; falling through to the increment
            // below would skip a character.
            continue;
        } else {
            quoted += c;
        }
        ++at;
    }
    quoted += '"';
    return quoted;
}

} // namespace app
