// The keyboard's and gamepad's focus on the board: four thin bars around the chosen block, so a
// player without a pointer sees which block the arrows move.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <array>

// On an object whose four children "Top", "Bottom", "Left" and "Right" each carry a sprite
// renderer of a plain square sprite; the ring scales them to the rectangle it is shown around.
class FocusRing final : public engine::Behaviour<FocusRing> {
public:
    // World units of the bars' thickness and of the room between the block and the ring.
    static constexpr float Thickness = 0.09f;
    static constexpr float Margin = 0.06f;
    static constexpr std::array<const char*, 4> BarNames{"Top", "Bottom", "Left", "Right"};

    FocusRing() = default;
    // A copy finds its own bars again when it is created.
    FocusRing(const FocusRing& other) : engine::Behaviour<FocusRing>(other) {}

    // The ring around the rectangle of that centre and size (world units); shows the object.
    void Show(engine::Vector2 center, engine::Vector2 size);
    void Hide();
    [[nodiscard]] bool IsShown() const;
    // Where the ring was last shown, in world units.
    [[nodiscard]] engine::Vector2 Center() const { return _center; }
    [[nodiscard]] engine::Vector2 Size() const { return _size; }

protected:
    void Awake() override;

private:
    void FindBars();

    std::array<engine::Handle<engine::SceneObject>, 4> _bars{};
    engine::Vector2 _center{};
    engine::Vector2 _size{};
    bool _found = false;
};
