// Event key: an enumeration value together with its enumeration type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// Keys are equal when both the enumeration type and the value are, so value 12 of one
// enumeration and value 12 of another are different keys.
class EventKey {
public:
    template <class E>
    requires std::is_enum_v<E> EventKey(E value) : _type(typeid(E)), _value(static_cast<int64_t>(value)) {}

    [[nodiscard]] std::type_index GetType() const { return _type; }
    [[nodiscard]] int64_t GetValue() const { return _value; }
    template <class E>
    [[nodiscard]] bool Is() const {
        return _type == std::type_index(typeid(E));
    }
    bool operator==(const EventKey& other) const { return _type == other._type && _value == other._value; }

private:
    std::type_index _type;
    int64_t _value;
};

struct EventKeyHash {
    std::size_t operator()(const EventKey& key) const {
        return std::hash<std::type_index>{}(key.GetType()) * 31u + std::hash<int64_t>{}(key.GetValue());
    }
};
