// The outline of a block shape as a distance field.
#include "content/art/ShapeField.h"

#include "content/art/Paint.h"

#include <algorithm>
#include <cmath>

namespace content {

// Turns a block's cells into an outline that can be measured at any point, with one cell as the
// unit of length. The constructor works out the grid, the empty cells and the rounded corners
// once. Depth combines these into a signed distance, and OutwardNormal samples Depth around a
// point to get a direction. SeamDistance uses only the grid, so inset and radius do not affect it.
ShapeField::ShapeField(std::span<const SquareCoordinate> cells, float inset, float radius)
    : _inset(inset), _radius(radius) {
    for (const SquareCoordinate cell : cells) {
        _columns = std::max(_columns, cell.x + 1);
        _rows = std::max(_rows, cell.y + 1);
    }
    // Needs the final _columns, which is the row stride: with 3 columns, cell (1, 2) is entry 2 *
    // 3 + 1 = 7. Cell coordinates must not be negative.
    _occupied.assign(static_cast<size_t>(_columns) * _rows, false);
    for (const SquareCoordinate cell : cells) {
        _occupied[static_cast<size_t>(cell.y) * _columns + cell.x] = true;
    }
    for (int32_t y = 0; y < _rows; ++y) {
        for (int32_t x = 0; x < _columns; ++x) {
            if (!Occupied(x, y)) {
                _emptyCells.emplace_back(y, x); // row first
                continue;
            }
            // A corner of a cell is an outer corner of the shape when neither cell beside it
            // along that corner's two edges belongs to the shape.
            for (const int32_t dx : {-1, 1}) {
                for (const int32_t dy : {-1, 1}) {
                    if (Occupied(x + dx, y) || Occupied(x, y + dy)) {
                        continue;
                    }
                    // Moves the cell's corner inwards so the arc meets the inset edges: for x = 0,
                    // dx = 1, inset 0.05 and radius 0.2, the centre is at 1 - 0.25 = 0.75.
                    const float cornerX = static_cast<float>(x + (dx > 0 ? 1 : 0)) - dx * (inset + radius);
                    const float cornerY = static_cast<float>(y + (dy > 0 ? 1 : 0)) - dy * (inset + radius);
                    _corners.push_back(
                        {{cornerX, cornerY}, {static_cast<float>(dx), static_cast<float>(dy)}});
                }
            }
        }
    }
}

bool ShapeField::Occupied(int32_t x, int32_t y) const {
    // Anything off the grid counts as empty, so callers can probe neighbours of border cells
    // unchecked.
    if (x < 0 || y < 0 || x >= _columns || y >= _rows) {
        return false;
    }
    return _occupied[static_cast<size_t>(y) * _columns + x];
}

bool ShapeField::InCells(engine::Vector2 point) const {
    // A plain cast would round -0.3 to column 0; floor gives -1, which is outside.
    return Occupied(static_cast<int32_t>(std::floor(point.x)), static_cast<int32_t>(std::floor(point.y)));
}

float ShapeField::Depth(engine::Vector2 point) const {
    // Distance to whatever is not the shape: the outside of the bounding box and the empty cells.
    float distance = std::min({point.x, _columns - point.x, point.y, _rows - point.y});
    for (const SquareCoordinate empty : _emptyCells) {
        const engine::Vector2 center{empty.x + 0.5f, empty.y + 0.5f};
        // The clamp stops an empty cell from pulling depth below -_inset.
        distance = std::min(distance, std::max(0.0f, paint::BoxDistance(point, center, {0.5f, 0.5f}, 0.0f)));
    }
    float depth = distance - _inset;
    for (const Corner& corner : _corners) {
        const float awayX = (point.x - corner.center.x) * corner.outward.x;
        const float awayY = (point.y - corner.center.y) * corner.outward.y;
        // Only points beyond the centre on both axes are rounded. With the numbers above, (0.9,
        // 0.9) has 0.05 from the straight edges, but 0.2 - 0.212 puts it just outside.
        if (awayX > 0.0f && awayY > 0.0f) {
            depth = std::min(depth, _radius - paint::Length(awayX, awayY));
        }
    }
    return depth;
}

engine::Vector2 ShapeField::OutwardNormal(engine::Vector2 point) const {
    constexpr float Step = 0.004f;
    // Central differences; the scale cancels when normalised.
    const float gx = Depth({point.x + Step, point.y}) - Depth({point.x - Step, point.y});
    const float gy = Depth({point.x, point.y + Step}) - Depth({point.x, point.y - Step});
    const float length = paint::Length(gx, gy);
    // Opposite samples can cancel, as at the middle of a single cell, leaving no direction to
    // return.
    if (length <= 0.0f) {
        return {0.0f, 0.0f};
    }
    // Depth grows inwards, hence the minus signs.
    return {-gx / length, -gy / length};
}

float ShapeField::SeamDistance(engine::Vector2 point) const {
    const int32_t x = static_cast<int32_t>(std::floor(point.x));
    const int32_t y = static_cast<int32_t>(std::floor(point.y));
    // Stays this large when the point's cell is empty or has no neighbours.
    float distance = 1e9f;
    const float fromLeft = point.x - x;
    const float fromBottom = point.y - y;
    if (Occupied(x, y) && Occupied(x - 1, y)) {
        distance = std::min(distance, fromLeft);
    }
    if (Occupied(x, y) && Occupied(x + 1, y)) {
        distance = std::min(distance, 1.0f - fromLeft);
    }
    if (Occupied(x, y) && Occupied(x, y - 1)) {
        distance = std::min(distance, fromBottom);
    }
    if (Occupied(x, y) && Occupied(x, y + 1)) {
        distance = std::min(distance, 1.0f - fromBottom);
    }
    return distance;
}

} // namespace content
