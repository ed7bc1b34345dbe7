/*
 * Checks the time-driven part of the player's save data: the daily gift series, returning lives,
 * the first start of a day, the challenge rotation and the music event. A typical test puts values
 * into player_, moves clock_, calls a player method and compares the fields with what PlayerPrefs
 * holds. TestNow() stays put while clock_ moves, so expectations built on it keep meaning the
 * fixture's start. Saved times travel as text through SaveText::FormatDouble and are compared
 * exactly. ChallengeTest adds a small song table, which has to be on disk before LoadAllValue
 * runs.
 */
#include "data/DataTestSupport.h"

#include "core/SaveText.h"

namespace {

using datatest::DataTest;
using datatest::SongLine;
using datatest::SongTable;
using datatest::TestNow;

constexpr double kDay = 86400.0;
constexpr double kMinute = 60.0;

class PlayerTimersTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        player_->LoadAllValue();
    }
    // Midnight of the fixture's start day. It is built on TestNow() and not on clock_, so it does
    // not follow a test that moves the clock.
    double Today() const { return WallClock::DayStart(TestNow()); }
};

// Slots count from zero and -1 means none claimed, so received 2 is the third slot. One day after
// the last check the next slot opens (unlocked 3 becomes 4). After the fifth slot, or after a gap
// of more than one day, the series restarts at received -1, unlocked 0.
TEST_F(PlayerTimersTest, TheDailyGiftSeriesAdvancesOnConsecutiveDaysAndRestartsOtherwise) {
    const struct {
        const char* what;
        double checkTime;
        int received;
        int unlocked;
        int expectReceived;
        int expectUnlocked;
        bool checkMoves;
    } cases[] = {
        {"yesterday, third slot claimed", Today() - kDay, 2, 3, 2, 4, true},
        {"yesterday, fifth slot claimed", Today() - kDay, 4, 5, -1, 0, true},
        {"two days ago", Today() - 2 * kDay, 1, 2, -1, 0, true},
        {"a week ago, nothing claimed", Today() - 7 * kDay, -1, 1, -1, 0, true},
        {"today already", Today(), 1, 2, 1, 2, false},
        {"last day of the previous month", WallClock::NaiveSeconds(2026, 11, 30), 0, 1, -1, 0, true},
        // A clock moved back: the check day lies ahead, which is no new day.
        {"the clock moved back a day", Today() + kDay, 1, 2, 1, 2, false},
        {"the clock moved back across a year", WallClock::NaiveSeconds(2027, 1, 3), 1, 2, 1, 2, false},
    };
    // One player serves all cases, so each case first overwrites all three values and inherits
    // nothing from the one before.
    for (const auto& c : cases) {
        player_->SetIntValue("DailyGiftReceived", c.received);
        player_->SetIntValue("DailyGiftUnlocked", c.unlocked);
        player_->SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(c.checkTime));
        player_->CheckDailyGift();
        EXPECT_EQ(player_->DailyGiftReceived, c.expectReceived) << c.what;
        EXPECT_EQ(player_->DailyGiftUnlocked, c.expectUnlocked) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("DailyGiftUnlocked"), c.expectUnlocked) << c.what;
        // A check on a new day stores the start of that day, not the moment of the check. A check
        // on the same day or with the clock behind leaves the stored time as it was.
        EXPECT_EQ(player_->CheckDailyGiftTime, c.checkMoves ? Today() : c.checkTime) << c.what;
    }
}

// From 31 December to 1 January the day of the month falls from 31 to 1 and the year changes, yet
// one day has passed: unlocked goes from 1 to 2 instead of restarting.
TEST_F(PlayerTimersTest, ANewMonthAdvancesTheSeriesAcrossItsFirstNight) {
    clock_->Set(WallClock::NaiveSeconds(2027, 1, 1, 9, 0));
    player_->SetIntValue("DailyGiftReceived", 0);
    player_->SetIntValue("DailyGiftUnlocked", 1);
    player_->SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(WallClock::NaiveSeconds(2026, 12, 31)));
    player_->CheckDailyGift();
    EXPECT_EQ(player_->DailyGiftUnlocked, 2);
    EXPECT_EQ(PlayerPrefs::GetString("CheckDailyGiftTime"), SaveText::FormatDouble(WallClock::NaiveSeconds(2027, 1, 1)));
}

