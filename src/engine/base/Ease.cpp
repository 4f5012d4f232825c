// The easing curves.
#include "engine/base/Ease.h"

#include <algorithm>

namespace engine {

// Turns progress into eased progress, with the Out curves built on the distance left so they start
// fast and slow down: OutQuad at 0.5 gives 1 - 0.25 = 0.75.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float rest = 1.0f - t;
    switch (ease) {
    case Ease::OutQuad:
        return 1.0f - rest * rest;
    case Ease::OutQuint:
        return 1.0f - rest * rest * rest * rest * rest;
    case Ease::OutBack: {
        // The usual overshoot of about 10 %.
        constexpr float Overshoot = 1.70158f;
        // At t = 0.5, u is -0.5 and the result about 1.09, already past the target.
        const float u = t - 1.0f;
        return 1.0f + (Overshoot + 1.0f) * u * u * u + Overshoot * u * u;
    }
    case Ease::Linear:
        return t;
    }
    return t;
}

} // namespace engine
