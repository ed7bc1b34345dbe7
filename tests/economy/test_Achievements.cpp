/*
 * Drives the achievement table, its list window and its toast through the running game on a fixed
 * catalogue of ten rows. Tests unlock rows either directly or by raising one shared counter; an
 * unlocked row then waits for a claim, made in the list or on the toast, which credits the balance
 * and marks the row received. Button handlers are called directly and simulated time is advanced
 * by the driver, so what a check sees depends on how far the driver has been run.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "core/Achievement.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"
#include "economy/AchievementNotice.h"
#include "economy/AchievementObject.h"
#include "economy/AchievementUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FlatEffect.h"

namespace {

using economytest::EconomyTest;

Achievement Row(int id, AchievementType condition, int value, Currency earnType, int earn) {
    Achievement a;
    a.Id = id;
    a.Name = "Achievement " + std::to_string(id);
    a.Condition = condition;
    a.ConditionValue = value;
    a.EarnType = earnType;
    a.Earn = earn;
    return a;
}

// A catalogue of our own: ten achievements on counters no other part of these tests raises.
class AchievementTest : public EconomyTest {
public:
    // The catalogue is replaced and the player's marks, the toast queue and the counter are wiped
    // before EnterHome, so the scene starts with no row unlocked and no toast pending.
    void SetUp() override {
        EconomyTest::SetUp();
        data = PlayerData::Instance.get();
        table = AchievementData::Instance.get();
        GSetting::ListAchievement.clear();
        for (int i = 0; i < 10; ++i) {
            // The reward kind cycles with the index: 100, 103, 106 and 109 pay gold, 101, 104 and
            // 107 diamonds, 102, 105 and 108 lives. Row 103, for example, needs a count of 13 and
            // pays 8 gold.
            const Currency kind = i % 3 == 0 ? Currency::GOLD : i % 3 == 1 ? Currency::DIAMOND : Currency::LIVE;
            GSetting::ListAchievement.push_back(Row(100 + i, AchievementType::SHARE_SONG, 10 + i, kind, 5 + i));
        }
        data->UnlockedAchievement.clear();
        data->ReceivedAchievement.clear();
        table->needShowAchievement.clear();
        table->isShowing = false;
        AchievementData::SetInt(AchievementType::SHARE_SONG, 0);
        EnterHome();
    }
    // Marks rows unlocked without touching the counter, so a row can be claimable while the
    // counter still stands at 0.
    void Unlock(std::initializer_list<int> ids) {
        for (int id : ids) data->UnlockAchievement(id);
    }
    // Reads the window's own rows, so the list must have been opened first; an id with no row
    // gives null.
    AchievementObject* RowOf(int id) const {
        for (const auto& row : AchievementUI::Instance->allItems) {
            if (row && row->itemInfor.Id == id) return row.get();
        }
        return nullptr;
    }
    // Looks at the object's own active flag, not at its parents'. A null handle counts as hidden.
    static bool Shown(const Handle<Button>& b) { return b && b->gameObject().activeSelf(); }
    static bool Shown(const Handle<GameObject>& o) { return o && o->activeSelf(); }
    float ContentY() const { return AchievementUI::Instance->contents->transform().localPosition().y; }
    AchievementNotice* Notice() const {
        GameObject* popup = Popup("AchievementNotice");
        return popup ? popup->GetComponent<AchievementNotice>() : nullptr;
    }
    float NoticeOffset() const {
        GameObject* popup = Popup("AchievementNotice");
        Transform* win = popup ? popup->transform().Find("Window") : nullptr;
        return win ? RectTransform::Of(win->gameObject()).anchoredPosition().y : -1000.0f;
    }

    PlayerData* data = nullptr;
    AchievementData* table = nullptr;
};

TEST_F(AchievementTest, RowsShowTheirStateProgressAndReward) {
    Unlock({101, 102});
    data->ReceiveAchievement(102);
    AchievementData::SetInt(AchievementType::SHARE_SONG, 4);
    ASSERT_TRUE(AchievementUI::Open());
    driver->Seconds(0.5);
    AchievementObject* locked = RowOf(100);
    AchievementObject* claimable = RowOf(101);
    AchievementObject* done = RowOf(102);
    ASSERT_TRUE(locked && claimable && done);
    EXPECT_TRUE(Shown(locked->objEarnLock));
    EXPECT_FALSE(Shown(locked->btnClaim));
    EXPECT_EQ(locked->lbEarnValueLock->text(), "+5");
    EXPECT_EQ(locked->lbLockStatus->text(), "4/10");
    EXPECT_TRUE(Shown(claimable->btnClaim));
    EXPECT_TRUE(Shown(claimable->objEarn));
    EXPECT_EQ(claimable->lbEarnValue->text(), "+6");
    EXPECT_TRUE(Shown(done->objDone));
    EXPECT_FALSE(Shown(done->btnClaim));
    EXPECT_FALSE(Shown(done->objEarn));
    EXPECT_FALSE(Shown(done->objEarnLock));
}

TEST_F(AchievementTest, TheListStandsItsRowsAndScrollsToTheFirstClaim) {
    Unlock({105});
    AchievementUI* list = AchievementUI::Open();
    ASSERT_TRUE(list);
    // Ten rows of 215 units make 2150, so the content reaches from 1075 down to -1075. The last
    // row stands nine steps below the first: 977.5 - 9 * 215 = -957.5.
    EXPECT_FLOAT_EQ(list->contents->sizeDelta().y, 2150.0f);
    EXPECT_FLOAT_EQ(RowOf(100)->transform().localPosition().y, 977.5f);
    EXPECT_FLOAT_EQ(RowOf(109)->transform().localPosition().y, -957.5f);
    const float v = list->viewPort->rect().size.y;
    const int y0 = static_cast<int>(RowOf(105)->transform().localPosition().y);
    // Row 105 stands at 977.5 - 5 * 215 = -97.5, which the cast cuts to -97. The first opening
    // therefore expects 292 - v/2 and later ones 97 - v/2, a difference of 195.
    EXPECT_FLOAT_EQ(ContentY(), -(v / 2.0f + y0 - 195.0f)) << "the first opening of the scene's list";
    list->BtnCloseSub_Click();
    driver->Seconds(0.5);
    AchievementUI::Open();
    EXPECT_FLOAT_EQ(ContentY(), -(v / 2.0f + y0)) << "later openings";
}

TEST_F(AchievementTest, ClaimsInTheListPayOnceWithOneIconAndMoveToTheNextClaim) {
    Unlock({101, 103, 106});
    const int diamonds = data->Diamond, gold = data->Gold;
    AchievementUI* list = AchievementUI::Open();
    driver->Seconds(0.5);
    const float v = list->viewPort->rect().size.y;
    auto targetOf = [&](int id) {
        const float target = -(v / 2.0f + static_cast<int>(RowOf(id)->transform().localPosition().y));
        // The target is held so that the view stays within the content, whose half height is 1075.
        // Row 101 stands at 762 after the cast; with a view of 1000, the unclamped -1262 would be
        // raised to -575.
        return std::clamp(target, v / 2.0f - 1075.0f, 1075.0f - v / 2.0f);
    };
    // The middle row is claimed first so that the move shows a choice: the list goes up to 101,
    // the first row still waiting, and not on to 106.
    RowOf(103)->BtnClaim_Click();  // B
    EXPECT_EQ(data->Gold, gold + 8);
    driver->Frames(3);
    ASSERT_TRUE(FlatEffect::Instance);
    EXPECT_EQ(FlatEffect::Instance->flying(), 1) << "one icon flies";
    driver->Seconds(0.7);
    EXPECT_FLOAT_EQ(ContentY(), targetOf(101));
    RowOf(101)->BtnClaim_Click();  // A
    EXPECT_EQ(data->Diamond, diamonds + 6);
    driver->Seconds(0.7);
    EXPECT_FLOAT_EQ(ContentY(), targetOf(106));
    RowOf(106)->BtnClaim_Click();  // C
    EXPECT_EQ(data->Gold, gold + 8 + 11);
    driver->Seconds(0.7);
    EXPECT_FLOAT_EQ(ContentY(), targetOf(101)) << "the list's leftover entry: back to A, already done";
    EXPECT_TRUE(Shown(RowOf(103)->objDone));
    // A second tap on a done row (its button is hidden, but a double tap may land) pays nothing.
    RowOf(103)->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 8 + 11);
}

// A count of 10 unlocks row 100 alone, so the toast can name it and carry its reward. While
// showing is off the unlock is held back, and it comes out within two frames of being allowed
// again.
TEST_F(AchievementTest, OneUnlockInARunIsAnnouncedAfterItAndClaimedFromTheToast) {
    table->SetCanShow(false);  // a run
    AchievementData::SetInt(AchievementType::SHARE_SONG, 10);
    driver->Seconds(0.5);
    EXPECT_FALSE(Notice()) << "nothing shows during the run";
    table->SetCanShow(true);  // the result screen
    driver->Frames(2);
    AchievementNotice* notice = Notice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(notice->itemInfor);
    EXPECT_EQ(notice->itemInfor->Id, 100);
    EXPECT_FALSE(notice->lbTitle->gameObject().activeSelf());
    EXPECT_EQ(notice->lbStatus->text(), "+5");
    driver->Seconds(0.25);
    EXPECT_FLOAT_EQ(NoticeOffset(), 138.0f) << "in within 0.2 s";
    const int gold = data->Gold;
    notice->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 5);
    driver->Frames(3);
    ASSERT_TRUE(FlatEffect::Instance);
    EXPECT_EQ(FlatEffect::Instance->flying(), 0) << "no flying icon";
    EXPECT_NE(std::find(data->ReceivedAchievement.begin(), data->ReceivedAchievement.end(), 100), data->ReceivedAchievement.end());
    driver->Seconds(0.5);
    EXPECT_FALSE(Notice());
    EXPECT_FALSE(table->isShowing);
}

// The toast and the list row stand for the same claim. No time is driven between the two taps, so
// the toast is still up when tapped, and the gold must stay at +5.
TEST_F(AchievementTest, AToastLeftUpAfterTheListPaidPaysNothing) {
    table->SetCanShow(true);
    AchievementData::SetInt(AchievementType::SHARE_SONG, 10);
    driver->Frames(2);
    AchievementNotice* notice = Notice();
    ASSERT_TRUE(notice);
    AchievementUI::Open();
    const int gold = data->Gold;
    RowOf(100)->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 5);
    notice->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 5);
}

TEST_F(AchievementTest, SeveralUnlocksGetTheGeneralToastWhichOpensTheList) {
    table->SetCanShow(true);
    // A count of 12 meets the thresholds 10, 11 and 12 at once. With three rows unlocked the toast
    // names none, itemInfor stays null, and its button leads to the list instead of paying.
    AchievementData::SetInt(AchievementType::SHARE_SONG, 12);
    driver->Frames(2);
    AchievementNotice* notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->itemInfor);
    EXPECT_TRUE(notice->lbTitle->gameObject().activeSelf());
    EXPECT_FALSE(notice->lbName->gameObject().activeSelf());
    const int gold = data->Gold;
    notice->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold) << "the general toast pays nothing itself";
    ASSERT_TRUE(AchievementUI::Instance);
    EXPECT_TRUE(AchievementUI::Instance->isShowing());
    for (int id : {100, 101, 102}) EXPECT_TRUE(Shown(RowOf(id)->btnClaim)) << id;
}

TEST_F(AchievementTest, TheToastStaysAboutThreeSecondsOrLeavesWhenARunStarts) {
    table->SetCanShow(true);
    AchievementData::SetInt(AchievementType::SHARE_SONG, 10);
    driver->Frames(2);
    ASSERT_TRUE(Notice());
    driver->Seconds(3.0);
    EXPECT_TRUE(Notice());
    driver->Seconds(0.5);
    EXPECT_FALSE(Notice()) << "gone 3.2 s after it came";
    EXPECT_FALSE(table->isShowing);

    // Row 100 is already unlocked, so going from 10 to 11 adds row 101 alone and brings up a fresh
    // toast.
    AchievementData::SetInt(AchievementType::SHARE_SONG, 11);
    driver->Frames(2);
    ASSERT_TRUE(Notice());
    driver->Seconds(0.5);
    table->SetCanShow(false);
    driver->Seconds(0.3);
    EXPECT_FALSE(Notice()) << "a run starting sends it away at once";
    EXPECT_FALSE(table->isShowing);
}

// The reward was paid but the game stopped before the achievement was marked received: after the
// restart it shows claimable again, and claiming it marks it done without paying twice.
TEST_F(AchievementTest, ARestartBetweenThePaymentAndTheReceivedMarkPaysOnce) {
    Unlock({100});
    const int gold = data->Gold;
    // Credits row 100's reward under the key achievement_100 without marking it received. The
    // later claim is refused by that key but still sets the mark, so the gold ends 5 above the
    // figure read before this line.
    ASSERT_TRUE(data->Credit(Currency::GOLD, 5, "achievement", "achievement_100"));
    const auto catalogue = GSetting::ListAchievement;
    data->LoadAllValue();
    // The start reads the packaged table again; these tests keep their own.
    GSetting::ListAchievement = catalogue;
    EXPECT_EQ(AchievementObject::StateOf(GSetting::ListAchievement[0]), AchievementObject::State::CLAIMABLE);
    AchievementUI::Open();
    RowOf(100)->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 5);
    EXPECT_EQ(AchievementObject::StateOf(GSetting::ListAchievement[0]), AchievementObject::State::DONE);
}

TEST_F(AchievementTest, AnEmptyCatalogueShowsAnEmptyListAndTheDefaultLoginReward) {
    // Emptied after the home scene was entered, so the window meets the empty catalogue on
    // opening, and the login button still shows +5.
    GSetting::ListAchievement.clear();
    AchievementUI* list = AchievementUI::Open();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->allItems.empty());
    Transform* lb = list->transform().Find("Window/BtnFacebookLogin/Achievement/Lb");
    ASSERT_TRUE(lb);
    EXPECT_EQ(lb->gameObject().GetComponent<Text>()->text(), "+5");
}

} // namespace
