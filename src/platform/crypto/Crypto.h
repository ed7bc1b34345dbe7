#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The few cryptographic primitives the content files need, on OpenSSL's libcrypto (EVP).
// Stateless; every call stands alone. Callers: the chart cipher and its tool.
class Crypto {
public:
    static constexpr std::size_t Sha256Size = 32;
    static constexpr std::size_t AesKeySize = 32;
    static constexpr std::size_t AesBlockSize = 16;

    static std::array<std::uint8_t, Sha256Size> Sha256(std::span<const std::uint8_t> data);

    // PBKDF2 with HMAC-SHA1. Nothing when the library refuses (zero iterations, zero length).
    static std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                                                   std::span<const std::uint8_t> salt,
                                                                   int iterations, std::size_t length);

    // AES-256 in CBC mode with PKCS#7 padding. Key is 32 bytes and iv 16; anything else gives nothing.
    static std::optional<std::vector<std::uint8_t>> Aes256CbcEncrypt(std::span<const std::uint8_t> plain,
                                                                     std::span<const std::uint8_t> key,
                                                                     std::span<const std::uint8_t> iv);
    // Nothing for a length that is zero or not a whole number of blocks, or for bad padding
    // (which is also what a wrong key usually shows as).
    static std::optional<std::vector<std::uint8_t>> Aes256CbcDecrypt(std::span<const std::uint8_t> cipher,
                                                                     std::span<const std::uint8_t> key,
                                                                     std::span<const std::uint8_t> iv);
};
