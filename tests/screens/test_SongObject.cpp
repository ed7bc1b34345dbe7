/*
 * Drives the song rows of the home scene and checks what a press costs, unlocks, starts and shows.
 * The row tests enter home first, give a catalogue song a price with Reprice, fetch its row with
 * RowOf and press a button by name. They then compare the player data, the achievement counters
 * and the selected song in GSetting with values noted before the press. Two tables run the same
 * steps for each kind of price and for each way a video can end. The banner tests at the end need
 * no scene and call the MusicEvent calculations directly.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "services/AdsManager.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "data/MusicEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using hometest::HomeTest;
using screentest::Configure;
using screentest::ScriptAds;

// The song's path is its identity throughout: prices, rows, unlocks and the selected song are all
// looked up or compared by it.
constexpr const char* kSong = "frere_jacques.mp3";

// One price kind, paid from a balance that is enough or short.
struct PriceCase {
    const char* name;
    Currency type;
    int price;
    int balance;               // of the price's currency (gold, diamonds or lives)
    const char* button;        // the row's button that pays
    bool unlocks;
    int balanceAfter;
    // With NONE the test also demands that no premium shop is showing.
    Currency shopOn;           // the currency popup opened instead, or NONE
    AchievementType counter;   // raised by one when paid
};

class PricePaid : public HomeTest, public ::testing::WithParamInterface<PriceCase> {};

// Lives are written to the field as well as under their key, while gold and diamonds go through
// the key alone. Any other kind, such as ADS, changes nothing.
void SetBalance(PlayerData& data, Currency type, int value) {
    if (type == Currency::GOLD) data.SetIntValue("PlayerGold", value);
    if (type == Currency::DIAMOND) data.SetIntValue("PlayerDiamond", value);
    if (type == Currency::LIVE) {
        data.Live = value;
        data.SetIntValue("PlayerLive", value);
    }
}

// Anything but gold and diamonds falls through to the lives, so the result means something only
// for the three kinds that have a balance.
int Balance(const PlayerData& data, Currency type) {
    return type == Currency::GOLD ? data.Gold : type == Currency::DIAMOND ? data.Diamond : data.Live;
}

// One run per row of kPrices. The scripted network is set up before the press so that the video
// case gets its answer from it, and the counter is read before the press so that a rise of exactly
// one can be seen.
TEST_P(PricePaid, PaysWhenTheBalanceIsEnoughAndOpensTheShopWhenShort) {
    const PriceCase& c = GetParam();
    EnterHome();
    ScriptAds();
    SetBalance(*data, c.type, c.balance);
    Reprice(kSong, c.type, c.price);
    const int counterBefore = AchievementData::GetInt(c.counter);
    SongObject* row = RowOf(kSong);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Press(row, c.button)) << c.button << " is shown and takes taps";
    driver->Frames(2);

    EXPECT_EQ(Unlocked(kSong), c.unlocks);
    // A video has no balance. Balance would return the lives here and compare them with the row's
    // 0.
    if (c.type != Currency::ADS) {
        EXPECT_EQ(Balance(*data, c.type), c.balanceAfter);
    }
    EXPECT_EQ(ui->isSwitching(), c.unlocks) << "an unlocked song starts at once";
    if (c.shopOn != Currency::NONE) {
        EXPECT_TRUE(CurrencyShopOn(c.shopOn)) << ToName(c.shopOn);
    } else {
        // The shop instance is null until one has been made, so it is tested before it is asked
        // whether it is showing.
        EXPECT_FALSE(PremiumShop::Instance && PremiumShop::Instance->isShowing());
    }
    if (c.unlocks) {
        EXPECT_EQ(GSetting::SelectedPath, kSong);
        EXPECT_EQ(data->LastSongId, kSong);
        // The lives rows name SONG_START, which no payment raises by itself, so the comparison is
        // left out for them.
        if (c.counter != AchievementType::SONG_START || c.type == Currency::ADS) {
            EXPECT_EQ(AchievementData::GetInt(c.counter), counterBefore + 1);
        }
        // Saved: a fresh read of the store holds the unlock.
        data->LoadAllValue();
        EXPECT_TRUE(Unlocked(kSong));
    }
}

// Each balance kind has a paying and a short row, set near the limit where it matters: 199 gold
// against a price of 200 is refused and stays 199, while 30 diamonds against 30 is enough and
// leaves 0.
const PriceCase kPrices[] = {
    {"GoldEnough", Currency::GOLD, 200, 250, "BtnUnlock", true, 50, Currency::NONE, AchievementType::UNLOCK_SONG_BY_GOLD},
    {"GoldShort", Currency::GOLD, 200, 199, "BtnUnlock", false, 199, Currency::GOLD, AchievementType::UNLOCK_SONG_BY_GOLD},
    {"DiamondsEnough", Currency::DIAMOND, 30, 30, "BtnUnlock", true, 0, Currency::NONE, AchievementType::UNLOCK_SONG_BY_DIAMOND},
    {"DiamondsShort", Currency::DIAMOND, 30, 5, "BtnUnlock", false, 5, Currency::DIAMOND, AchievementType::UNLOCK_SONG_BY_DIAMOND},
    // Lives are never spent: enough of them unlocks, and the balance stays.
    {"LivesEnough", Currency::LIVE, 3, 5, "BtnUnlock", true, 5, Currency::NONE, AchievementType::SONG_START},
    {"LivesShort", Currency::LIVE, 8, 5, "BtnUnlock", false, 5, Currency::LIVE, AchievementType::SONG_START},
    // A video watched to its end (the scripted network's default) unlocks and starts the song.
    {"Video", Currency::ADS, 1, 0, "BtnUnlockAds", true, 0, Currency::NONE, AchievementType::UNLOCK_SONG_BY_ADS},
};

INSTANTIATE_TEST_SUITE_P(Prices, PricePaid, ::testing::ValuesIn(kPrices),
                         [](const auto& info) { return std::string(info.param.name); });

// A price in notes is shown on its own button, and pressing it leads to the event window instead
// of a payment, so the song must still be locked afterwards.
TEST_F(HomeTest, EventNotesOpenTheEventWindowAndPayNothing) {
    EnterHome();
    Reprice(kSong, Currency::NOTE, 300);
    SongObject* row = RowOf(kSong);
    EXPECT_TRUE(Shown(row, "BtnUnlockNote"));
    EXPECT_EQ(row->transform().Find("BtnUnlockNote/value")->gameObject().GetComponent<Text>()->text(), "300");
    ASSERT_TRUE(Press(row, "BtnUnlockNote"));
    driver->Frames(2);
    EXPECT_TRUE(driver->Find("UISupport/PopupUI/NoteEventUI(Clone)"));
    EXPECT_FALSE(Unlocked(kSong));
}

TEST_F(HomeTest, ComingSoonHasNoButtonToPressAndANoneSongIsUnlockedWhenShown) {
    EnterHome();
    Reprice(kSong, Currency::COMING_SOON, 0);
    SongObject* row = RowOf(kSong);
    EXPECT_TRUE(Shown(row, "ComingSoon"));
    for (const char* b : {"BtnPlay", "BtnTry", "BtnUnlock", "BtnUnlockAds"}) EXPECT_FALSE(Shown(row, b)) << b;
    Reprice(kSong, Currency::NONE, 0);
    // Checked before the row is fetched again, so setting the price to NONE must already have
    // unlocked the song.
    EXPECT_TRUE(Unlocked(kSong));
    EXPECT_TRUE(Shown(RowOf(kSong), "BtnPlay"));
}

TEST_F(HomeTest, AStarPriceCostsAVideoUnlessTheStarUnlockIsOn) {
    EnterHome();
    // The reference points at the catalogue entry, which is how the test sees the star price of 2
    // turned into a video price of 1.
    Song& song = Reprice(kSong, Currency::STAR, 2);
    SongObject* row = RowOf(kSong);
    EXPECT_TRUE(Shown(row, "BtnUnlockAds"));
    EXPECT_FALSE(Shown(row, "ObjUnlockBySong"));
    EXPECT_EQ(song.PriceType, Currency::ADS) << "the catalogue itself now asks for a video";
    EXPECT_EQ(song.Price, 1);

    // The switch goes on before the second Reprice, which puts back the STAR price that the first
    // showing had replaced with ADS.
    Configure(RemoteKey::ActiveSongUnlock, 1);
    Song& starred = Reprice(kSong, Currency::STAR, 2);
    starred.SongUnlock = "fur_elise.mp3";
    starred.TryPlay = true;
    // SongUnlock and TryPlay were set after Reprice, so the list is loaded again to show them, and
    // the row is fetched anew.
    home->LoadSong(false);
    row = RowOf(kSong);
    EXPECT_EQ(starred.PriceType, Currency::STAR);
    EXPECT_TRUE(Shown(row, "ObjUnlockBySong"));
    EXPECT_TRUE(Shown(row, "BtnTry"));
    for (const char* b : {"BtnPlay", "BtnUnlock", "BtnUnlockAds"}) EXPECT_FALSE(Shown(row, b)) << b;
    EXPECT_EQ(row->transform().Find("ObjUnlockBySong/Require")->gameObject().GetComponent<Text>()->text(),
              LocalizationManager::GetString("REQUIRE_2_STAR"));
    EXPECT_EQ(row->transform().Find("ObjUnlockBySong/SongName")->gameObject().GetComponent<Text>()->text(), "Fur Elise");
    // The try button is moved for this look. APooledRowStartsFromItsTemplateLook uses the same
    // position to prove that a reused row gives it up.
    EXPECT_EQ(row->transform().Find("BtnTry")->localPosition(), glm::vec3(360.0f, -55.0f, 0.0f));
}

// A row's video, by how the video ends: only a video watched to its end pays, once.
struct VideoEnd {
    const char* name;
    bool ready;  // a video is ready at the request and after the wait
    ScriptedRewardedAdService::Script script;
    bool paid;
};

// The doubled completion must still pay once. The unavailable case has no script, so its outcome
// rests on ready being false.
const VideoEnd kVideoEnds[] = {
    {"completed", true, {{RewardedAdService::Outcome::Completed, 1.0f}}, true},
    {"completed twice", true, {{RewardedAdService::Outcome::Completed, 0.5f}, {RewardedAdService::Outcome::Completed, 1.0f}}, true},
    {"skipped", true, {{RewardedAdService::Outcome::Skipped, 1.0f}}, false},
    {"failed", true, {{RewardedAdService::Outcome::Failed, 0.0f}}, false},
    {"unavailable", false, {}, false},
};

class VideoEnded : public HomeTest, public ::testing::WithParamInterface<VideoEnd> {
public:
    // Presses the row's video button, then lets the request run out (a retry included) and a
    // second completion arrive.
    void Watch(const std::string& button) {
        ScriptedRewardedAdService& network = ScriptAds();
        network.ready = GetParam().ready;
        // An empty script is not queued, which leaves the network with its default behaviour.
        if (!GetParam().script.empty()) network.Queue(GetParam().script);
        ASSERT_TRUE(Press(RowOf(kSong), button)) << button;
        // Without this check a press that asked for no video would pass the wait below at once,
        // since nothing would be pending.
        ASSERT_TRUE(AdsManager::instance && AdsManager::instance->pending()) << "the video is asked for";
        // Stops early when the request ends and gives up after 6 seconds; the next check tells the
        // two apart.
        driver->StepUntil([] { return !AdsManager::instance->pending(); }, 6.0);
        EXPECT_FALSE(AdsManager::instance->pending());
        driver->Seconds(1.0);
    }
};

TEST_P(VideoEnded, AVideoUnlockPaysOnlyAVideoWatchedToItsEnd) {
    const bool paid = GetParam().paid;
    EnterHome();
    Reprice(kSong, Currency::ADS, 1);
    const int counter = AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS);
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    Watch("BtnUnlockAds");
    // The song is remembered when the video is asked for, so this holds for unpaid endings too.
    EXPECT_EQ(ui->videoUnlockLevel, kSong);
    EXPECT_EQ(Unlocked(kSong), paid);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS), counter + (paid ? 1 : 0)) << "paid once";
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + (paid ? 1 : 0)) << "started once";
    if (paid) {
        EXPECT_EQ(GSetting::SelectedPath, kSong);
    }
}

TEST_P(VideoEnded, ATryStartsTheSongAsATryOnlyAfterAVideoWatchedToItsEnd) {
    const bool paid = GetParam().paid;
    EnterHome();
    // Another song is made the last one played, so that an unpaid try can be seen to leave it
    // alone.
    data->SetLastSongId("ode_to_joy.mp3");
    // The price of 500 gold keeps the try apart from a purchase: the video must neither unlock the
    // song nor touch the gold.
    Song& song = Reprice(kSong, Currency::GOLD, 500);
    song.TryPlay = true;
    home->LoadSong(false);
    const int gold = data->Gold;
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    Watch("BtnTry");
    EXPECT_EQ(ui->videoReward, VIDEOREWARD::TRYPLAY);
    EXPECT_EQ(GSetting::SelectedPath, kSong) << "the row selects its song before the video";
    EXPECT_EQ(GSetting::ListSong[static_cast<std::size_t>(GSetting::SelectedId)].Path, kSong);
    EXPECT_EQ(GSetting::IsTryPlay, paid);
    EXPECT_EQ(data->LastSongId, paid ? kSong : "ode_to_joy.mp3");
    // Watch keeps stepping after the video ends, so the switch may be under way or already
    // finished; either counts as started.
    EXPECT_EQ(ui->isSwitching() || driver->activeScene() == "2.Game", paid) << "the game scene is asked for";
    EXPECT_FALSE(Unlocked(kSong)) << "a try does not unlock";
    EXPECT_EQ(data->Gold, gold);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts) << "a try is no song start";
}

// Test names may not hold spaces, so "completed twice" becomes "completed_twice".
INSTANTIATE_TEST_SUITE_P(VideoEnds, VideoEnded, ::testing::ValuesIn(kVideoEnds), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// From 1000 gold only the first price of 200 may go, leaving 800. A second charge for the same row
// would leave 600, and one for the other row 500.
TEST_F(HomeTest, APriceIsTakenOnceWhateverIsTappedDuringThePayment) {
    EnterHome();
    data->SetIntValue("PlayerGold", 1000);
    Reprice(kSong, Currency::GOLD, 200);
    Reprice("brahms_lullaby.mp3", Currency::GOLD, 300);
    SongObject* row = RowOf(kSong);
    SongObject* other = RowOf("brahms_lullaby.mp3");
    ASSERT_TRUE(row && other);
    ASSERT_TRUE(Press(row, "BtnUnlock"));
    // The same frame: the row again, and another row.
    Press(row, "BtnUnlock");
    // The results of these extra presses are ignored, because only the gold and the unlocks decide
    // whether a tap had an effect.
    Press(other, "BtnUnlock");
    driver->Frames(1);
    Press(other, "BtnUnlock");
    driver->Frames(2);
    EXPECT_EQ(data->Gold, 800);
    EXPECT_TRUE(Unlocked(kSong));
    EXPECT_FALSE(Unlocked("brahms_lullaby.mp3"));
    EXPECT_EQ(GSetting::SelectedPath, kSong);
}

TEST_F(HomeTest, APooledRowStartsFromItsTemplateLook) {
    EnterHome();
    Configure(RemoteKey::ActiveSongUnlock, 1);
    // A star price with the switch on gives the row its most altered look, which the next song
    // must not inherit.
    Reprice(kSong, Currency::STAR, 3);
    SongObject* row = RowOf(kSong);
    ASSERT_NE(row, nullptr);
    // The same row object shows an unlocked song with two stars next.
    data->UnlockLevel("ode_to_joy.mp3");
    data->SetSongScore("ode_to_joy.mp3", 1.0f, 2, 900);
    // SetSong comes before Init, which redraws the row for the song it now holds.
    row->SetSong(SongItemData::GetSongByPath("ode_to_joy.mp3"));
    row->Init();
    EXPECT_FALSE(Shown(row, "ObjUnlockBySong"));
    EXPECT_FALSE(Shown(row, "BtnTry"));
    EXPECT_TRUE(Shown(row, "BtnPlay"));
    EXPECT_NE(row->transform().Find("BtnTry")->localPosition(), glm::vec3(360.0f, -55.0f, 0.0f));
    auto starSprite = [&](int k) {
        return row->transform().Find("Stars/" + std::to_string(k))->gameObject().GetComponent<Image>()->sprite();
    };
    // The first star is earned in both scores used here, so its sprite serves as the reference:
    // with two stars the second matches it and the third differs.
    const auto earned = starSprite(0);
    EXPECT_EQ(starSprite(1), earned);
    EXPECT_NE(starSprite(2), earned);
    // Then a locked video song, then a song with one star: the third star is empty again and
    // the currency button takes taps again.
    Reprice("brahms_lullaby.mp3", Currency::ADS, 1);
    row->SetSong(SongItemData::GetSongByPath("brahms_lullaby.mp3"));
    row->Init();
    EXPECT_TRUE(Shown(row, "BtnUnlockAds"));
    data->SetSongScore("ode_to_joy.mp3", 1.0f, 1, 900);
    row->SetSong(SongItemData::GetSongByPath("ode_to_joy.mp3"));
    row->Init();
    EXPECT_EQ(starSprite(0), earned);
    EXPECT_NE(starSprite(1), earned);
    Reprice("brahms_lullaby.mp3", Currency::GOLD, 10);
    row->SetSong(SongItemData::GetSongByPath("brahms_lullaby.mp3"));
    row->Init();
    EXPECT_TRUE(row->transform().Find("BtnUnlock")->gameObject().GetComponent<Button>()->interactable());
}

TEST_F(HomeTest, ARowWhoseSongLeftTheCatalogueShowsNothingAndTakesNoPayment) {
    EnterHome();
    data->SetIntValue("PlayerGold", 1000);
    Reprice(kSong, Currency::GOLD, 200);
    SongObject* row = RowOf(kSong);
    ASSERT_NE(row, nullptr);
    // An online merge replaced the catalogue without this song.
    std::erase_if(GSetting::ListSong, [](const Song& s) { return s.Path == kSong; });
    // The press may be refused or accepted; it fails only if it was accepted and gold was taken.
    EXPECT_FALSE(Press(row, "BtnUnlock") && data->Gold != 1000);
    EXPECT_EQ(data->Gold, 1000);
    // Drawing the row again with its song gone must hide the name and the buttons rather than keep
    // the old look.
    row->Init();
    for (const char* b : {"BtnPlay", "BtnTry", "BtnUnlock", "BtnUnlockAds", "SongName"}) EXPECT_FALSE(Shown(row, b)) << b;
    EXPECT_FALSE(Unlocked(kSong));
}

// Each step is worth 0.33 of the bar, filled in proportion between its thresholds, and earn counts
// the thresholds reached. With 250 of 100, 200 and 300, two steps give 0.66 and half of the third
// adds 0.165, making 0.825. The last threshold gives a full 1.0 instead of 0.99, and more than
// that stays at 1.0.
TEST(SongObjectBanner, ProgressAlongTheThreeSteps) {
    struct Case {
        int collected;
        std::array<int, 3> thresholds;
        float percent;
        int earn;
    };
    const Case cases[] = {
        {0, {100, 200, 300}, 0.0f, 0},     {50, {100, 200, 300}, 0.165f, 0}, {100, {100, 200, 300}, 0.33f, 1},
        {250, {100, 200, 300}, 0.825f, 2}, {300, {100, 200, 300}, 1.0f, 3},  {999, {100, 200, 300}, 1.0f, 3},
        // Thresholds of 0 (a damaged event text): every step is reached at once, no division by zero.
        {0, {0, 0, 0}, 1.0f, 3},           {5, {0, 10, 10}, 0.33f + 0.33f * 0.5f, 1},
    };
    for (const Case& c : cases) {
        const auto p = MusicEvent::ProgressOf(c.collected, c.thresholds);
        EXPECT_NEAR(p.percent, c.percent, 1e-4f) << c.collected;
        EXPECT_EQ(p.earn, c.earn) << c.collected;
        EXPECT_TRUE(std::isfinite(p.percent));
    }
}

// Whole days are counted downwards: 172800 seconds are exactly 2 days, and one second less gives 1
// with the singular word. A time already past gives 0, not a negative number, and also takes the
// singular.
TEST(SongObjectBanner, DaysLeft) {
    EXPECT_EQ(MusicEvent::RemainTimeText(172800), "2 " + LocalizationManager::GetString("DaysLeft"));
    EXPECT_EQ(MusicEvent::RemainTimeText(172799), "1 " + LocalizationManager::GetString("DayLeft"));
    EXPECT_EQ(MusicEvent::RemainTimeText(-50), "0 " + LocalizationManager::GetString("DayLeft"));
}

} // namespace
