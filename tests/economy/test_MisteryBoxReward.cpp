/*
 * Plays the mystery-box window that opens ahead of the result window, with scripted video ads, and
 * checks what is paid, shown and handed back. Finish sets the run's boxes and opens the result
 * window, which holds its achievement check until the box window lets it go on. Opening the boxes
 * moves step from 1 to 2 and pays one share of two currencies; the double pays the same share once
 * more. Further tests sample the reward draws without paying, and the last one stops the game
 * during a video and starts it again on the same data.
 */
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "EconomyTestSupport.h"
#include "SongroadGame.h"
#include "services/AdsManager.h"
#include "services/FrameworkAdsManager.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "economy/MisteryBoxReward.h"
#include "economy/ReceiveCurrency.h"
#include "platform/services/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/EndGame.h"
#include "run/GameController.h"

namespace {

using economytest::EconomyTest;
using Outcome = RewardedAdService::Outcome;
using Script = ScriptedRewardedAdService::Script;

using screentest::Configure;

// The first song's run over, its result window and the mystery-box window in the scene. The
// rewards are made certain: gold at 80 a box first, then lives at 2 a box (event notes at 3 a box
// when the music event runs).
class MisteryBoxTest : public EconomyTest {
public:
    void SetUp() override {
        EconomyTest::SetUp();
        EnterRun();
        box = MisteryBoxReward::Instance.get();
        ASSERT_TRUE(box) << "the game scene has the window";
        game = GameController::Instance.get();
        end = EndGame::Instance.get();
        // The maximums are exclusive, so 80 to 81 yields 80, 2 to 3 yields 2 and 3 to 4 yields 3.
        // With the gold and note rates at 100 the first draw is certain too, which lets the tests
        // state exact amounts.
        Configure(RemoteKey::MisteryRateGold, 100);
        Configure(RemoteKey::MisteryMinGold, 80);
        Configure(RemoteKey::MisteryMaxGold, 81);
        Configure(RemoteKey::MisteryMinLive, 2);
        Configure(RemoteKey::MisteryMaxLive, 3);
        Configure(RemoteKey::MisteryRateNote, 100);
        Configure(RemoteKey::MisteryMinNote, 3);
        Configure(RemoteKey::MisteryMaxNote, 4);
    }
    void TearDown() override {
        GSetting::isEventNote = false;
        ReceiveCurrency::closeRewardWindow = nullptr;
        EconomyTest::TearDown();
    }
    // The run ends with that many boxes: the result window opens the box window first.
    void Finish(int boxes) {
        // The count and the result have to be in place before Init, which leads to the box window
        // opening with them.
        game->misteryCount = boxes;
        game->isWin = true;
        game->totalScore = 500;
        end->Init();
        driver->Frames(2);
    }
    // Acts as a tap would: a missing, hidden or disabled button is refused, so asserting on the
    // result also checks that a player could reach it. Calling the click methods directly, as some
    // tests do, skips these conditions.
    static bool Press(const Handle<Button>& button) {
        Button* b = button.get();
        if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
        b->Press();
        return true;
    }
    static std::string Label(const Transform* t) {
        const Text* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
        return text ? text->text() : std::string("?");
    }
    std::string SlotValue(const char* slot) const { return Label(box->objEarn->transform().Find(std::string(slot) + "/Value")); }
    // The result screen has run its achievement update and gone on to its star animation.
    bool HandedBack() const { return !end->isCheckAchievement; }
    void CloseNotices() {
        // The frame after each Destroy lets the notice leave the scene before the next lookup.
        while (GameObject* notice = Popup("NoticeMessage")) {
            GameObject::Destroy(notice);
            driver->Frames(1);
        }
    }

