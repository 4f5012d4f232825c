// Small engine value types: 2D and 3D vectors of single-precision floats, RGBA colours.
#pragma once

namespace engine {

// Plain values that default to the zero vector or opaque black. Vector arithmetic works component
// by component and returns a new value, leaving its operands unchanged. Equality compares floats
// exactly, so results that differ only by rounding are unequal.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr bool operator==(const Vector3&) const = default;
};

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a colour given only r, g and b is fully visible.
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
};

} // namespace engine
