// The timed routines that animate one value over several frames: positions, a swing, fades, a
// number counting up in a label, a bar filling, and a sound repeated for a while.
#pragma once

#include "bus/Callback.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Vector.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
class Text;
class Transform;
class UIImage;
} // namespace engine

// Every routine is started by its caller as a routine of one of the caller's own components, so
// it ends early, unresumed and without its completion action, when that component stops its
// routines or its object is switched off. Each step waits for the next frame and advances by the
// scaled frame time. A speed s runs over about 1 / s seconds, plus the one frame after the final
// value. The animated objects are held weakly: a routine whose object has died ends quietly.
class LerpUtil {
public:
    LerpUtil() = delete;

    // Position from fromPosition to toPosition (depth 0); toPosition exactly at the end.
    static engine::Routine InterpolatePositions(engine::Transform& transform, engine::Vector2 fromPosition,
                                                engine::Vector2 toPosition, float speed,
                                                Callback<> callback = {});
    // Out to toPosition and back to fromPosition, one swing every 1 / speed seconds, until stopped.
    static engine::Routine InterpolatePositionsPingpong(engine::Transform& transform,
                                                        engine::Vector2 fromPosition,
                                                        engine::Vector2 toPosition, float speed);
    // The first object's sprite fades out while the second's fades in; colours kept.
    static engine::Routine TransformColor(engine::SceneObject& transformingObject,
                                          engine::SceneObject& transformedObject, float speed,
                                          Callback<> callback = {});
    // The object's sprite fades out to alpha 0; colour kept.
    static engine::Routine FadeToDisappear(engine::SceneObject& disappearedObject, float speed,
                                           Callback<> callback = {});
    // The label counts from oldValue to newValue (up or down) in plain decimal digits, followed
    // by suffix; the in-between values go through single precision as a score label's always did.
    static engine::Routine TransformText(engine::Text& inputText, int64_t oldValue, int64_t newValue,
                                         std::string suffix, float speed, Callback<> callback = {});
    // The bar image's fill amount from oldValue to newValue; newValue exactly at the end.
    static engine::Routine TransformSlider(engine::UIImage& inputSlider, float oldValue, float newValue,
                                           float speed, Callback<> callback = {});
    // Plays the clip at once and again every playDelayTime seconds until duration has passed;
    // then the completion action, and the routine ends in that same step.
    static engine::Routine PlaySFXMusicInDuration(engine::AudioClipPtr sxfClip, float duration,
                                                  float playDelayTime, Callback<> callback = {});

    // The label's text for a counted value: integer part toward zero, saturated to 32 bits.
    [[nodiscard]] static int32_t CountedValue(int64_t oldValue, int64_t newValue, float progress);
};
