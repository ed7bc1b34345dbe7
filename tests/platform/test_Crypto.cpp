/*
 * Checks SHA-256, PBKDF2-HMAC-SHA1 and AES-256-CBC against published answers, then checks which
 * inputs are refused. Hex and Text turn literals into the byte vectors that the Crypto functions
 * take and that results are compared with. The key derivation and the cipher return an optional,
 * so a refusal is an empty optional and not an exception or an empty result.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads two digits at a time, so "0c60" becomes the bytes 0x0c and 0x60. A lone digit at the end
// is ignored, and a pair that does not start as a hex number makes std::stoi throw.
std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<std::uint8_t> Text(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Crypto, Sha256KnownAnswers) {
    // The third message is 56 bytes long: with the end marker and the 8-byte length it needs 65
    // bytes, so padding spills into a second 64-byte block.
    const struct {
        std::string_view message, digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        const auto digest = Crypto::Sha256(Text(c.message));
        EXPECT_EQ(std::vector<std::uint8_t>(digest.begin(), digest.end()), Hex(c.digest)) << c.message;
    }
}

// RFC 6070 vectors.
TEST(Crypto, Pbkdf2HmacSha1KnownAnswers) {
    const struct {
        // Views keep an explicit length, which lets the last case carry a zero byte inside its
        // password and salt.
        std::string_view password, salt;
        int iterations;
        std::string_view derived;
    } cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        const auto expected = Hex(c.derived);
        // The expected value sets the length asked for. SHA-1 yields 20 bytes a block, so the
        // 25-byte case needs a second block cut short, and the 16-byte case cuts the first.
        const auto derived = Crypto::Pbkdf2HmacSha1(Text(c.password), Text(c.salt), c.iterations, expected.size());
        ASSERT_TRUE(derived.has_value());
        EXPECT_EQ(*derived, expected) << c.password << " x" << c.iterations;
    }
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1(Text("p"), Text("s"), 0, 20).has_value());
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1(Text("p"), Text("s"), 1, 0).has_value());
}

// NIST SP 800-38A, F.2.5 / F.2.6 (CBC-AES256); PKCS#7 adds one whole block of padding to these 64 bytes.
TEST(Crypto, Aes256CbcKnownAnswerAndPadding) {
    const auto key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                           "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const auto cipher = Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    const auto encrypted = Crypto::Aes256CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(encrypted.has_value());
    // 64 bytes of text plus the padding block make 80. This stops the test on a wrong size, before
    // the slice below reads the first 64 bytes.
    ASSERT_EQ(encrypted->size(), plain.size() + 16);
    EXPECT_EQ(std::vector<std::uint8_t>(encrypted->begin(), encrypted->begin() + 64), cipher);

    const auto decrypted = Crypto::Aes256CbcDecrypt(*encrypted, key, iv);
    ASSERT_TRUE(decrypted.has_value());
    EXPECT_EQ(*decrypted, plain);
    // The bare vector has no valid padding block at its end.
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(cipher, key, iv).has_value());
}

TEST(Crypto, Aes256CbcRefusesBadInput) {
    const std::vector<std::uint8_t> key(32, 7), iv(16, 9);
    const auto cipher = Crypto::Aes256CbcEncrypt(Text("hello"), key, iv);
    ASSERT_TRUE(cipher.has_value());
    // Five bytes of text are padded with eleven more to fill one block.
    EXPECT_EQ(cipher->size(), 16u);
    EXPECT_EQ(*Crypto::Aes256CbcDecrypt(*cipher, key, iv), Text("hello"));

    const auto empty = Crypto::Aes256CbcEncrypt({}, key, iv);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->size(), 16u);
    // An empty plaintext comes back as a present but empty vector, which differs from the empty
    // optional of a refusal.
    EXPECT_TRUE(Crypto::Aes256CbcDecrypt(*empty, key, iv)->empty());

    std::vector<std::uint8_t> truncated(cipher->begin(), cipher->begin() + 15);
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(truncated, key, iv).has_value());
    // Even an empty plaintext encrypts to 16 bytes, so a ciphertext of no bytes cannot be valid.
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt({}, key, iv).has_value());
    // AES-256 needs exactly 32 bytes of key and CBC a 16-byte initialisation vector; both checks
    // fall one byte short.
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(*cipher, std::vector<std::uint8_t>(31, 7), iv).has_value());
    EXPECT_FALSE(Crypto::Aes256CbcEncrypt(Text("x"), key, std::vector<std::uint8_t>(15, 9)).has_value());
}

} // namespace
