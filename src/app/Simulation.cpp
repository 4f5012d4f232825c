// Self-play through the real game scene on the headless engine.
#include "app/Simulation.h"

#include "app/CommandLine.h"

#include "bus/EventManager.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/GameSceneContent.h"
#include "content/scenes/Scenes.h"
#include "content/sound/SoundLibrary.h"
#include "flow/GameplayManager.h"
#include "persistence/PlayerPrefsManager.h"
#include "scenes/GameInPlay.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/GameScene.h"
#include "scoring/ScoreManager.h"
#include "sdk/ads/HouseAdViews.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"
#include "view/Transition.h"

#include "board/types/BoardDefinition.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"
#include "records/RecordFile.h"
#include "rules/GameRecord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace app {

namespace {

// The art is never drawn here, so it is made at a small size (pixels per board square).
constexpr int32_t UndrawnCellPixels = 8;
// Frames the finger takes to slide to the target column; then it rests there while the view
// catches up, at most one column a frame.
constexpr int MoveFrames = 3;
// A game in which the loop neither waits for a move nor ends for this long (simulated seconds)
// has stopped making progress: a fault, reported rather than waited on forever.
constexpr double StalledSeconds = 120.0;
// Frames after a tap on a button: its pressed look plays before it acts (a quarter second).
constexpr int ButtonActionFrames = 15;

class GameStalled final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player: watches the bus for the end of a game and the clears of each move, and plays
// each turn through the pointer.
class AutoPlayer {
public:
    AutoPlayer(engine::HeadlessEngine& headless, AIInput::Search search)
        : _headless(headless), _advisor(search) {
        _observer = EventManager::AddObserver(
            [this](const EventKey& key, const std::vector<std::any>& arguments, std::size_t handlersCalled) {
                Observe(key, arguments, handlersCalled);
            });
    }
    ~AutoPlayer() { EventManager::RemoveObserver(_observer); }
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays the game of the loaded scene to its end: through the continue offer (declined) and
    // the break, until the game-over pop-up offers the replay (or, in a scene without its
    // pop-ups, until the full board is announced and nobody answers).
    GameSummary Play(int32_t number) {
        _asked = false;
        _answered = true;
        _failed = false;
        _over = false;
        _chain = 0;
        GameSummary summary;
        summary.game = number;
        _summary = &summary;
        _idleFrames = 0;
        _number = number;
        for (;;) {
            if (_over) {
                if (GameOver() == nullptr || ReplayButton() != nullptr) {
                    break;
                }
                CloseInterstitial();
            } else if (_asked && !_answered) {
                break;
            } else if (_asked && !_failed) {
                // The offer of a video to play on: the player says no.
                if (engine::SceneObject* decline =
                        FindActive(_continueOffer, "AskContinueGamePopUp", "DeclineButton")) {
                    TapInterface(*decline);
                    continue;
                }
            } else if (GameplayManager* gameplay = Gameplay();
                       gameplay != nullptr && gameplay->IsWaitingForMove() && IsPlaying()) {
                _idleFrames = 0;
                if (!PlayTurn(*gameplay)) {
                    summary.stuck = true;
                    break;
                }
                continue;
            }
            Step();
        }
        if (const UI::ScoreManager* score = engine::FindObjectOfType<UI::ScoreManager>()) {
            summary.score = score->CurrentScore();
        }
        // A resumed game's turns count from its first, those before the resume included.
        if (GameplayManager* gameplay = Gameplay(); gameplay != nullptr && gameplay->ResumedAtTurn()) {
            summary.turns += *gameplay->ResumedAtTurn();
        }
        summary.level = PlayerPrefsManager::Instance().savedData().Level();
        _summary = nullptr;
        return summary;
    }

    // A fresh game: the game-over pop-up's replay button, or a new load of the scene where there
    // is none (or the game was given up); then until the new game's scene change is over.
    void StartNextGame() {
        const engine::Handle<GameplayManager> old = Gameplay();
        if (engine::SceneObject* replay = ReplayButton()) {
            TapInterface(*replay);
        } else {
            engine::SceneManager::LoadScene(content::GameSceneContent::Name);
        }
        _gameplay = nullptr;
        _idleFrames = 0;
        while (old || Gameplay() == nullptr || Transition::IsRunning()) {
            _gameplay = nullptr;
            Step();
        }
    }

