// Shakes the camera's object for a moment, strongly or fading out, and puts it back where it was.
#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// On the camera's object. The steps add up from frame to frame (each moves the camera from where
// the last one left it); only the end of a shake, or StopShaking, restores the position.
class CameraShaking final : public engine::Behaviour<CameraShaking> {
public:
    float m_ShakingTime = 0.4f;    // seconds of scaled time: length of one shake
    float m_ShakeAmplitude = 0.1f; // world units: size of one shake step
    // Where the camera returns after a shake: its position at start.
    engine::Vector3 m_OriginalPosition{};

    // strongSkake: StrongShake (random steps of up to the amplitude), else WeakShake (steps that
    // shrink to nothing towards the end).
    void StartShake(bool strongSkake);
    // Ends every shake of this component and puts the camera back at once.
    void StopShaking();

protected:
    // Taken here too, so a shake started before the first frame still returns to the right place.
    void Awake() override { m_OriginalPosition = GetTransform().GetPosition(); }
    void Start() override { m_OriginalPosition = GetTransform().GetPosition(); }

private:
    engine::Routine StrongShake();
    engine::Routine WeakShake();
};
