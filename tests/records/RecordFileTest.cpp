// A record through its JSON and back, and the one line a malformed text gets.
#include "records/RecordFile.h"

#include "random/Xoshiro256.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The malformed cases search the JSON of this record for literal text such as "columns": 5 and
// "turn": 2, so changing a value here means changing the patterns there. Both of those belong to
// the second move, hence the moves[1] in the messages.
rules::GameRecord Sample() {
    rules::GameRecord record;
    record.gameSeed = 18446744073709551615ULL; // all 64 bits survive
    record.generator = {17, 4};
    record.level = 3;
    record.moves = {{1, 3, 0, -2}, {2, 0, 1, 5}, {3, 6, 2, -1}};
    record.continuedAtTurns = {3};
    record.finalScore = 675;
    return record;
}

TEST(RecordFile, ARecordComesBackAsItWent) {
    const rules::GameRecord record = Sample();
    const std::string text = records::ToJson(record);
    EXPECT_EQ(records::FromJson(text), record);
    // The digits are checked in the text as well, since a number that passed through a double
    // could not keep this value: a double holds whole numbers exactly only up to 2^53.
    EXPECT_NE(text.find("\"gameSeed\": 18446744073709551615"), std::string::npos) << text;
    EXPECT_EQ(records::FromJson(records::ToJson(rules::GameRecord{})), rules::GameRecord{});
}

TEST(RecordFile, AMalformedTextSaysWhatAndWhere) {
    const std::string good = records::ToJson(Sample());
    // Swaps the first match only. A pattern that is not found is reported by name, so a change of
    // layout shows up as that and not just as a text unexpectedly taken.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The message is only the beginning of what is expected, which leaves the JSON parser's own
    // wording after "not JSON: " free to differ.
    struct Case {
        std::string text;
        std::string message;
    };
    // The numbers sit just past their limits: 18446744073709551616 is 2^64, one more than 64 bits
    // hold, and level 0 is one below its least value. 3e6347 is too large for a double, so the
    // parser itself refuses it and the error counts as "not JSON".
    const Case cases[] = {
        {"", "not JSON: "},
        {good.substr(0, good.size() / 2), "not JSON: "},
        {"[1, 2]", "expected an object"},
        {replaced("\"finalScore\": 675", "\"finalScore\": 3e6347"), "not JSON: number overflow"},
        {replaced("\"finalScore\": 675", "\"finalScore\": -1"),
         "finalScore: expected a whole number from 0 to 9223372036854775807"},
        {replaced("\"gameSeed\": 18446744073709551615", "\"gameSeed\": 18446744073709551616"),
         "gameSeed: expected a whole number from 0 to 18446744073709551615"},
        {replaced("\"gameSeed\": 18446744073709551615", "\"gameSeed\": \"7\""),
         "gameSeed: expected a whole number"},
        {replaced("\"columns\": 5", "\"columns\": 5.5"), "moves[1].columns: expected a whole number"},
        {replaced("\"turn\": 2,", ""), "moves[1]: no \"turn\""},
        {replaced("\"level\": 3", "\"level\": 0"), "start.level: expected a whole number from 1 to"},
        {replaced("\"rulesVersion\": 1", "\"rulesVersion\": 1, \"extra\": 0"), "unknown key \"extra\""},
        {replaced("\"continuedAtTurns\": [\n    3\n  ]", "\"continuedAtTurns\": 3"),
         "continuedAtTurns: expected a list"},
        {replaced("\"continuedAtTurns\": [\n    3\n  ]", "\"continuedAtTurns\": [true]"),
         "continuedAtTurns[0]: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message;
        try {
            (void)records::FromJson(c.text);
            ADD_FAILURE() << "taken as a record";
        } catch (const records::MalformedRecord& malformed) {
            // Kept outside the try block, because the second way in below must give this same
            // message in full, not just the same beginning.
            message = malformed.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix.
            EXPECT_EQ(message.rfind(c.message, 0), 0U) << message;
        }
        // A document parsed already gets the same message.
        const nlohmann::json document = nlohmann::json::parse(c.text, nullptr, false);
        // With exceptions turned off the parser returns a discarded value for text that is not
        // JSON. Those cases have no document to hand over and end here.
        if (!document.is_discarded()) {
            try {
                (void)records::FromDocument(document);
                ADD_FAILURE() << "taken as a record";
            } catch (const records::MalformedRecord& malformed) {
                EXPECT_EQ(malformed.what(), message);
            }
        }
    }
}

// The text is written straight out, in the layout nlohmann-json gives the same document with an
// indent of two: the leaderboard server's digests of records are taken of these bytes.
TEST(RecordFile, TheTextIsTheLibrarysIndentedLayoutByteForByte) {
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    // Both ends of the 32-bit range and the largest 64-bit score give the longest numbers, with
    // and without a minus sign.
    rules::GameRecord extremes;
    extremes.rulesVersion = Most;
    extremes.generator = {Most, 0};
    extremes.level = Most;
    extremes.experience = Most;
    extremes.moves = {{Most, Least, Most, Least}};
    extremes.continuedAtTurns = {1, Most};
    extremes.finalScore = std::numeric_limits<int64_t>::max();
    // The library writes an empty list as [] on one line and a filled one over several, so the
    // lists are also tried with just one of them filled.
    rules::GameRecord movesOnly = Sample();
    movesOnly.continuedAtTurns.clear();
    rules::GameRecord continuedOnly;
    continuedOnly.continuedAtTurns = {9};
    for (const rules::GameRecord& record :
         {Sample(), rules::GameRecord{}, extremes, movesOnly, continuedOnly}) {
        // The turn is only a carrier: its one-line text holds the record as an object, which the
        // library then lays out again.
        rules::SavedTurn turn;
        turn.record = record;
        turn.dealStream = turn.advisorStream = engine::Xoshiro256(1).ToText();
        // ordered_json keeps the keys in the order they were written, where plain json would sort
        // them. So the two writers must agree on key order as well as on spacing and the final
        // line break.
        const std::string expected =
            nlohmann::ordered_json::parse(records::SavedTurnToJson(turn))["record"].dump(2) + "\n";
        EXPECT_EQ(records::ToJson(record), expected);
        // Plain json sorts the keys, so this also shows that reading does not depend on their
        // order.
        EXPECT_EQ(records::FromDocument(nlohmann::json::parse(expected)), record);
    }
}

} // namespace
