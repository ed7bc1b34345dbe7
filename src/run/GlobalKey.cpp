/*
 * Hands out the content password built into the program, as a view and as an owned copy, after
 * compile-time checks on its length and characters that stop the build when they fail.
 */
#include "run/GlobalKey.h"

#include "ContentKey.h"

namespace com::Norv::Content {

namespace {

constexpr bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

constexpr std::string_view Password = ContentKey::Password;
static_assert(Password.size() == 22, "the content password is 22 characters");
static_assert(IsPrintableAscii(Password), "the content password is printable ASCII");

} // namespace

const std::string_view GlobalKey::privateKey = Password;

std::string GlobalKey::GetMidiKey() {
    return std::string(privateKey);
}

} // namespace com::Norv::Content
