// The engine makes its servers with its world and takes them away with it.
#include "engine/runtime/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Presentation.h"
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Engine, EachServerIsFoundThroughItsOwnFrontWhileTheEngineLives) {
    {
        // The inner scope ends this engine's life before the checks that follow, so they see what
        // its destructor left behind.
        engine::Engine engine;
        engine::Presentation& presentation = engine.GetPresentation();
        // Addresses are compared, here and below, so a front that answered with another instance
        // of the same type would fail.
        EXPECT_EQ(engine::Graphics::CurrentOrNull(), &presentation.GetGraphics());
        EXPECT_EQ(engine::InputSystem::CurrentOrNull(), &presentation.GetInput());
        EXPECT_EQ(&engine::AnimationSystem::Current(), &presentation.GetAnimation());
        EXPECT_EQ(&engine::Audio::Mixer(), &engine.GetAudioMixer());
        EXPECT_EQ(engine::Settings::SharedStore(), engine.GetSettingsStore());
        EXPECT_EQ(&engine::Engine::Current(), &engine);
    }
    // Gone with it: nothing points into a dead engine, and a second engine starts afresh.
    EXPECT_EQ(engine::Graphics::CurrentOrNull(), nullptr);
    EXPECT_EQ(engine::InputSystem::CurrentOrNull(), nullptr);
    EXPECT_EQ(engine::Engine::CurrentOrNull(), nullptr);
    // Made only after the first engine is gone. Its own graphics must be found, so a front that
    // stayed cleared for good would fail here.
    engine::Engine second;
    EXPECT_EQ(engine::Graphics::CurrentOrNull(), &second.GetPresentation().GetGraphics());
}

TEST(EngineDeathTest, AServerReachedWithoutAnEngineSaysSo) {
#if GTEST_HAS_DEATH_TEST
    // No engine exists in this test. CurrentOrNull answers null in that state, but these calls
    // must end the process with the message, which the death test reads from the child's error
    // output.
    EXPECT_DEATH((void)engine::Graphics::Current(), "engine: no Engine exists");
    EXPECT_DEATH((void)engine::Audio::Mixer(), "engine: no Engine exists");
    EXPECT_DEATH((void)engine::Settings::Store(), "engine: no Engine exists");
#else
    GTEST_SKIP() << "death tests fork, which the browser build cannot";
#endif
}

} // namespace
