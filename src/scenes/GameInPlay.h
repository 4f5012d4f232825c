// The game in play, kept in the settings store between runs: written at the start of every turn,
// resumed by Continue on the home screen, dropped by Play and at game over.
#pragma once

#include "rules/SavedTurn.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

// Under a key of its own beside the saved data's entry, which it never touches: one write of the
// whole turn, so a kill at any instant leaves the turn before or the new one, never part of one.
// A store that can have a second connection (the SQLite file) is written by a thread of its own,
// so a commit's wait for the disk never costs a frame: one write at a time (a turn kept while the
// one before is still being written waits for it, which play, with its seconds between turns,
// never meets), so the file holds the last turn or the one before; a game's first turn is written
// at once, so a move never stores anything beside a file without its game; every read and Drop
// waits for the write under way first. A store that cannot (in memory, a browser without threads)
// is written at once. A store that cannot be written is one line (not said again until a write gets
// through) and the game plays on; a kept game that cannot be read is one line and is dropped.
// Called from the main thread only.
class GameInPlay {
public:
    static constexpr const char* Key = "GlowTileCascade.gameInPlay";

    // Whether a game is kept (the home screen's Continue).
    [[nodiscard]] static bool IsKept();
    // The next game scene goes on with the kept game instead of a new one.
    static void AskToResume();
    // The kept game if AskToResume was called since the last take (which clears it), and none
    // otherwise; a kept text that is no turn is dropped with one line why.
    [[nodiscard]] static std::optional<rules::SavedTurn> TakeAsked();

    static void Keep(const rules::SavedTurn& turn);
    // At once, after the write under way; a turn still waiting to be written is forgotten.
    static void Drop();
    // Before the program ends: waits up to `bound` for the last turn kept to be written and stops
    // the writing thread. False (and one line) when the write has not ended by then: it is left to
    // end or be cut short with the program, which leaves the turn before, as a kill would.
    static bool FinishWrites(std::chrono::milliseconds bound = std::chrono::milliseconds(3000));
    // A kept game that does not check out: one line why, then dropped.
    static void Refuse(const std::string& why);

    // Where the lines go (std::cerr unless a test says otherwise).
    static void SetDiagnostics(std::ostream* diagnostics);
    // What the Keeps of this run cost the thread that made them (the main thread): encoding, and
    // writing too where the store is written at once. The writes made by the writing thread, and
    // the longest of them, beside.
    struct KeepCost {
        int64_t keeps = 0;
        double totalSeconds = 0.0;
        double longestSeconds = 0.0;
        int64_t writesOffThread = 0;
        double longestWriteOffThreadSeconds = 0.0;
    };
    [[nodiscard]] static KeepCost Cost();
};
