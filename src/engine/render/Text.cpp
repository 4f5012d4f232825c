// Text anchor to back-end alignment.
#include "engine/render/Text.h"

namespace engine {

// The enumerators' order carries the layout, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives
// Right and 5 / 3 = 1 gives Middle; reordering TextAnchor breaks both.
HorizontalAlignment Text::Horizontal(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
    case 0:
        return HorizontalAlignment::Left;
    case 1:
        return HorizontalAlignment::Center;
    default:
        return HorizontalAlignment::Right;
    }
}

VerticalAlignment Text::Vertical(TextAnchor anchor) {
    switch (static_cast<int>(anchor) / 3) {
    case 0:
        return VerticalAlignment::Top;
    case 1:
        return VerticalAlignment::Middle;
    default:
        return VerticalAlignment::Bottom;
    }
}

} // namespace engine
