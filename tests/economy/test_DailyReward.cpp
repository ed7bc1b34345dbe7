/*
 * Drives the daily gift window of the home scene: a test writes the stored counters into the
 * player data, opens the window, claims, and compares gold, counters, popups and labels. The
 * received counter holds the index of the last claimed slot, -1 before the first, and unlocked the
 * last open one, so the slots between them are waiting. DailyGiftTest runs on a wall clock that is
 * moved by hand, apart from frame time. DailyGiftRestart starts the game repeatedly on one folder
 * to show that a credit and its mark are saved together.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "../platform/TestClock.h"
#include "../screens/HomeTestSupport.h"
#include "../screens/PopupLayer.h"
#include "core/SaveText.h"
#include "data/AchievementData.h"
#include "services/AdsManager.h"
#include "economy/DailyReward.h"
#include "economy/ReceiveCurrency.h"
#include "platform/services/FixedWallClock.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/PauseGame.h"

namespace {

using hometest::HomeTest;
using screentest::Configure;
using screentest::ScriptAds;
using Outcome = RewardedAdService::Outcome;

constexpr double kDay = 86400.0;

// 2026-12-26, 15:30 on the local clock.
double Afternoon() { return WallClock::NaiveSeconds(2026, 12, 26, 15, 30); }
// Derived from the fixed afternoon and not from the movable clock, so it keeps naming the same
// midnight after a test has moved the clock past it.
double Today() { return WallClock::DayStart(Afternoon()); }

// The home scene with its daily gift window, on a wall clock the test moves.
class DailyGiftTest : public HomeTest {
public:
    void SetUp() override {
        HomeTest::SetUp();
        EnterHome();
        gift = DailyReward::Instance.get();
        ASSERT_TRUE(gift) << "the home scene has the window";
        driver->Seconds(1.0);
        ASSERT_FALSE(gift->isShowing()) << "no gift waiting at arrival";
    }
    void TearDown() override {
        ReceiveCurrency::closeRewardWindow = nullptr;
        HomeTest::TearDown();
    }
    // The series as the day bookkeeping left it, checked that many days before today.
    void Series(int received, int unlocked, int checkedDaysAgo = 0) {
        data->SetIntValue("DailyGiftReceived", received);
        data->SetIntValue("DailyGiftUnlocked", unlocked);
        // The date is stored as text and names the start of a day. With checkedDaysAgo 1 the
        // window finds a new day when it opens and unlocks one more slot; with 2 a day was missed
        // and the series starts over.
        data->SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(Today() - checkedDaysAgo * kDay));
    }
    // Opening also does the day bookkeeping, so the counters and the clock have to be set before
    // this call.
    void Open() {
        gift->Init();
        driver->Frames(2);
    }
    Transform& Slot(int i) const { return gift->giftParent->transform().GetChild(i); }
    bool Checked(int i) const { return Slot(i).Find("check")->gameObject().activeSelf(); }
    float SlotAlpha(int i) const {
        // The first four slots carry their picture on the slot object itself; the fifth has it on
        // a child.
        const Image* image = i < 4 ? Slot(i).gameObject().GetComponent<Image>() : Slot(i).Find("image")->gameObject().GetComponent<Image>();
        return image->color().a;
    }
    std::string Part(int i, const char* part) const { return Slot(i).Find(part)->gameObject().GetComponent<Text>()->text(); }
    bool ClockShown() const { return gift->lbCountDown->transform().parent()->gameObject().activeInHierarchy(); }
    bool ClaimShown() const { return gift->btnClaim->gameObject().activeInHierarchy(); }
    std::vector<ReceiveCurrency*> RewardPopups() const {
        std::vector<ReceiveCurrency*> found = popuplayer::PopupsOf<ReceiveCurrency>();
        std::erase_if(found, [](const ReceiveCurrency* popup) { return popup->claimed(); });
        return found;
    }

    // Built with the fixture, before SetUp runs, so the scene already starts at 15:30.
    enginetest::TestClock clock{Afternoon()};
    DailyReward* gift = nullptr;
};

struct GiftCase {
    const char* name;
    int received;
    int unlocked;
    int checkedDaysAgo;
    bool doubled;
    // Gold credited by the claim; for the fifth slot, the least of its range.
    int gain;
    int receivedAfter;
    // The reward popups a doubled claim opens, each with its amount.
    std::vector<int> popups;
};

// The first four slots pay 5 plus their index, and a doubled claim pays twice that: slots 1 and 2
// waiting give 2 x 6 and 2 x 7, so 26 in two popups. A plain claim of slots 0 to 2 gives 18 and
// opens no popup. Claiming the fifth slot sets received back to -1.
const std::vector<GiftCase> kGiftCases = {
    {"FirstDay", -1, 0, 0, false, 5, 0, {}},
    {"NextDayOpensTheSecondSlot", 0, 0, 1, false, 6, 1, {}},
    {"ThirdDay", 1, 2, 0, false, 7, 2, {}},
    {"MissedVisitsArePaidTogether", -1, 2, 0, false, 5 + 6 + 7, 2, {}},
    {"ASkippedDayRestartsTheSeries", 1, 1, 2, false, 5, 0, {}},
    {"DoubledSecondSlot", 0, 1, 0, true, 12, 1, {12}},
    {"DoubledWithTwoWaiting", 0, 2, 0, true, 12 + 14, 2, {12, 14}},
    {"FifthSlotRestartsTheSeries", 3, 4, 0, false, 15, -1, {}},
    {"NothingWaiting", 1, 1, 0, false, 0, 1, {}},
};

void PrintTo(const GiftCase& c, std::ostream* os) { *os << c.name; }

class DailyGiftClaims : public DailyGiftTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(DailyGiftClaims, PayEveryOpenSlotOnceAndShowWhatIsLeft) {
    const GiftCase& c = GetParam();
    ScriptAds();
    Series(c.received, c.unlocked, c.checkedDaysAgo);
    Open();
    ASSERT_TRUE(gift->isShowing() || c.received > 3);
    // Read back after opening, since opening can move the counters: NextDayOpensTheSecondSlot is
    // written as 0 and 0 but has unlocked 1 here. The layout is checked against these values and
    // not against the case.
    const int received = data->DailyGiftReceived;
    const int unlocked = data->DailyGiftUnlocked;
    for (int i = 0; i < DailyReward::SlotCount; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(Part(i, "day"), "Day " + std::to_string(i + 1));
        EXPECT_EQ(Checked(i), i <= received);
        // Slots not yet open are dimmed. A claimed slot among the first four keeps full alpha and
        // shows its check mark, while the fifth is dimmed once claimed.
        const bool dim = i > unlocked || (i == 4 && i <= received);
        EXPECT_FLOAT_EQ(SlotAlpha(i), dim ? 0.3f : 1.0f);
    }
    EXPECT_EQ(Part(0, "value"), "+5");
    EXPECT_EQ(Part(3, "value"), "+8");
    EXPECT_EQ(Part(4, "Name"), "Super gold chest");
    EXPECT_EQ(ClaimShown(), received != unlocked);
    EXPECT_EQ(ClockShown(), received >= 0) << "no countdown before the first claim of a series";

    const int gold = data->Gold;
    if (c.doubled) {
        ASSERT_TRUE(gift->btnDoubleReward->gameObject().activeInHierarchy());
        gift->btnDoubleReward->Press();
    } else if (ClaimShown()) {
        gift->btnClaim->Press();
    } else {
        // With nothing waiting the button is hidden, so the method is called directly to show that
        // it pays nothing by itself.
        gift->Claim();
    }
    driver->Frames(3);
    if (c.unlocked == 4) {
        EXPECT_GE(data->Gold - gold, 15);
        EXPECT_LE(data->Gold - gold, 19);
        EXPECT_EQ(data->DailyGiftUnlocked, 0);
        EXPECT_DOUBLE_EQ(data->CheckDailyGiftTime, Today() + kDay) << "the next series starts tomorrow";
    } else {
        EXPECT_EQ(data->Gold - gold, c.gain);
    }
    EXPECT_EQ(data->DailyGiftReceived, c.receivedAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyGiftReceived"), c.receivedAfter) << "saved at once";

    std::vector<ReceiveCurrency*> popups = RewardPopups();
    ASSERT_EQ(popups.size(), c.popups.size());
    for (std::size_t k = 0; k < popups.size(); ++k) {
        EXPECT_EQ(popups[k]->earn_1, c.popups[k]);
        // With received 0 the first popup is for slot index 1 and shows 0 + 2 + 0 = 2 icons; the
        // next shows 0 + 2 + 1 = 3.
        EXPECT_EQ(popups[k]->itemCount1, c.received + 2 + static_cast<int>(k)) << "a slot's number of icons";
    }
    if (c.doubled) {
        EXPECT_TRUE(gift->isShowing()) << "the window waits for the announcement";
        // Claiming the first popup is enough to let the window close, even when a second one was
        // opened.
        popups.front()->BtnClaim_Click();
        driver->Seconds(1.5);
    } else if (c.gain > 0) {
        driver->Seconds(1.5);
    }
    EXPECT_EQ(gift->isShowing(), c.gain == 0) << "a claim closes the window";
    if (c.unlocked == 4) return;  // the new series' first slot is tomorrow's gift
    // A second claim finds nothing waiting.
    const int after = data->Gold;
    gift->Claim();
    EXPECT_EQ(data->Gold, after);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyGiftClaims, ::testing::ValuesIn(kGiftCases),
                         [](const ::testing::TestParamInfo<GiftCase>& info) { return std::string(info.param.name); });

TEST_F(DailyGiftTest, DiamondsReplaceGoldWhenTheyAreActive) {
    Configure(RemoteKey::ActiveDiamond, 1);
    Series(-1, 1);
    Open();
    EXPECT_EQ(Part(4, "Name"), "Super diamond chest");
    const int gold = data->Gold;
    const int diamonds = data->Diamond;
    gift->btnClaim->Press();
    driver->Frames(2);
    EXPECT_EQ(data->Diamond - diamonds, 5 + 6);
    EXPECT_EQ(data->Gold, gold);
}

TEST_F(DailyGiftTest, AnUnwatchedVideoPaysNothingAndLeavesTheSlotWaiting) {
    ScriptedRewardedAdService& network = ScriptAds();
    Series(0, 1);
    Open();
    const int gold = data->Gold;
    network.Queue({{Outcome::Skipped, 0.5f}});
    gift->btnDoubleReward->Press();
    driver->Seconds(1.0);
    EXPECT_EQ(data->Gold, gold);
    EXPECT_EQ(data->DailyGiftReceived, 0);
    EXPECT_TRUE(ClaimShown());
    // The plain claim afterwards pays the single amount.
    gift->btnClaim->Press();
    driver->Frames(2);
    EXPECT_EQ(data->Gold, gold + 6);
}

TEST_F(DailyGiftTest, TheCountdownReadsTheTimeToMidnight) {
    const struct {
        int seconds;
        const char* text;
    } labels[] = {{3725, "01 : 02 : 05"}, {36000, "10 : 00 : 00"}, {35999, "09 : 59 : 59"}, {0, "00 : 00 : 00"}, {-5, "00 : 00 : 00"}};
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. 35999 checks the zero padding just below
    // 10 hours, and a time already past is held at zero instead of going negative.
    for (const auto& l : labels) EXPECT_EQ(DailyReward::CountDownText(l.seconds), l.text) << l.seconds;

    clock->Set(Today() + kDay - 3725);
    Series(0, 0);
    Open();
    EXPECT_EQ(gift->lbCountDown->text(), "01 : 02 : 05") << "written when the window opens";
    // Wall clock and frame time move apart from each other: the first changes the value to show,
    // the second runs the frames in which the label is rewritten.
    clock->Advance(1.0);
    driver->Seconds(1.0);
    EXPECT_EQ(gift->lbCountDown->text(), "01 : 02 : 04");
}

TEST_F(DailyGiftTest, AWindowShownAgainAfterMidnightShowsTheNewDay) {
    clock->Set(Today() + kDay - 2);
    Series(0, 0);
    Open();
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(gift->lbCountDown->text(), "00 : 00 : 02");
    gift->BtnCloseSub_Click();
    driver->Seconds(0.5);
    ASSERT_FALSE(gift->isShowing());
    // Midnight passes while the window is closed, its refresh due.
    clock->Advance(12.0);
    Open();
    EXPECT_EQ(data->DailyGiftUnlocked, 1) << "the new day's slot is open";
    EXPECT_TRUE(ClaimShown());
    // The clock stood 2 seconds before midnight and moved on by 12, so it is 10 seconds into the
    // new day: 86400 - 10 = 86390 seconds are 23:59:50.
    EXPECT_EQ(gift->lbCountDown->text(), "23 : 59 : 50") << "counting to the next midnight";
}

TEST_F(DailyGiftTest, AWindowLeftOpenAcrossMidnightLaysOutTheNewDay) {
    clock->Set(Today() + kDay - 2);
    Series(0, 0);
    Open();
    // Midnight comes at the second step; the remaining steps give the open window time to lay
    // itself out again without another Init.
    for (int s = 0; s < 4; ++s) {
        clock->Advance(1.0);
        driver->Seconds(1.0);
    }
    EXPECT_EQ(data->DailyGiftUnlocked, 1);
    EXPECT_TRUE(ClaimShown());
    EXPECT_TRUE(gift->isShowing());
}

TEST_F(DailyGiftTest, TheBackKeyClosesTheWindow) {
    Series(-1, 0);
    Open();
    ASSERT_TRUE(gift->isShowing());
    driver->Back();
    driver->Frames(2);
    EXPECT_FALSE(gift->isShowing());
    EXPECT_FALSE(PauseGame::instance) << "the key closed the gift and asked nothing more";
}

// Two starts of the game on one data folder.
class DailyGiftRestart : public ::testing::Test {
public:
    void SetUp() override {
        Start();
    }
    void TearDown() override {
        driver.reset();
        GSetting::ListSong.clear();
        GSetting::IsActiveAds = false;
        GSetting::CurrentChallenge = nullptr;
        ReceiveCurrency::closeRewardWindow = nullptr;
    }
    // Ends the running game, if there is one, and starts another on the same folder. Both data and
    // gift are looked up anew because they belong to the game that was just ended; a test must not
    // keep copies of them across this call.
    void Start() {
        driver.reset();
        GSetting::CurrentChallenge = nullptr;
        TestDriver::Options options;
        options.dataDir = folder.str();
        options.keepDataDir = true;
        options.setup = [](App& app) {
            SetUpGame(app);
            MakeKeptServices(app);
        };
        driver = std::make_unique<TestDriver>(options);
        data = PlayerData::Instance.get();
        ASSERT_TRUE(data);
        // Past the first visit of the day: the window opens when the test asks.
        AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 5);
        driver->LoadScene("1.Home");
        driver->Frames(3);
        gift = DailyReward::Instance.get();
        ASSERT_TRUE(gift);
    }

    enginetest::TempDir folder;
    const enginetest::TestClock clock{Afternoon()};
    std::unique_ptr<TestDriver> driver;
    PlayerData* data = nullptr;
    DailyReward* gift = nullptr;
};

TEST_F(DailyGiftRestart, ARestartBetweenTheRequestAndThePaymentPaysTheSlotOnce) {
    data->SetIntValue("DailyGiftReceived", -1);
    data->SetIntValue("DailyGiftUnlocked", 1);
    const int gold = data->Gold;
    // The 30 second video is far from done when the game is stopped one second in, so its
    // completion never reaches the claim.
    ScriptAds().Queue({{Outcome::Completed, 30.0f}});
    gift->Init();
    driver->Frames(2);
    gift->btnDoubleReward->Press();
    driver->Seconds(1.0);
    ASSERT_TRUE(AdsManager::instance->pending()) << "the video is under way";

    // The game stops with the video showing: nothing was paid, both slots still wait.
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(data->Gold, gold);
    EXPECT_EQ(data->DailyGiftReceived, -1);
    // An earlier start paid slot 1 today and stopped before it was marked: its claim is on record.
    PlayerPrefs::SetInt("Claim_" + DailyReward::ClaimKey(Today(), 0), 1);
    gift->Init();
    driver->Frames(2);
    gift->btnClaim->Press();
    driver->Frames(2);
    // Both slots wait, 5 + 6 = 11 in all, but the recorded claim of slot index 0 takes its 5 out
    // and leaves 6. The received counter still moves past both.
    EXPECT_EQ(data->Gold, gold + 6) << "slot 1 is not paid again; slot 2 is paid";
    EXPECT_EQ(data->DailyGiftReceived, 1) << "both marked claimed";

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(data->Gold, gold + 6) << "the credit and its mark reached the store together";
    EXPECT_EQ(data->DailyGiftReceived, 1);
    gift->Claim();
    EXPECT_EQ(data->Gold, gold + 6);
}

} // namespace