// Hopping the clock back over a month's end and forward again opens no slot either way.
TEST_F(PlayerTimersTest, AClockHoppedBackAcrossAMonthAndForwardOpensNoDailyGiftSlot) {
    const double day = WallClock::NaiveSeconds(2027, 2, 3);
    clock_->Set(day + 9 * 3600);
    player_->SetIntValue("DailyGiftReceived", 1);
    player_->SetIntValue("DailyGiftUnlocked", 2);
    player_->SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(day));
    // The clock goes from 3 February to 31 January, forward, to 30 January and forward again. The
    // early days must not become check days: from a stored 31 January the return to 3 February
    // would be a gap of three days and restart the series.
    for (const double now : {WallClock::NaiveSeconds(2027, 1, 31, 9), day + 10 * 3600, WallClock::NaiveSeconds(2027, 1, 30, 9),
                             day + 11 * 3600}) {
        clock_->Set(now);
        player_->CheckDailyGift();
        EXPECT_EQ(player_->DailyGiftUnlocked, 2) << SaveText::FormatDouble(now);
        EXPECT_EQ(player_->DailyGiftReceived, 1) << SaveText::FormatDouble(now);
    }
    EXPECT_EQ(PlayerPrefs::GetString("CheckDailyGiftTime"), SaveText::FormatDouble(day));
}

// Seven minutes hold three full spans of two minutes, so 5 lives become 8. Thirty minutes would
// give 15 more, but the count stops at nine. A player who already has 15 keeps them, since the
// limit holds back the refill and does not cut the count.
TEST_F(PlayerTimersTest, LivesComeBackOnePerTwoMinutesUpToNine) {
    const struct {
        int live;
        double minutesAgo;
        int expectLive;
        bool timeReset;
    } cases[] = {
        {5, 7, 8, true}, {8, 30, 9, true}, {15, 30, 15, true}, {5, 1, 5, false}, {0, 1e9, 9, true},
    };
    int refreshes = 0;
    DataLinks::ShowCurrency = [&] { ++refreshes; };
    for (const auto& c : cases) {
        // Lives never go down through SetIntValue, so each case starts from the field itself.
        player_->Live = c.live;
        const double last = TestNow() - c.minutesAgo * kMinute;
        player_->SetStringValue("PlayerLastTimeAddLive", SaveText::FormatDouble(last));
        player_->AddLiveByTime();
        EXPECT_EQ(player_->Live, c.expectLive) << c.live << " lives, " << c.minutesAgo << " min";
        // Once two minutes have passed the timer restarts at now, so the odd seventh minute of the
        // first case is dropped. After a single minute the old time stays, which lets that minute
        // count towards the next life.
        EXPECT_EQ(player_->LastTimeAddLive, c.timeReset ? TestNow() : last) << c.live << " lives";
    }
    // Three cases gain lives (5 to 8, 8 to 9 and 0 to 9). A lower bound leaves open whether the
    // other two refresh the display as well.
    EXPECT_GE(refreshes, 3);
    EXPECT_TRUE(player_->isInfiniteLive());
}

TEST_F(PlayerTimersTest, TheLivesCountdownTicksOncePerSecondOfFrames) {
    int ticks = 0;
    bool unlimited = false;
    DataLinks::ShowLiveCountDown = [&](const std::string& text, bool isUnlimited) {
        ++ticks;
        unlimited = isUnlimited && text.empty();
    };
    // 125 frames of a sixtieth are about 2.08 seconds, which makes two ticks. The five frames
    // beyond 120 keep rounding in the summed frame times from losing the second tick.
    for (int frame = 0; frame < 125; ++frame) engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(unlimited);
}

