// A short burst of particles where a block explodes: sparks and shards of the block's colour fly
// outward, fall and fade, and then the burst switches its object off, ready to be used again.
// Where nothing is drawn (no drawing back end), the particles are thrown but not moved.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdint>
#include <vector>

class ParticleBurst final : public engine::Behaviour<ParticleBurst> {
public:
    // World units and seconds of scaled time.
    struct Settings {
        int32_t sparkCount = 10;
        int32_t shardCount = 8;
        float duration = 0.7f; // from the start to the last particle gone
        float minSpeed = 2.5f; // outward speed at the start
        float maxSpeed = 6.0f;
        float upwardKick = 2.0f; // added to every particle's upward speed, so the burst first rises
        float gravity = 14.0f;   // downward acceleration
        float maxSpin = 720.0f;  // degrees a second, either way, for the shards
        int32_t sortingOrder = 20;
    };

    ParticleBurst(engine::SpritePtr spark, engine::SpritePtr shard)
        : ParticleBurst(std::move(spark), std::move(shard), Settings{}) {}
    ParticleBurst(engine::SpritePtr spark, engine::SpritePtr shard, Settings settings)
        : _spark(std::move(spark)), _shard(std::move(shard)), _settings(settings) {}
    // A copy (Instantiate) finds the particles of its own object again in Awake.
    ParticleBurst(const ParticleBurst& other)
        : engine::Behaviour<ParticleBurst>(other), _spark(other._spark), _shard(other._shard),
          _settings(other._settings) {}

    // Throws the particles again from the object's position; switching the object on does it too.
    void Play();

    [[nodiscard]] const Settings& GetSettings() const { return _settings; }
    [[nodiscard]] float Elapsed() const { return _elapsed; }
    // The particles' objects, sparks first; children of the burst's object.
    [[nodiscard]] std::vector<engine::SceneObject*> Particles() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        engine::Handle<engine::SpriteRenderer> renderer;
        engine::Vector2 velocity{};
        float spin = 0.0f;
        float size = 1.0f;
        bool spark = false;
    };

    void Show(Particle& particle, float progress) const;

    engine::SpritePtr _spark;
    engine::SpritePtr _shard;
    Settings _settings;
    std::vector<Particle> _particles;
    float _elapsed = 0.0f;
};
