// Pictures of the board view at the moments that are hard to catch in a running game: blocks
// falling in, a suggested block swinging, a rainbow combo flashing, its explosion effects, and
// the game-over break. The real board view, pools and templates are driven as the turn loop
// drives them, on the SDL software renderer, and each moment is written as a PNG into the given
// folder.
#include "bus/EventManager.h"
#include "bus/GameEventType.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/BoardViewTemplates.h"
#include "view/BoardCameraFit.h"
#include "view/BoardGUI.h"

#include "board/BlockFactory.h"
#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "board/types/BoardDefinition.h"
#include "generation/BlockTypeConcrete.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws a scripted sequence of board moments in simulated time and saves a picture at each. main
// builds the camera, background, pools and board view, then repeats one pattern: the solver works
// out the next board, the view is told to show it, Shots runs some frames, and Take saves what was
// drawn. The solver's board and the view are separate, so each step hands the solver's result to
// the view before any frames run. The order of the steps is the order of play, and every picture
// depends on those before it.
constexpr int64_t FramesPerSecond = 60;

// The block gets a fresh id, and its specific type is looked up from colour and shape together.
// The same square is passed for both positions, so a new block starts with no move behind it.
BlockPtr MakeBlock(int32_t color, BlockType type, int32_t row, int32_t column) {
    const SquareCoordinate at(row, column);
    return BlockFactory::GetBlock(
        Block::GetID(), BlockColorAndType(color, type, BlockTypeConcrete::GetSpecificBlockType(color, type)),
        at, at);
}

// Time moves only through Step, so a picture shows the same moment however slow the machine is.
// The engine, platform and clock are held by reference and must outlive this object.
class Shots {
public:
    Shots(engine::Engine& engine, platform::SdlPlatform& platform, engine::ManualClock& clock,
          std::string folder)
        : _engine(engine), _platform(platform), _clock(clock), _folder(std::move(folder)) {}

    // The clock is set before the engine steps, so the frame sees its own time. The time comes
    // from the total frame count, so rounding does not build up: frame 1 is at 16,666,666 ns and
    // frame 60 at exactly one second.
    void Step(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) {
            ++_frame;
            _clock.Set(_frame * 1'000'000'000 / FramesPerSecond);
            _engine.Step();
        }
    }
    // Rounds to the nearest whole frame: 0.25 s gives 15 frames, 0.15 s gives 9.
    void Seconds(double seconds) { Step(static_cast<int64_t>(seconds * FramesPerSecond + 0.5)); }
    // Saves the last frame drawn and runs none itself, so a change to the board shows only after a
    // Step. The folder is not created here.
    bool Take(const std::string& name) {
        std::string error;
        const std::string path = _folder + "/" + name + ".png";
        if (!platform::PngFile::Save(_platform.Drawing().ReadPixels(), path, &error)) {
            std::fprintf(stderr, "board_view_shots: %s\n", error.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    }

private:
    engine::Engine& _engine;
    platform::SdlPlatform& _platform;
    engine::ManualClock& _clock;
    std::string _folder;
    int64_t _frame = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glowtile_board_view_shots FOLDER\n");
        return 2;
    }
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(clock);
    platform::SdlOptions options;
    options.headless = true;
    options.audio = false;
    platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(options);
    if (!started.platform) {
        std::fprintf(stderr, "board_view_shots: %s\n", started.error.c_str());
        return 1;
    }
    engine.GetPresentation().AttachPlatform(started.platform.get());
    const content::ArtLibrary art;
    const content::SpriteLibrary sprites(art);

    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    const engine::Vector2 size{BoardDefinition::Width * Square, BoardDefinition::Height * Square};
    // Squares are placed by their centres, starting at 0, so the middle lies half a square short
    // of half the width: with 8 columns, at 3.5 squares.
    const engine::Vector2 center{(BoardDefinition::Width - 1) * Square / 2,
                                 (BoardDefinition::Height - 1) * Square / 2};
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.04f, 0.08f, 1.0f};
    cameraObject->AddComponent<BoardCameraFit>(center, size, 0.35f, 0.5f);
    engine::SceneObject* background = engine::SceneObject::Create("BoardBackground");
    background->GetTransform().SetPosition({center.x, center.y, 0});
    background->AddComponent<engine::SpriteRenderer>(sprites.Get("BoardBackground"), 0);
    content::BoardViewTemplates::AddPools(sprites);
    BoardGUI* board = content::BoardViewTemplates::AddBoardView(sprites, nullptr);

