#pragma once
#include "data/RemoteDefaults.h"
#include "data/RemoteKey.h"
#include "data/RemoteValue.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The configuration values by key, with their typed reads. RemoteCfg owns the one the game uses
// (its RemoteDict) and answers its static getters from it; tests build tables directly.
// A read that cannot be answered in the asked type (a text that is no number, a number asked for
// as a JSON text) is logged and gives the empty value of that type; nothing throws.
class RemoteTable {
public:
    // Every key with its built-in default.
    static RemoteTable Build(const ServerSettings& servers, const RemoteDefaults::TextLoader& loadText);

    // Replaces each value by the preference prefix + key name when one of the value's own type
    // exists (PlayerPrefs); a preference of another type is ignored. Writes nothing.
    void LoadFromPrefs(const std::string& prefix);

    // The value itself; nullptr for a key the table does not hold.
    const RemoteValue* Find(RemoteKey key) const;
    const std::map<RemoteKey, RemoteValue>& Values() const { return values_; }

    // The value's text read as a 32-bit integer (an integral float reads as that number).
    int GetInt(RemoteKey key) const;
    // True only when GetInt gives 1.
    bool GetBool(RemoteKey key) const;
    // The value's text read as a float, "." as the decimal point.
    float GetFloat(RemoteKey key) const;
    // The text of a text value; empty (null) for a numeric one.
    std::optional<std::string> GetString(RemoteKey key) const;
    // The text value read as JSON; a null JSON value when it is no text or does not parse.
    nlohmann::json GetJson(RemoteKey key) const;
    // The text split at `separator`, each piece an integer; `fallback` (and "ex: " + the error in
    // the log) when any piece fails or the value is no text.
    std::vector<int> GetIntArray(RemoteKey key, char separator, std::vector<int> fallback) const;
    // The text split at `separator`, each piece a float; empty (and a log line) when any piece fails.
    std::vector<float> GetFloatArray(RemoteKey key, char separator) const;
    // The text read as a JSON object: the text of each member's value, in the object's order.
    std::vector<std::string> GetStringArray(RemoteKey key) const;

private:
    std::map<RemoteKey, RemoteValue> values_;
};
