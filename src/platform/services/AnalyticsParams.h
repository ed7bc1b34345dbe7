#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The parameters of one analytics event: names with a text, integer or float value, kept in the
// order they were added, since the test-build log line and the event file show them that way.
// Built by the game's analytics helper, read by AnalyticsService.
class AnalyticsParams {
public:
    using Value = std::variant<std::string, int, float>;
    using Entry = std::pair<std::string, Value>;

    // Adds the parameter; one of the same name keeps its place and takes the new value.
    void Set(std::string name, std::string value) { Put(std::move(name), Value(std::move(value))); }
    void Set(std::string name, const char* value) { Put(std::move(name), Value(std::string(value))); }
    void Set(std::string name, int value) { Put(std::move(name), Value(value)); }
    void Set(std::string name, float value) { Put(std::move(name), Value(value)); }

    // nullptr when there is no parameter of that name.
    const Value* Find(std::string_view name) const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The value as text: integers in decimal, floats in their shortest exact form with "." as
    // the decimal point whatever the locale, texts as they are.
    static std::string ToText(const Value& value);

private:
    void Put(std::string name, Value value);

    std::vector<Entry> entries_;
};
