// Keyframe sampling and writing animated values onto objects.
#include "engine/animation/AnimationClip.h"

#include "engine/core/SceneObject.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& after = *next;
    const Keyframe& before = *(next - 1);
    const float span = after.time - before.time;
    if (span <= 0.0f) {
        return after.value;
    }
    return before.value + (after.value - before.value) * ((time - before.time) / span);
}

AnimationClip& AnimationClip::Add(AnimatedProperty property, std::vector<Keyframe> keys, std::string path) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    _length = seconds;
    return *this;
}

float AnimationClip::GetLength() const {
    float length = _length;
    for (const AnimationTrack& track : _tracks) {
        if (!track.keys.empty()) {
            length = std::max(length, track.keys.back().time);
        }
    }
    return length;
}

namespace {
void SetAlpha(SceneObject& target, float alpha) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* sprite = target.GetComponent<SpriteRenderer>()) {
        sprite->color.a = alpha;
    } else if (auto* graphic = target.GetComponent<Graphic>()) {
        graphic->color.a = alpha;
    }
}

void Write(SceneObject& target, AnimatedProperty property, float value) {
    Transform& transform = target.GetTransform();
    Vector3 scale = transform.GetLocalScale();
    auto* layout = target.GetComponent<RectTransform>();
    Vector3 position = transform.GetLocalPosition();
    switch (property) {
    case AnimatedProperty::Alpha:
        SetAlpha(target, value);
        return;
    case AnimatedProperty::Scale:
        scale.x = value;
        scale.y = value;
        transform.SetLocalScale(scale);
        return;
    case AnimatedProperty::ScaleX:
        scale.x = value;
        transform.SetLocalScale(scale);
        return;
    case AnimatedProperty::ScaleY:
        scale.y = value;
        transform.SetLocalScale(scale);
        return;
    case AnimatedProperty::PositionX:
        if (layout != nullptr) {
            layout->anchoredPosition.x = value;
        } else {
            position.x = value;
            transform.SetLocalPosition(position);
        }
        return;
    case AnimatedProperty::PositionY:
        if (layout != nullptr) {
            layout->anchoredPosition.y = value;
        } else {
            position.y = value;
            transform.SetLocalPosition(position);
        }
        return;
    }
}
} // namespace

void AnimationClip::Apply(SceneObject& root, float time) const {
    for (const AnimationTrack& track : _tracks) {
        if (track.keys.empty()) {
            continue;
        }
        SceneObject* target = track.path.empty() ? &root : root.FindInChildren(track.path);
        if (target != nullptr) {
            Write(*target, track.property, track.Evaluate(time));
        }
    }
}

} // namespace engine
