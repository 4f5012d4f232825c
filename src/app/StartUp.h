// The game's start-up, stage by stage: what is made before the first frame, and what after it,
// behind one frame hook that goes once the last stage is over.
#pragma once

#include "content/art/ArtCache.h"
#include "content/art/SpriteLibrary.h"
#include "content/sound/BackgroundMusicLoader.h"
#include "content/sound/SoundLibrary.h"

#include "engine/render/RenderBackend.h"
#include "engine/runtime/Engine.h"
#include "platform/sdl/SdlPlatform.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace app {

// The stages end in this order; each starts where it was measured to cost least (the first
// frame's wall time, the run's memory peak):
//   Font          fontconfig reads its whole configuration to find the font: looked up on a worker
//                 thread from before the window opens, waited for once the saved data is open,
//                 before the home scene's texts are measured.
//   HomeArt       the home screen's art, made on a worker thread for the output's pixels (so the
//                 board's art is shown at its own size) while the saved data opens: offscreen the
//                 output is the asked size, known before the platform starts; a window's is known
//                 once it is open. The home scene is built from it. This art and the rest are read
//                 from the player's cache folder where an earlier start kept them at this size
//                 (content::ArtCache), and kept there once drawn otherwise.
//   FirstFrame    as frame 1 starts, the heap's freed blocks are handed back (the atlas's first
//                 upload, the run's largest moment, comes in that frame); as it ends, with
//                 GLOWTILE_FIRST_FRAME_STAMP set, the wall clock is printed for start-up timing.
//   RestOfTheArt  at the end of frame 1 the rest of the art starts on a worker thread: sooner, on
//                 few cores it would compete with the first frame; later, the game's load would
//                 wait for it.
//   Sounds        the clips are made on a worker thread from the start of the first frame that
//                 finds the art complete (on few cores, sooner would hold up the art and the font;
//                 made at once their buffers would add up), and reach the run's sound manager at
//                 the start of the first frame after they are made: a click before then plays
//                 nothing.
//   Music         in that same frame the music loop is asked for, only where it can be heard
//                 (BackgroundMusicLoader renders it from that frame's end on): made beside the art
//                 or the clips, their buffers would add up.
// The stages from FirstFrame on run behind one frame hook, in the frame phase of the stage under
// way: it moves on with them and goes with the last, so a finished start-up costs no frame anything.
class StartUp {
public:
    enum class Stage { Font, HomeArt, FirstFrame, RestOfTheArt, Sounds, Music, Done };

    // The frame stages hook into this engine, which must outlive the start-up. `artCache`: the
    // folder the art is kept in between runs, or none to draw it at every start (the browser
    // build keeps none). A folder that cannot be written costs one line on the standard error,
    // and the art is drawn.
    explicit StartUp(engine::Engine& engine,
                     std::optional<std::filesystem::path> artCache = DefaultArtCacheFolder());
    // The player's cache folder for the art (content::ArtCache::DefaultFolder), none in a browser.
    [[nodiscard]] static std::optional<std::filesystem::path> DefaultArtCacheFolder();
    // Removes the hook; waits for the work still under way on worker threads.
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // Font: starts the lookup; the platform made with `sdl` takes it over.
    void FindFont(platform::SdlOptions& sdl);
    // HomeArt: starts making the home screen's art for an output of that size.
    void MakeHomeArt(engine::PixelSize output);
    [[nodiscard]] bool IsMakingHomeArt() const { return _homeArt.valid(); }
    // Font: waits for the lookup and hands the font to the platform's renderer. Empty, or one line
    // saying the font is not installed (the stage is not over then).
    [[nodiscard]] std::string AwaitFont(platform::SdlPlatform& platform);
    // HomeArt: waits for the home screen's art; the rest of the library is made by the frame
    // stages, as long as the run holds it.
    [[nodiscard]] std::shared_ptr<content::SpriteLibrary> AwaitHomeArt();
    // Hooks the stages from FirstFrame on into the engine's next frames. `musicHeard`: a sound
    // device plays the music (never offscreen, nor in a window that found none).
    void RunOnFrames(bool musicHeard);

    // The first stage not over yet; a later stage's work may be under way already.
    [[nodiscard]] Stage Current() const { return _stage; }
    // Whether the start-up has a frame hook in the engine now.
    [[nodiscard]] bool IsHooked() const { return _hook != 0; }
    // The music's loader, once the Music stage asked for it.
    [[nodiscard]] const content::BackgroundMusicLoader* Music() const { return _music.get(); }

private:
    // One step of a frame stage: the phase of the frame it runs in, and its work, true once it is
    // over (a step not over runs again in the same phase of the next frame).
    struct FrameStep {
        Stage stage;
        engine::FramePhase phase;
        bool (StartUp::*run)();
    };
    // In order. Steps of one phase that follow each other run in the same pass.
    [[nodiscard]] static std::span<const FrameStep> FrameSteps();

    bool TrimHeap();
    bool StampFirstFrame();
    bool MakeRestOfTheArt();
    bool HandOverSounds();
    bool AskForMusic();

    // Runs the steps of this phase from the current one on, then moves the hook to the next
    // step's phase, or removes it when none is left.
    void Advance(engine::FramePhase phase);
    void HookInto(engine::FramePhase phase);

    engine::Engine& _engine;
    std::shared_ptr<const content::ArtCache> _artCache;
    Stage _stage = Stage::Font;
    std::future<std::shared_ptr<content::SpriteLibrary>> _homeArt;
    // Weak: the library lives as long as the run's scenes hold it, not the start-up.
    std::weak_ptr<const content::SpriteLibrary> _sprites;
    std::future<std::shared_ptr<const content::SoundLibrary>> _sounds;
    std::unique_ptr<content::BackgroundMusicLoader> _music;
    bool _stampFirstFrame = false;
    bool _musicHeard = false;
    std::size_t _step = 0;
    engine::Engine::HookId _hook = 0;
};

} // namespace app
