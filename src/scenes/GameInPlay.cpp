// The game in play in the settings store.
#include "scenes/GameInPlay.h"

#include "records/RecordFile.h"

#include "engine/base/Work.h"
#include "engine/storage/Settings.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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

// The thread that writes the kept turns, on a connection of its own to the store's file. One turn
// waits at most: a newer one takes its place. Its lines are said by the main thread, at its next
// call, so the diagnostics stream is only ever written by one thread.
class TurnWriter {
public:
    // `open` (not empty) makes the thread's connection, again whenever the store changes.
    // After the write before it has ended (waited for here when it has not, which only a turn that
    // follows the last at once ever meets): one write at a time, so the file always holds the last
    // turn kept or the one before.
    void Post(uint64_t store, engine::SettingsStore::Opener open, std::string text) {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return !_writing && !_pending; });
        _pending = Turn{store, std::move(open), std::move(text)};
        if (!_thread.joinable()) {
            _stopping = false;
            _thread = std::thread([this] { Run(); });
        }
        _wake.notify_one();
    }

    // Forgets the turn waiting, if any, then waits for the one being written.
    void ForgetAndWait() {
        std::unique_lock lock(_mutex);
        _pending.reset();
        _idle.wait(lock, [this] { return !_writing; });
    }

    // True once nothing waits and nothing is being written, false when `bound` passed first.
    bool WaitForIdle(std::chrono::milliseconds bound) {
        std::unique_lock lock(_mutex);
        return _idle.wait_for(lock, bound, [this] { return !_writing && !_pending; });
    }

    // After WaitForIdle said yes: ends the thread and closes its connection.
    void Stop() {
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
            _wake.notify_one();
        }
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    // The lines the thread has for the diagnostics since the last call.
    std::vector<std::string> TakeLines() {
        const std::lock_guard lock(_mutex);
        return std::exchange(_lines, {});
    }

    void AddCost(GameInPlay::KeepCost& cost) {
        const std::lock_guard lock(_mutex);
        cost.writesOffThread = _writes;
        cost.longestWriteOffThreadSeconds = _longestWriteSeconds;
    }

private:
    struct Turn {
        uint64_t store = 0; // which of the engine's stores, counted as they change
        engine::SettingsStore::Opener open;
        std::string text;
    };

    void Run() {
        // The thread's own: the connection, and the store it was opened for.
        uint64_t openedFor = 0;
        std::unique_ptr<engine::SettingsStore> connection;
        bool failureSaid = false;
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _stopping || _pending; });
            if (!_pending) {
                break;
            }
            Turn turn = std::move(*_pending);
            _pending.reset();
            _writing = true;
            lock.unlock();
            const auto started = std::chrono::steady_clock::now();
            std::optional<std::string> failure;
            try {
                if (connection == nullptr || openedFor != turn.store) {
                    connection.reset();
                    connection = turn.open();
                    openedFor = turn.store;
                }
                connection->SetString(GameInPlay::Key, turn.text);
            } catch (const std::exception& error) {
                // The store's errors, and anything else an opening can throw: never the thread's end.
                failure = error.what();
                // Opened again for the next turn: the file may have been repaired or replaced.
                connection.reset();
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            lock.lock();
            _writing = false;
            ++_writes;
            _longestWriteSeconds = std::max(_longestWriteSeconds, seconds);
            if (failure && !failureSaid) {
                _lines.push_back("cannot keep the game in play: " + *failure);
            }
            failureSaid = failure.has_value();
            _idle.notify_all();
        }
        lock.unlock();
        connection.reset();
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<Turn> _pending;
    bool _writing = false;
    bool _stopping = false;
    int64_t _writes = 0;
    double _longestWriteSeconds = 0.0;
    std::vector<std::string> _lines;
    std::thread _thread;
};

// Never destroyed: a write that outlives FinishWrites's wait ends with the program, and the thread
// must not find its writer gone at exit.
TurnWriter& Writer() {
    static auto* writer = new TurnWriter;
    return *writer;
}

// The writing thread's lines, said on the main thread.
void SayWritersLines() {
    for (const std::string& line : Writer().TakeLines()) {
        Say(line);
    }
}

// Counts the engine's stores as they change, so the writer knows when to open its connection again.
uint64_t StoreNumber(const std::shared_ptr<engine::SettingsStore>& store) {
    static std::weak_ptr<engine::SettingsStore> last;
    static uint64_t number = 0;
    if (last.expired() || last.lock() != store) {
        last = store;
        ++number;
    }
    return number;
}

// Every read and Drop sees the last turn kept: it waits for the write (at most the store's lock
// timeout and a commit).
void AwaitWrites() {
    (void)Writer().WaitForIdle(std::chrono::seconds(10));
    SayWritersLines();
}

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
    AwaitWrites();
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
    AwaitWrites();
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
    SayWritersLines();
    std::string text = records::SavedTurnToJson(turn);
    const std::shared_ptr<engine::SettingsStore> store = engine::Settings::SharedStore();
    engine::SettingsStore::Opener open = engine::WorkHasThreads ? store->AnotherOpener() : nullptr;
    // A game's first turn is on the disk before its first move, as nothing kept is there to fall
    // back on: whatever the move stores beside it (a level reached) never finds the file without it.
    if (open && !turn.record.moves.empty()) {
        Writer().Post(StoreNumber(store), std::move(open), std::move(text));
    } else {
        Writer().ForgetAndWait();
        Write("keep", [&text] { engine::Settings::Store().SetString(Key, text); });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    GameInPlay::KeepCost& cost = State().cost;
    ++cost.keeps;
    cost.totalSeconds += seconds;
    cost.longestSeconds = std::max(cost.longestSeconds, seconds);
}

void GameInPlay::Drop() {
    Writer().ForgetAndWait();
    SayWritersLines();
    Write("drop", [] { engine::Settings::Store().DeleteKey(Key); });
}

void GameInPlay::Refuse(const std::string& why) {
    Say("the game in play cannot be resumed (" + why + "); a new game starts");
    Drop();
}

void GameInPlay::SetDiagnostics(std::ostream* diagnostics) {
    State().diagnostics = diagnostics != nullptr ? diagnostics : &std::cerr;
}

bool GameInPlay::FinishWrites(std::chrono::milliseconds bound) {
    const bool done = Writer().WaitForIdle(bound);
    SayWritersLines();
    if (!done) {
        Say("the last turn of the game in play is still being written; the program ends without it");
        return false;
    }
    Writer().Stop();
    return true;
}

GameInPlay::KeepCost GameInPlay::Cost() {
    GameInPlay::KeepCost cost = State().cost;
    Writer().AddCost(cost);
    return cost;
}
