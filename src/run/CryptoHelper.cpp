/*
 * Enciphers and deciphers whole buffers, computing key and IV afresh from the password on each
 * call. The content entry points hash the password from GlobalKey and hand it to AES_Decrypt or
 * AES_Encrypt. Both of these go through Derive, so they share salt, iteration count and key
 * layout, and one undoes the other. The salt is parsed from its hex text at compile time.
 */
#include "run/CryptoHelper.h"

#include "ContentKey.h"
#include "platform/crypto/Crypto.h"
#include "run/ContentError.h"
#include "run/GlobalKey.h"

#include <string>
#include <string_view>

namespace com::Norv::Content {

namespace {

// Gives 11 for 'b' or 'B', and -1 for a character that is no hex digit, which is what IsHex tests
// for.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool IsHex(std::string_view text) {
    for (char c : text)
        if (HexDigit(c) < 0) return false;
    return true;
}

constexpr std::string_view SaltHex = ContentKey::SaltHex;
// These two checks let ParseSalt index the text and combine digits without testing: a shorter text
// would be read past its end, and a -1 would end up in a byte.
static_assert(SaltHex.size() == 2 * CryptoHelper::SaltSize, "the content salt is 8 bytes in 16 hex digits");
static_assert(IsHex(SaltHex), "the content salt is written in hex digits");

constexpr std::array<std::uint8_t, CryptoHelper::SaltSize> ParseSalt() {
    std::array<std::uint8_t, CryptoHelper::SaltSize> salt{};
    // Two digits make one byte, high digit first: "3f" gives 3 * 16 + 15 = 63.
    for (std::size_t i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<std::uint8_t>(HexDigit(SaltHex[2 * i]) * 16 + HexDigit(SaltHex[2 * i + 1]));
    return salt;
}

constexpr std::array<std::uint8_t, CryptoHelper::SaltSize> Salt = ParseSalt();

struct KeyAndIv {
    std::vector<std::uint8_t> bytes; // key in 0-31, IV in 32-47
    // Both spans point into bytes, so the KeyAndIv must outlive their use; callers keep it in a
    // local.
    std::span<const std::uint8_t> Key() const { return std::span(bytes).first(Crypto::AesKeySize); }
    std::span<const std::uint8_t> Iv() const { return std::span(bytes).subspan(Crypto::AesKeySize, Crypto::AesBlockSize); }
};

// One derivation yields 48 bytes, cut into key and IV. Changing the salt, the iteration count or
// the cut makes existing content files undecipherable.
KeyAndIv Derive(std::span<const std::uint8_t> passwordBytes) {
    auto derived = Crypto::Pbkdf2HmacSha1(passwordBytes, Salt, CryptoHelper::Iterations,
                                          Crypto::AesKeySize + Crypto::AesBlockSize);
    if (!derived) throw ContentError("content key derivation failed");
    return {std::move(*derived)};
}

} // namespace

std::array<std::uint8_t, 32> CryptoHelper::ContentPassword() {
    const std::string password = GlobalKey::GetMidiKey();
    return Crypto::Sha256(std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()));
}

std::vector<std::uint8_t> CryptoHelper::DeCryptContentFile(std::span<const std::uint8_t> bytes) {
    const auto password = ContentPassword();
    return AES_Decrypt(bytes, password);
}

std::vector<std::uint8_t> CryptoHelper::AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                    std::span<const std::uint8_t> passwordBytes) {
    if (bytesToBeDecrypted.empty()) throw ContentError("cannot decipher an empty content file");
    // CBC works on whole blocks: 32 bytes pass, 33 are refused before the derivation is run.
    if (bytesToBeDecrypted.size() % Crypto::AesBlockSize != 0)
        throw ContentError("cannot decipher: length " + std::to_string(bytesToBeDecrypted.size()) +
                           " is not a multiple of 16");
    const KeyAndIv derived = Derive(passwordBytes);
    auto plain = Crypto::Aes256CbcDecrypt(bytesToBeDecrypted, derived.Key(), derived.Iv());
    if (!plain) throw ContentError("cannot decipher: wrong key or damaged file (bad padding)");
    return std::move(*plain);
}

std::vector<std::uint8_t> CryptoHelper::EnCryptContentFile(std::span<const std::uint8_t> bytes) {
    const auto password = ContentPassword();
    return AES_Encrypt(bytes, password);
}

// Input of any length will do, as padding fills the last block: 0 bytes become 16, and 16 become
// 32.
std::vector<std::uint8_t> CryptoHelper::AES_Encrypt(std::span<const std::uint8_t> bytesToBeEncrypted,
                                                    std::span<const std::uint8_t> passwordBytes) {
    const KeyAndIv derived = Derive(passwordBytes);
    auto cipher = Crypto::Aes256CbcEncrypt(bytesToBeEncrypted, derived.Key(), derived.Iv());
    if (!cipher) throw ContentError("cannot encipher the content");
    return std::move(*cipher);
}

} // namespace com::Norv::Content
