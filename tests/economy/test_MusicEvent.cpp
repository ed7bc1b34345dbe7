// The music event at home on a wall clock the tests set: the event before, during and after its
// dates, the notes the window counts, the three steps each paid once, and the event song won.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/TestClock.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "data/LocalizedText.h"
#include "data/MusicEvent.h"
#include "data/PlayerData.h"
#include "economy/MisteryBoxReward.h"
#include "economy/NoteEventUI.h"
#include "economy/UnlockEventSong.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/FlatEffect.h"
#include "screens/SongObject.h"
#include "screens/HomeTestSupport.h"

namespace {
using screentest::Configure;

// The event song is known by this path throughout: the running event, the unlocked list, the row
// lookup and the selected song are all compared with it.
constexpr const char* kEventSong = "blue_danube.mp3";
constexpr const char* kWindow = "UISupport/PopupUI/NoteEventUI(Clone)";

// Noon, not midnight, so a span to a midnight end comes out in half days, such as the 14.5 days
// from 5 January, and a test can tell whole days left from a rounded-up count.
double Day(int year, int month, int day) { return WallClock::NaiveSeconds(year, month, day, 12); }

class MusicEvent_ : public hometest::HomeTest {
public:
    // The base set-up has to come first, because the next line dereferences data to put the music
    // event in place for the test.
    void SetUp() override {
        HomeTest::SetUp();
        screentest::RunMusicEvent(*data);
    }
    // Overwrites the counter rather than adding to it, so a test states the exact number of notes
    // the window will find.
    static void Notes(int collected) { AchievementData::SetInt(AchievementType::NOTE_EVENT, collected); }
    // Counts steps already paid, not notes: 2 after the first two steps are claimed, 3 once all
    // are.
    static int Claimed() { return AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN); }

    // The event window as the home screen's event button opens it, its opening done.
    NoteEventUI* OpenWindow() {
        // Without a button nothing is pressed and the result is whatever instance holds, possibly
        // null, so tests that use the returned window assert on it first. The second that follows
        // lets the opening finish before anything is read or tapped.
        if (Button* b = home->btnNoteEvent.get()) b->Press();
        driver->Seconds(1.0);
        return NoteEventUI::instance.get();
    }
    // A part that is absent, or has no Text, gives a marker naming it instead of a crash, so the
    // failed comparison prints which path was wrong. An empty result therefore means the label
    // exists and is blank.
    std::string TextOf(const std::string& part) const {
        GameObject* o = driver->Find(std::string(kWindow) + "/Window/" + part);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : std::string("<missing " + part + ">");
    }
    // False stands for an absent part as well as for one switched off, either itself or through a
    // parent; EXPECT_FALSE on it does not prove that the part exists.
    bool Shown(const std::string& part) const {
        GameObject* o = driver->Find(std::string(kWindow) + "/Window/" + part);
        return o && o->activeInHierarchy();
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
    // calling test goes on, so its later checks may fail too.
    void Claim() {
        ASSERT_TRUE(driver->Tap(std::string(kWindow) + "/Window/BtnClaim"));
        driver->Seconds(1.0);
    }

    // Members are built before SetUp runs, so the date already lies inside the event when the home
    // scene is first entered. Tests that need another day move this clock.
    enginetest::TestClock clock{Day(2027, 1, 5)};
};

TEST_F(MusicEvent_, RunsOnlyBetweenItsDatesAndKeepsItsNotesOnlyThere) {
    const struct {
        const char* name;
        double now;
        bool running;
    } cases[] = {
        {"before", Day(2026, 12, 25), false},
        {"during", Day(2027, 1, 5), true},
        {"after", Day(2027, 1, 25), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock->Set(c.now);
        // Both the flag and the counter are put back on each pass, so no case can succeed on what
        // the one before left behind. Entering home must then set the flag itself and either keep
        // the 40 notes or clear them to 0.
        GSetting::isEventNote = false;
        Notes(40);
        EnterHome();
        EXPECT_EQ(GSetting::isEventNote, c.running);
        EXPECT_EQ(home->IsBannerShown(), c.running) << "the song list's banner row";
        EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), c.running ? 40 : 0);
        if (c.running) {
            ASSERT_TRUE(GSetting::EventSongUnlocking);
            EXPECT_EQ(GSetting::EventSongUnlocking->Path, kEventSong);
        }
    }
}

