// Records to and from JSON with nlohmann-json, every value checked for its kind and range.
#include "records/RecordFile.h"

#include "random/Xoshiro256.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

namespace records {

namespace {

using nlohmann::json;

// Game records and saved turns are turned into JSON text and read back strictly, with one set of
// helpers for both. Reading parses the text, checks an object's keys, then fetches each member and
// tests its kind and range; the first fault ends it with a MalformedRecord that names the place,
// such as "record.start.level". RecordFrom serves a record on its own and one nested in a saved
// turn, told apart by the `where` prefix. The key names appear in the writers and the readers, so
// they must change together.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw MalformedRecord(where.empty() ? what : where + ": " + what);
}

// Gives a reference into the document, so the document must outlive it. On a value that is not an
// object, find() also gives end(), which is reported as a missing key.
const json& Member(const json& object, const std::string& where, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(where, std::string("no \"") + key + "\"");
    }
    return *found;
}

// An object with exactly these keys.
void ExpectObject(const json& value, const std::string& where, std::initializer_list<const char*> keys) {
    if (!value.is_object()) {
        Fail(where, "expected an object");
    }
    // This loop refuses extra keys only. A missing key is found later, when Member looks for it,
    // so each listed key must also be read for the set to be exact.
    for (const auto& [key, member] : value.items()) {
        bool known = false;
        for (const char* wanted : keys) {
            known = known || key == wanted;
        }
        if (!known) {
            Fail(where, "unknown key \"" + key + "\"");
        }
    }
}

// Builds the place names used in messages: an empty `where` and "start" give "start", and
// "record.start" and "level" give "record.start.level".
std::string Path(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}

// The value as a whole number from `least` to `most`, or nothing: no message is made here.
template <class Integer>
std::optional<Integer> InRange(const json& value, Integer least, Integer most) {
    // The parser stores a whole number without a minus sign as unsigned, and is_number_integer()
    // is true for those too. This branch must come first, or a value above the int64 maximum would
    // be misread as negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // The lower bound is compared only when positive. Cast to uint64_t, a least of -2147483648
        // would become 18446744071562067968, and a valid 5 would be refused as too small.
        if (number > static_cast<uint64_t>(most) || (least > 0 && number < static_cast<uint64_t>(least))) {
            return std::nullopt;
        }
        return static_cast<Integer>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        // For an unsigned Integer the comparison is left out altogether, since casting the
        // uint64_t maximum to int64_t would give -1. A number stored as signed then falls through
        // to nothing, as does a fraction or a value written like 1e3, which the parser stores as
        // floating point.
        if constexpr (std::numeric_limits<Integer>::is_signed) {
            if (number >= static_cast<int64_t>(least) && number <= static_cast<int64_t>(most)) {
                return static_cast<Integer>(number);
            }
        }
    }
    return std::nullopt;
}

