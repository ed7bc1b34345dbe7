/*
 * Covers small helpers that share no state: the parabola used for arcs, folder queries, board ids
 * and Base64. The arc tests separate its two parts, the straight blend between the ends and the
 * height added on top.
 */
#include "core/MathParabola.h"
#include "core/Ultilities.h"

#include <gtest/gtest.h>

#include "platform/TempDir.h"

#include <filesystem>

namespace {

TEST(MathParabola, PeakIsHeightAboveTheMidpointAndEndsMeetTheLine) {
    const glm::vec3 a(0, 10, 0), b(20, 30, 100);
    const glm::vec3 mid = MathParabola::Parabola(a, b, 25.0f, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 10.0f);
    // The line's midpoint is (10 + 30) / 2 = 20, and the height comes on top of it, giving 45.
    EXPECT_FLOAT_EQ(mid.y, 20.0f + 25.0f);
    EXPECT_FLOAT_EQ(mid.z, 50.0f);
    EXPECT_EQ(MathParabola::Parabola(a, b, 25.0f, 0.0f), a);
    EXPECT_EQ(MathParabola::Parabola(a, b, 25.0f, 1.0f), b);
}

TEST(MathParabola, PastTheEndTheArcDipsBelowTheLineButTheBlendStaysClamped) {
    const glm::vec3 a(0, 0, 0), b(0, 0, 100);
    const glm::vec3 p = MathParabola::Parabola(a, b, 10.0f, 1.1f);
    // At 1.1 the blend stops at the end point, 100 and not 110, while the height term goes on and
    // turns negative.
    EXPECT_FLOAT_EQ(p.z, 100.0f);
    EXPECT_LT(p.y, 0.0f);
    const glm::vec2 q = MathParabola::Parabola(glm::vec2(0, 0), glm::vec2(10, 0), 4.0f, 0.5f);
    EXPECT_FLOAT_EQ(q.y, 4.0f);
}

TEST(Ultilities, ParentFolderAndReadableDirectories) {
    const enginetest::TempDir folder;
    const auto tmp = folder.path() / "child";
    std::filesystem::create_directories(tmp);
    EXPECT_EQ(Ultilities::GetParentFolder(tmp.string()), tmp.parent_path().string());
    // A trailing slash does not count as a level of its own.
    EXPECT_EQ(Ultilities::GetParentFolder(tmp.string() + "/"), tmp.parent_path().string());
    EXPECT_FALSE(Ultilities::GetParentFolder("/").has_value());
    EXPECT_FALSE(Ultilities::GetParentFolder("").has_value());
    EXPECT_TRUE(Ultilities::CanReadDirectory(tmp.parent_path().string()));
    EXPECT_FALSE(Ultilities::CanReadDirectory((tmp / "missing").string()));
    EXPECT_FALSE(Ultilities::GetAndroidExternalStoragePath().has_value());
}

TEST(Ultilities, BoardIdsAndBase64RoundTrip) {
    EXPECT_EQ(Ultilities::SongToBoardId("ode_to_joy.mp3"), "ode_to_joy");
    EXPECT_EQ(Ultilities::BoardToSongId("ode_to_joy"), "ode_to_joy.mp3");
    // The one id that is passed through without gaining .mp3.
    EXPECT_EQ(Ultilities::BoardToSongId("Total"), "Total");
    // The cases cover both padding lengths and none. The last works on UTF-8 bytes: its 5 letters
    // are 7 bytes, so 12 characters.
    const struct { const char* plain; const char* coded; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"Grüße", "R3LDvMOfZQ=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ultilities::Base64Encode(c.plain), c.coded);
        EXPECT_EQ(Ultilities::Base64Decode(c.coded), std::string(c.plain));
    }
    // In turn: padding cut short, too much padding, text after the padding, and a character
    // outside the alphabet.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Z!9v"}) EXPECT_FALSE(Ultilities::Base64Decode(bad)) << bad;
}

} // namespace