    [[nodiscard]] int64_t Turns() const { return _turns; }
    // Where the game just played was resumed from, when it was a kept one.
    [[nodiscard]] std::optional<int32_t> ResumedAtTurn() {
        GameplayManager* gameplay = Gameplay();
        return gameplay != nullptr ? gameplay->ResumedAtTurn() : std::nullopt;
    }
    // The record of the game just played, as its turn loop kept it.
    [[nodiscard]] const rules::GameRecord& Record() {
        GameplayManager* gameplay = Gameplay();
        if (gameplay == nullptr) {
            throw GameStalled("game " + std::to_string(_number) +
                              " has no turn loop to take its record from");
        }
        return gameplay->Record();
    }

private:
    GameplayManager* Gameplay() {
        if (!_gameplay) {
            _gameplay = engine::FindObjectOfType<GameplayManager>();
            _board = engine::FindObjectOfType<BoardGUI>();
        }
        return _gameplay.Get();
    }

    // One frame, with a stop for a run that no longer goes anywhere.
    void Step() {
        const auto stalledFrames = static_cast<int64_t>(StalledSeconds * _headless.GetFramesPerSecond());
        if (++_idleFrames > stalledFrames) {
            throw GameStalled("game " + std::to_string(_number) + " made no progress for " +
                              std::to_string(static_cast<int>(StalledSeconds)) + " s of game time");
        }
        _headless.StepFrame();
    }

    // An active object of that name under the active object named `within` (a pop-up, the ads'
    // canvas); null when there is none. The object named `within` is looked for in the scene
    // once and kept in `kept` while it lives; only its own children are searched every frame.
    [[nodiscard]] static engine::SceneObject* FindActive(engine::Handle<engine::SceneObject>& kept,
                                                         const std::string& within, const std::string& name) {
        engine::SceneObject* parent = kept.Get();
        if (parent == nullptr || parent->IsDestroyRequested()) {
            parent = nullptr;
            for (engine::SceneObject* root : engine::World::Current().GetRootObjects()) {
                if (root->IsDestroyRequested() || root->IsTemplate()) {
                    continue;
                }
                parent = root->GetName() == within ? root : root->FindInChildren(within);
                if (parent != nullptr) {
                    break;
                }
            }
            kept = parent;
        }
        if (parent == nullptr || !parent->ActiveInHierarchy()) {
            return nullptr;
        }
        engine::SceneObject* found = parent->FindInChildren(name);
        return found != nullptr && found->ActiveInHierarchy() ? found : nullptr;
    }

    // The replay button once it has grown to its full size and takes taps.
    [[nodiscard]] engine::SceneObject* ReplayButton() {
        engine::SceneObject* replay = FindActive(_gameOverObject, "GameOverPopUp", "ReplayButton");
        return replay != nullptr && replay->GetTransform().GetLocalScale().x >= 1.0f ? replay : nullptr;
    }

    // With house ads the interstitial covers the pop-up until its close button appears.
    void CloseInterstitial() {
        if (engine::SceneObject* close = FindActive(_adsCanvas, sdk::ads::HouseAdViews::CanvasName,
                                                    sdk::ads::HouseAdViews::CloseButtonName)) {
            TapInterface(*close);
        }
    }

    // A tap in the middle of an interface object, through the pointer and the interface's own
    // dispatch; then a few frames for the button's pressed look before it acts.
    void TapInterface(engine::SceneObject& object) {
        const std::optional<engine::UIFrame> frame = engine::RectTransform::ResolveFrame(object);
        const auto* canvas = object.GetRoot().GetComponent<engine::Canvas>();
        if (!frame || canvas == nullptr) {
            throw GameStalled("the button " + object.GetName() + " is not on a canvas");
        }
        const engine::UIRect rect = frame->CanvasRect();
        _headless.Tap(canvas->CanvasToScreen({rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f}));
        for (int frames = 0; frames < ButtonActionFrames; ++frames) {
            Step();
        }
    }

