#pragma once
#include <string>
#include <string_view>

namespace com::Norv::Content {

// Holds the password of the content files. It is a build constant (cmake/ContentKey.cmake) and is
// never written to a file, a preference or the log. Called by CryptoHelper.
class GlobalKey {
public:
    static const std::string_view privateKey;

    static std::string GetMidiKey();
};

} // namespace com::Norv::Content
