/*
 * Works on bytes, not characters: a multi-byte UTF-8 character becomes several escapes, and a
 * percent sign already in the path is encoded again.
 */
#include "platform/engine/PercentEncoding.h"

std::string PercentEncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        // Unsigned keeps the table index in 0 to 15: 0xE9 gives 14 and 9, so %E9.
        const auto u = static_cast<unsigned char>(c);
        const bool safe = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' ||
                          u == '-' || u == '_' || u == '.' || u == '~';
        if (safe) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}
