/*
 * Stores the configuration values by key and converts them to the type a caller asks for. Build
 * fills the map from the defaults, and LoadFromPrefs may then change values but not add keys or
 * change types. Reads start at Find; the JSON and list reads go through GetString, so they accept
 * text values alone. Number texts, single or in lists, share ParseNumber and its strict rules. A
 * failed conversion is logged and answered with an empty or fallback value, so callers need no
 * error handling of their own.
 */
#include "data/RemoteTable.h"

#include "platform/engine/Debug.h"
#include "platform/store/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Whole text as a number, surrounding blanks and a leading "+" allowed; nothing else.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading "+", so it is removed here: " +7 " reads as 7.
    // "+-7" keeps its plus and is refused, and the size test makes text[1] valid to read.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. "12abc" parses as 12 but stops before the end, and "3000000000" is
    // consumed whole but does not fit an int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty pieces: "2||5" gives "2", "" and "5", and an empty text gives one empty piece. As
// ParseNumber refuses an empty piece, a trailing separator makes a whole number list fail. The
// pieces are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

std::string Describe(const RemoteValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return std::to_string(*f);
    return "\"" + std::get<std::string>(value) + "\"";
}

// A null value means that the key is absent, which gets its own wording. Otherwise the stored
// value is printed, with quotes around a text to tell "5" from 5.
void LogUnreadable(RemoteKey key, const RemoteValue* value, std::string_view asked) {
    Debug::LogError("RemoteCfg: " + ToName(key) + (value ? " holds " + Describe(*value) : std::string(" is not in the table")) +
                    ", which cannot be read as " + std::string(asked));
}

} // namespace

RemoteTable RemoteTable::Build(const ServerSettings& servers, const RemoteDefaults::TextLoader& loadText) {
    RemoteTable table;
    // The pairs belong to a temporary list, so long texts can be moved into the map instead of
    // copied.
    for (auto& [key, value] : RemoteDefaults::Build(servers, loadText)) table.values_.emplace(key, std::move(value));
    return table;
}

void RemoteTable::LoadFromPrefs(const std::string& prefix) {
    for (auto& [key, value] : values_) {
        const std::string name = prefix + ToName(key);
        // The current value is passed as the default, so it survives when no matching preference
        // exists. Assigning through the pointer keeps the alternative: an integer entry stays an
        // integer.
        if (auto* s = std::get_if<std::string>(&value)) *s = PlayerPrefs::GetString(name, *s);
        else if (auto* f = std::get_if<float>(&value)) *f = PlayerPrefs::GetFloat(name, *f);
        else if (auto* i = std::get_if<int>(&value)) *i = PlayerPrefs::GetInt(name, *i);
    }
}

const RemoteValue* RemoteTable::Find(RemoteKey key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int RemoteTable::GetInt(RemoteKey key) const {
    const RemoteValue* value = Find(key);
    if (value) {
        if (const int* i = std::get_if<int>(value)) return *i;
        if (const float* f = std::get_if<float>(value)) {
            // 3.0 reads as 3, while 2.5 falls through to the log and gives 0. The range test comes
            // before the cast because casting a float outside int's range is undefined. The upper
            // bound is exclusive since 2147483647 has no exact float form, whereas 2147483648 has.
            if (std::isfinite(*f) && std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
                return static_cast<int>(*f);
            }
        } else if (auto parsed = ParseNumber<int>(std::get<std::string>(*value))) {
            // A text must itself be written as an integer: "3" is read, but "3.0" is refused
            // although the float 3.0 is accepted above.
            return *parsed;
        }
    }
    LogUnreadable(key, value, "an integer");
    return 0;
}

// The text "1" counts as true and 2 as false; "true" is no integer, so it is logged and gives
// false.
bool RemoteTable::GetBool(RemoteKey key) const { return GetInt(key) == 1; }

float RemoteTable::GetFloat(RemoteKey key) const {
    const RemoteValue* value = Find(key);
    if (value) {
        if (const float* f = std::get_if<float>(value)) return *f;
        // Integers beyond 16777216 can lose their last digits here: 16777217 becomes 16777216.
        if (const int* i = std::get_if<int>(value)) return static_cast<float>(*i);
        if (auto parsed = ParseNumber<float>(std::get<std::string>(*value))) return *parsed;
    }
    LogUnreadable(key, value, "a number");
    return 0.0f;
}

std::optional<std::string> RemoteTable::GetString(RemoteKey key) const {
    const RemoteValue* value = Find(key);
    if (value) {
        if (const auto* s = std::get_if<std::string>(value)) return *s;
    }
    // No log line here: the JSON and list reads report the failure themselves, naming what they
    // expected.
    return std::nullopt;
}

nlohmann::json RemoteTable::GetJson(RemoteKey key) const {
    const std::optional<std::string> text = GetString(key);
    if (!text) {
        LogUnreadable(key, Find(key), "JSON");
        return nullptr;
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    // The valid text "null" also gives a null result, but without a log line.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Debug::LogError("RemoteCfg: " + ToName(key) + " is not valid JSON");
        return nullptr;
    }
    return parsed;
}

std::vector<int> RemoteTable::GetIntArray(RemoteKey key, char separator, std::vector<int> fallback) const {
    const std::optional<std::string> text = GetString(key);
    if (!text) {
        Debug::LogError("ex: " + ToName(key) + " is not a text");
        return fallback;
    }
    std::vector<int> numbers;
    for (std::string_view piece : Split(*text, separator)) {
        const auto n = ParseNumber<int>(piece);
        if (!n) {
            Debug::LogError("ex: " + ToName(key) + ": \"" + std::string(piece) + "\" is not an integer");
            // All or nothing: "2|x|5" returns the fallback, not a list holding the 2 already read.
            return fallback;
        }
        numbers.push_back(*n);
    }
    return numbers;
}

std::vector<float> RemoteTable::GetFloatArray(RemoteKey key, char separator) const {
    const std::optional<std::string> text = GetString(key);
    if (!text) {
        LogUnreadable(key, Find(key), "a list of numbers");
        return {};
    }
    std::vector<float> numbers;
    for (std::string_view piece : Split(*text, separator)) {
        const auto n = ParseNumber<float>(piece);
        if (!n) {
            LogUnreadable(key, Find(key), "a list of numbers");
            return {};
        }
        numbers.push_back(*n);
    }
    return numbers;
}

std::vector<std::string> RemoteTable::GetStringArray(RemoteKey key) const {
    const std::optional<std::string> text = GetString(key);
    // The ordered type keeps members as written, where plain nlohmann::json would sort them by
    // name. An absent text becomes null and a syntax error a discarded value, so the single object
    // test below catches both.
    const nlohmann::ordered_json parsed =
        text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json(nullptr);
    if (!parsed.is_object()) {
        LogUnreadable(key, Find(key), "a JSON object");
        return {};
    }
    std::vector<std::string> texts;
    for (const auto& [name, member] : parsed.items()) {
        // dump() would put quotes around a string, so strings are taken directly; a member 5
        // becomes "5".
        texts.push_back(member.is_string() ? member.get<std::string>() : member.dump());
    }
    return texts;
}
