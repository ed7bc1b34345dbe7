/*
 * Checks how achievement rows are read, how a raised counter reaches them and when notices appear.
 * The fixture writes a small table to the data folder and loads it through the player data. From
 * there SetInt stores a counter, rows whose target is met go into UnlockedAchievement and the
 * needShowAchievement queue, and an engine frame passes the queue on to ShowAchievementNotice,
 * which the tests record in notices_. A notice therefore needs SetCanShow(true), no other notice
 * showing, and a frame.
 */
#include "data/DataTestSupport.h"

#include "data/TableFile.h"

#include <filesystem>
#include <set>

namespace {

using datatest::DataTest;
using datatest::ReadFile;

// Rows 1 and 2 watch the same counter with the higher target first, so one raise can pass both.
// Row 3 has spaces around its counter name, and row 4 gives its counter as the number 2, which
// reads as SHARE_SONG.
const char* const kTable =
    "Id,Name,Condition,ConditionValue,EarnType,Earn\n"
    "1,Ten plays,PLAY_COUNT,10,GOLD,50\n"
    "2,Five plays,PLAY_COUNT,5,GOLD,20\n"
    "3,Hundred plays, PLAY_COUNT ,100,DIAMOND,5\n"
    "4,First share,2,1,GOLD,10\n";

class AchievementDataTest : public DataTest {
protected:
    // The table must be in the data folder before LoadAllValue, which fills
    // GSetting::ListAchievement from it.
    void SetUp() override {
        DataTest::SetUp();
        WriteDataFile("achievementconfig.csv", kTable);
        player_->LoadAllValue();
        DataLinks::ShowAchievementNotice = [this](const Achievement* single) {
            notices_.push_back(single ? single->Id : 0);
        };
    }
    std::vector<int> notices_;  // 0 for the general notice
};

TEST_F(AchievementDataTest, RowsReadNamesOrNumbersWithSpacesAround) {
    ASSERT_EQ(GSetting::ListAchievement.size(), 4u);
    const Achievement& ten = GSetting::ListAchievement[0];
    EXPECT_EQ(ten.Id, 1);
    EXPECT_EQ(ten.Condition, AchievementType::PLAY_COUNT);
    EXPECT_EQ(ten.ConditionValue, 10);
    EXPECT_EQ(ten.EarnType, Currency::GOLD);
    EXPECT_EQ(ten.Earn, 50);
    EXPECT_EQ(GSetting::ListAchievement[2].Condition, AchievementType::PLAY_COUNT);
    EXPECT_EQ(GSetting::ListAchievement[3].Condition, AchievementType::SHARE_SONG);
}

// Each text breaks one thing: a counter name that does not exist, a row without its last cell, a
// target that is not a number. One bad row drops the table, and the file on disk is overwritten as
// well.
TEST_F(AchievementDataTest, AnUnreadableTableIsReplacedByThePackagedDefault) {
    for (const char* bad : {"Id,Name\n1,x,NO_SUCH_COUNTER,1,GOLD,1\n", "Id,Name\n1,x,PLAY_COUNT,1,GOLD\n",
                            "Id,Name\n1,x,PLAY_COUNT,ten,GOLD,1\n"}) {
        WriteDataFile("achievementconfig.csv", bad);
        achievements_->LoadData();
        EXPECT_EQ(ReadFile(DataFile("achievementconfig.csv")),
                  ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/assets/achievementconfig_coins.csv"))
            << bad;
        EXPECT_EQ(GSetting::ListAchievement.size(), 23u) << bad;
    }
}

// The value 4 is below the lowest target, 5, so nothing is queued; the jump to 12 then passes 5
// and 10 in one call.
TEST_F(AchievementDataTest, ACounterIsSavedAtOnceAndReachesEachRowOnce) {
    achievements_->SetCanShow(true);
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 4);
    EXPECT_TRUE(achievements_->needShowAchievement.empty());
    // Past two targets at once: both are reached, and the notice takes the general form.
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 12);
    // Ids are recorded in table order, not by target: row 1 needs 10 and row 2 needs 5, yet 1
    // comes first.
    EXPECT_EQ(player_->UnlockedAchievement, (std::vector<int>{1, 2}));
    EXPECT_EQ(achievements_->needShowAchievement.size(), 2u);
    engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(notices_, std::vector<int>{0});
    EXPECT_TRUE(achievements_->needShowAchievement.empty());
    EXPECT_TRUE(achievements_->isShowing);

    // Raising it further reaches nothing already reached.
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 50);
    // Row 3 stays out too, because 50 is still short of its target of 100.
    EXPECT_TRUE(achievements_->needShowAchievement.empty());
    ReopenStore();
    EXPECT_EQ(PlayerPrefs::GetInt("achi-PLAY_COUNT"), 50);
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedAchievement"), "1|2");
}