    [[nodiscard]] bool IsPlaying() {
        const GameScene* scene = Found(_scene, false);
        return scene == nullptr || scene->IsPlaying();
    }

    // The game-over pop-up, shown or not.
    GameOverPopUp* GameOver() { return Found(_gameOver, true); }

    // FindObjectOfType, through the handle of what it found last while that still qualifies:
    // alive, not being destroyed, active unless inactive ones count. A search over every
    // component once, not at every frame.
    template <class T>
    static T* Found(engine::Handle<T>& kept, bool includeInactive) {
        if (T* object = kept.Get(); object != nullptr && !object->GetSceneObject()->IsDestroyRequested() &&
                                    (includeInactive || object->GetSceneObject()->ActiveInHierarchy())) {
            return object;
        }
        kept = engine::FindObjectOfType<T>(includeInactive);
        return kept.Get();
    }

    void Observe(const EventKey& key, const std::vector<std::any>& arguments, std::size_t handlersCalled) {
        if (!key.Is<GameEventType>() || _summary == nullptr) {
            return;
        }
        switch (static_cast<GameEventType>(key.GetValue())) {
        case GameEventType::ClearRows:
            ++_chain;
            _summary->longestChain = std::max(_summary->longestChain, _chain);
            break;
        case GameEventType::AskContinueToPlay:
            // A scene without its pop-ups takes no notice: the game ends here.
            _asked = true;
            _answered = handlersCalled > 0;
            break;
        case GameEventType::GameFail:
            _failed = true;
            break;
        case GameEventType::GameOver:
            _over = true;
            break;
        default:
            break;
        }
        (void)arguments;
    }

    // The advisor's move when it has one, else a random legal one; false when no block can move.
    bool PlayTurn(GameplayManager& gameplay) {
        const Board& board = gameplay.GameBoard();
        BlockPtr block;
        int32_t columns = 0;
        if (const BlockPtr advised = _advisor.GetDraggedBlock(board, gameplay.SpawningBoard())) {
            for (const BlockPtr& candidate : board.GetBlocks()) {
                if (candidate->ID == advised->ID) {
                    block = candidate;
                    columns = advised->DraggingSquaresCount();
                    break;
                }
            }
        }
        if (!block) {
            int32_t legal = 0;
            for (const BlockPtr& candidate : board.GetBlocks()) {
                legal += static_cast<int32_t>(candidate->HorizontalDraggableCoordinates().size());
            }
            if (legal == 0) {
                return false;
            }
            // The player's own choice, like the advisor's, never draws from the deal.
            int32_t pick = engine::Random::Advisor().Range(0, legal);
            for (const BlockPtr& candidate : board.GetBlocks()) {
                const auto& targets = candidate->HorizontalDraggableCoordinates();
                if (pick < static_cast<int32_t>(targets.size())) {
                    block = candidate;
                    columns = targets[static_cast<size_t>(pick)].x - candidate->worldCoordinate.x;
                    break;
                }
                pick -= static_cast<int32_t>(targets.size());
            }
        }
        Drag(gameplay, block, columns);
        return true;
    }

    // Press on one of the block's squares, slide the finger the columns along, rest until the
    // view has counted them, and let go: the loop must take the move in the frame of the release.
    void Drag(GameplayManager& gameplay, const BlockPtr& block, int32_t columns) {
        BlockGUI* view = _board ? _board->FindBlockGUI(*block) : nullptr;
        if (view == nullptr) {
            throw GameStalled("block " + std::to_string(block->ID) + " has no view to drag");
        }
        const engine::Vector3 at = view->GetTransform().GetPosition();
        const WorldVector graphic = block->OffsetWorldPosition();
        // On a square of the block: the middle of an L's box is the corner it leaves empty.
        const SquareCoordinate cell = block->LocalCells().front();
        constexpr float Square = BoardDefinition::DistanceBetweenSquares;
        const engine::Vector2 from{at.x - graphic.x + static_cast<float>(cell.x) * Square,
                                   at.y - graphic.y + static_cast<float>(cell.y) * Square};
        const engine::Vector2 to{from.x + static_cast<float>(columns) * Square, from.y};
        _headless.PressAtWorld(from);
        _headless.MoveToWorld(to, MoveFrames);
        const int32_t wanted = std::abs(columns);
        for (int32_t rest = 0; rest <= wanted && view->OwnerBlock() &&
                               std::abs(view->OwnerBlock()->DraggingSquaresCount()) < wanted;
             ++rest) {
            _headless.MoveToWorld(to, 1);
        }
        _chain = 0;
        _headless.ReleaseAtWorld(to);
        if (gameplay.IsWaitingForMove()) {
            throw GameStalled("the drag of block " + std::to_string(block->ID) + " by " +
                              std::to_string(columns) + " columns was not taken as a move");
        }
        ++_summary->turns;
        ++_turns;
    }