TEST_F(PlayerTimersTest, TheFirstStartOfADayCountsItOnceAndPicksTheDaysChallenge) {
    ASSERT_TRUE(player_->CheckLoginDay());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 1);
    EXPECT_EQ(player_->GetLastLoginDay(), Today());
    EXPECT_EQ(PlayerPrefs::GetString("FirstTimeLoginDay"), SaveText::FormatDouble(TestNow()));
    EXPECT_TRUE(GSetting::IsShowChallengeFirstLoginDay);
    EXPECT_EQ(player_->CurrChallenge, GSetting::BuiltInFirstSong);

    // Later the same day: nothing counts again, the first start's time is read back.
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 3);
    // The clock must still show the same day after five hours, so this step needs TestNow() to lie
    // before 19:00.
    clock_->Advance(5 * 3600);
    // Cleared so that the value checked below has to be put back by CheckLoginDay.
    player_->FirstLoginTimeInDay = 0;
    EXPECT_FALSE(player_->CheckLoginDay());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 3);
    EXPECT_EQ(player_->FirstLoginTimeInDay, TestNow());

    // Just after midnight it is a new day.
    clock_->Set(Today() + kDay + 1);
    EXPECT_TRUE(player_->CheckLoginDay());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 2);
    // The per-day counter restarts with the new day, while the count of login days goes on.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 0);
}

// Two kinds of end: the free gold and diamond times fall on the next midnight, however late in the
// day they are set, while unlimited lives run a full 24 hours from the moment of the call.
TEST_F(PlayerTimersTest, FreeItemsAndUnlimitedLivesEndAtTheirSavedTimes) {
    player_->SetTimeResetFreeGold();
    player_->SetTimeResetFreeDiamon();
    player_->SetInfinite24hLive();
    EXPECT_EQ(player_->TimeResetFreeGold, Today() + kDay);
    EXPECT_EQ(PlayerPrefs::GetString("TimeResetFreeDiamon"), SaveText::FormatDouble(Today() + kDay));
    EXPECT_EQ(PlayerPrefs::GetString("Infinite24hLive"), SaveText::FormatDouble(TestNow() + kDay));
}

TEST_F(PlayerTimersTest, TheTimeBaseCountsLocalClockSecondsWithoutAZone) {
    const double t = WallClock::NaiveSeconds(2024, 3, 1, 8, 0, 0.5);
    // The expected number is 8:00:00.5 on that date read as if it were UTC. The half second is
    // exact in a double, so plain equality works here and in the round trip below.
    EXPECT_EQ(t, 1709280000.5);
    EXPECT_EQ(PlayerData::DTimeToUTime(PlayerData::UTimeToDTime(t)), t);
    // One second is ten million ticks, so a tick of this time type lasts 100 nanoseconds.
    EXPECT_EQ(PlayerData::UTimeToDTime(1.0).time_since_epoch().count(), 10000000);
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"2020-01-01T00:00:00.000Z", WallClock::NaiveSeconds(2020, 1, 1)},
        {"2020-02-01T12:30:15+07:00", WallClock::NaiveSeconds(2020, 2, 1, 12, 30, 15)},
        {"2020-02-01T12:30:15.5", WallClock::NaiveSeconds(2020, 2, 1, 12, 30, 15.5)},
        {"2020-02-30T00:00:00Z", std::nullopt},
        {"soon", std::nullopt},
    };
    // A zone suffix such as +07:00 is accepted but not applied: 12:30:15 stays 12:30:15. A date
    // the calendar lacks, like 30 February, gives no value instead of rolling over into March.
    for (const auto& c : cases) EXPECT_EQ(PlayerData::IsoToUTime(c.text), c.seconds) << c.text;
}