    MisteryBoxReward* box = nullptr;
    GameController* game = nullptr;
    EndGame* end = nullptr;
};

// One way through the window. The scripts say how each video ends and after how many seconds;
// opened and doubled say which of the two payments must follow.
struct VideoCase {
    const char* name;
    int boxes;
    bool musicEvent;
    Script openVideo;
    // Empty: the double is not asked for.
    Script doubleVideo;
    bool opened;
    bool doubled;
};

// These scripts have to stand above the case table, which copies them when it is built: such
// objects are initialised from top to bottom within a source file, so below the table they would
// still be empty when copied.
const Script kWatched = {{Outcome::Completed, 0.5f}};
const Script kSkipped = {{Outcome::Skipped, 0.5f}};
const Script kFailed = {{Outcome::Failed, 0.2f}};

const std::vector<VideoCase> kVideoCases = {
    {"OneBoxOpened", 1, false, kWatched, {}, true, false},
    {"ThreeBoxesOpened", 3, false, kWatched, {}, true, false},
    {"ThreeBoxesOpenedAndDoubled", 3, false, kWatched, kWatched, true, true},
    {"OneBoxOpenedDoubleSkipped", 1, false, kWatched, kSkipped, true, false},
    {"OneBoxOpenedDoubleFailed", 1, false, kWatched, kFailed, true, false},
    {"OpenSkipped", 1, false, kSkipped, {}, false, false},
    {"OpenFailed", 3, false, kFailed, {}, false, false},
    {"OpenCompletedTwice", 3, false, {{Outcome::Completed, 0.3f}, {Outcome::Completed, 0.6f}}, {}, true, false},
    {"DoubleCompletedTwice", 1, false, kWatched, {{Outcome::Completed, 0.3f}, {Outcome::Completed, 0.6f}}, true, true},
    {"EventNotesOpenedAndDoubled", 2, true, kWatched, kWatched, true, true},
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class MisteryBoxVideos : public MisteryBoxTest, public ::testing::WithParamInterface<VideoCase> {};

// Every video outcome on the way through the window: what is paid, what the window shows, and
// that it always hands back to the result screen with the boxes used up.
TEST_P(MisteryBoxVideos, PayOnceForWhatWasWatched) {
    const VideoCase& c = GetParam();
    GSetting::isEventNote = c.musicEvent;
    Finish(c.boxes);
    // Read once the result screen has paid the run's own gold.
    PlayerData& data = *PlayerData::Instance;
    const int gold = data.Gold;
    const int lives = data.Live;
    const int notes = AchievementData::GetInt(AchievementType::NOTE_EVENT);
    const int opened = AchievementData::GetInt(AchievementType::OPEN_MYSTERY);
    ASSERT_TRUE(box->isShowing());
    ASSERT_EQ(box->step, 1);
    EXPECT_FALSE(HandedBack()) << "the result screen waits for the box";
    EXPECT_EQ(box->tranBoxNumber->activeSelf(), c.boxes > 1) << "the count badge only for several boxes";
    if (c.boxes > 1) {
        EXPECT_EQ(box->lbBoxNumber->text(), std::to_string(c.boxes));
    }
    const Currency first = c.musicEvent ? Currency::NOTE : Currency::GOLD;
    const Currency second = c.musicEvent ? Currency::GOLD : Currency::LIVE;
    EXPECT_EQ(box->earnType1, first);
    EXPECT_EQ(box->earnType2, second);
    // For three boxes that is 80 x 3 = 240 gold and 2 x 3 = 6 lives; for two boxes in the music
    // event it is 3 x 2 = 6 notes and 80 x 2 = 160 gold. The slots hold these totals before
    // anything is paid.
    const int share1 = (c.musicEvent ? 3 : 80) * c.boxes;
    const int share2 = (c.musicEvent ? 80 : 2) * c.boxes;
    EXPECT_EQ(SlotValue("0"), "+" + std::to_string(share1));
    EXPECT_EQ(SlotValue("1"), "+" + std::to_string(share2));

    // Queued before the press, so the script is there when the request goes out. The 3 seconds
    // cover the longest script, 0.6 seconds, and the opening that follows.
    network->Queue(c.openVideo);
    ASSERT_TRUE(Press(box->btnOpenNowAds));
    driver->Seconds(3.0);
    CloseNotices();
    ASSERT_EQ(box->step, c.opened ? 2 : 1);
    EXPECT_EQ(box->btnDoubleReward->gameObject().activeSelf(), c.opened) << "the double is offered once the box is open";
    EXPECT_EQ(box->btnOpenNowAds->gameObject().activeSelf(), !c.opened) << "an unwatched video leaves the window as it was";

    if (!c.doubleVideo.empty()) {
        network->Queue(c.doubleVideo);
        ASSERT_TRUE(Press(box->btnDoubleReward));
        driver->Seconds(1.5);
        CloseNotices();
        if (c.doubled) {
            GameObject* popup = Popup("ReceiveCurrency");
            ASSERT_TRUE(popup) << "the double is announced";
            ReceiveCurrency* receive = popup->GetComponent<ReceiveCurrency>();
            // The popup names the full reward, 480 gold and 12 lives for three boxes, though half
            // of it was credited when the boxes were opened.
            EXPECT_EQ(receive->earn_1, 2 * share1);
            EXPECT_EQ(receive->earn_2, 2 * share2);
            EXPECT_FALSE(HandedBack()) << "until the announcement closes";
            receive->BtnClaim_Click();
            driver->Seconds(1.5);
        }
    }
    // Claiming the announcement may already have closed the window; on the other paths the close
    // button has to lead back to the result screen.
    if (box->isShowing()) {
        EXPECT_TRUE(Press(box->btnCloseSub));
        driver->Seconds(1.5);
    }
    EXPECT_FALSE(box->isShowing());
    EXPECT_TRUE(HandedBack()) << "every way out goes on to the result screen";
    EXPECT_EQ(game->misteryCount, 0) << "the boxes are used up or forfeit";

    const int shares = c.opened ? (c.doubled ? 2 : 1) : 0;
    // The two currencies differ, so at most one term counts. A currency that was not drawn gives
    // 0, so the checks below also catch a payment to the wrong counter: in the music event lives
    // must not move.
    auto paid = [&](Currency currency) {
        return (first == currency ? share1 : 0) * shares + (second == currency ? share2 : 0) * shares;
    };
    EXPECT_EQ(data.Gold - gold, paid(Currency::GOLD));
    EXPECT_EQ(data.Live - lives, paid(Currency::LIVE));
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT) - notes, paid(Currency::NOTE))
        << "event notes go to the counter the music event reads";
    // Counted per opening and not per box, so three boxes opened together add 1.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::OPEN_MYSTERY) - opened, c.opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MisteryBoxVideos, ::testing::ValuesIn(kVideoCases),
                         [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(MisteryBoxTest, TapsRepeatedOrOutOfOrderPayEachShareOnce) {
    Configure(RemoteKey::AdsOpenMisteryBox, 0);
    Finish(2);
    PlayerData& data = *PlayerData::Instance;
    const int gold = data.Gold;
    // The double before the claim asks for nothing.
    box->BtnDoubleReward_Click();
    box->OnMisteryX2AdsDone();
    EXPECT_TRUE(network->shown.empty());
    EXPECT_EQ(data.Gold, gold);
    // Opening needs no video here: two taps, and a late call of the payout, pay once.
    box->BtnOpenNowAds_Click();
    box->BtnOpenNowAds_Click();
    box->OnMisteryOpenAdsDone();
    // Two boxes at 80 make 160. The calls follow each other without a frame in between, so the
    // repeats must be turned away by the methods themselves and not by a hidden button.
    EXPECT_EQ(data.Gold, gold + 160);
    driver->Seconds(3.0);
    // The completion of the double is called twice and the button's method once more: 160 from the
    // opening plus a single further 160 makes 320.
    box->OnMisteryX2AdsDone();
    box->OnMisteryX2AdsDone();
    box->BtnDoubleReward_Click();
    EXPECT_EQ(data.Gold, gold + 320) << "the double pays the second share only, once";
    EXPECT_TRUE(network->shown.empty()) << "a double already paid asks for no video";
    // Finishing is repeated as well, followed by a close; the result screen must still have been
    // opened just once.
    box->FinishDoubleReward();
    box->FinishDoubleReward();
    box->BtnCloseSub_Click();
    driver->Seconds(1.5);
    EXPECT_EQ(data.Gold, gold + 320);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(end->openCount, 1);
}

TEST_F(MisteryBoxTest, ClosingBeforeTheClaimForfeitsTheBoxesEvenWithAVideoUnderWay) {
    Finish(3);
    PlayerData& data = *PlayerData::Instance;
    const int gold = data.Gold;
    const int lives = data.Live;
    // The video needs one second, but the window is closed right after the request, so the
    // completion arrives when the boxes are already forfeit. The later run of 2 seconds makes sure
    // it has arrived before the gold is compared.
    network->Queue({{Outcome::Completed, 1.0f}});
    ASSERT_TRUE(Press(box->btnOpenNowAds));
    ASSERT_TRUE(Press(box->btnCloseSub));
    EXPECT_EQ(game->misteryCount, 0);
    EXPECT_TRUE(HandedBack());
    driver->Seconds(2.0);
    EXPECT_EQ(data.Gold, gold) << "a video finishing after the close pays nothing";
    EXPECT_EQ(data.Live, lives);
    EXPECT_EQ(box->step, 1);
}

TEST_F(MisteryBoxTest, WithoutTheDoubleTheWindowFliesTheRewardsAndClosesItself) {
    // With both settings at 0, opening needs no video and no double is offered afterwards, so the
    // window closes without another tap.
    Configure(RemoteKey::DoubleMisteryBox, 0);
    Configure(RemoteKey::AdsOpenMisteryBox, 0);
    Finish(1);
    const int gold = PlayerData::Instance->Gold;
    ASSERT_TRUE(Press(box->btnOpenNowAds));
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 80);
    driver->Seconds(2.0);
    EXPECT_FALSE(box->isShowing());
    EXPECT_TRUE(HandedBack());
    EXPECT_FALSE(box->btnDoubleReward->gameObject().activeSelf());
    EXPECT_NE(box->targetPos, box->sourcePos) << "the icons flew from the slot to the header";
}

TEST_F(MisteryBoxTest, APreviewShowsTheContentsFreeAndTheClaimPaysTheSameRewards) {
    Configure(RemoteKey::PreviewMisteryBox, 1);
    Finish(1);
    const int gold = PlayerData::Instance->Gold;
    EXPECT_TRUE(box->btnOpenNow->gameObject().activeSelf());
    EXPECT_FALSE(box->btnOpenNowAds->gameObject().activeSelf());
    // A preview splits the opening in two: this button shows the contents without paying, then the
    // other button comes up under the label Claim and pays what was already drawn.
    ASSERT_TRUE(Press(box->btnOpenNow));
    driver->Seconds(2.5);
    EXPECT_TRUE(box->objEarn->activeSelf()) << "the box is open";
    EXPECT_EQ(PlayerData::Instance->Gold, gold) << "a preview pays nothing";
    ASSERT_TRUE(box->btnOpenNowAds->gameObject().activeSelf());
    EXPECT_EQ(Label(box->btnOpenNowAds->transform().Find("Label")), "Claim");
    ASSERT_TRUE(Press(box->btnOpenNowAds));
    driver->Seconds(0.5);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 80);
    EXPECT_TRUE(box->btnDoubleReward->gameObject().activeSelf()) << "after a preview the double is offered at once";
}

