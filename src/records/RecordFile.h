// A game's record as JSON: what --replay reads and --simulate --records and the games file write.
#pragma once

#include "rules/GameRecord.h"
#include "rules/SavedTurn.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace records {

// A text or file that holds no record: the message names what is wrong and where ("moves[3].x:
// expected a whole number from -2147483648 to 2147483647").
class MalformedRecord final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// {"rulesVersion": 1, "gameSeed": 123, "start": {"level": 1, "experience": 0, "shapeDraws": 0,
//  "colourDrawsSinceRainbow": 0}, "moves": [{"turn": 1, "x": 3, "y": 0, "columns": -2}, ...],
//  "continuedAtTurns": [44], "finalScore": 675}, indented by two spaces and ending in a line break.
[[nodiscard]] std::string ToJson(const rules::GameRecord& record);
// Every key above must be there with a value of its kind, and no other; throws MalformedRecord.
[[nodiscard]] rules::GameRecord FromJson(std::string_view text);
// The same from a document parsed already (the record inside a request's body), with the same
// messages.
[[nodiscard]] rules::GameRecord FromDocument(const nlohmann::json& document);

// The same through a file; a file that cannot be read or written throws std::runtime_error,
// a malformed one MalformedRecord, each message starting with the file's name.
[[nodiscard]] rules::GameRecord ReadFile(const std::string& path);
void WriteFile(const std::string& path, const rules::GameRecord& record);

// A game in play kept at the start of a turn, on one line: {"format": 1, "record": {...as above},
// "turn": 12, "score": 675, "level": 3, "experience": 140, "generator": {"shapeDraws": 9,
// "colourDrawsSinceRainbow": 4}, "continuedAtTurn": null, "gameBoard": [[shape, colour, x, y], ...],
// "spawningBoard": [...], "streams": {"deal": "xoshiro256ss/1 ...", "advisor": "..."}}.
inline constexpr int32_t SavedTurnFormat = 1;
[[nodiscard]] std::string SavedTurnToJson(const rules::SavedTurn& turn);
// Every key above with a value of its kind, no other, this format and streams that are generator
// states; throws MalformedRecord naming the place ("record.moves[3].x: ...").
[[nodiscard]] rules::SavedTurn SavedTurnFromJson(std::string_view text);

} // namespace records