    engine::HeadlessEngine& _headless;
    AIInput _advisor;
    uint64_t _observer = 0;
    engine::Handle<GameplayManager> _gameplay;
    engine::Handle<BoardGUI> _board;
    engine::Handle<GameScene> _scene;
    engine::Handle<GameOverPopUp> _gameOver;
    // The objects FindActive looks under.
    engine::Handle<engine::SceneObject> _continueOffer;
    engine::Handle<engine::SceneObject> _gameOverObject;
    engine::Handle<engine::SceneObject> _adsCanvas;
    GameSummary* _summary = nullptr;
    int32_t _number = 0;
    int64_t _idleFrames = 0;
    bool _asked = false;   // AskContinueToPlay: the board is full
    bool _answered = true; // and the scene took notice of it
    bool _failed = false;  // GameFail: no play on
    bool _over = false;    // GameOver: the break is done
    int32_t _chain = 0;
    int64_t _turns = 0;
};

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

int Simulation::Replay(const std::string& path, std::FILE* out, std::FILE* err) {
    rules::GameRecord record;
    try {
        record = records::ReadFile(path);
    } catch (const std::exception& unread) {
        std::fprintf(err, "glowtile: %s\n", unread.what());
        return CommandLine::MalformedRecordExitCode;
    }
    const rules::ReplayResult replayed = rules::Replay(record);
    std::fprintf(out, "score %lld\n", static_cast<long long>(replayed.score));
    std::fflush(out);
    if (!replayed.Matches()) {
        std::fprintf(err, "glowtile: %s: %s\n", path.c_str(), replayed.why.c_str());
        return CommandLine::ReplayMismatchExitCode;
    }
    return 0;
}

SimulationTotal Simulation::Total(const std::vector<GameSummary>& games) {
    SimulationTotal total;
    total.games = static_cast<int32_t>(games.size());
    if (games.empty()) {
        return total;
    }
    std::vector<int64_t> scores;
    double scoreSum = 0.0;
    double turnSum = 0.0;
    for (const GameSummary& game : games) {
        scores.push_back(game.score);
        scoreSum += static_cast<double>(game.score);
        turnSum += game.turns;
        total.longestChain = std::max(total.longestChain, game.longestChain);
    }
    std::sort(scores.begin(), scores.end());
    const size_t middle = scores.size() / 2;
    total.medianScore =
        scores.size() % 2 == 1
            ? static_cast<double>(scores[middle])
            : (static_cast<double>(scores[middle - 1]) + static_cast<double>(scores[middle])) / 2.0;
    total.meanScore = scoreSum / static_cast<double>(games.size());
    total.meanTurns = turnSum / static_cast<double>(games.size());
    total.finalLevel = games.back().level;
    return total;
}

std::string Simulation::Describe(const GameSummary& game) {
    return "game " + std::to_string(game.game) + ": score " + std::to_string(game.score) + ", turns " +
           std::to_string(game.turns) + ", longest chain " + std::to_string(game.longestChain) + ", level " +
           std::to_string(game.level) + (game.stuck ? ", stuck (no block could move)" : "");
}

std::string Simulation::Describe(const SimulationTotal& total, uint32_t seed) {
    return "total: " + std::to_string(total.games) + (total.games == 1 ? " game, seed " : " games, seed ") +
           std::to_string(seed) + ", mean score " + Fixed(total.meanScore, 1) + ", median score " +
           Fixed(total.medianScore, 1) + ", mean turns " + Fixed(total.meanTurns, 1) + ", longest chain " +
           std::to_string(total.longestChain) + ", final level " + std::to_string(total.finalLevel);
}

int Simulation::Run(const SimulationOptions& options, const std::function<void()>& openSavedData,
                    const ServicesStarter& startServices, std::FILE* out, std::FILE* err) {
    engine::HeadlessEngine headless;
    // The last turn kept is on the disk before the run's data folder can go, whichever way it ends.
    struct WritesFinished {
        WritesFinished() = default;
        WritesFinished(const WritesFinished&) = delete;
        WritesFinished& operator=(const WritesFinished&) = delete;
        ~WritesFinished() { (void)GameInPlay::FinishWrites(); }
    } writesFinished;
    // Nobody reads what was heard, and two hundred games of it would be megabytes.
    headless.GetAudio().KeepRecords(false);
    openSavedData();
    // Nothing is drawn: the platform still pumps the scripted pointer and presents nothing.
    headless.GetEngine().GetPresentation().GetGraphics().SetRenderBackend(nullptr);
    // Loaded once for the whole run, as in play; a first run stores the defaults at once.
    (void)PlayerPrefsManager::Instance().savedData();

    auto sprites = std::make_shared<const content::SpriteLibrary>(content::ArtLibrary(UndrawnCellPixels));
    const std::shared_ptr<void> services = startServices(headless.GetEngine(), *sprites);
    // Nothing is heard either, so the music loop, the longest and largest clip to make, is not.
    content::Scenes::Register(
        {nullptr, std::make_shared<const content::SoundLibrary>(content::SoundLibrary::Music::Later),
         sprites});
    // A game kept by a run that was cut short goes on first, as Continue would have it.
    if (GameInPlay::IsKept()) {
        GameInPlay::AskToResume();
    }
    engine::SceneManager::LoadSceneNow(content::GameSceneContent::Name);

    AutoPlayer player(headless, options.search);
    std::vector<GameSummary> games;
    const auto started = std::chrono::steady_clock::now();
    try {
        for (int32_t game = 1; game <= options.games; ++game) {
            if (game > 1) {
                player.StartNextGame();
            }
            games.push_back(player.Play(game));
            if (const std::optional<int32_t> resumed = player.ResumedAtTurn()) {
                std::fprintf(err, "game %d: resumed the kept game at turn %d\n", game, *resumed);
            }
            std::fprintf(out, "%s\n", Describe(games.back()).c_str());
            if (!options.recordsDir.empty()) {
                std::filesystem::create_directories(options.recordsDir);
                records::WriteFile(
                    (std::filesystem::path(options.recordsDir) / ("game-" + std::to_string(game) + ".json"))
                        .string(),
                    player.Record());
            }
        }
    } catch (const GameStalled& stalled) {
        std::fflush(out);
        std::fprintf(err, "glowtile: --simulate: %s\n", stalled.what());
        return 1;
    } catch (const std::exception& failed) {
        // A record that cannot be written.
        std::fflush(out);
        std::fprintf(err, "glowtile: --records: %s\n", failed.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(out, "%s\n", Describe(Total(games), options.seed).c_str());
    std::fflush(out);
    std::fprintf(err, "throughput: %lld turns in %.3f s, %.0f turns per second\n",
                 static_cast<long long>(player.Turns()), seconds,
                 seconds > 0.0 ? static_cast<double>(player.Turns()) / seconds : 0.0);
    (void)GameInPlay::FinishWrites();
    if (const GameInPlay::KeepCost cost = GameInPlay::Cost(); cost.keeps > 0) {
        std::fprintf(err, "kept turns: %lld, %.3f ms each on average, %.3f ms at most\n",
                     static_cast<long long>(cost.keeps),
                     cost.totalSeconds * 1000.0 / static_cast<double>(cost.keeps),
                     cost.longestSeconds * 1000.0);
        if (cost.writesOffThread > 0) {
            std::fprintf(err, "written off the main thread: %lld, %.3f ms at most\n",
                         static_cast<long long>(cost.writesOffThread),
                         cost.longestWriteOffThreadSeconds * 1000.0);
        }
    }
    return 0;
}

} // namespace app
