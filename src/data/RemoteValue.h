#pragma once
#include <string>
#include <variant>

// One configuration value: a 32-bit integer (switches are 1 for on), a 32-bit float or a text.
// A value keeps the type of its built-in default, overrides included.
using RemoteValue = std::variant<int, float, std::string>;