TEST_F(MisteryBoxTest, WithNoResultScreenShowingTheBoxesAreDropped) {
    game->misteryCount = 2;
    // Init is called here without the result window having been opened. The box window then does
    // not stay up, and it clears the count so that no boxes are left over.
    box->Init();
    driver->Frames(2);
    EXPECT_FALSE(box->isShowing());
    EXPECT_EQ(game->misteryCount, 0);
}

TEST_F(MisteryBoxTest, EachOpeningHasClaimKeysOfItsOwn) {
    Finish(1);
    // A key depends on the opening, the stage and the reward's index. If two payments shared a
    // key, the second would pass for one already made.
    const std::string firstKey = box->ClaimKey("open", 0);
    box->BtnCloseSub_Click();
    driver->Seconds(1.0);
    end->Close();
    Finish(1);
    EXPECT_NE(box->ClaimKey("open", 0), firstKey);
    EXPECT_NE(box->ClaimKey("open", 0), box->ClaimKey("open", 1));
    EXPECT_NE(box->ClaimKey("open", 0), box->ClaimKey("x2", 0));
}

// The draws, counted over many openings of one box with the shipped rates.
TEST_F(MisteryBoxTest, TheDrawsFollowTheConfiguredChances) {
    Configure(RemoteKey::MisteryRateGold, 70);
    Configure(RemoteKey::MisteryRateNote, 50);
    Finish(1);
    struct Draws {
        std::map<Currency, int> first;
        std::map<std::pair<Currency, Currency>, int> pairs;
        int Pair(Currency a, Currency b) const {
            auto it = pairs.find({a, b});
            return it == pairs.end() ? 0 : it->second;
        }
    };
    // CalculateReward fills in the types and amounts without paying, so one finished run can be
    // drawn from thousands of times.
    auto draw = [&](int openings) {
        Draws d;
        for (int i = 0; i < openings; ++i) {
            box->CalculateReward();
            ++d.first[box->earnType1];
            ++d.pairs[{box->earnType1, box->earnType2}];
        }
        return d;
    };
    constexpr int kOpenings = 20000;
    // A fixed seed repeats the same draws on each run, so the shares do not vary between runs. For
    // a share of 50 percent over 20000 draws the standard deviation is about 0.35 points, so a
    // tolerance of 1.5 also leaves room for another seed.
    Random::InitState(11);
    auto share = [](int n) { return 100.0 * n / kOpenings; };
    {
        SCOPED_TRACE("no music event");
        Draws d = draw(kOpenings);
        EXPECT_NEAR(share(d.first[Currency::GOLD]), 94.0, 1.0);
        EXPECT_NEAR(share(d.first[Currency::LIVE]), 6.0, 1.0);
        EXPECT_EQ(d.first[Currency::DIAMOND], 0);
        EXPECT_EQ(d.Pair(Currency::GOLD, Currency::LIVE), d.first[Currency::GOLD]) << "lives after gold";
        EXPECT_EQ(d.Pair(Currency::LIVE, Currency::GOLD), d.first[Currency::LIVE]) << "gold after lives";
    }
    {
        SCOPED_TRACE("music event with fewer than three steps claimed");
        GSetting::isEventNote = true;
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 2);
        // Notes take 50 percent first, and the shares of the block above split the rest: 94 / 2 =
        // 47 for gold and 6 / 2 = 3 for lives.
        Draws d = draw(kOpenings);
        EXPECT_NEAR(share(d.first[Currency::NOTE]), 50.0, 1.5);
        EXPECT_NEAR(share(d.first[Currency::GOLD]), 47.0, 1.5);
        EXPECT_NEAR(share(d.first[Currency::LIVE]), 3.0, 1.0);
        EXPECT_EQ(d.Pair(Currency::NOTE, Currency::GOLD), d.first[Currency::NOTE]) << "gold after event notes";
    }
    {
        SCOPED_TRACE("music event with its three steps claimed");
        // The event flag is still on from the block above; the blocks share their settings, so
        // their order matters. With 3 steps claimed notes drop out, where 2000 draws at 50 percent
        // would give about 1000.
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 3);
        EXPECT_EQ(draw(2000).first[Currency::NOTE], 0);
    }
    {
        SCOPED_TRACE("diamonds first");
        // Turned off again so that notes stay out of the draw. Gold keeps its 70 percent, and
        // diamonds at rate 100 take the whole remaining 30.
        GSetting::isEventNote = false;
        Configure(RemoteKey::MisteryRateDiamond, 100);
        Draws d = draw(kOpenings);
        EXPECT_NEAR(share(d.first[Currency::DIAMOND]), 30.0, 1.5) << "whenever gold is not drawn";
        EXPECT_NEAR(100.0 * d.Pair(Currency::DIAMOND, Currency::GOLD) / d.first[Currency::DIAMOND], 77.0, 2.0)
            << "then gold below a roll of 77, else lives";
    }
    {
        SCOPED_TRACE("every rate 0");
        for (RemoteKey key : {RemoteKey::MisteryRateGold, RemoteKey::MisteryRateDiamond, RemoteKey::MisteryRateLive}) {
            Configure(key, 0);
        }
        Draws d = draw(200);
        EXPECT_EQ(d.Pair(Currency::GOLD, Currency::LIVE), 200) << "gold by fall-back, then the second of the two rates at 0";
    }
}