    Shots shots(engine, *started.platform, *clock, argv[1]);
    const BlockSolver solver;
    // Row 0 lacks its last square; a rainbow square sits in it, and the waiting pair fills it.
    std::vector<BlockPtr> first{
        MakeBlock(1, BlockType::Three_Square_Horizontal, 0, 0),
        MakeBlock(5, BlockType::One_Square, 0, 3),
        MakeBlock(2, BlockType::Four_Square, 0, 4),
        MakeBlock(3, BlockType::One_Square, 0, 6),
        MakeBlock(4, BlockType::Three_Square_L_1, 1, 0),
        MakeBlock(0, BlockType::Two_Square_Vertical, 1, 6),
        MakeBlock(3, BlockType::Two_Square_Horizontal, 2, 3),
    };
    board->CreateBlocks(first, 0.6f);
    Board game = solver.MoveBlocksDown(first);
    board->MoveBlocksDown(game.GetBlocks(), false);
    const Board waiting(std::vector<BlockPtr>{MakeBlock(4, BlockType::Two_Square_Vertical, 12, 7),
                                              MakeBlock(2, BlockType::Three_Square_L_3, 12, 2),
                                              MakeBlock(0, BlockType::One_Square, 13, 5)});
    board->CreateBlocks(waiting.GetBlocks(), 0.6f);
    shots.Step(2);
    bool written = shots.Take("1-waiting");

    // Both boards go to the solver as one list, so that the waiting blocks come to rest on those
    // already lying there.
    std::vector<BlockPtr> all = BoardUtils::GetBlocks({&game, &waiting});
    game = solver.MoveBlocksDown(all);
    board->MoveBlocksDown(game.GetBlocks(), true);
    shots.Step(6); // 0.1 s of the 0.2 s fall
    // Take stands before the && so that it runs even after an earlier picture has failed.
    written = shots.Take("2-falling") && written;
    shots.Seconds(0.3);

    // The advisor's suggestion: the pink pair swings left with its arrow.
    const BlockPtr suggested = game.GetBlocks()[6];
    suggested->SetDraggingSquaresCount(-1);
    board->StartSlidingABlock(suggested);
    shots.Seconds(0.25);
    written = shots.Take("2b-suggestion") && written;
    board->StopSlidingABlock(suggested);
    shots.Step(1);

    ComboPreSolver pre = solver.PreSolveCombos(game);
    // Without a rainbow combo the flashing stage and its picture are left out, and the exit code
    // is unaffected.
    if (pre.hasRainbowCombo) {
        board->PreSolveCombos(pre);
        shots.Seconds(0.6);
        written = shots.Take("3-flashing") && written;
        shots.Seconds(0.6);
    }
    const ComboSolver solved = solver.SolveCombos(pre);
    game = solved.returnedBoard;
    board->SolveCombos(solved);
    // One frame shows the solved board before the explosion effects are created.
    shots.Step(1);
    written = shots.Take("4-solved") && written;
    board->CreateBlockExplosionEffects();
    shots.Step(8);
    written = shots.Take("5-exploding") && written;
    shots.Seconds(0.15);
    std::vector<BlockPtr> remaining = game.GetBlocks();
    game = solver.MoveBlocksDown(remaining);
    board->MoveBlocksDown(game.GetBlocks(), true);
    shots.Seconds(1.2);
    written = shots.Take("6-after") && written;

    // The break is started through the event bus, not by a call on the board.
    EventManager::Publish<GameEventType::GameFail>();
    shots.Seconds(0.5 + 0.075 * 2 + 0.1);
    written = shots.Take("7-breaking") && written;
    shots.Seconds(1.5);
    written = shots.Take("8-broken") && written;
    // The presentation holds a plain pointer, and the platform is destroyed before the engine at
    // the end of main, so it is detached first.
    engine.GetPresentation().AttachPlatform(nullptr);
    return written ? 0 : 1;
}
