// Fuzzes a kept game as the game reads it back at Continue: the text is read as a kept turn, and
// a turn that reads is resumed by the rules. Neither may crash: a text that is no turn is one
// malformed-record error, a turn that does not check out is no game with one line why, and a
// turn that does is a game waiting for its move whose state is the kept one.
#include "records/RecordFile.h"
#include "rules/SavedTurn.h"

#include "generation/BlockTypeConcrete.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rules::SavedTurn kept;
    try {
        kept = records::SavedTurnFromJson(text);
    } catch (const records::MalformedRecord&) {
        return 0;
    }
    // A long record is a long replay; a kept game is a few thousand moves at most.
    if (kept.record.moves.size() > 2000) {
        return 0;
    }
    const BlockTypeConcrete::Counters before{3, 1};
    BlockTypeConcrete::SetCounters(before);
    const rules::ResumedGame resumed = rules::Resume(kept);
    if (!resumed.game) {
        Require(!resumed.why.empty() && resumed.why.find('\n') == std::string::npos);
        Require(BlockTypeConcrete::GetCounters() == before);
        return 0;
    }
    const rules::GameState& state = resumed.game->State();
    Require(resumed.why.empty());
    Require(state.turn == kept.turn && state.score == kept.score && state.level == kept.level);
    Require(!state.gameBoard.IsEmpty() && !state.gameBoard.IsFull() && !state.waitingForContinuation);
    Require(rules::SavedTurn::Of(kept.record, state).gameBoard == kept.gameBoard);
    return 0;
}
