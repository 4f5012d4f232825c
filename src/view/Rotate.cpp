// The turning of a decoration.
#include "view/Rotate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "random/Random.h"

// Picks a starting angle in whole degrees, then advances it every frame by speed times scaled
// time.
void Rotate::Start() {
    if (_randomDirection) {
        _toTheRight = engine::Random::Cosmetic().Range(0, 2) == 0;
    }
    _currentRotatingAngle = static_cast<float>(engine::Random::Cosmetic().Range(0, 360));
    GetTransform().SetRotationZ(_currentRotatingAngle);
}

void Rotate::Update() {
    const float step = _rotatingSpeed * engine::Time::deltaTime();
    // Summed in the field, not read back from the transform, and never wrapped at 360.
    _currentRotatingAngle += _toTheRight ? step : -step;
    GetTransform().SetRotationZ(_currentRotatingAngle);
}
