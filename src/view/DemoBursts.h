// The demo scene's fireworks: now and then a block's colour bursts over it (the object's child
// bursts, one per colour index in order), so the explosion effects can be seen before the
// game's own scenes exist.
#pragma once

#include "view/ParticleBurst.h"

#include "engine/Behaviour.h"
#include "engine/Vector.h"

#include <cstdint>
#include <vector>

class DemoBursts final : public engine::Behaviour<DemoBursts> {
public:
    struct Place {
        engine::Vector2 at{};
        int32_t color = 0; // the index of the child burst that goes off here
    };

    float interval = 1.1f; // seconds between two bursts
    std::vector<Place> places;

    DemoBursts() = default;
    DemoBursts(float between, std::vector<Place> where) : interval(between), places(std::move(where)) {}

protected:
    void Start() override;
    void Update() override;

private:
    // The burst of a random place's colour, unless that one is going off already.
    void Fire();

    float _wait = 0.0f;
};
