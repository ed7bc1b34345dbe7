#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Names of an enumeration's members, for the tables, CSV cells, reward lists and preferences that
// store enumerations by name. Each enumeration specialises EnumNames next to its declaration with
// `table`, an array of {value, name} in declaration order.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { EnumNames<E>::table; };

// The member's name; a value that names no member gives its number as text.
template <NamedEnum E>
std::string ToName(E value) {
    for (const auto& entry : EnumNames<E>::table) {
        if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<long long>(value));
}

// The member with exactly this name (case counts, nothing trimmed); empty for any other text.
template <NamedEnum E>
std::optional<E> FromName(std::string_view name) {
    for (const auto& entry : EnumNames<E>::table) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// True when the value is one of the members (a number read from a save may be anything).
template <NamedEnum E>
bool IsDefined(E value) {
    for (const auto& entry : EnumNames<E>::table) {
        if (entry.value == value) return true;
    }
    return false;
}