TEST_F(AchievementDataTest, NoticesWaitWhileTheScreenForbidsThemAndComeOneAtATime) {
    achievements_->SetCanShow(false);
    // Row 4 is reached while notices are forbidden, so it has to stay queued through the next
    // frame instead of being lost.
    AchievementData::SetInt(AchievementType::SHARE_SONG, 1);
    engine_.Frame(1.0 / 60.0);
    EXPECT_TRUE(notices_.empty());
    achievements_->SetCanShow(true);
    engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(notices_, std::vector<int>{4});
    // While a notice shows, the next waits until it has hidden.
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 5);
    engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(notices_.size(), 1u);
    // Clearing isShowing by hand takes the place of the notice hiding; row 2, queued since the
    // counter reached 5, goes out on the next frame.
    achievements_->isShowing = false;
    engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(notices_, (std::vector<int>{4, 2}));
}

// REVIVE has a stored key and takes its value, 7. GET_SCORE has none, so Load must leave the 3 in
// memory and not reset it to 0.
TEST_F(AchievementDataTest, CountersLoadFromTheirKeysAndABackupRestoresThem) {
    PlayerPrefs::SetInt("achi-REVIVE", 7);
    PlayerPrefs::DeleteKey("achi-GET_SCORE");
    achievements_->allAchievement[AchievementType::GET_SCORE] = 3;
    achievements_->Load();
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), 7);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::GET_SCORE), 3);

    const std::string backup = achievements_->ToJson();
    EXPECT_NE(backup.find(R"({"type":"REVIVE","value":"7"})"), std::string::npos);
    // Zeroing the counter first makes the restore visible both in memory and in the store.
    AchievementData::SetInt(AchievementType::REVIVE, 0);
    achievements_->FromJson(backup);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("achi-REVIVE"), 7);
    EXPECT_EQ(Logged("Achievement Count: 27"), 1);
}

TEST_F(AchievementDataTest, StartingAndFinishingASongReportTheSelectedSong) {
    GSetting::ListSong = {Song{}, Song{}};
    GSetting::ListSong[1].Path = "b.mp3";
    GSetting::SelectedId = 1;
    std::vector<std::string> events;
    DataLinks::SongStart = [&](const Song& s) { events.push_back("start " + s.Path); };
    DataLinks::SongEnd = [&](const Song& s) { events.push_back("end " + s.Path); };
    AchievementData::SetInt(AchievementType::SONG_START, 1);
    AchievementData::SetInt(AchievementType::SONG_END, 1);
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 1);
    // Index 5 lies past the two-song list, so the counter is raised without any song being
    // reported.
    GSetting::SelectedId = 5;
    AchievementData::SetInt(AchievementType::SONG_END, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start b.mp3", "end b.mp3"}));
}

TEST_F(AchievementDataTest, ThePackagedTablesWatchEveryCounterAPlayerRaises) {
    for (const char* name : {"achievementconfig", "achievementconfig_coins"}) {
        std::set<AchievementType> watched;
        for (const auto& cells : TableFile::TextRows(*Resources::LoadText(name))) {
            const auto row = Achievement::FromCells(cells);
            ASSERT_TRUE(row) << name;
            watched.insert(row->Condition);
            EXPECT_GT(row->Earn, 0);
            if (std::string(name).ends_with("_coins")) {
                EXPECT_NE(row->EarnType, Currency::DIAMOND);
            }
        }
        // A counter missing from a table could be raised in play without ever earning anything, so
        // both tables must watch each of these.
        for (AchievementType raised :
             {AchievementType::SHARE_SONG, AchievementType::GET_SCORE, AchievementType::THREE_STAR,
              AchievementType::TOTAL_STAR, AchievementType::OPEN_MYSTERY, AchievementType::COLLECT_GOLD,
              AchievementType::UNLOCK_SONG_BY_GOLD, AchievementType::UNLOCK_SONG_BY_ADS, AchievementType::BUY_BALL,
              AchievementType::BUY_ROAD, AchievementType::REVIVE, AchievementType::TWO_STAR_JINGLE_BELL,
              AchievementType::THREE_STAR_JINGLE_BELL, AchievementType::PLAY_SONG_COUNT, AchievementType::SONG_END,
              AchievementType::PLAY_COUNT, AchievementType::LOGIN_DAY}) {
            EXPECT_EQ(watched.count(raised), 1u) << name << " lacks " << ToName(raised);
        }
    }
}

} // namespace
