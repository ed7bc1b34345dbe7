/*
 * Converts saved values to text and back without depending on the locale, since std::from_chars
 * and std::to_chars ignore it. The public number methods are thin wrappers over two templates, one
 * parsing and one formatting, so the types share the same rules. Nothing here holds state, and a
 * failed parse is reported as an empty optional, not as zero.
 */
#include "core/SaveText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = SaveText::Trim(text);
    // std::from_chars accepts a minus but no leading plus, so "+5" has its plus removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops at the "a" and "1.5" read as an int stops at
    // the point, so both are refused. A number out of the type's range comes back as an error in
    // ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars reads "inf" and "nan" as valid floating values, so they have to be
        // turned away here.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

template <class T>
std::string FormatNumber(T value) {
    // Fixed notation of an extreme double takes a little over 300 characters, which 512 leaves
    // room for.
    std::array<char, 512> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

} // namespace

std::string SaveText::FormatDouble(double value) { return FormatNumber(value); }
std::string SaveText::FormatFloat(float value) { return FormatNumber(value); }

std::optional<int> SaveText::ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<double> SaveText::ParseDouble(std::string_view text) { return ParseNumber<double>(text); }
std::optional<float> SaveText::ParseFloat(std::string_view text) { return ParseNumber<float>(text); }

std::vector<std::string> SaveText::Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is always added, even when empty, so "a||b" gives
            // "a", "", "b" and "a|" gives "a", "".
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Undoes Split as long as no item holds the separator. An empty list is the exception: it joins to
// an empty text, which Split reads back as one empty piece.
std::string SaveText::Join(const std::vector<std::string>& items, char separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    return text;
}

bool SaveText::IsFieldSafe(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes of non-ASCII UTF-8 letters are negative and would count as
        // below 0x20 without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == ',' || c == '|' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::string_view SaveText::Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}
