// The particle burst on the headless engine: particles leave the centre, fall under gravity and
// fade, the burst switches itself off after its duration, plays again when switched on, and
// throws the same burst for the same seed.
#include "view/ParticleBurst.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

engine::SpritePtr Dot(engine::Rgba8 color) {
    return engine::Sprite::Create(std::make_shared<const engine::Image>(8, 8, color), 64.0f);
}

struct Snapshot {
    std::vector<Vector3> positions;
    std::vector<float> alphas;
};

Snapshot Take(const ParticleBurst& burst) {
    Snapshot snapshot;
    for (SceneObject* particle : burst.Particles()) {
        snapshot.positions.push_back(particle->GetTransform().GetLocalPosition());
        snapshot.alphas.push_back(particle->GetComponent<engine::SpriteRenderer>()->color.a);
    }
    return snapshot;
}

ParticleBurst* MakeBurst(Vector3 at) {
    SceneObject* object = SceneObject::Create("Burst");
    object->GetTransform().SetPosition(at);
    return object->AddComponent<ParticleBurst>(Dot({255, 200, 0, 255}), Dot({255, 120, 0, 255}));
}

} // namespace

TEST(ParticleBurst, ParticlesFlyOutFallUnderGravityFadeAndTheBurstSwitchesOffAfterItsDuration) {
    engine::HeadlessEngine headless; // 60 frames a second
    engine::Random::InitState(11);
    ParticleBurst* burst = MakeBurst({3.0f, 4.0f, 0.0f});
    const ParticleBurst::Settings& settings = burst->GetSettings();
    const auto count = static_cast<size_t>(settings.sparkCount) + static_cast<size_t>(settings.shardCount);
    ASSERT_EQ(burst->Particles().size(), count);
    for (SceneObject* particle : burst->Particles()) {
        EXPECT_EQ(particle->GetParent(), burst->GetSceneObject());
        EXPECT_EQ(particle->GetTransform().GetPosition().x, 3.0f); // thrown from the burst's place
    }

    std::vector<Snapshot> frames;
    for (int frame = 0; frame < 12; ++frame) {
        headless.StepFrame();
        frames.push_back(Take(*burst));
    }
    const float dt = 1.0f / 60.0f;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // Twelve steps of semi-implicit Euler: the outward throw, the upward kick, and a drop of
        // gravity x dt^2 x (1 + 2 + ... + 12). What is left is the throw: speed x time.
        const float n = static_cast<float>(frames.size());
        const Vector3 late = frames.back().positions[i];
        const float drop = settings.gravity * dt * dt * n * (n + 1.0f) / 2.0f;
        const float thrown = std::hypot(late.x, late.y - settings.upwardKick * n * dt + drop);
        EXPECT_GE(thrown, settings.minSpeed * n * dt - 1e-4f);
        EXPECT_LE(thrown, settings.maxSpeed * n * dt + 1e-4f);
        // Each frame the vertical speed drops by gravity x dt; the horizontal speed stays.
        for (size_t f = 2; f < frames.size(); ++f) {
            const Vector3 a = frames[f - 2].positions[i];
            const Vector3 b = frames[f - 1].positions[i];
            const Vector3 c = frames[f].positions[i];
            EXPECT_NEAR((c.y - b.y) - (b.y - a.y), -settings.gravity * dt * dt, 1e-4f);
            EXPECT_NEAR((c.x - b.x) - (b.x - a.x), 0.0f, 1e-4f);
        }
        EXPECT_LT(frames.back().alphas[i], frames.front().alphas[i]);
        EXPECT_GT(frames.back().alphas[i], 0.0f);
    }

    // Still on until the duration is over, off from then.
    const int64_t lastFrame = std::llround(settings.duration * 60.0f);
    headless.StepFrames(lastFrame - 1 - static_cast<int64_t>(frames.size()));
    EXPECT_TRUE(burst->GetSceneObject()->ActiveSelf()) << burst->Elapsed();
    headless.StepFrames(2);
    EXPECT_FALSE(burst->GetSceneObject()->ActiveSelf()) << burst->Elapsed();
    for (SceneObject* particle : burst->Particles()) {
        EXPECT_FALSE(particle->ActiveInHierarchy());
    }

    // Switched on again, it throws afresh from the centre at full strength.
    burst->GetSceneObject()->SetActive(true);
    const Snapshot again = Take(*burst);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(again.positions[i], (Vector3{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(again.alphas[i], 1.0f);
    }
    headless.StepFrames(lastFrame + 1);
    EXPECT_FALSE(burst->GetSceneObject()->ActiveSelf());
}

TEST(ParticleBurst, TheSameSeedThrowsTheSameBurstAndAnotherSeedAnother) {
    auto run = [](uint32_t seed) {
        engine::HeadlessEngine headless;
        engine::Random::InitState(seed);
        ParticleBurst* burst = MakeBurst({0.0f, 0.0f, 0.0f});
        headless.StepFrames(10);
        return Take(*burst).positions;
    };
    const std::vector<Vector3> first = run(5);
    EXPECT_EQ(run(5), first);
    EXPECT_NE(run(6), first);
}

TEST(ParticleBurst, EveryCopyOfATemplateHasParticlesOfItsOwn) {
    engine::HeadlessEngine headless;
    SceneObject* original = SceneObject::CreateTemplate("BurstTemplate");
    ParticleBurst::Settings few;
    few.sparkCount = 3;
    few.shardCount = 2;
    original->AddComponent<ParticleBurst>(Dot({0, 200, 255, 255}), Dot({0, 120, 255, 255}), few);
    SceneObject* first = engine::Instantiate(*original);
    SceneObject* second = engine::Instantiate(*first); // a copy of a live burst, particles and all
    for (SceneObject* copy : {first, second}) {
        const auto* burst = copy->GetComponent<ParticleBurst>();
        const std::vector<SceneObject*> particles = burst->Particles();
        ASSERT_EQ(particles.size(), 5u);
        EXPECT_EQ(copy->GetChildCount(), 5u); // the copied particles are reused, not doubled
        for (SceneObject* particle : particles) {
            EXPECT_EQ(particle->GetParent(), copy);
        }
    }
    headless.StepFrames(3);
    EXPECT_NE(first->GetComponent<ParticleBurst>()->Particles()[0]->GetTransform().GetLocalPosition(),
              (Vector3{0.0f, 0.0f, 0.0f}));
}

// Where nothing is drawn the burst lasts as long and switches off on the same frame, its
// particles thrown (on, at full strength) but not moved.
TEST(ParticleBurst, WithoutADrawingBackEndTheParticlesStayWhereTheyWereThrown) {
    const auto framesOn = [](bool drawn) {
        engine::HeadlessEngine headless;
        if (!drawn) {
            headless.GetEngine().GetPresentation().GetGraphics().SetRenderBackend(nullptr);
        }
        engine::Random::InitState(3);
        ParticleBurst* burst = MakeBurst({1.0f, 2.0f, 0.0f});
        int frames = 0;
        while (burst->GetSceneObject()->ActiveSelf() && frames < 1000) {
            headless.StepFrame();
            ++frames;
            if (!drawn && burst->GetSceneObject()->ActiveSelf()) {
                for (SceneObject* particle : burst->Particles()) {
                    EXPECT_TRUE(particle->ActiveSelf());
                    EXPECT_EQ(particle->GetTransform().GetLocalPosition(), (Vector3{0.0f, 0.0f, 0.0f}));
                }
            }
        }
        return frames;
    };
    const int drawn = framesOn(true);
    EXPECT_GT(drawn, 1);
    EXPECT_EQ(framesOn(false), drawn);
}
