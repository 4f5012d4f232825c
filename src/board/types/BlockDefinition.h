// Animation speeds and graphic names of a block view.
#pragma once

#include <string_view>

struct BlockDefinition {
    BlockDefinition() = delete;

    static constexpr float NormalColorAlpha = 1.0f;
    // Blocks waiting on the spawning board are drawn faded.
    static constexpr float BlurredColorAlpha = 0.6f;
    static constexpr std::string_view ShadowGraphicName = "Shadow";
    static constexpr std::string_view OverLayerName = "OverLayer";
    static constexpr std::string_view HintArrowGraphicName = "HintArrowBackground";
    static constexpr std::string_view EllectricGraphicName = "Ellectric";
    static constexpr std::string_view LayerMaskName = "Block";

    // A speed s means the animation runs over 1 / s seconds: a move lasts 0.2 s.
    static constexpr float MovingSpeed = 5.0f;
    static constexpr float SlidingDeltaDistance = 0.2f;
    static constexpr float SlidingSpeed = 2.0f;
    static constexpr float TransformingSpeed = 5.0f;
    static constexpr float DisappearingSpeed = 2.0f;
    // The fall sound plays 0.08 s into a move, and play goes on 0.12 s after it.
    static constexpr float MovingSpeedWaitBeforePlayingSound = (1.0f / MovingSpeed) * 0.4f;
    static constexpr float MovingSpeedWaitAfterPlayingSound = (1.0f / MovingSpeed) * 0.6f;
};