// Adds the message to InRange, as in "moves[2].turn: expected a whole number from 1 to
// 2147483647". Fail never returns, so the function needs no value after it.
template <class Integer>
Integer Number(const json& value, const std::string& at, Integer least, Integer most) {
    if (const std::optional<Integer> number = InRange(value, least, most)) {
        return *number;
    }
    Fail(at, "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most));
}

// A move as every game writes it (an object of exactly its four keys, each a whole number in
// range), read without making the names of places that only a malformed move needs; nothing
// for any other value, which the long way reads again to name what is wrong.
std::optional<rules::RecordedMove> WellFormedMove(const json& move) {
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    // Four members here and four successful lookups below prove that there is no unknown key, so
    // the keys need no loop of their own.
    if (!move.is_object() || move.size() != 4) {
        return std::nullopt;
    }
    const auto field = [&move](const char* key, int32_t least) -> std::optional<int32_t> {
        const auto found = move.find(key);
        return found == move.end() ? std::nullopt : InRange<int32_t>(*found, least, Most);
    };
    // The bounds must match those RecordFrom gives its slower reading: turn from 1, the other
    // three over the whole int32 range. A looser bound here would let through moves that the
    // slower reading refuses.
    const std::optional<int32_t> turn = field("turn", 1);
    const std::optional<int32_t> x = field("x", Least);
    const std::optional<int32_t> y = field("y", Least);
    const std::optional<int32_t> columns = field("columns", Least);
    if (!turn || !x || !y || !columns) {
        return std::nullopt;
    }
    return rules::RecordedMove{*turn, *x, *y, *columns};
}

// The bounds default to the whole range of Integer, so a caller names only the limits that are
// tighter. The place name is built at every call, even when the value is good, which is the cost
// WellFormedMove avoids.
template <class Integer>
Integer WholeNumber(const json& object, const std::string& where, const char* key,
                    Integer least = std::numeric_limits<Integer>::min(),
                    Integer most = std::numeric_limits<Integer>::max()) {
    return Number<Integer>(Member(object, where, key), Path(where, key), least, most);
}

// Returns the list inside the document without looking at its elements; the callers check those
// one by one.
const json& List(const json& object, const std::string& where, const char* key) {
    const json& value = Member(object, where, key);
    if (!value.is_array()) {
        Fail(Path(where, key), "expected a list");
    }
    return value;
}

// Builds the record that SavedTurnToJson nests. ToJson writes the same keys in the same order by
// hand, so a field added here has to be added there and in RecordFrom as well.
nlohmann::ordered_json RecordDocument(const rules::GameRecord& record) {
    nlohmann::ordered_json moves = nlohmann::ordered_json::array();
    for (const rules::RecordedMove& move : record.moves) {
        moves.push_back({{"turn", move.turn}, {"x", move.x}, {"y", move.y}, {"columns", move.columns}});
    }
    // In the order a reader looks for them, not the alphabet's.
    return {
        {"rulesVersion", record.rulesVersion},
        {"gameSeed", record.gameSeed},
        {"start",
         {{"level", record.level},
          {"experience", record.experience},
          {"shapeDraws", record.generator.blocksSpawningTurns},
          {"colourDrawsSinceRainbow", record.generator.rainbowColorWaitingTurns}}},
        {"moves", moves},
        {"continuedAtTurns", record.continuedAtTurns},
        {"finalScore", record.finalScore},
    };
}

json Parsed(std::string_view text) {
    try {
        // The whole text must be one JSON value; anything but white space after it is an error.
        // Where an object repeats a key, the parser keeps a single member, so the key checks see
        // it once.
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag;
        // a number too large for any type ("1e999") is an out_of_range error of the parser.
        std::string message = error.what();
        // The first "] " closes the library's tag, and the two characters are skipped along with
        // it. A message without a tag is kept whole.
        const size_t tag = message.find("] ");
        Fail("", "not JSON: " + (tag == std::string::npos ? message : message.substr(tag + 2)));
    }
}

// The record at `where` ("" for a document that is a record).
rules::GameRecord RecordFrom(const json& document, const std::string& where) {
    // Run before any member is read, so a document that is not an object, or has an extra key, is
    // reported as such and not by a missing member.
    ExpectObject(document, where,
                 {"rulesVersion", "gameSeed", "start", "moves", "continuedAtTurns", "finalScore"});
    rules::GameRecord record;
    record.rulesVersion = WholeNumber<int32_t>(document, where, "rulesVersion", 1);
    // The seed may be any uint64_t, up to 18446744073709551615; a negative number is refused.
    record.gameSeed = WholeNumber<uint64_t>(document, where, "gameSeed");
    const std::string startAt = Path(where, "start");
    const json& start = Member(document, where, "start");
    ExpectObject(start, startAt, {"level", "experience", "shapeDraws", "colourDrawsSinceRainbow"});
    record.level = WholeNumber<int32_t>(start, startAt, "level", 1);
    record.experience = WholeNumber<int32_t>(start, startAt, "experience", 0);
    record.generator.blocksSpawningTurns = WholeNumber<int32_t>(start, startAt, "shapeDraws", 0);
    record.generator.rainbowColorWaitingTurns =
        WholeNumber<int32_t>(start, startAt, "colourDrawsSinceRainbow", 0);
    const json& moves = List(document, where, "moves");
    record.moves.reserve(moves.size());
    for (size_t index = 0; index < moves.size(); ++index) {
        const json& move = moves[index];
        // The quick reading settles well-formed moves without building a string for each.
        if (const std::optional<rules::RecordedMove> wellFormed = WellFormedMove(move)) {
            record.moves.push_back(*wellFormed);
            continue;
        }
        // Reached only for a move that the quick reading refused. The reading below makes the same
        // demands, so it throws at the first one broken, and the push_back is there for its
        // checks.
        const std::string at = Path(where, "moves") + "[" + std::to_string(index) + "]";
        ExpectObject(move, at, {"turn", "x", "y", "columns"});
        // The braces evaluate in order, so when several fields are wrong the message names the
        // first of turn, x, y and columns.
        record.moves.push_back({WholeNumber<int32_t>(move, at, "turn", 1),
                                WholeNumber<int32_t>(move, at, "x"), WholeNumber<int32_t>(move, at, "y"),
                                WholeNumber<int32_t>(move, at, "columns")});
    }
    const json& continued = List(document, where, "continuedAtTurns");
    for (size_t index = 0; index < continued.size(); ++index) {
        // Elements are checked by index because they have no key: a 0 in second place is reported
        // at "continuedAtTurns[1]".
        record.continuedAtTurns.push_back(Number<int32_t>(
            continued[index], Path(where, "continuedAtTurns") + "[" + std::to_string(index) + "]", 1,
            std::numeric_limits<int32_t>::max()));
    }
    record.finalScore = WholeNumber<int64_t>(document, where, "finalScore", 0);
    return record;
}

nlohmann::ordered_json BlocksDocument(const std::vector<rules::SavedBlock>& blocks) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const rules::SavedBlock& block : blocks) {
        // Four plain numbers in braces become a JSON array, [type, color, x, y]. The position
        // alone tells them apart, so BlocksFrom must read them in this same order.
        list.push_back({block.type, block.color, block.x, block.y});
    }
    return list;
}

