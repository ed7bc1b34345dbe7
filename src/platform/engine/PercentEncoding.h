#pragma once
#include <string>
#include <string_view>

// A path for a URL (a file:// address, an SQLite URI): every byte but ASCII letters, digits and
// "/-_.~" percent-encoded with upper-case hex digits.
std::string PercentEncodePath(std::string_view path);
