// The pointer-click notice an interface component receives, and what it is told about the click.
#pragma once

#include "engine/base/Vector.h"
#include "engine/input/PlatformEvents.h"

namespace engine {

// One click: the pointer went down and up again on the same interface element.
struct PointerEventData {
    PointerButton button = PointerButton::Left; // the button of the press (a finger is Left)
    Vector2 position{};                         // where it was let go, output pixels, y down
    Vector2 pressPosition{};                    // where it went down
};

// Mixed into a component (next to its Behaviour<...> base) that wants clicks:
//   class PlayButton : public engine::Behaviour<PlayButton>, public engine::IPointerClickHandler
// The canvas's pointer dispatch calls it when a press and the following release both land on
// the component's object (or on a child without a handler of its own) and every interface
// group above it is interactable.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace engine