TEST_F(MisteryBoxTest, AmountsComeFromTheirRangesTimesTheBoxes) {
    Configure(RemoteKey::MisteryMinGold, 50);
    Configure(RemoteKey::MisteryMaxGold, 100);
    Configure(RemoteKey::MisteryMinLive, 5);
    Configure(RemoteKey::MisteryMaxLive, 5);
    Finish(3);
    for (int i = 0; i < 500; ++i) {
        box->CalculateReward();
        ASSERT_EQ(box->earnType1, Currency::GOLD);
        // One amount is drawn and then multiplied by the boxes: 50 to 99 times 3 gives 150 to 297
        // in steps of 3. Adding up a separate draw for each box would break the division by 3.
        EXPECT_EQ(box->earnValue1 % 3, 0);
        EXPECT_GE(box->earnValue1, 150);
        EXPECT_LT(box->earnValue1, 300) << "the maximum is never reached";
        EXPECT_EQ(box->earnValue2, 15) << "a maximum not above the minimum gives the minimum";
    }
    EXPECT_EQ(MisteryBoxReward::GetValueByCurrency(Currency::ADS), 1);
    EXPECT_EQ(MisteryBoxReward::GetRateByCurrency(Currency::ADS), 100);
}

} // namespace

namespace {

// The game stopped while the opening video shows, then started again on the same data folder.
TEST(MisteryBoxRestart, AStopWhileTheOpeningVideoShowsPaysNothingAndTheNextOpeningHasNewKeys) {
    enginetest::TempDir folder;
    // Each call builds a game on the same folder, whose data is kept between the two. The first
    // one is then led through to the first song, while the second makes the kept services in its
    // setup.
    auto start = [&](bool firstSong) {
        TestDriver::Options options;
        options.dataDir = folder.str();
        options.keepDataDir = true;
        options.setup = [firstSong](App& app) {
            SetUpGame(app);
            if (!firstSong) MakeKeptServices(app);
        };
        return std::make_unique<TestDriver>(options);
    };
    int gold = 0;
    int lives = 0;
    int serial = 0;
    std::string openKey;
    {
        // The driver lives in this block, so the game ends at the closing brace with its 30 second
        // video still unanswered. The values to compare are declared outside to outlast it.
        auto driver = start(true);
        ASSERT_TRUE(StepToFirstSong(driver->app()));
        ASSERT_TRUE(driver->StepUntil([] { return EndGame::Instance && MisteryBoxReward::Instance; }, 20.0));
        screentest::ScriptAds().Queue({{Outcome::Completed, 30.0f}});
        GameController& game = *GameController::Instance;
        game.misteryCount = 2;
        game.isWin = true;
        EndGame::Instance->Init();
        driver->Frames(2);
        MisteryBoxReward& box = *MisteryBoxReward::Instance;
        ASSERT_EQ(box.step, 1);
        gold = PlayerData::Instance->Gold;
        lives = PlayerData::Instance->Live;
        box.BtnOpenNowAds_Click();
        driver->Seconds(1.0);
        ASSERT_TRUE(AdsManager::instance->pending()) << "the video is under way";
        serial = PlayerPrefs::GetInt("MisteryBoxOpening");
        openKey = box.ClaimKey("open", 0);
    }
    TearDownGame();
    GSetting::ListSong.clear();
    GSetting::IsActiveAds = false;
    {
        auto driver = start(false);
        ASSERT_TRUE(PlayerData::Instance);
        EXPECT_EQ(PlayerData::Instance->Gold, gold);
        EXPECT_EQ(PlayerData::Instance->Live, lives);
        EXPECT_FALSE(PlayerData::IsClaimed(openKey));
        // The serial was already stored while the video was under way and does not wait for a
        // payment, so it survives the stop. Were it lost, the next opening could make the same
        // keys again.
        EXPECT_EQ(PlayerPrefs::GetInt("MisteryBoxOpening"), serial) << "the next opening takes a serial never used";
    }
    TearDownGame();
    GSetting::ListSong.clear();
}

} // namespace