TEST_F(MusicEvent_, TheWindowShowsTheNotesCountedByRunsAndBoxesAndTheTimeLeft) {
    EnterHome();
    ASSERT_TRUE(GSetting::isEventNote);
    // A run counts each note it meets (one here); a mystery box pays its notes into the same counter.
    Notes(AchievementData::GetInt(AchievementType::NOTE_EVENT) + 1);
    // The box adds its 4 notes to the 1 set above, which gives the 5 expected below. A box that
    // overwrote the counter would show 4.
    GameObject::Create("Box").AddComponent<MisteryBoxReward>().SetEarn(Currency::NOTE, 4, "box-test");
    NoteEventUI* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currNote, 5);
    EXPECT_EQ(TextOf("Status"), LocalizationManager::GetString("YouHave") + " 5/300 " + LocalizationManager::GetString("notes"));
    EXPECT_EQ(TextOf("Progress/Step/1/Notes"), "50");
    EXPECT_EQ(TextOf("Progress/Step/3/Notes"), "300");
    // The first step covers 0.33 of the bar and needs 50 notes, so 5 notes fill 0.33 * 5 / 50 =
    // 0.033.
    EXPECT_NEAR(window->sprFill->fillAmount(), 0.33f * 5 / 50, 1e-4f) << "the bar has filled to the notes";
    EXPECT_FALSE(Shown("Congratulations"));
    EXPECT_EQ(*window->objDescription->key, "NoteEventNothingEarn");
    // 5 January noon to 20 January midnight: 14.5 days.
    EXPECT_EQ(TextOf("RemainTime/Time"), "14 " + LocalizationManager::GetString("DaysLeft"));
    EXPECT_EQ(TextOf("Progress/SongName"), "The Blue Danube");
    EXPECT_EQ(TextOf("Progress/SongAuthor"), "Johann Strauss II");
    EXPECT_FALSE(Shown("BtnDoubleRewards"));
    EXPECT_FALSE(Shown("Progress/Step/1/Pin"));

    // A day and a half before the end the window says one day.
    ASSERT_TRUE(driver->Tap(std::string(kWindow) + "/Window/0.BtnClose"));
    driver->Seconds(1.0);
    // From noon on the 18th to midnight on the 20th is 1.5 days, which must be cut to 1 and take
    // the singular text key. The window is closed before the clock moves and opened anew to show
    // it.
    clock->Set(WallClock::NaiveSeconds(2027, 1, 18, 12));
    OpenWindow();
    EXPECT_EQ(TextOf("RemainTime/Time"), "1 " + LocalizationManager::GetString("DayLeft"));
}