// The challenge rotation over a catalogue of three challenge songs and one without a challenge.
class ChallengeTest : public PlayerTimersTest {
protected:
    // Calls DataTest::SetUp directly and skips the parent's version, because that one would run
    // LoadAllValue before the table below is written.
    void SetUp() override {
        DataTest::SetUp();
        // The last three numbers of a line are the first target score, the maximum and the step.
        // The maximum of 0 is what leaves d.mp3 without a challenge.
        WriteDataFile("songconfig.csv",
                      SongTable({SongLine(0, "a.mp3", "0", "NONE", 1, "1000,2000,500"),
                                 SongLine(1, "b.mp3", "100", "GOLD", 1, "1000,3000,500"),
                                 SongLine(2, "c.mp3", "1", "ADS", 1, "1000,3000,500"),
                                 SongLine(3, "d.mp3", "0", "NONE", 1, "1000,0,500"),
                                 SongLine(4, "e.mp3", "100", "GOLD", 1, "1000,3000,500")}));
        player_->LoadAllValue();
        player_->UnlockLevel("b.mp3");
        // d.mp3 is unlocked so that its missing challenge is the reason it stays out of the
        // rotation, and not a lock.
        player_->UnlockLevel("d.mp3");
    }
    // Finds the saved challenge for a path, or null when that song was not picked yet. The pointer
    // leads into ListChallenged and must not be used after the list changes.
    const Challenge* Saved(const std::string& path) const {
        for (const Challenge& c : player_->ListChallenged) {
            if (c.Path == path) return &c;
        }
        return nullptr;
    }
};

// The built-in song is picked although this fixture's table does not contain it.
TEST_F(ChallengeTest, TheFirstPickIsTheBuiltInSongWhateverTheCandidates) {
    player_->CalculateChallenge();
    EXPECT_EQ(player_->CurrChallenge, "jingle_bells.mp3");
    ASSERT_EQ(player_->ListChallenged.size(), 1u);
    EXPECT_EQ(player_->ListChallenged[0].Round, 0);
    EXPECT_EQ(PlayerPrefs::GetString("CurrChallenge"), "jingle_bells.mp3");
    EXPECT_EQ(PlayerPrefs::GetString("Chanllenged"), "jingle_bells.mp3,0,0,False,0,0");
}

TEST_F(ChallengeTest, EachCandidateIsPickedOncePerRoundAndNewOnesBeforeRepeats) {
    // Candidates: a (unlocked first song), b (unlocked), c (video price); d has no challenge, e is locked.
    player_->CalculateChallenge();  // the built-in song
    std::vector<std::string> picks;
    for (int day = 0; day < 9; ++day) {
        player_->CalculateChallenge();
        picks.push_back(player_->CurrChallenge);
    }
    for (const auto& pick : picks) EXPECT_TRUE(pick == "a.mp3" || pick == "b.mp3" || pick == "c.mp3") << pick;
    // The order within a round is left open, so each group of three picks is sorted before it is
    // compared.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> inRound(picks.begin() + round * 3, picks.begin() + round * 3 + 3);
        std::sort(inRound.begin(), inRound.end());
        EXPECT_EQ(inRound, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"})) << "round " << round;
    }
    // The round moves on when a pick finds no candidate left, not when the last one is taken.
    // After nine picks over three songs it is therefore 2 and not 3.
    EXPECT_EQ(player_->ChallengeRound, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("ChallegeRound"), 2);
    EXPECT_EQ(Saved("d.mp3"), nullptr);
    EXPECT_EQ(Saved("e.mp3"), nullptr);
}

