// A kept turn through its one line of JSON and back, and the one line a malformed text gets.
#include "records/RecordFile.h"

#include "random/Xoshiro256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Values that could be mistaken for each other differ: the two generators are {17, 4} and {19, 5},
// and the two streams come from seeds 1 and 2, so a swap would show in the comparison. The
// malformed cases search for these numbers in the text and must change along with them.
rules::SavedTurn Sample() {
    rules::SavedTurn turn;
    turn.record.gameSeed = 18446744073709551615ULL;
    turn.record.generator = {17, 4};
    turn.record.moves = {{1, 3, 0, -2}, {2, 0, 1, 5}};
    turn.record.continuedAtTurns = {2};
    turn.record.finalScore = 90;
    turn.gameBoard = {{1, 0, 3, 0}, {9, 5, 0, 1}};
    turn.spawningBoard = {{2, 4, 6, 12}};
    turn.score = 90;
    turn.level = 2;
    turn.experience = 40;
    turn.turn = 2;
    turn.generator = {19, 5};
    turn.continuedAtTurn = 2;
    turn.dealStream = engine::Xoshiro256(1).ToText();
    turn.advisorStream = engine::Xoshiro256(2).ToText();
    return turn;
}

TEST(SavedTurnFile, AKeptTurnComesBackAsItWentOnOneLine) {
    const rules::SavedTurn turn = Sample();
    const std::string text = records::SavedTurnToJson(turn);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(records::SavedTurnFromJson(text), turn);
    // The same turn without its optional parts: no continuation turn, and an empty spawning board.
    rules::SavedTurn fresh = Sample();
    fresh.continuedAtTurn.reset();
    fresh.spawningBoard.clear();
    EXPECT_EQ(records::SavedTurnFromJson(records::SavedTurnToJson(fresh)), fresh);
}

TEST(SavedTurnFile, AMalformedTextSaysWhatAndWhere) {
    const std::string good = records::SavedTurnToJson(Sample());
    // Patterns here have no space after the colon, as the kept turn is written compactly. The
    // quotes matter: "score":90 does not match inside "finalScore":90, nor "continuedAtTurn":2
    // inside the "continuedAtTurns" list.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // Messages give the full path from the outer object, so a fault in the record starts with
    // "record." and one in a board cell names both indexes. In the "other" case the advisor's
    // state becomes the value of an unknown key and 7 takes its place; the unknown key is what
    // gets reported.
    const Case cases[] = {
        {good.substr(0, good.size() - 3), "not JSON: "},
        {replaced("\"format\":1", "\"format\":2"),
         "format: a kept game of format 2, this game reads format 1"},
        {replaced("\"columns\":5", "\"columns\":\"5\""), "record.moves[1].columns: expected a whole number"},
        {replaced("\"rulesVersion\":1", "\"rulesVersion\":0"),
         "record.rulesVersion: expected a whole number"},
        {replaced("[9,5,0,1]", "[9,5,0]"), "gameBoard[1]: expected [shape, colour, x, y]"},
        {replaced("[2,4,6,12]", "[2,-4,6,12]"), "spawningBoard[0][1]: expected a whole number"},
        {replaced("\"continuedAtTurn\":2", "\"continuedAtTurn\":0"),
         "continuedAtTurn: expected a whole number"},
        {replaced("\"deal\":\"xoshiro256ss/1 ", "\"deal\":\"xoshiro256ss/2 "),
         "streams.deal: expected a generator's state"},
        {replaced("\"advisor\":", "\"advisor\":7,\"other\":"), "streams: unknown key \"other\""},
        {replaced("\"score\":90,", ""), "no \"score\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)records::SavedTurnFromJson(c.text);
            ADD_FAILURE() << "taken as a kept turn";
        } catch (const records::MalformedRecord& malformed) {
            // Only the beginning has to match, as the rest may hold limits or the parser's own
            // details.
            EXPECT_EQ(std::string(malformed.what()).rfind(c.message, 0), 0U) << malformed.what();
        }
    }
}

} // namespace