TEST_F(MusicEvent_, TwoStepsReachedAtOnceArePaidInOneTapAndNeverAgain) {
    EnterHome();
    Notes(150);
    // Balances are taken before the claim and later compared as differences, so the test does not
    // depend on what a new player starts with.
    const int gold = data->Gold;
    const int lives = data->Live;
    NoteEventUI* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currEarn, 2);
    // With two steps reached the bar stands at two shares of 0.33, while the third step's pin
    // stays hidden.
    EXPECT_NEAR(window->sprFill->fillAmount(), 0.66f, 1e-4f);
    EXPECT_TRUE(Shown("Progress/Step/1/Pin"));
    EXPECT_TRUE(Shown("Progress/Step/2/Pin"));
    EXPECT_FALSE(Shown("Progress/Step/3/Pin"));
    EXPECT_TRUE(Shown("Congratulations"));
    EXPECT_EQ(*window->objDescription->key, "NoteEventEarn");
    const Image* claim = window->btnClaim->gameObject().GetComponent<Image>();
    EXPECT_FLOAT_EQ(claim->color().a, 1.0f) << "something to claim: the button is bright";

    Claim();
    // Step 1: 100 gold; step 2: 200 gold and 5 lives.
    EXPECT_EQ(data->Gold, gold + 300);
    EXPECT_EQ(data->Live, lives + 5);
    EXPECT_EQ(Claimed(), 2);
    EXPECT_FLOAT_EQ(claim->color().a, 0.5f);
    // Finish and Box are checked as a pair, because a paid step has to swap one picture for the
    // other; showing both would also be wrong.
    for (const char* step : {"1", "2"}) {
        EXPECT_TRUE(Shown(std::string("Progress/Step/") + step + "/Gift/Finish")) << step;
        EXPECT_FALSE(Shown(std::string("Progress/Step/") + step + "/Gift/Box")) << step;
    }
    EXPECT_TRUE(Shown("Progress/Step/3/Gift/Box"));

    // A second tap, a new window, and a counter set back (a damaged save) pay nothing more.
    Claim();
    EXPECT_EQ(data->Gold, gold + 300);
    ASSERT_TRUE(driver->Tap(std::string(kWindow) + "/Window/0.BtnClose"));
    driver->Seconds(1.0);
    window = OpenWindow();
    EXPECT_TRUE(Shown("Progress/Step/2/Gift/Finish")) << "a claimed step shows as claimed";
    EXPECT_FALSE(Shown("Congratulations"));
    // With the claimed count at 0 and 150 notes still counted, steps 1 and 2 look unpaid again.
    // The balances must still hold, so payment cannot rest on this counter alone.
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
    ASSERT_TRUE(driver->Tap(std::string(kWindow) + "/Window/0.BtnClose"));
    driver->Seconds(1.0);
    OpenWindow();
    Claim();
    EXPECT_EQ(data->Gold, gold + 300) << "each step's reward has its claim key";
    EXPECT_EQ(data->Live, lives + 5);
}

TEST_F(MusicEvent_, TheThirdStepWinsTheEventSongOnceAndEndsTheEvent) {
    EnterHome();
    ASSERT_TRUE(home->IsBannerShown());
    // Two steps are marked as paid beforehand, so the claim covers the third alone and the 300
    // gold below is its own. The 320 notes also show that passing the last mark of 300 is enough.
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 2);
    Notes(320);
    const int gold = data->Gold;
    OpenWindow();
    Claim();
    EXPECT_EQ(data->Gold, gold + 300) << "the third step's gold";
    EXPECT_EQ(Claimed(), 3);
    EXPECT_FALSE(GSetting::isEventNote) << "all steps paid: the event is over";
    EXPECT_FALSE(home->IsBannerShown());
    // An ASSERT, since the next line indexes the first element, which would be undefined behaviour
    // on an empty list.
    ASSERT_EQ(data->UnlockedEventSong.size(), 1u);
    EXPECT_EQ(data->UnlockedEventSong[0].Path, kEventSong);
    EXPECT_EQ(GSetting::NoteEventUnlockSong, kEventSong);
    GameObject* popup = driver->Find("UISupport/PopupUI/UnlockEventSong(Clone)");
    ASSERT_NE(popup, nullptr) << "the won song is announced";
    Text* name = popup->transform().Find("Window/SongName")->gameObject().GetComponent<Text>();
    EXPECT_EQ(name->text(), "The Blue Danube");
    ASSERT_NE(FlatEffect::Instance.get(), nullptr);
    EXPECT_TRUE(FlatEffect::Instance->snowDrop->activeSelf()) << "it snows over the popup";
    // The won song stands in the list, unlocked.
    EXPECT_NE(RowOf(kEventSong), nullptr);

    // Won again (the step paid a second time by a damaged counter): no second unlock, no popup.
    ASSERT_TRUE(driver->Tap("UISupport/PopupUI/UnlockEventSong(Clone)/Window/0.BtnClose"));
    driver->Seconds(1.0);
    EXPECT_FALSE(FlatEffect::Instance->snowDrop->activeSelf());
    // Calling Reward directly goes round the claim button and the step counter, so only the
    // handling of a song already owned can stop a second unlock.
    NoteEventUI::instance->Reward(Currency::SONG, kEventSong, glm::vec3(0.0f), "");
    driver->Seconds(1.0);
    EXPECT_EQ(data->UnlockedEventSong.size(), 1u);
    EXPECT_EQ(driver->Find("UISupport/PopupUI/UnlockEventSong(Clone)"), nullptr);
}

