#pragma once
#include <stdexcept>
#include <string>

namespace com::Norv::Content {

// Raised when a chart cannot be deciphered or read. The chart routines let it reach their caller;
// the song loader catches it and treats the chart as unreadable. The text never holds key material.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace com::Norv::Content
