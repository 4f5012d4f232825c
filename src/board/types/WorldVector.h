// A 2D position or offset in world units (two single-precision floats), as the model states them.
#pragma once

// The model speaks of screen positions (square centres, graphic offsets) without knowing the
// engine; a view turns one into its own vector type with the same two floats.
struct WorldVector {
    float x = 0.0f;
    float y = 0.0f;

    constexpr WorldVector operator+(WorldVector other) const { return {x + other.x, y + other.y}; }
    constexpr WorldVector operator-(WorldVector other) const { return {x - other.x, y - other.y}; }
    constexpr WorldVector operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr WorldVector operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr bool operator==(const WorldVector&) const = default;
};