TEST_F(MusicEvent_, AnEventSongListedTwiceTakesItsLastEntry) {
    // The texts are set before home is entered, so the song row is built from them. The entries
    // share a path but differ in name, background and difficulty, which shows which one was used.
    Configure(RemoteKey::SongEvent,
              R"([{"path":"blue_danube.mp3","name":"Old Name","author":"","background":"song_2","theme":2,"difficulty":"Normal"},
                  {"path":"blue_danube.mp3","name":"The Blue Danube","author":"Johann Strauss II","background":"song_5","theme":5,"difficulty":"Hard"}])");
    EnterHome();
    SongObject* row = RowOf(kEventSong);
    ASSERT_NE(row, nullptr);
    Image* picture = row->songImg.get();
    ASSERT_TRUE(picture && picture->sprite());
    EXPECT_EQ(picture->sprite()->name, "song_event_song_5") << "the row's picture comes from the last entry";
    // The lookup, the row and the event window must agree on the last entry; a reader that stopped
    // at the first match would give "Old Name".
    EXPECT_EQ(PlayerData::GetEventSong(kEventSong).Name, "The Blue Danube");
    OpenWindow();
    EXPECT_EQ(TextOf("Progress/SongName"), "The Blue Danube");
    EXPECT_EQ(TextOf("Progress/SongAuthor"), "Johann Strauss II");
}

TEST_F(MusicEvent_, TheWonSongsPlayButtonStartsItAndClosesTheEventWindow) {
    EnterHome();
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 2);
    Notes(300);
    OpenWindow();
    Claim();
    ASSERT_TRUE(driver->Tap("UISupport/PopupUI/UnlockEventSong(Clone)/Window/BtnPlay"));
    // Only two frames pass, so the switch to the run is seen while it is still under way.
    driver->Frames(2);
    EXPECT_EQ(GSetting::SelectedPath, kEventSong);
    EXPECT_TRUE(ui->isSwitching()) << "on its way to the run";
    // Either state is accepted: the window may be gone already or still be playing its closing.
    EXPECT_TRUE(!NoteEventUI::instance || NoteEventUI::instance->isClosing());
}

TEST_F(MusicEvent_, AStepWithTwoRewardsOfOneCurrencyPaysBoth) {
    EnterHome();
    // Both rewards belong to step 1 and are gold, so their claim keys must differ by more than
    // step and currency; otherwise the second would count as paid and the total would be 7, not 7
    // + 5 = 12.
    Configure(RemoteKey::NoteEvent, std::string(R"([{"count":1,"earn":[{"earnType":"GOLD","earn":"7"},{"earnType":"GOLD","earn":"5"}]},)"
                                                 R"({"count":2,"earn":[]},{"count":3,"earn":[]}])"));
    Notes(1);
    const int gold = data->Gold;
    ASSERT_NE(OpenWindow(), nullptr);
    Claim();
    EXPECT_EQ(data->Gold, gold + 12);
}

TEST_F(MusicEvent_, ARewardTheEventTextsDoNotKnowPaysNothing) {
    EnterHome();
    // A damaged text: the third step's song is not among the event songs, and one reward has no kind.
    Configure(RemoteKey::NoteEvent, std::string(R"([{"count":1,"earn":[{"earnType":"GOLD","earn":"7"},{"earn":5}]},)"
                                                 R"({"count":2,"earn":[]},{"count":3,"earn":[{"earnType":"SONG","earn":"nowhere.mp3"}]}])"));
    // Three notes reach all the steps at once, so one claim meets the good reward, the one without
    // a kind and the unknown song together. Only the 7 gold is paid, yet all three steps count as
    // claimed.
    Notes(3);
    const int gold = data->Gold;
    NoteEventUI* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf("Progress/SongName"), "");
    EXPECT_EQ(TextOf("Progress/SongName1"), "");
    Claim();
    EXPECT_EQ(data->Gold, gold + 7);
    EXPECT_EQ(Claimed(), 3);
    EXPECT_TRUE(data->UnlockedEventSong.empty());
    EXPECT_EQ(driver->Find("UISupport/PopupUI/UnlockEventSong(Clone)"), nullptr);
}

} // namespace
