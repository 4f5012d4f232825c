// The two shakes, one step a frame on the scaled clock.
#include "view/CameraShaking.h"

#include "persistence/GameSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "random/Random.h"

// Reduced motion: the camera stays still.
void CameraShaking::StartShake(bool strongSkake) {
    if (GameSettings::Current().ReducedMotion()) {
        return;
    }
    StartRoutine(strongSkake ? StrongShake() : WeakShake());
}

void CameraShaking::StopShaking() {
    StopAllRoutines();
    GetTransform().SetPosition(m_OriginalPosition);
}

engine::Routine CameraShaking::StrongShake() {
    float elapsed = 0.0f;
    while (elapsed < m_ShakingTime) {
        elapsed += engine::Time::deltaTime();
        const engine::Vector3 step = engine::Random::Cosmetic().InsideUnitSphere();
        const engine::Vector3 at = GetTransform().GetPosition();
        // Depth kept: the camera only moves in the screen's plane.
        GetTransform().SetPosition(
            {at.x + step.x * m_ShakeAmplitude, at.y + step.y * m_ShakeAmplitude, at.z});
        co_await engine::NextFrame{};
    }
    GetTransform().SetPosition(m_OriginalPosition);
}

engine::Routine CameraShaking::WeakShake() {
    float elapsed = 0.0f;
    while (elapsed < m_ShakingTime) {
        elapsed += engine::Time::deltaTime();
        const float r1 = engine::Random::Cosmetic().Value();
        const float r2 = engine::Random::Cosmetic().Value();
        // (m_ShakingTime - elapsed) shrinks the steps to nothing by the end.
        const float size = (m_ShakingTime - elapsed) * m_ShakeAmplitude;
        const engine::Vector3 at = GetTransform().GetPosition();
        GetTransform().SetPosition(
            {at.x + size * (2.0f * r1 - 1.0f), at.y + size * (2.0f * r2 - 1.0f), at.z});
        co_await engine::NextFrame{};
    }
    GetTransform().SetPosition(m_OriginalPosition);
}