std::vector<rules::SavedBlock> BlocksFrom(const json& document, const char* key) {
    std::vector<rules::SavedBlock> blocks;
    const json& list = List(document, "", key);
    for (size_t index = 0; index < list.size(); ++index) {
        // The boards are members of the top-level document, so the name starts at the key:
        // "gameBoard[3]" for a block and "gameBoard[3][0]" for its first number.
        const std::string at = std::string(key) + "[" + std::to_string(index) + "]";
        const json& block = list[index];
        // The size is settled before the indexing below, since operator[] on a const json array
        // does not check its index.
        if (!block.is_array() || block.size() != 4) {
            Fail(at, "expected [shape, colour, x, y]");
        }
        // Type and colour start at 0, while x and y may be any int32, negative ones included.
        // Whether a position lies on a board is not tested here.
        blocks.push_back({Number<int32_t>(block[0], at + "[0]", 0, std::numeric_limits<int32_t>::max()),
                          Number<int32_t>(block[1], at + "[1]", 0, std::numeric_limits<int32_t>::max()),
                          Number<int32_t>(block[2], at + "[2]", std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max()),
                          Number<int32_t>(block[3], at + "[3]", std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max())});
    }
    return blocks;
}

std::string StreamFrom(const json& streams, const char* key) {
    const json& value = Member(streams, "streams", key);
    const std::string at = Path("streams", key);
    if (!value.is_string()) {
        Fail(at, "expected a generator's state");
    }
    const auto text = value.get<std::string>();
    // The generator is built only to prove that the text can be read, and then dropped. The text
    // itself is returned, so a later restore from it is not refused for its form.
    if (!engine::Xoshiro256::FromText(text)) {
        // A state text has 82 characters, so 40 are enough to recognise it; substr() takes less
        // when the text is shorter.
        Fail(at, "expected a generator's state, not \"" + text.substr(0, 40) + "\"");
    }
    return text;
}

} // namespace

