#pragma once
#include "core/EnumNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text forms of saved values and table cells: numbers with "." as the decimal point whatever
// the device's number format, lists with "|" between items and "," between a record's fields.
// The player data and the table readers use it; a text that is not a number reads as nothing.
class SaveText {
public:
    SaveText() = delete;

    // Shortest text that reads back as the same value, never in exponent form ("1709280000", "0.5").
    static std::string FormatDouble(double value);
    static std::string FormatFloat(float value);

    // Whole decimal numbers with an optional sign; spaces around are allowed, nothing else.
    static std::optional<int> ParseInt(std::string_view text);
    // Decimal numbers with "." (an exponent is allowed); infinities and NaN are refused.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    // Every piece between separators; an empty text is one empty piece.
    static std::vector<std::string> Split(std::string_view text, char separator);
    static std::string Join(const std::vector<std::string>& items, char separator);

    // True when the text can be one field of a saved record or table row: it holds no ",", no "|"
    // and no control character, so it can never split a record or a list when read back.
    static bool IsFieldSafe(std::string_view text);

    static std::string_view Trim(std::string_view text);

    // An enumeration cell: a member name, or a number, with spaces around allowed.
    template <NamedEnum E>
    static std::optional<E> ParseEnum(std::string_view cell) {
        const std::string_view name = Trim(cell);
        if (auto byName = FromName<E>(name)) return byName;
        if (auto number = ParseInt(name)) return static_cast<E>(*number);
        return std::nullopt;
    }
};
