// Keyframe sampling and writing animated values onto objects.
#include "engine/animation/AnimationClip.h"

#include "engine/core/SceneObject.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

namespace engine {

// Samples keyframe tracks at a given time and writes each value into a property of the object that
// the track's path names. Add and SetLength build the clip; Apply then walks the tracks, finds
// each target, lets FindThrough pick the component, samples with Evaluate and stores with Write.
// One Apply repeats the lookup on every call, the other keeps its results per track in the
// caller's bindings. Evaluate depends on the time order that Add gives the keys.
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
    // The two end tests have left only times strictly between the first and last key, so the
    // search finds neither begin() nor end() and the key before it exists. With keys at 0, 1, 1
    // and 2 s, time 1 finds the key at 2 s and starts from the second key at 1 s.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& after = *next;
    const Keyframe& before = *(next - 1);
    const float span = after.time - before.time;
    if (span <= 0.0f) {
        return after.value;
    }
    // With keys 0 s = 1 and 0.5 s = 3, time 0.125 is a quarter of the span and gives 1 + 2 * 0.25
    // = 1.5.
    return before.value + (after.value - before.value) * ((time - before.time) / span);
}

AnimationClip& AnimationClip::Add(AnimatedProperty property, std::vector<Keyframe> keys, std::string path) {
    // The sort is stable so that keys with equal times keep the order given: after an earlier key,
    // two keys at 0.5 s make a jump there to the second one's value.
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
            // Keys are sorted, so the last one is the track's latest. The set length acts as a
            // minimum: 0.3 with a key at 0.5 s still gives 0.5.
            length = std::max(length, track.keys.back().time);
        }
    }
    return length;
}

namespace {

using Through = AnimationBindings::Through;

// The component a property of the target goes through, as Write below picks it.
std::pair<Through, Component*> FindThrough(SceneObject& target, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::Alpha:
        // The first match wins: on an object with both a CanvasGroup and a SpriteRenderer, only
        // the group's alpha is written.
        if (auto* group = target.GetComponent<CanvasGroup>()) {
            return {Through::CanvasGroup, group};
        }
        if (auto* sprite = target.GetComponent<SpriteRenderer>()) {
            return {Through::SpriteRenderer, sprite};
        }
        if (auto* graphic = target.GetComponent<Graphic>()) {
            return {Through::Graphic, graphic};
        }
        // For alpha, None means that Write drops the value; for positions it means the transform's
        // local position is used instead.
        return {Through::None, nullptr};
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
        if (auto* layout = target.GetComponent<RectTransform>()) {
            return {Through::RectTransform, layout};
        }
        return {Through::None, nullptr};
    case AnimatedProperty::Scale:
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
        break;
    }
    return {Through::None, nullptr};
}

// Writes the value through the component found for it; the casts are sure, FindThrough having
// picked the component by its type.
void Write(SceneObject& target, AnimatedProperty property, float value, Through through,
           Component* component) {
    Transform& transform = target.GetTransform();
    switch (property) {
    case AnimatedProperty::Alpha:
        if (through == Through::CanvasGroup) {
            static_cast<CanvasGroup*>(component)->alpha = value;
        } else if (through == Through::SpriteRenderer) {
            static_cast<SpriteRenderer*>(component)->color.a = value;
        } else if (through == Through::Graphic) {
            static_cast<Graphic*>(component)->color.a = value;
        }
        return;
    case AnimatedProperty::Scale:
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY: {
        // The whole scale is read first so that axes not animated survive: ScaleX 2 on (1, 3, 1)
        // gives (2, 3, 1).
        Vector3 scale = transform.GetLocalScale();
        scale.x = property == AnimatedProperty::ScaleY ? scale.x : value;
        scale.y = property == AnimatedProperty::ScaleX ? scale.y : value;
        transform.SetLocalScale(scale);
        return;
    }
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY: {
        const bool x = property == AnimatedProperty::PositionX;
        if (through == Through::RectTransform) {
            auto& anchored = static_cast<RectTransform*>(component)->anchoredPosition;
            (x ? anchored.x : anchored.y) = value;
        } else {
            Vector3 position = transform.GetLocalPosition();
            (x ? position.x : position.y) = value;
            transform.SetLocalPosition(position);
        }
        return;
    }
    }
}

void Write(SceneObject& target, AnimatedProperty property, float value) {
    const auto [through, component] = FindThrough(target, property);
    Write(target, property, value, through, component);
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

void AnimationClip::Apply(SceneObject& root, float time, AnimationBindings& bindings) const {
    // Bindings belong to tracks by index, so they hold only for the clip, root and track count
    // they were made for. Otherwise every entry is blanked and the loop looks each one up again.
    if (bindings._clip != this || bindings._root != &root || bindings._tracks.size() != _tracks.size()) {
        bindings._clip = this;
        bindings._root = &root;
        bindings._tracks.assign(_tracks.size(), {});
    }
    for (size_t index = 0; index < _tracks.size(); ++index) {
        const AnimationTrack& track = _tracks[index];
        if (track.keys.empty()) {
            continue;
        }
        AnimationBindings::Track& bound = bindings._tracks[index];
        SceneObject* target = bound.target.Get();
        Component* component = bound.component.Get();
        // A null component counts as lost only if one was bound. Scale tracks have none by design,
        // and without this test they would search again on each call.
        if (target == nullptr || (bound.through != Through::None && component == nullptr)) {
            target = track.path.empty() ? &root : root.FindInChildren(track.path);
            if (target == nullptr) {
                // The emptied entry makes the next Apply search again, so a child that appears
                // later is still picked up.
                bound = {};
                continue;
            }
            const auto [through, found] = FindThrough(*target, track.property);
            bound = {target, found, through};
            component = found;
        }
        Write(*target, track.property, track.Evaluate(time), bound.through, component);
    }
}

} // namespace engine
