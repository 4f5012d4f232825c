// Sets off the demo's bursts one after another.
#include "view/DemoBursts.h"

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

void DemoBursts::Start() {
    Fire(); // the first at once, so the very first frames show one
    _wait = interval;
}

void DemoBursts::Update() {
    _wait -= engine::Time::deltaTime();
    if (_wait <= 0.0f) {
        Fire();
        _wait += interval;
    }
}

void DemoBursts::Fire() {
    if (places.empty()) {
        return;
    }
    const Place& place =
        places[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(places.size())))];
    engine::SceneObject* burst = GetSceneObject()->GetChild(static_cast<size_t>(place.color));
    if (burst == nullptr || burst->ActiveSelf() || burst->GetComponent<ParticleBurst>() == nullptr) {
        return;
    }
    burst->GetTransform().SetPosition({place.at.x, place.at.y, 0.0f});
    burst->SetActive(true);
}