// The layout nlohmann-json gives RecordDocument with an indent of two spaces, written straight
// out: a record is written for every game, and the server takes its digest at every post.
std::string ToJson(const rules::GameRecord& record) {
    std::string text;
    // An estimate to save reallocations, not a limit: 20 moves and no continued turns reserve 200
    // + 20 * 70 = 1600 characters, and the string still grows when it needs more.
    text.reserve(200 + record.moves.size() * 70 + record.continuedAtTurns.size() * 8);
    // The parameter is generic so that each field reaches std::to_string in its own type; a fixed
    // int32_t would cut the seed and the final score.
    const auto number = [&text](auto value) { text += std::to_string(value); };
    text += "{\n  \"rulesVersion\": ";
    number(record.rulesVersion);
    text += ",\n  \"gameSeed\": ";
    number(record.gameSeed);
    text += ",\n  \"start\": {\n    \"level\": ";
    number(record.level);
    text += ",\n    \"experience\": ";
    number(record.experience);
    text += ",\n    \"shapeDraws\": ";
    number(record.generator.blocksSpawningTurns);
    text += ",\n    \"colourDrawsSinceRainbow\": ";
    number(record.generator.rainbowColorWaitingTurns);
    text += "\n  },\n  \"moves\": ";
    // An empty list is "[]" on one line, as the library prints it, and not a pair of brackets
    // around a line break.
    if (record.moves.empty()) {
        text += "[]";
    } else {
        text += "[";
        for (size_t at = 0; at < record.moves.size(); ++at) {
            const rules::RecordedMove& move = record.moves[at];
            // The comma goes before every move but the first, so none trails after the last one,
            // which JSON would not allow.
            text += at == 0 ? "\n    {\n      \"turn\": " : ",\n    {\n      \"turn\": ";
            number(move.turn);
            text += ",\n      \"x\": ";
            number(move.x);
            text += ",\n      \"y\": ";
            number(move.y);
            text += ",\n      \"columns\": ";
            number(move.columns);
            text += "\n    }";
        }
        text += "\n  ]";
    }
    text += ",\n  \"continuedAtTurns\": ";
    if (record.continuedAtTurns.empty()) {
        text += "[]";
    } else {
        text += "[";
        for (size_t at = 0; at < record.continuedAtTurns.size(); ++at) {
            text += at == 0 ? "\n    " : ",\n    ";
            number(record.continuedAtTurns[at]);
        }
        text += "\n  ]";
    }
    text += ",\n  \"finalScore\": ";
    number(record.finalScore);
    // The library's dump ends at the brace; the newline after it is added here and is part of the
    // text that callers receive.
    text += "\n}\n";
    return text;
}

// The empty place name makes messages start at the key itself, as in "start.level".
rules::GameRecord FromJson(std::string_view text) { return RecordFrom(Parsed(text), ""); }

// For a document that is already parsed: it passes the same key, kind and range checks as a text.
rules::GameRecord FromDocument(const nlohmann::json& document) { return RecordFrom(document, ""); }

std::string SavedTurnToJson(const rules::SavedTurn& turn) {
    // A turn that was never continued is written as null, so the key is present in both cases, as
    // the reader demands. Both branches of that choice are made ordered_json to give the
    // expression one type.
    const nlohmann::ordered_json document = {
        {"format", SavedTurnFormat},
        {"record", RecordDocument(turn.record)},
        {"turn", turn.turn},
        {"score", turn.score},
        {"level", turn.level},
        {"experience", turn.experience},
        {"generator",
         {{"shapeDraws", turn.generator.blocksSpawningTurns},
          {"colourDrawsSinceRainbow", turn.generator.rainbowColorWaitingTurns}}},
        {"continuedAtTurn", turn.continuedAtTurn ? nlohmann::ordered_json(*turn.continuedAtTurn)
                                                 : nlohmann::ordered_json(nullptr)},
        {"gameBoard", BlocksDocument(turn.gameBoard)},
        {"spawningBoard", BlocksDocument(turn.spawningBoard)},
        {"streams", {{"deal", turn.dealStream}, {"advisor", turn.advisorStream}}},
    };
    // Without an indent the whole document is one line, unlike the indented text of ToJson.
    return document.dump();
}

