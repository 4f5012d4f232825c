// Easing curves of the tweens: progress 0..1 in, eased progress out.
#pragma once

namespace engine {

enum class Ease {
    OutQuad, // the default
    OutBack, // overshoots a little, then settles
    OutQuint,
    Linear,
};

// Evaluate(ease, 0) is 0 and Evaluate(ease, 1) is 1 for every curve; t is clamped to 0..1.
[[nodiscard]] float Evaluate(Ease ease, float t);

} // namespace engine
