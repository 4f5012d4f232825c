// Board geometry, the world position of every square, and every waiting time of the game.
#pragma once

#include "board/types/SquareCoordinate.h"
#include "board/types/WorldVector.h"

#include <array>
#include <cstdint>
#include <string_view>

// Square centres indexed [y][x].
using SquarePositionTable = std::array<std::array<WorldVector, 8>, 14>;

struct BoardDefinition {
    BoardDefinition() = delete;

    static constexpr int32_t Width = 8;
    static constexpr int32_t Height = 14;
    // Rows 12 and 13 hold the blocks waiting to enter.
    static constexpr int32_t SpawnedSquaresHeight = 2;
    // The warning row is row 10 (Height - WarnedSquaresHeight).
    static constexpr int32_t WarnedSquaresHeight = 4;
    static constexpr float DistanceBetweenSquares = 1.05f;
    static constexpr float HalfDistanceBetweenSquares = 0.525f;
    static constexpr std::string_view StartWarningTriggerParameter = "StartWarning";
    static constexpr std::string_view StopWarningTriggerParameter = "StopWarning";

    // Waiting times, in seconds.
    static constexpr float SuggestionTime = 5.0f;
    static constexpr float BlocksFlashingWaitingTime = 1.2f;
    static constexpr float BlocksExplodingWaitingTime = 0.15f;
    static constexpr float AdsWatchedDelayTime = 0.5f;
    static constexpr float BlocksFallingAfterWatchingAdsTime = 0.6f;
    static constexpr float AutoDropTopBlocksDelayTime = 0.5f;
    static constexpr float WaitForNextComboDelayTime = 0.8f;
    static constexpr float BlocksTransformingIntervalTime = 0.075f;
    static constexpr float WaitForOpeningGameOverPopUp = 0.75f;
    static constexpr float WaitForAskingContinueGameTime = 0.5f;

    // Named rows of the board queries.
    static constexpr int32_t WarningRow = Height - WarnedSquaresHeight;
    static constexpr int32_t ThresholdRow = Height - SpawnedSquaresHeight;
    static constexpr int32_t TopRow = Height - 1;

    [[nodiscard]] static constexpr bool Contains(SquareCoordinate coordinate) {
        return coordinate.y >= 0 && coordinate.y < Height && coordinate.x >= 0 && coordinate.x < Width;
    }

    // Element [y][x] is (x * 1.05, y * 1.05), rows outer, columns inner, every product in
    // single precision so that positions match to the bit wherever they are compared.
    static constexpr SquarePositionTable GetSquarePositions() {
        SquarePositionTable positions{};
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                positions[static_cast<size_t>(y)][static_cast<size_t>(x)] = {
                    static_cast<float>(x) * DistanceBetweenSquares,
                    static_cast<float>(y) * DistanceBetweenSquares};
            }
        }
        return positions;
    }

    // The only source of screen positions for squares.
    static const SquarePositionTable SquarePositions;

    // SquarePositions[coordinate.y][coordinate.x]; the coordinate must lie on the grid.
    [[nodiscard]] static WorldVector SquarePosition(SquareCoordinate coordinate);
};

inline constexpr SquarePositionTable BoardDefinition::SquarePositions = BoardDefinition::GetSquarePositions();
