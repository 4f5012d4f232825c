// Interface image settings.
#include "engine/render/UIImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UIImage::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace engine
