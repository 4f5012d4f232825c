// Reduced motion, headless: no camera shake and no particle burst, while the burst's object still
// ends at its time; with the setting off both move as before.
#include "view/CameraShaking.h"
#include "view/ParticleBurst.h"

#include "persistence/GameSettings.h"

#include "engine/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>

using engine::SceneObject;
using engine::Vector3;

namespace {

engine::SpritePtr Dot() {
    return engine::Sprite::Create(
        std::make_shared<const engine::Image>(8, 8, engine::Rgba8{255, 200, 0, 255}), 64.0f);
}

struct Moved {
    bool camera = false;
    int activeParticles = 0;
    bool burstEnded = false;
};

// A strong shake and a burst on a fresh engine with the setting given; what moved in 10 frames,
// and whether the burst's object switched itself off by its duration.
Moved ShakeAndBurst(bool reducedMotion) {
    engine::HeadlessEngine headless;
    GameSettings::Current().SetReducedMotion(reducedMotion);
    SceneObject* camera = SceneObject::Create("Main Camera");
    const Vector3 start{0.0f, 0.0f, -10.0f};
    camera->GetTransform().SetPosition(start);
    auto* shaking = camera->AddComponent<CameraShaking>();
    headless.StepFrame();

    SceneObject* object = SceneObject::Create("Burst");
    auto* burst = object->AddComponent<ParticleBurst>(Dot(), Dot());
    shaking->StartShake(true);
    Moved moved;
    for (int frame = 0; frame < 10; ++frame) {
        headless.StepFrame();
        moved.camera = moved.camera || !(camera->GetTransform().GetPosition() == start);
    }
    for (SceneObject* particle : burst->Particles()) {
        moved.activeParticles += particle->ActiveSelf() ? 1 : 0;
    }
    headless.StepSeconds(burst->GetSettings().duration);
    moved.burstEnded = !object->ActiveSelf();
    return moved;
}

} // namespace

TEST(ReducedMotion, NoShakeAndNoBurstButTheBurstStillEndsAtItsTime) {
    const Moved reduced = ShakeAndBurst(true);
    EXPECT_FALSE(reduced.camera);
    EXPECT_EQ(reduced.activeParticles, 0);
    EXPECT_TRUE(reduced.burstEnded);

    const Moved full = ShakeAndBurst(false);
    EXPECT_TRUE(full.camera);
    EXPECT_GT(full.activeParticles, 0);
    EXPECT_TRUE(full.burstEnded);
}
