// The game scene's controller: its state and its single instance.
#include "scenes/GameScene.h"

#include "engine/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

TEST(GameScene, IsPlayedFromItsCreationAndOnlyWhilePlaying) {
    engine::HeadlessEngine headless;
    auto* scene = engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
    EXPECT_EQ(&GameScene::Instance(), scene);
    EXPECT_EQ(scene->GetGameState(), GameState::Playing);
    EXPECT_TRUE(GameScene::Instance().IsPlaying());
    for (const GameState state : {GameState::None, GameState::Paused, GameState::GameOver}) {
        scene->SetGameState(state);
        EXPECT_FALSE(GameScene::Instance().IsPlaying());
    }
    scene->SetGameState(GameState::Playing);
    EXPECT_TRUE(GameScene::Instance().IsPlaying());
}
