#pragma once
#include <string>

#include <nlohmann/json.hpp>

// JSON written for the log, the status line and saved records. A text that is not UTF-8 (a song
// path from a downloaded table, a file name) would make nlohmann's dump throw, and a throw there
// would lose whatever the line was written for; such bytes come out as U+FFFD instead. One line,
// or with `indent` spaces a level for a file meant to be read.
template <class Json>
std::string JsonText(const Json& value, int indent = -1) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}