rules::SavedTurn SavedTurnFromJson(std::string_view text) {
    const json document = Parsed(text);
    ExpectObject(document, "",
                 {"format", "record", "turn", "score", "level", "experience", "generator", "continuedAtTurn",
                  "gameBoard", "spawningBoard", "streams"});
    const auto format = WholeNumber<int32_t>(document, "", "format");
    // Tested before the other values are read, so a text with these keys but another format number
    // is refused by that number and not by whichever value differs.
    if (format != SavedTurnFormat) {
        Fail("format", "a kept game of format " + std::to_string(format) + ", this game reads format " +
                           std::to_string(SavedTurnFormat));
    }
    rules::SavedTurn turn;
    // The nested record goes through the same reader as a record on its own, with "record" put
    // before its places, as in "record.moves[0].x".
    turn.record = RecordFrom(Member(document, "", "record"), "record");
    // The turn reached may be 0, while the turn of a recorded move starts at 1.
    turn.turn = WholeNumber<int32_t>(document, "", "turn", 0);
    turn.score = WholeNumber<int64_t>(document, "", "score", 0);
    turn.level = WholeNumber<int32_t>(document, "", "level", 1);
    turn.experience = WholeNumber<int32_t>(document, "", "experience", 0);
    const json& generator = Member(document, "", "generator");
    ExpectObject(generator, "generator", {"shapeDraws", "colourDrawsSinceRainbow"});
    turn.generator.blocksSpawningTurns = WholeNumber<int32_t>(generator, "generator", "shapeDraws", 0);
    turn.generator.rainbowColorWaitingTurns =
        WholeNumber<int32_t>(generator, "generator", "colourDrawsSinceRainbow", 0);
    // The key itself is required, and only its null means that there was no continuation; the
    // optional then stays empty. Any other value must be a turn from 1.
    if (const json& continued = Member(document, "", "continuedAtTurn"); !continued.is_null()) {
        turn.continuedAtTurn =
            Number<int32_t>(continued, "continuedAtTurn", 1, std::numeric_limits<int32_t>::max());
    }
    turn.gameBoard = BlocksFrom(document, "gameBoard");
    turn.spawningBoard = BlocksFrom(document, "spawningBoard");
    const json& streams = Member(document, "", "streams");
    ExpectObject(streams, "streams", {"deal", "advisor"});
    // Both streams are checked for form before the turn is returned, so a damaged state is found
    // here and the caller receives no partly read turn.
    turn.dealStream = StreamFrom(streams, "deal");
    turn.advisorStream = StreamFrom(streams, "advisor");
    return turn;
}

rules::GameRecord ReadFile(const std::string& path) {
    // Binary mode hands the parser the bytes as they are stored, with no translation of line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        throw std::runtime_error(path + ": cannot be read");
    }
    try {
        return FromJson(text);
    } catch (const MalformedRecord& malformed) {
        // Thrown again as the same type, so callers can still tell bad content from a file that
        // could not be opened, which is a plain runtime_error. The path goes in front of the place
        // and the reason.
        throw MalformedRecord(path + ": " + malformed.what());
    }
}

void WriteFile(const std::string& path, const rules::GameRecord& record) {
    // Opening empties an existing file before the record is written. Binary mode keeps each
    // newline a single byte on every platform, so the file matches ToJson's text exactly.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << ToJson(record);
    // Closing flushes what is still buffered, so it comes before the test. The stream keeps its
    // failure state, and the one test below therefore covers a failed open, write or flush.
    file.close();
    if (!file) {
        throw std::runtime_error(path + ": cannot be written (" + std::strerror(errno) + ")");
    }
}

} // namespace records
