// An animation written in code: keyframed alpha, scale and position of an object and its
// named children, sampled by an Animator.
#pragma once

#include "engine/base/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class Component;
class SceneObject;

enum class AnimatedProperty {
    Alpha, // the object's CanvasGroup, else its SpriteRenderer, else its interface graphic
    Scale, // local scale x and y together (z kept)
    ScaleX,
    ScaleY,
    PositionX, // the RectTransform's anchored position when there is one, else the local position
    PositionY,
};

struct Keyframe {
    float time = 0.0f; // seconds from the clip's start
    float value = 0.0f;
};

// Linear between keys; before the first key the first value, from the last key on the last
// value, exactly.
struct AnimationTrack {
    std::string path; // name of a descendant (found as FindInChildren does); empty: the object itself
    AnimatedProperty property = AnimatedProperty::Alpha;
    std::vector<Keyframe> keys; // in time order

    [[nodiscard]] float Evaluate(float time) const;
};

// Where a clip's tracks write on one object, found by the clip's first Apply and kept by the
// animator that plays it: each track's target object and the component its value goes through
// (found once, not by name and cast every frame). A target or component that has gone is looked
// for again; another clip or object starts over; a copy starts empty, its objects being others.
class AnimationBindings {
public:
    AnimationBindings() = default;
    AnimationBindings(const AnimationBindings&) {}
    AnimationBindings& operator=(const AnimationBindings& other) {
        if (this != &other) {
            Clear();
        }
        return *this;
    }
    ~AnimationBindings() = default;

    void Clear() {
        _clip = nullptr;
        _root = nullptr;
        _tracks.clear();
    }

    // The component a value goes through: for alpha the first of a CanvasGroup, a SpriteRenderer
    // and a Graphic; for a position the RectTransform; none for the transform itself.
    enum class Through { None, CanvasGroup, SpriteRenderer, Graphic, RectTransform };

private:
    friend class AnimationClip;
    struct Track {
        Handle<SceneObject> target;
        Handle<Component> component;
        Through through = Through::None;
    };
    const AnimationClip* _clip = nullptr;
    const SceneObject* _root = nullptr;
    std::vector<Track> _tracks;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false) : _name(std::move(name)), _loop(loop) {}

    // Adds a track; keys are sorted by time. Returns the clip, for chaining.
    AnimationClip& Add(AnimatedProperty property, std::vector<Keyframe> keys, std::string path = {});
    // The clip lasts until its latest key unless a longer length is set.
    AnimationClip& SetLength(float seconds);

    [[nodiscard]] const std::string& GetName() const { return _name; }
    [[nodiscard]] bool IsLooping() const { return _loop; }
    [[nodiscard]] float GetLength() const;
    [[nodiscard]] const std::vector<AnimationTrack>& GetTracks() const { return _tracks; }

    // Writes every track's value at `time` (seconds, already wrapped or clamped by the caller).
    void Apply(SceneObject& root, float time) const;
    // The same, through the bindings the caller keeps for this object.
    void Apply(SceneObject& root, float time, AnimationBindings& bindings) const;

private:
    std::string _name;
    bool _loop;
    float _length = 0.0f;
    std::vector<AnimationTrack> _tracks;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace engine
