#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace com::Norv::Content {

// Deciphers (and, for our chart tool, enciphers) content files: the whole file is one AES-256-CBC
// ciphertext with PKCS#7 padding, keyed by PBKDF2-HMAC-SHA1 over the SHA-256 of the content password
// with a fixed salt. Failures raise ContentError to the caller; nothing is caught here.
// Callers: NoteGeneration, the chart tool.
class CryptoHelper {
public:
    static constexpr int Iterations = 1000;
    static constexpr std::size_t SaltSize = 8;

    static std::vector<std::uint8_t> DeCryptContentFile(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                 std::span<const std::uint8_t> passwordBytes);

    // The way back, for making content files.
    static std::vector<std::uint8_t> EnCryptContentFile(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> AES_Encrypt(std::span<const std::uint8_t> bytesToBeEncrypted,
                                                 std::span<const std::uint8_t> passwordBytes);

private:
    static std::array<std::uint8_t, 32> ContentPassword();
};

} // namespace com::Norv::Content
