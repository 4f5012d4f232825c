// The outline of a block shape as a distance field: the shape's cells drawn inset from their
// edges, with rounded outer corners and filleted inner ones, so all block looks share one outline.
#pragma once

#include "board/types/SquareCoordinate.h"
#include "engine/base/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace content {

class ShapeField {
public:
    // inset: gap between the outline and the edge of the cells, radius: rounding of the outer
    // corners, both in cells.
    ShapeField(std::span<const SquareCoordinate> cells, float inset, float radius);

    [[nodiscard]] int32_t Columns() const { return _columns; }
    [[nodiscard]] int32_t Rows() const { return _rows; }
    [[nodiscard]] float Inset() const { return _inset; }
    [[nodiscard]] bool Occupied(int32_t x, int32_t y) const;
    // Whether a point (in cells, y up from the bottom of the bounding box) lies in one of the cells.
    [[nodiscard]] bool InCells(engine::Vector2 point) const;
    // Signed distance from the outline in cells, positive inside the shape.
    [[nodiscard]] float Depth(engine::Vector2 point) const;
    // Unit vector pointing out of the shape at a point near its outline.
    [[nodiscard]] engine::Vector2 OutwardNormal(engine::Vector2 point) const;
    // Distance in cells to the nearest boundary between two cells of the shape (large if none).
    [[nodiscard]] float SeamDistance(engine::Vector2 point) const;

private:
    struct Corner {
        engine::Vector2 center;  // the centre of the rounding circle
        engine::Vector2 outward; // signs (+1 or -1) of the corner's direction from the centre
    };

    int32_t _columns = 0;
    int32_t _rows = 0;
    float _inset = 0.0f;
    float _radius = 0.0f;
    std::vector<bool> _occupied; // _columns * _rows, row 0 first
    std::vector<SquareCoordinate> _emptyCells;
    std::vector<Corner> _corners;
};

} // namespace content
