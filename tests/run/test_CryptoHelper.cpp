/*
 * Checks CryptoHelper's content enciphering against a known answer, by round trips, and with
 * damaged input and a wrong key. The known answer holds for one password and salt, so that test
 * first asks IsDefaultKey and skips itself in a build with another key. The other tests compare
 * CryptoHelper with itself and work with whatever key is built in.
 */
#include "ContentKey.h"
#include "platform/crypto/Crypto.h"
#include "run/ContentError.h"
#include "run/CryptoHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Content::CryptoHelper;
using Bytes = std::vector<std::uint8_t>;

// Turns two digits into one byte, so "5aed" gives 0x5a, 0xed. An odd last digit is dropped.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// True when both the salt and the SHA-256 digest of the password match, since a change in either
// gives other cipher bytes.
bool IsDefaultKey() {
    const auto digest = Crypto::Sha256(Text(ContentKey::Password));
    return std::string_view(ContentKey::SaltHex) == "5a17c3e90b4d2f68" &&
           Bytes(digest.begin(), digest.end()) ==
               Hex("0d938babdda0a17cc341f2d881b064218aaef12f2ae20a1095eb65dc86908705");
}

// Enciphered independently with the openssl command line (PBKDF2-SHA1, 1000 rounds, 48 bytes: key then IV).
TEST(CryptoHelper, MatchesAnIndependentEncipheringWithTheDefaultKey) {
    if (!IsDefaultKey()) GTEST_SKIP() << "this build has its own content key";
    // 32 bytes, a whole number of blocks, yet the cipher has 48: padding adds a full block.
    const Bytes plain = Text("Songroad chart known-answer test");
    const Bytes cipher = Hex("5aedcd7e8969902e81bd65c4fc70670d2bdd0f0e602dabcb69117095b6877166"
                             "a0d142e99a7b3151250fd1a59d317091");
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(plain), cipher);
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(cipher), plain);
}

TEST(CryptoHelper, RoundTripsAnyLength) {
    // Sizes on both sides of a block edge: 15 bytes give 16, while 16 and 17 give 32. Empty input
    // still gives one block.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 4096u}) {
        Bytes plain(size);
        for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 31 + 7);
        const Bytes cipher = CryptoHelper::EnCryptContentFile(plain);
        EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(CryptoHelper::DeCryptContentFile(cipher), plain) << size;
    }
}

TEST(CryptoHelper, DamagedFilesRaiseWithoutShowingTheKey) {
    // 35 bytes become 48, so the cases below have 47, 49, 100 and 0 bytes. None is a positive
    // multiple of 16, so the failure does not depend on how the padding happens to decipher.
    const Bytes cipher = CryptoHelper::EnCryptContentFile(Text("MThd and some more bytes of a chart"));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte short", Bytes(cipher.begin(), cipher.end() - 1)},
        {"one byte long", [&] { Bytes b = cipher; b.push_back(0); return b; }()},
        {"not a multiple of 16", Bytes(100, 0x41)},
    };
    for (const auto& c : cases) {
        try {
            CryptoHelper::DeCryptContentFile(c.bytes);
            ADD_FAILURE() << c.name << " was deciphered";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The message may reach a log, so it must contain neither the password nor the salt.
            EXPECT_EQ(what.find(ContentKey::Password), std::string::npos) << c.name;
            EXPECT_EQ(what.find(ContentKey::SaltHex), std::string::npos) << c.name;
        }
    }
}

TEST(CryptoHelper, AnotherPasswordDoesNotGiveThePlaintextBack) {
    const Bytes plain = Text("a chart that only the right key opens");
    const auto rightPassword = Crypto::Sha256(Text(ContentKey::Password));
    const Bytes cipher = CryptoHelper::AES_Encrypt(plain, rightPassword);
    // Shows first that the right key restores the text, so that a failure below comes from the key
    // and not from a broken cipher.
    EXPECT_EQ(CryptoHelper::AES_Decrypt(cipher, rightPassword), plain);
    const auto wrongPassword = Crypto::Sha256(Text("another password entirely"));
    // A wrong key nearly always shows as bad padding; when the padding happens to look valid the bytes are still wrong.
    try {
        EXPECT_NE(CryptoHelper::AES_Decrypt(cipher, wrongPassword), plain);
    } catch (const ContentError&) {
    }
}

} // namespace
