// The particle burst: thrown on enable, moved by hand every frame, switched off when done.
#include "view/ParticleBurst.h"

#include "persistence/GameSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "random/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Throws a fixed set of child sprites outward and animates them until their time is up. Awake
// gathers or creates the children, and must have run before Play has anything to throw. Enabling
// the object calls Play, which resets the clock and gives each particle a new velocity, spin and
// size; Update then moves them and lets Show set alpha and scale. When the duration is over,
// Update switches the object off, and switching it on again replays the burst. This name is how
// Awake tells particles from other children.
constexpr const char* ParticleName = "Particle";
}

void ParticleBurst::Awake() {
    // The particles are children of this object; a copy made by Instantiate has copies of them.
    _particles.clear();
    const int32_t count = _settings.sparkCount + _settings.shardCount;
    std::vector<engine::SpriteRenderer*> renderers;
    for (engine::SceneObject* child : GetSceneObject()->GetChildren()) {
        if (child->GetName() == ParticleName) {
            if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) {
                renderers.push_back(renderer);
            }
        }
    }
    // Makes only what is missing: with the default 10 sparks and 8 shards, a copy that already has
    // 18 particles creates none.
    while (static_cast<int32_t>(renderers.size()) < count) {
        engine::SceneObject* object = engine::SceneObject::Create(ParticleName, GetSceneObject());
        renderers.push_back(object->AddComponent<engine::SpriteRenderer>());
    }
    for (int32_t index = 0; index < count; ++index) {
        engine::SpriteRenderer* renderer = renderers[static_cast<size_t>(index)];
        // Indices below sparkCount are sparks and the rest shards, which gives Particles() its
        // sparks-first order.
        const bool spark = index < _settings.sparkCount;
        renderer->sprite = spark ? _spark : _shard;
        // Sparks glow over the shards.
        renderer->sortingOrder = _settings.sortingOrder + (spark ? 1 : 0);
        _particles.push_back({renderer, {}, 0.0f, 1.0f, spark});
    }
}

void ParticleBurst::OnEnable() { Play(); }

void ParticleBurst::Play() {
    _elapsed = 0.0f;
    // Reduced motion: no particles fly; the burst's object still ends at its time.
    const bool still = GameSettings::Current().ReducedMotion();
    for (Particle& particle : _particles) {
        engine::SpriteRenderer* renderer = particle.renderer.Get();
        if (renderer == nullptr) {
            continue;
        }
        if (still) {
            renderer->GetSceneObject()->SetActive(false);
            continue;
        }
        // Evenly spread directions with some jitter, so no side of the burst is bare.
        const float angle = engine::Random::Cosmetic().Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float speed = engine::Random::Cosmetic().Range(_settings.minSpeed, _settings.maxSpeed);
        particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + _settings.upwardKick};
        particle.spin =
            particle.spark ? 0.0f : engine::Random::Cosmetic().Range(-_settings.maxSpin, _settings.maxSpin);
        particle.size = particle.spark ? engine::Random::Cosmetic().Range(1.2f, 2.0f)
                                       : engine::Random::Cosmetic().Range(0.8f, 1.3f);
        engine::Transform& transform = renderer->GetTransform();
        transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
        transform.SetLocalRotationZ(particle.spark ? 0.0f : engine::Random::Cosmetic().Range(0.0f, 360.0f));
        renderer->GetSceneObject()->SetActive(true);
        Show(particle, 0.0f);
    }
}

void ParticleBurst::Update() {
    const float delta = engine::Time::deltaTime();
    _elapsed += delta;
    if (_elapsed >= _settings.duration) {
        GetSceneObject()->SetActive(false);
        return;
    }
    // Without a drawing back end (a run that plays by itself) nobody sees the particles: the
    // burst keeps its time and switches off when it would have, moving none of them.
    if (const engine::Graphics* graphics = engine::Graphics::CurrentOrNull();
        graphics == nullptr || graphics->GetRenderBackend() == nullptr) {
        return;
    }
    const float progress = _elapsed / _settings.duration;
    for (Particle& particle : _particles) {
        engine::SpriteRenderer* renderer = particle.renderer.Get();
        if (renderer == nullptr) {
            continue;
        }
        // Semi-implicit Euler: the speed first, then the place with the new speed.
        particle.velocity.y -= _settings.gravity * delta;
        engine::Transform& transform = renderer->GetTransform();
        const engine::Vector3 position = transform.GetLocalPosition();
        transform.SetLocalPosition(
            {position.x + particle.velocity.x * delta, position.y + particle.velocity.y * delta, position.z});
        transform.SetLocalRotationZ(transform.GetLocalRotationZ() + particle.spin * delta);
        Show(particle, progress);
    }
}

// The handle is dereferenced untested, so callers must check the renderer first, as Play and
// Update do.
void ParticleBurst::Show(Particle& particle, float progress) const {
    engine::SpriteRenderer& renderer = *particle.renderer;
    // Full strength at first, fading faster towards the end; sparks also shrink as they burn out.
    renderer.color.a = std::clamp(1.0f - progress * progress, 0.0f, 1.0f);
    // A spark ends near 0.4 of its size: one of size 2 is at 1.4 halfway through. Shards keep
    // theirs.
    const float scale = particle.size * (particle.spark ? 1.0f - 0.6f * progress : 1.0f);
    renderer.GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// Particles whose renderer has died are left out, so the list can be shorter than the configured
// count.
std::vector<engine::SceneObject*> ParticleBurst::Particles() const {
    std::vector<engine::SceneObject*> objects;
    for (const Particle& particle : _particles) {
        if (engine::SpriteRenderer* renderer = particle.renderer.Get()) {
            objects.push_back(renderer->GetSceneObject());
        }
    }
    return objects;
}