TEST_F(ChallengeTest, ARenewedChallengeRaisesItsTargetOnlyWhenDoneAndStillUnderTheMaximum) {
    // Both left candidates were challenged in round 0: the round moves on and the pick is renewed.
    player_->ListChallenged = {{"jingle_bells.mp3", 0, 0, false, 0, 0},
                               {"a.mp3", 1, 0, true, 3, 3},
                               {"b.mp3", 3, 0, true, 3, 3},
                               {"c.mp3", 0, 0, false, 2, 1}};
    // With challenges already in the list the built-in song is not forced again, so three calls
    // renew a, b and c once each.
    for (int i = 0; i < 3; ++i) player_->CalculateChallenge();
    EXPECT_EQ(player_->ChallengeRound, 1);
    // a: 1000 + 500 x 2 = 2000 fits its maximum 2000; b: 1000 + 500 x 4 = 3000 fits; c was not done.
    const Challenge* a = Saved("a.mp3");
    const Challenge* b = Saved("b.mp3");
    const Challenge* c = Saved("c.mp3");
    // Stops the test before the pointers are used if one of the songs was not found.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->ScoreStep, 2);
    EXPECT_EQ(b->ScoreStep, 4);
    EXPECT_EQ(c->ScoreStep, 0);
    for (const Challenge* renewed : {a, b, c}) {
        EXPECT_EQ(renewed->Round, 1);
        EXPECT_FALSE(renewed->IsDone);
        EXPECT_EQ(renewed->Cap, 0);
        EXPECT_EQ(renewed->Earn, 0);
    }
    // Another round: a cannot rise above 2000, b reaches 3500 > 3000 and stays.
    player_->ListChallenged = {{"a.mp3", 2, 1, true, 3, 3}, {"b.mp3", 4, 1, true, 3, 3}, {"c.mp3", 0, 1, true, 3, 3}};
    // All three entries stand in round 1, the current one, so the first call opens the next round.
    for (int i = 0; i < 3; ++i) player_->CalculateChallenge();
    EXPECT_EQ(Saved("a.mp3")->ScoreStep, 2);
    EXPECT_EQ(Saved("b.mp3")->ScoreStep, 4);
    // c was done this time: its next target, 1000 + 500 x 1 = 1500, is under 3000, so the step
    // rises from 0 to 1.
    EXPECT_EQ(Saved("c.mp3")->ScoreStep, 1);
    ASSERT_NE(player_->GetCurrChallenge(), nullptr);
    EXPECT_EQ(player_->GetCurrChallenge()->Path, player_->CurrChallenge);
}

// An empty catalogue holds back even the built-in song, which otherwise needs no row of its own.
TEST_F(ChallengeTest, WithoutCandidatesNothingIsPickedOrSaved) {
    GSetting::ListSong.clear();
    player_->CalculateChallenge();
    EXPECT_EQ(player_->CurrChallenge, "");
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrChallenge"));
}

// Needs TestNow() to fall between the two dates and three unlocked songs. The end is compared in
// local clock time, so the +09:00 in its text does not shift it.
TEST_F(PlayerTimersTest, TheMusicEventRunsBetweenItsDatesUntilItsLastStepIsTaken) {
    for (const char* path : {"a.mp3", "b.mp3", "c.mp3"}) player_->UnlockLevel(path);
    SetConfig("NoteEventStartTime", "2026-12-20T00:00:00.000Z");
    SetConfig("NoteEventEndTime", "2027-01-10T00:00:00+09:00");
    player_->LoadNoteEvent();
    EXPECT_TRUE(GSetting::isEventNote);
    EXPECT_EQ(GSetting::NoteEventEndTime, WallClock::NaiveSeconds(2027, 1, 10));
    ASSERT_TRUE(GSetting::EventSongUnlocking);
    EXPECT_EQ(GSetting::EventSongUnlocking->Path, "blue_danube.mp3");
    EXPECT_EQ(GSetting::EventSongUnlocking->PriceType, Currency::NOTE);

    // Three steps taken end the event although its dates still run.
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 3);
    player_->LoadNoteEvent();
    EXPECT_FALSE(GSetting::isEventNote);

    AchievementData::SetInt(AchievementType::NOTE_EVENT, 120);
    clock_->Set(WallClock::NaiveSeconds(2027, 2, 1));
    // Loading after the end date also clears the collected notes and the steps taken, so a later
    // event starts from zero.
    player_->LoadNoteEvent();
    EXPECT_FALSE(GSetting::isEventNote);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), 0);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 0);
}

// The dates fit here, but one unlocked song is too few, so neither the event nor its song appears.
TEST_F(PlayerTimersTest, TheMusicEventWaitsForThreeUnlockedSongs) {
    SetConfig("NoteEventStartTime", "2026-12-20T00:00:00.000Z");
    SetConfig("NoteEventEndTime", "2027-01-10T00:00:00.000Z");
    player_->UnlockLevel("a.mp3");
    player_->LoadNoteEvent();
    EXPECT_FALSE(GSetting::isEventNote);
    EXPECT_FALSE(GSetting::EventSongUnlocking);
}

} // namespace
