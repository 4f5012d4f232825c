// A pool key: an enumeration value that remembers which enumeration it came from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

// An enumeration takes part in pool keys by giving this template its name:
//   template <> struct PoolKeyEnumeration<MyPoolType> { static constexpr std::string_view Name =
//   "MyPoolType"; };
template <typename Enumeration>
struct PoolKeyEnumeration;

template <typename Enumeration>
concept PoolKeyEnum = std::is_enum_v<Enumeration> && requires {
    { PoolKeyEnumeration<Enumeration>::Name } -> std::convertible_to<std::string_view>;
};

// Two keys are equal when both the enumeration and the number are: the rainbow pool
// SpecialBlockPoolType::One_Square is not the normal pool NormalBlockPoolType::One_Square.
// A default key names no pool.
class PoolKey {
public:
    constexpr PoolKey() = default;

    template <PoolKeyEnum Enumeration>
    constexpr PoolKey(Enumeration value) // NOLINT: a key is made from its value implicitly
        : _enumeration(&PoolKeyEnumeration<Enumeration>::Name), _value(static_cast<int32_t>(value)) {}

    [[nodiscard]] constexpr bool HasValue() const { return _enumeration != nullptr; }

    template <PoolKeyEnum Enumeration>
    [[nodiscard]] constexpr bool Is() const {
        return _enumeration == &PoolKeyEnumeration<Enumeration>::Name;
    }

    [[nodiscard]] constexpr int32_t Value() const { return _value; }

    // The enumeration's name, empty for no key.
    [[nodiscard]] constexpr std::string_view EnumerationName() const {
        return _enumeration == nullptr ? std::string_view{} : *_enumeration;
    }

    // "SpecialBlockPoolType 2", or "none".
    [[nodiscard]] std::string ToString() const {
        return HasValue() ? std::string(EnumerationName()) + " " + std::to_string(_value)
                          : std::string("none");
    }

    constexpr bool operator==(const PoolKey& other) const {
        return _enumeration == other._enumeration && _value == other._value;
    }

    [[nodiscard]] size_t Hash() const noexcept {
        return std::hash<const void*>{}(_enumeration)*31u + std::hash<int32_t>{}(_value);
    }

private:
    // The address of the enumeration's name identifies the enumeration: it is one inline
    // object per enumeration for the whole program.
    const std::string_view* _enumeration = nullptr;
    int32_t _value = 0;
};

template <>
struct std::hash<PoolKey> {
    size_t operator()(const PoolKey& key) const noexcept { return key.Hash(); }
};
