#pragma once
#include "data/RemoteKey.h"
#include "data/RemoteValue.h"
#include "data/ServerSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The built-in default of every configuration value, in key order. Addresses are made from the
// server settings; SongConfig, NoteEvent and SongEvent are packaged texts, read through the loader
// when the table is built (a missing text is logged and starts empty).
class RemoteDefaults {
public:
    using TextLoader = std::function<std::optional<std::string>(const std::string& name)>;

    static std::vector<std::pair<RemoteKey, RemoteValue>> Build(const ServerSettings& servers,
                                                               const TextLoader& loadText);
};
