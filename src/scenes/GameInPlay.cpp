// The game in play in the settings store.
#include "scenes/GameInPlay.h"

#include "records/RecordFile.h"

#include "engine/storage/Settings.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>

namespace {

struct KeeperState {
    bool resumeAsked = false;
    bool failureSaid = false;
    GameInPlay::KeepCost cost;
    std::ostream* diagnostics = &std::cerr;
};

KeeperState& State() {
    static KeeperState state;
    return state;
}

void Say(const std::string& line) { *State().diagnostics << "glowtile: " << line << std::endl; }

// A store that refuses a write says so once, until one gets through again.
template <class Writing>
void Write(const char* what, Writing write) {
    try {
        write();
        State().failureSaid = false;
    } catch (const engine::SettingsStoreError& error) {
        if (!State().failureSaid) {
            State().failureSaid = true;
            Say(std::string("cannot ") + what + " the game in play: " + error.what());
        }
    }
}

} // namespace

bool GameInPlay::IsKept() {
    try {
        return engine::Settings::Store().HasKey(Key);
    } catch (const engine::SettingsStoreError& error) {
        Say(std::string("cannot look for the game in play: ") + error.what());
        return false;
    }
}

void GameInPlay::AskToResume() { State().resumeAsked = true; }

std::optional<rules::SavedTurn> GameInPlay::TakeAsked() {
    if (!State().resumeAsked) {
        return std::nullopt;
    }
    State().resumeAsked = false;
    std::string text;
    try {
        if (!engine::Settings::Store().HasKey(Key)) {
            return std::nullopt;
        }
        text = engine::Settings::Store().GetString(Key);
    } catch (const engine::SettingsStoreError& error) {
        Say(std::string("cannot read the game in play: ") + error.what());
        return std::nullopt;
    }
    try {
        return records::SavedTurnFromJson(text);
    } catch (const std::exception& unread) {
        // A malformed record, or anything else the reader refuses: never the end of the program.
        Refuse(unread.what());
        return std::nullopt;
    }
}

void GameInPlay::Keep(const rules::SavedTurn& turn) {
    const auto started = std::chrono::steady_clock::now();
    const std::string text = records::SavedTurnToJson(turn);
    Write("keep", [&text] { engine::Settings::Store().SetString(Key, text); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    GameInPlay::KeepCost& cost = State().cost;
    ++cost.keeps;
    cost.totalSeconds += seconds;
    cost.longestSeconds = std::max(cost.longestSeconds, seconds);
}

void GameInPlay::Drop() {
    Write("drop", [] { engine::Settings::Store().DeleteKey(Key); });
}

void GameInPlay::Refuse(const std::string& why) {
    Say("the game in play cannot be resumed (" + why + "); a new game starts");
    Drop();
}

void GameInPlay::SetDiagnostics(std::ostream* diagnostics) {
    State().diagnostics = diagnostics != nullptr ? diagnostics : &std::cerr;
}

GameInPlay::KeepCost GameInPlay::Cost() { return State().cost; }
