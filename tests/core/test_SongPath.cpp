/*
 * Settles which song paths are accepted and how they become file locations. IsValid and Problem
 * are run over one table and must agree, and FileIn and Stem are shown to give nothing usable for
 * a name that fails those rules. Since such names end up in file paths, each refused form here is
 * one that must not reach the disk.
 */
#include "core/SongPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length limit is 128 bytes with the ending: 124 + 4 passes, 125 + 4 does not.
TEST(SongPath, OnlyASinglePlainFileNameEndingInMp3Passes) {
    const struct {
        // A std::string and not a char pointer, so the case with an embedded zero byte keeps all 9
        // bytes.
        std::string path;
        bool valid;
    } cases[] = {
        {"fur_elise.mp3", true},
        {"Song With Spaces.mp3", true},
        {"a.b.mp3", true},
        {std::string(124, 'x') + ".mp3", true},
        {std::string(125, 'x') + ".mp3", false},
        {"", false},
        {".mp3", false},
        {"song.MP3", false},
        {"song.bin", false},
        {"song.mp3.bin", false},
        {"../song.mp3", false},
        {"..mp3", false},
        {"a..b.mp3", false},
        {"Songs/song.mp3", false},
        {"/etc/passwd.mp3", false},
        {"..\\song.mp3", false},
        {"dir\\song.mp3", false},
        {"song\n.mp3", false},
        {std::string("so\0ng.mp3", 9), false},
        {"so\x7fng.mp3", false},
        {"a,b.mp3", false},
        {"a|b.mp3", false},
        // Downloaded tables may hold any bytes; a name must be UTF-8 text to pass.
        {"F\xc3\xbcr Elise.mp3", true},
        {"\xe5\xa4\x9c\xe6\x9b\xb2.mp3", true},
        {"\xf0\x9f\x8e\xb5.mp3", true},
        {"\xff.mp3", false},
        {"F\xfcr Elise.mp3", false},        // Latin-1
        {"\xc3.mp3", false},                // cut short
        {"\xc0\xaf.mp3", false},            // overlong "/"
        {"\xed\xa0\x80.mp3", false},        // a surrogate
        {"\xf4\x90\x80\x80.mp3", false},    // past U+10FFFF
        {"\xe5\xa4.mp3", false},            // cut short before ".mp3"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SongPath::IsValid(c.path), c.valid) << '"' << c.path << '"';
        EXPECT_EQ(SongPath::Problem(c.path).empty(), c.valid) << '"' << c.path << '"';
    }
}

TEST(SongPath, FilesAreJoinedUnderSongsWithOneSlash) {
    EXPECT_EQ(SongPath::FileIn("/data", "fur_elise.mp3", ".mp3"), "/data/Songs/fur_elise.mp3");
    // The given ending replaces .mp3, and a slash already on the folder is not doubled.
    EXPECT_EQ(SongPath::FileIn("/data/", "fur_elise.mp3", ".bin"), "/data/Songs/fur_elise.bin");
    EXPECT_EQ(SongPath::FileIn("/data", "../fur_elise.mp3", ".bin"), std::nullopt);
    // Only the final .mp3 is cut; an earlier dot stays.
    EXPECT_EQ(SongPath::Stem("a.b.mp3"), "a.b");
    EXPECT_EQ(SongPath::Stem("x/y.mp3"), "");
}

} // namespace
