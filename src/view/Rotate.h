// Keeps a decorative object turning about the view axis, from a random angle, either way.
#pragma once

#include "engine/core/Behaviour.h"

class Rotate final : public engine::Behaviour<Rotate> {
public:
    bool _randomDirection = true; // at start, pick the direction with even chance
    bool _toTheRight = true;      // the angle grows; false: it shrinks
    float _rotatingSpeed = 40.0f; // degrees per second of scaled time
    float _currentRotatingAngle = 0.0f;

protected:
    void Start() override;
    void Update() override;
};
