// The art of the interface and the scenery: the backdrop, the board with its grid of squares,
// panels, buttons, icons, the music and sound switches, medals, combo badges and the level bar.
#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace content {

enum class Icon { Pause, Play, Replay, Home, Rank, Rate, Video, Close, Music, Sound, Settings, Help };

class InterfaceArt {
public:
    // The full-screen backdrop behind the board: a deep gradient with soft out-of-focus lights.
    [[nodiscard]] static engine::Image MakeBackdrop(int32_t width, int32_t height);
    // The board: columns x rows square slots, cellPixels each; the top spawnRows rows, where new
    // blocks wait, are shaded apart.
    [[nodiscard]] static engine::Image MakeBoardBackground(int32_t columns, int32_t rows, int32_t spawnRows,
                                                           int32_t cellPixels);
    // A pop-up panel: a rounded, bordered plate; drawn stretched with borders of size / 4.
    [[nodiscard]] static engine::Image MakePanel(int32_t size);
    // A raised pill button of the given hue (degrees); drawn stretched with borders of height / 2.
    [[nodiscard]] static engine::Image MakeButton(int32_t width, int32_t height, float hue);
    // A round raised button of the given hue.
    [[nodiscard]] static engine::Image MakeRoundButton(int32_t size, float hue);
    // A white icon with a soft dark outline, to sit on a button.
    [[nodiscard]] static engine::Image MakeIcon(Icon icon, int32_t size);
    // A round button with the music or sound icon, green when on, grey and struck through when off.
    [[nodiscard]] static engine::Image MakeSwitch(Icon icon, bool on, int32_t size);
    // The medal of leaderboard rank 1, 2 or 3: gold, silver, bronze, with its number.
    [[nodiscard]] static engine::Image MakeMedal(int32_t rank, int32_t size);
    // The burst behind the combo call of a chain of combosCount steps (2 to 6).
    [[nodiscard]] static engine::Image MakeComboBadge(int32_t combosCount, int32_t size);
    // The level bar's frame and its fill.
    [[nodiscard]] static engine::Image MakeBarFrame(int32_t width, int32_t height);
    [[nodiscard]] static engine::Image MakeBarFill(int32_t width, int32_t height);
};

} // namespace content
