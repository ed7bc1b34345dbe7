/*
 * Checks how a song is read from a row of 23 cells, written back as a line, vetted for the
 * catalogue and copied. Every test starts from the good row in BaseRow and changes one thing, so a
 * failure points at that cell or field. Some unreadable cells fall back to defaults, alone or with
 * their whole group, while others make FromCells return nothing.
 */
#include "core/SaveText.h"
#include "core/Song.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Returns a new vector each time, so callers may alter cells freely. The comma ending the first
// literal line separates HOT from the date once the two literals are joined.
std::vector<std::string> BaseRow() {
    return SaveText::Split(
        "3,fur_elise.mp3,Fur Elise,500,GOLD,40,50,60,2,normal,80.5,4,2,10,20,30,1000,5000,500,1,HOT,"
        "2027-01-01T00:00:00Z,ode_to_joy.mp3",
        ',');
}

TEST(Song, AFullRowFillsEveryFieldAndWritesBackTheSameLine) {
    const auto song = Song::FromCells(BaseRow());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Level, 3);
    EXPECT_EQ(song->Path, "fur_elise.mp3");
    EXPECT_EQ(song->Name, "Fur Elise");
    EXPECT_EQ(song->Price, 500);
    EXPECT_EQ(song->PriceType, Currency::GOLD);
    // No cell holds the velocity, so this is the value a song has without one.
    EXPECT_EQ(song->Velocity, 1.0f);
    EXPECT_EQ(song->BoxPercent1, 40);
    EXPECT_EQ(song->BoxPercent3, 60);
    EXPECT_EQ(song->MaxBox, 2);
    EXPECT_EQ(song->Difficulty, "NORMAL");
    EXPECT_EQ(song->Volume, 80.5f);
    EXPECT_EQ(song->Theme, 4);
    EXPECT_EQ(song->Version, 2);
    EXPECT_EQ(song->StarBonus2, 20);
    EXPECT_EQ(song->MaxChallenge, 5000);
    EXPECT_EQ(song->ChallengeStep, 500);
    EXPECT_TRUE(song->TryPlay);
    EXPECT_EQ(song->Label, "HOT");
    EXPECT_EQ(song->LabelEnd, "2027-01-01T00:00:00Z");
    EXPECT_EQ(song->SongUnlock, "ode_to_joy.mp3");
    auto written = BaseRow();
    // The row says "normal" in cell 9, but reading turns the difficulty into capitals, and that is
    // what gets written.
    written[9] = "NORMAL";
    EXPECT_EQ(song->ToCsvLine(), SaveText::Join(written, ','));
    EXPECT_EQ(SaveText::Split(Song::CsvHeader, ',').size(), Song::CellCount);
}

TEST(Song, UnreadableCellsFallBackByGroupOrFailTheRow) {
    struct Case {
        const char* what;
        // Zero-based index into BaseRow: 4 is the price type, 19 the try-play flag.
        int cell;
        const char* text;
        std::function<void(const Song&)> check;  // empty: the row fails
    };
    const Case cases[] = {
        {"level that is no number", 0, "abc", [](const Song& s) { EXPECT_EQ(s.Level, -1); }},
        {"theme that is no number", 11, "x", [](const Song& s) { EXPECT_EQ(s.Theme, 1); }},
        {"one box cell", 6, "x",
         [](const Song& s) {
             // Only cell 6 was spoiled, yet the readable 40, 60 and box limit 2 are dropped as
             // well: the four box cells stand or fall together.
             EXPECT_EQ(s.BoxPercent1, 0);
             EXPECT_EQ(s.BoxPercent2, 0);
             EXPECT_EQ(s.BoxPercent3, 0);
             EXPECT_EQ(s.MaxBox, 0);
         }},
        {"one star bonus", 14, "",
         [](const Song& s) {
             EXPECT_EQ(s.StarBonus1, 0);
             EXPECT_EQ(s.StarBonus3, 0);
         }},
        {"one challenge cell", 17, "x",
         [](const Song& s) {
             // Cells 16 to 19 form one group, so a bad maximum also clears the try-play flag,
             // whose own cell reads 1.
             EXPECT_EQ(s.MinChallenge, 0);
             EXPECT_EQ(s.MaxChallenge, 0);
             EXPECT_EQ(s.ChallengeStep, 0);
             EXPECT_FALSE(s.TryPlay);
         }},
        {"try-play 2", 19, "2", [](const Song& s) { EXPECT_FALSE(s.TryPlay); }},
        {"try-play that is no number", 19, "yes",
         [](const Song& s) {
             EXPECT_FALSE(s.TryPlay);
             // The group works in the other direction too: a flag that is no number clears the
             // challenge values. A 2 is a number, merely not 1.
             EXPECT_EQ(s.MinChallenge, 0);
         }},
        {"price type by number with spaces", 4, " 2 ", [](const Song& s) { EXPECT_EQ(s.PriceType, Currency::DIAMOND); }},
        {"volume with a point", 10, "0.25", [](const Song& s) { EXPECT_EQ(s.Volume, 0.25f); }},
        {"price that is no number", 3, "cheap", nullptr},
        {"unknown price type", 4, "GOLDEN", nullptr},
        {"volume that is no number", 10, "loud", nullptr},
        {"version that is no number", 12, "v2", nullptr},
    };
    for (const Case& c : cases) {
        auto cells = BaseRow();
        cells[static_cast<std::size_t>(c.cell)] = c.text;
        std::string error;
        const auto song = Song::FromCells(cells, &error);
        // A case without a check must fail, and must say why in the error text.
        if (!c.check) {
            EXPECT_FALSE(song) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        } else {
            ASSERT_TRUE(song) << c.what << ": " << error;
            c.check(*song);
        }
    }
    // 22 cells instead of 23. The error pointer is left out here, as it is optional.
    auto shortRow = BaseRow();
    shortRow.pop_back();
    EXPECT_FALSE(Song::FromCells(shortRow));
}

TEST(Song, TheCatalogueRefusesPathsThatCannotNameASongFileAndNamesThatSplitRecords) {
    Song song = *Song::FromCells(BaseRow());
    // An empty refusal means the song is accepted.
    EXPECT_EQ(song.Refusal(), "");
    // Ends in .mp3 like a good name but climbs out of its folder.
    song.Path = "../../PlayerPrefs.sqlite.mp3";
    EXPECT_NE(song.Refusal(), "");
    // The good path is put back so that only the name can cause the next refusal.
    song.Path = "fur_elise.mp3";
    song.Name = "Fur|Elise";
    EXPECT_NE(song.Refusal(), "");
}

TEST(Song, ACatalogueCopyDropsTheContentPathOnly) {
    Song song = *Song::FromCells(BaseRow());
    song.ContentPath = "/sdcard/x.mp3";
    const Song copy = song.CatalogueCopy();
    // The CSV line does not carry the content path, so it needs its own check; the line comparison
    // covers the other cells.
    EXPECT_EQ(copy.ContentPath, "");
    EXPECT_EQ(copy.ToCsvLine(), song.ToCsvLine());
}

} // namespace
