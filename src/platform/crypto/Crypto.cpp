/*
 * Wraps OpenSSL's one-shot digest, its PBKDF2 and AES-256-CBC in calls that take spans and return
 * owned bytes. Both cipher directions share RunCipher, which makes a fresh context for each call,
 * so nothing carries over from one to the next. In the calls that return an optional, a refused
 * argument or a library failure comes back as nullopt and partial output is dropped.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::optional<std::vector<std::uint8_t>> RunCipher(std::span<const std::uint8_t> input,
                                                   std::span<const std::uint8_t> key,
                                                   std::span<const std::uint8_t> iv, bool encrypt) {
    // EVP takes bare pointers for the key and iv and reads as many bytes as the cipher implies, so
    // the sizes have to be checked here.
    if (key.size() != Crypto::AesKeySize || iv.size() != Crypto::AesBlockSize) return std::nullopt;
    // EVP counts in int; a larger input cannot be a chart anyway.
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - Crypto::AesBlockSize)
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    // Room for one extra block, since padding adds 1 to 16 bytes: 16 bytes of plaintext encrypt to
    // 32.
    std::vector<std::uint8_t> out(input.size() + Crypto::AesBlockSize);
    int written = 0;
    // Empty input skips the update; when encrypting, the final call still writes one full block of
    // padding.
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // When encrypting, this writes the padded last block: 20 bytes give 16 from the update and 16
    // here. When decrypting, it checks and strips the padding, so a failure discards what the
    // update already wrote.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
    return out;
}

} // namespace

std::array<std::uint8_t, Crypto::Sha256Size> Crypto::Sha256(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, Sha256Size> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

std::optional<std::vector<std::uint8_t>> Crypto::Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                                                std::span<const std::uint8_t> salt,
                                                                int iterations, std::size_t length) {
    // The library takes these lengths as int, so anything larger is refused before the casts below
    // could change its value.
    if (iterations < 1 || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        password.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        salt.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    std::vector<std::uint8_t> out(length);
    // OpenSSL wants a non-null pointer even for an empty password or salt.
    static constexpr unsigned char empty = 0;
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&empty)
                                        : reinterpret_cast<const char*>(password.data());
    const unsigned char* saltData = salt.empty() ? &empty : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> Crypto::Aes256CbcEncrypt(std::span<const std::uint8_t> plain,
                                                                  std::span<const std::uint8_t> key,
                                                                  std::span<const std::uint8_t> iv) {
    return RunCipher(plain, key, iv, true);
}

std::optional<std::vector<std::uint8_t>> Crypto::Aes256CbcDecrypt(std::span<const std::uint8_t> cipher,
                                                                  std::span<const std::uint8_t> key,
                                                                  std::span<const std::uint8_t> iv) {
    // Padded ciphertext is one or more whole blocks, so other lengths are refused before a context
    // is made.
    if (cipher.empty() || cipher.size() % AesBlockSize != 0) return std::nullopt;
    return RunCipher(cipher, key, iv, false);
}
