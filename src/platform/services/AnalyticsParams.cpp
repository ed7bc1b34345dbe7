/*
 * Finds, stores and prints event parameters in a list searched from the front; Put replaces an
 * existing value in place, so each name occurs once.
 */
#include "platform/services/AnalyticsParams.h"

#include <charconv>
#include <system_error>

const AnalyticsParams::Value* AnalyticsParams::Find(std::string_view name) const {
    for (const auto& [key, value] : entries_) {
        if (key == name) return &value;
    }
    return nullptr;
}

void AnalyticsParams::Put(std::string name, Value value) {
    for (auto& [key, existing] : entries_) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

std::string AnalyticsParams::ToText(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    if (result.ec != std::errc()) return "0";
    // to_chars writes no terminator, so the text ends at result.ptr; 0.1f gives "0.1".
    return std::string(buffer, result.ptr);
}
