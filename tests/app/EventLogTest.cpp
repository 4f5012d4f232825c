// The events file: one JSON object a line, arguments as JSON values, text always escaped.
#include "app/EventLog.h"

#include "bus/EventManager.h"
#include "bus/GameEventType.h"
#include "services/UserScoreManager.h"

#include "board/BlockFactory.h"
#include "board/types/BlockType.h"
#include "engine/base/Utf8.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <any>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class OtherEvents { Twelve = 12 };

TEST(EventLog, LinesCarryFrameTimeNameAndArguments) {
    struct Case {
        EventKey key;
        std::vector<std::any> arguments;
        std::string line;
    };
    const std::vector<Case> cases = {
        {GameEventType::ClearRows,
         {int32_t{2}, int32_t{1}},
         R"({"frame":120,"time":2,"event":"ClearRows","args":[2,1]})"},
        {GameEventType::GameOver, {}, R"({"frame":120,"time":2,"event":"GameOver","args":[]})"},
        {GameEventType::ShowBoardHint,
         {int32_t{3}, int32_t{2}, int32_t{-1}},
         R"({"frame":120,"time":2,"event":"ShowBoardHint","args":[3,2,-1]})"},
        // Value 12 of another enumeration is not ClearRows.
        {OtherEvents::Twelve, {int32_t{5}}, R"({"frame":120,"time":2,"event":null,"key":12,"args":[5]})"},
        // A type the log does not know is null rather than a guess.
        {GameEventType::ClearRows,
         {std::vector<int>{1}, int32_t{1}},
         R"({"frame":120,"time":2,"event":"ClearRows","args":[null,1]})"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(app::EventLog::Line(120, 2.0, one.key, one.arguments), one.line);
    }
    // Game time keeps its fraction, written so it reads back as the same number.
    EXPECT_EQ(app::EventLog::Line(1, 0.05, GameEventType::GameFail, {}),
              R"({"frame":1,"time":0.05,"event":"GameFail","args":[]})");
}

TEST(EventLog, BlocksAndLeaderboardsAreSmallObjects) {
    const std::shared_ptr<Block> block =
        BlockFactory::GetBlock(41, BlockColorAndType(3, BlockType::Three_Square_L_2, {}),
                               SquareCoordinate(4, 5), SquareCoordinate(4, 5));
    ASSERT_TRUE(block);
    block->SetDraggingSquaresCount(-2);
    EXPECT_EQ(
        app::EventLog::Line(7, 1.5, GameEventType::ShowBlockSuggestion, {block}),
        R"({"frame":7,"time":1.5,"event":"ShowBlockSuggestion","args":[{"id":41,"color":3,"shape":"Three_Square_L_2","x":5,"y":4,"dragging":-2}]})");
    EXPECT_EQ(app::EventLog::Line(7, 1.5, GameEventType::ShowBlockSuggestion, {std::shared_ptr<Block>()}),
              R"({"frame":7,"time":1.5,"event":"ShowBlockSuggestion","args":[null]})");

    const UserScoreManager scores(UserScore("p1", "Ann \"A\"", 1200, 3),
                                  {UserScore("p2", "Bo", 5000, 1), UserScore("p1", "Ann", 1200, 3)});
    EXPECT_EQ(
        app::EventLog::Line(9, 3.0, GameEventType::LoadLeaderboardSucceeded, {scores}),
        R"({"frame":9,"time":3,"event":"LoadLeaderboardSucceeded","args":[{"local":{"name":"Ann \"A\"",)"
        R"("score":1200,"rank":3},"rows":2}]})");
}

TEST(EventLog, TextIsEscapedAndStaysValidUtf8) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nend\ttab\r", R"("line\nend\ttab\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x1f\x7f", R"("\u001f\u007f")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\""},
        // Broken sequences: a lone continuation, a cut-off lead, an overlong '/', a surrogate.
        {"\x80", R"("\ufffd")"},
        {"ab\xe2\x82", R"("ab\ufffd\ufffd")"},
        {"\xc0\xaf", R"("\ufffd\ufffd")"},
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(app::EventLog::Quoted(one.text), one.quoted) << one.quoted;
    }
}

TEST(EventLog, WritesEveryPublishOfTheRunAndRefusesAFileItCannotOpen) {
    const TemporaryDirectory folder;
    const std::string path = (folder.Path() / "events.jsonl").string();
    engine::HeadlessEngine headless;
    headless.StepFrames(3);
    {
        app::EventLog log(path);
        EventManager::Publish<GameEventType::ClearRows>(int32_t{1}, int32_t{2});
        EXPECT_FALSE(log.Finish());
    }
    // Gone with the log: later events are not written.
    EventManager::Publish<GameEventType::ClearRows>(int32_t{3}, int32_t{4});
    std::ifstream file(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(file, line)) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"frame":3,"time":0.05,"event":"ClearRows","args":[1,2]})");

    // The name is quoted with its control characters escaped: the error stays one line.
    for (const char* name : {"events.jsonl", "ev\nents\x1b[2J.jsonl"}) {
        const std::string missing = (folder.Path() / "no-such-folder" / name).string();
        try {
            app::EventLog log(missing);
            ADD_FAILURE() << "opened " << missing;
        } catch (const std::runtime_error& error) {
            const std::string what = error.what();
            EXPECT_EQ(what.rfind(engine::Quoted(missing) + ": ", 0), 0u) << what;
            EXPECT_EQ(what.find_first_of("\n\x1b"), std::string::npos) << what;
        }
    }
}

// A disk that fills up during the run: the failure comes out once, at the end, naming the file
// and the system's reason, as the start's own "cannot write the events to" line does.
TEST(EventLog, AFullDiskIsReportedWithItsReason) {
    const std::string full = "/dev/full";
    if (!std::ifstream(full)) {
        GTEST_SKIP() << full << " is not there";
    }
    engine::HeadlessEngine headless;
    headless.StepFrames(1);
    app::EventLog log(full);
    // More than a stream buffer holds, so a write fails before the flush as well.
    for (int32_t event = 0; event < 2000; ++event) {
        EventManager::Publish<GameEventType::ClearRows>(event, event);
    }
    const std::optional<std::string> failed = log.Finish();
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, "cannot write the events to \"" + full + "\": " + std::strerror(ENOSPC));
    // Asked again, the answer is the same first failure.
    EXPECT_EQ(log.Finish(), failed);
}

} // namespace
