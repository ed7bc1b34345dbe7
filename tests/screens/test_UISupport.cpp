/*
 * Exercises the UI service as a player meets it: scene switches behind a background, popups,
 * notices and the input overlay. A switch raises its background, loads the scene and lets the
 * background go when the scene is ready; the tests step frames until a condition holds or a time
 * limit passes. Popups are opened through the service, looked up by name and closed by taps on
 * their button paths, so a slide must have ended before its button is tapped. The language, the
 * selected song and the open popup are shared through singletons, and a test sets them before the
 * step that reads them.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/Language.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/ContinuePlay.h"
#include "run/GameController.h"
#include "run/PauseGame.h"
#include "screens/NoticeMessage.h"
#include "services/PopupUI.h"

namespace {

using screentest::ScreenTest;

// An empty handle counts as not active, and so does an image whose own flag is on under a
// switched-off parent.
bool Active(const Handle<Image>& image) { return image && image->gameObject().activeInHierarchy(); }

TEST_F(ScreenTest, ASwitchFadesInLoadsTheSceneAndFadesOutWhenTheSceneSaysItIsReady) {
    // Scenes may have been loaded before the test body starts, so loads are counted from here and
    // not from zero.
    const int loads = driver->engine().scenes().loadCount();
    ui->LoadLevel("1.Home");
    EXPECT_TRUE(Active(ui->BlackBackground));
    EXPECT_EQ(ui->currBackground.get(), ui->BlackBackground.get());
    EXPECT_TRUE(ui->isSwitching());
    // Ten frames must fall inside the 0.5 s fade, or the two strict alpha bounds below cannot both
    // hold.
    driver->Frames(10);
    EXPECT_GT(ui->BlackBackground->alpha(), 0.0f);
    EXPECT_LT(ui->BlackBackground->alpha(), 1.0f) << "a 0.5 s fade, not a jump";
    // ASSERT, since waiting for the fade-out means nothing if the scene never arrived.
    ASSERT_TRUE(driver->StepUntil([&] { return driver->activeScene() == "1.Home"; }, 2.0));
    EXPECT_EQ(driver->engine().scenes().loadCount(), loads + 1);
    ASSERT_TRUE(driver->StepUntil([&] { return !Active(ui->BlackBackground); }, 2.0)) << "the home scene's LoadLevelDone fades it out";
    EXPECT_FALSE(ui->isSwitching());
    EXPECT_FLOAT_EQ(ui->BlackBackground->alpha(), 0.0f);
}

TEST_F(ScreenTest, TheGameSceneLoadsBehindItsOwnLoadingScreenWithTheDownloadBarFull) {
    // The song has to be chosen before the game scene loads, as the run is built from it.
    SelectFirstSong();
    ui->LoadLevel("2.Game");
    EXPECT_TRUE(Active(ui->TutorialBackground));
    EXPECT_FALSE(Active(ui->BlackBackground));
    EXPECT_FALSE(ui->header->activeSelf()) << "the run shows no currency header";
    ASSERT_TRUE(driver->StepUntil([&] { return driver->activeScene() == "2.Game"; }, 2.0));
    EXPECT_FLOAT_EQ(ui->LoadingFill->fillAmount(), 1.0f);
    EXPECT_TRUE(ui->LbLoading->gameObject().activeSelf());
    EXPECT_FALSE(ui->LbDownloading->gameObject().activeSelf());
    // The limit is 20 s here against 2 s for other switches, because this background stays up
    // until the road is built, well after the scene itself is active.
    ASSERT_TRUE(driver->StepUntil([&] { return !Active(ui->TutorialBackground); }, 20.0)) << "the road being ready takes it away";
    EXPECT_TRUE(GameController::Instance);
}

TEST_F(ScreenTest, ARequestDuringASwitchIsDroppedAndTheFirstSwitchEndsWhole) {
    Enter("1.Home");
    const int loads = driver->engine().scenes().loadCount();
    // The builder makes one bare object that does not report readiness to the service, yet
    // isSwitching is expected to clear once the scene has loaded.
    driver->engine().scenes().RegisterBuilder("Other", [] { GameObject::Create("Other"); });
    ui->LoadLevel("Other");
    driver->Frames(5);
    // Asked five frames into the first switch, while it is still in progress, so this request has
    // to be dropped rather than queued.
    ui->LoadLevel("1.Home");
    ASSERT_TRUE(driver->StepUntil([&] { return !ui->isSwitching(); }, 2.0));
    // The extra second gives a request that was wrongly kept time to load its scene; the count of
    // loads + 1 then shows that one switch took place.
    driver->Seconds(1.0);
    EXPECT_EQ(driver->activeScene(), "Other");
    EXPECT_EQ(driver->engine().scenes().loadCount(), loads + 1);
    // Once it has loaded, the next request is taken.
    ui->LoadLevel("1.Home");
    ASSERT_TRUE(driver->StepUntil([&] { return driver->activeScene() == "1.Home"; }, 2.0));
}

TEST_F(ScreenTest, LoadLevelDoneBeforeAnySwitchAndLoadResourceDoneOutsideOneDoNothing) {
    const int loads = driver->engine().scenes().loadCount();
    ui->LoadLevelDone();
    ui->LoadResourceDone();
    // A wait is needed because a wrongly started fade or load would show up in later frames, not
    // during the two calls.
    driver->Seconds(1.0);
    EXPECT_FALSE(Active(ui->BlackBackground));
    EXPECT_FALSE(Active(ui->TutorialBackground));
    EXPECT_EQ(driver->engine().scenes().loadCount(), loads);
}

TEST_F(ScreenTest, TheDownloadBarsPinFollowsTheFill) {
    // The pin travels 710 units centred on zero, so x = (amount - 0.5) * 710: 0 gives -355, 0.5
    // gives 0 and 1 gives 355.
    for (const auto& [amount, x] : std::vector<std::pair<float, float>>{{0.0f, -355.0f}, {0.5f, 0.0f}, {1.0f, 355.0f}}) {
        ui->SetFillAmount(amount);
        EXPECT_FLOAT_EQ(ui->LoadingFill->fillAmount(), amount);
        EXPECT_FLOAT_EQ(ui->LoadingPin->transform().localPosition().x, x) << amount;
    }
}

// Every popup the factory knows opens from its template in its own scene and goes again by its
// close button; the pause popup's close resumes.
TEST_F(ScreenTest, EveryNamedPopupOpensOnScreenAndClosesByItsCloseButton) {
    // The revive offer and the pause popup need a live run, so the test starts in one and goes
    // home when the first other popup comes up.
    EnterRun();
    // The run's two first, then the others at home.
    std::vector<std::string> names{"ContinuePlay", "PauseGame"};
    for (const auto& name : UISupport::PopupNames()) {
        // The factory's list may name the two run popups as well; skipping known names keeps them
        // from being opened a second time at home.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    }
    for (const std::string& popup : names) {
        // Once home is active the condition stays false, so the scene is entered a single time and
        // the later popups share it.
        if (popup != "ContinuePlay" && popup != "PauseGame" && driver->activeScene() != "1.Home") Enter("1.Home");
        SCOPED_TRACE(popup);
        // These popups go through their own calls, which carry the text or amounts they show; the
        // rest need just a name.
        if (popup == "NoticeMessage") {
            ui->ShowNoticeMessage(std::string("Hello"));
        } else if (popup == "SystemMessage") {
            ui->ShowSystemMessage("System");
        } else if (popup == "AchievementNotice") {
            // The toast shows where notices are allowed (the home screen allows them on arrival).
            AchievementData::Instance->SetCanShow(true);
            ui->ShowAchievementNotice(nullptr);
        } else if (popup == "ReceiveCurrency") {
            ui->ShowReceiveCurrency(1, 100, 1, 2, 5, 1);
        } else if (popup == "ReceiveSpecial") {
            ui->ShowReceiveSpecial(8, 2);
        } else {
            ui->ShowPopup(popup, 0.0f);
        }
        // The revive offer's decline, its way out, fades in after a second.
        driver->Seconds(popup == "ContinuePlay" ? 1.2 : 0.6);
        GameObject* open = Popup(popup);
        ASSERT_TRUE(open);
        // Scale 1 marks a popup that was set up; a copy opened in the wrong place keeps scale 0
        // and would still be found by name.
        EXPECT_FLOAT_EQ(open->transform().localScale().x, 1.0f);
        const Transform* window = open->transform().Find("Window");
        ASSERT_TRUE(window);
        if (popup == "AchievementNotice") {
            // The toast rests at the bottom edge of the screen.
            EXPECT_FLOAT_EQ(RectTransform::Of(window->gameObject()).anchoredPosition().y, 138.0f);
        } else {
            EXPECT_NEAR(glm::length(window->localPosition()), 0.0f, 0.01f) << "the window ends where it can be seen";
        }
        // The reward popup and the achievement toast close by their claim, the rate prompt by an
        // answer, the revive offer by its decline, the update prompt and the system message by their
        // "BtnClose", the credits with a tap anywhere on their window, the language popup by the
        // close button on its sliding panel; the others by their close button.
        const std::string close = popup == "ReceiveCurrency" || popup == "AchievementNotice" ? "/Window/BtnClaim"
                                  : popup == "ContinuePlay"                            ? "/Window/BtnNoThanks"
                                  : popup == "RateUs"                                  ? "/Window/BtnNo"
                                  : popup == "ForceUpdate" || popup == "SystemMessage" ? "/Window/BtnClose"
                                  : popup == "Credit"                                  ? "/Window"
                                  : popup == "ChooseLanguage"                          ? "/Window/Container/BtnClose"
                                                                                       : "/Window/0.BtnClose";
        // The tap is asserted too, so a close button that is covered or missing fails here and not
        // as a popup that stayed open.
        ASSERT_TRUE(driver->Tap(PopupPath(popup) + close));
        // The reward popup gets twice the time, as it is slower to go after its claim than the
        // others after their button.
        driver->Seconds(popup == "ReceiveCurrency" ? 1.2 : 0.6);
        EXPECT_FALSE(Popup(popup)) << "closed and destroyed";
    }
}

TEST_F(ScreenTest, PopupsOutsideTheirPlaceStayInvisibleAndUninitialised) {
    Enter("2.Game");
    // These three belong to the home scene, so in the game scene the copy is created but not
    // opened.
    for (const char* name : {"ChooseLanguage", "DeleteSong", "ImportMusic"}) {
        ui->ShowPopup(name, 0.0f);
        driver->Frames(2);
        GameObject* copy = Popup(name);
        ASSERT_TRUE(copy) << name;
        // The copy exists, so ShowPopup did its part; zero scale is what keeps it out of sight.
        EXPECT_FLOAT_EQ(copy->transform().localScale().x, 0.0f) << name;
    }
    Enter("1.Home");
    ui->ShowPopup("ContinuePlay", 0.0f);
    driver->Frames(2);
    ASSERT_TRUE(Popup("ContinuePlay"));
    EXPECT_FLOAT_EQ(Popup("ContinuePlay")->transform().localScale().x, 0.0f);
    // A second pause popup while one is open stays an inert copy.
    ui->ShowPopup("PauseGame", 0.0f);
    driver->Seconds(0.5);
    // The first pause popup must have registered itself before the second is asked for, since this
    // flag is what tells that one is open.
    ASSERT_TRUE(ui->isPausePopupShow);
    ui->ShowPopup("PauseGame", 0.0f);
    driver->Frames(2);
    int open = 0;
    int inert = 0;
    const Transform& popups = ui->popupParent->transform();
    // Both copies carry the same name, so a lookup by name could not tell them apart; the children
    // are walked and sorted by scale.
    for (int k = 0; k < popups.childCount(); ++k) {
        const Transform& child = popups.GetChild(k);
        if (child.gameObject().name() != "PauseGame(Clone)") continue;
        (child.localScale().x == 1.0f ? open : inert) += 1;
    }
    EXPECT_EQ(open, 1);
    EXPECT_EQ(inert, 1);
}

TEST_F(ScreenTest, ADelayedPopupWaitsItsDelay) {
    Enter("1.Home");
    ui->ShowPopup("RateUs", 1.0f);
    // The popup is looked for at 0.8 s and at 0.8 + 0.4 = 1.2 s, on either side of the 1.0 s delay
    // and with 0.2 s to spare both ways.
    driver->Seconds(0.8);
    EXPECT_FALSE(Popup("RateUs"));
    driver->Seconds(0.4);
    EXPECT_TRUE(Popup("RateUs"));
}

TEST_F(ScreenTest, NoticesShowTheirTextInThePlayersLanguage) {
    PlayerData::Instance->SetLanguage(Language::German);
    // Storing the player's choice and loading the strings are separate steps; the notice text
    // comes from the loaded table.
    LocalizationManager::instance->LoadLanguage(Language::German);
    ui->ShowNoticeMessage(NoticeMessageId::NOT_ENOUGH_GOLD);
    driver->Frames(2);
    ASSERT_TRUE(NoticeMessage::instance);
    EXPECT_EQ(NoticeMessage::instance->lbMessage->text(), "Nicht genug Gold!");
    EXPECT_EQ(NoticeMessage::instance->messageId, NoticeMessageId::NOT_ENOUGH_GOLD);
    const std::string title = driver->Get<Text>(PopupPath("NoticeMessage") + "/Window/1.Title")->text();
    EXPECT_EQ(title, LocalizationManager::GetString("NOTICE"));
    // The check above would also pass if the lookup handed back its key, as both sides would read
    // "NOTICE"; this one rules that out.
    EXPECT_NE(title, "NOTICE");
}

TEST_F(ScreenTest, ClosingADiskOrDownloadNoticeTakesThePlayerHomeAndAnyOtherOnlyCloses) {
    PlayerData::Instance->SetLanguage(Language::French);
    LocalizationManager::instance->LoadLanguage(Language::French);
    SelectFirstSong();
    Enter("2.Game");
    // A plain text matches none of the messages that send the player home. The 1.5 s wait after
    // the tap leaves time for a scene change that must not come.
    ui->ShowNoticeMessage(std::string("Something else"));
    driver->Seconds(0.5);
    ASSERT_TRUE(driver->Tap(PopupPath("NoticeMessage") + "/Window/0.BtnClose"));
    driver->Seconds(1.5);
    EXPECT_EQ(driver->activeScene(), "2.Game");

    // Raised by hand to stand for a loading screen still up when the download failed; closing the
    // notice has to take it down.
    ui->TutorialBackground->gameObject().SetActive(true);
    // The notice gets the translated text and no id, so on closing it must be recognised by its
    // French wording.
    ui->ShowNoticeMessage(LocalizationManager::GetString("DISK_FULL"));
    driver->Seconds(0.5);
    ASSERT_TRUE(driver->Tap(PopupPath("NoticeMessage") + "/Window/0.BtnClose"));
    // Read straight after the tap: the background goes at once, before the switch home has run.
    EXPECT_FALSE(Active(ui->TutorialBackground));
    ASSERT_TRUE(driver->StepUntil([&] { return driver->activeScene() == "1.Home"; }, 3.0));
    driver->Seconds(1.0);
    EXPECT_FALSE(Popup("NoticeMessage"));
}

TEST_F(ScreenTest, APopupTakesNoTapWhileItSlidesAndAClosedSlideStartsFromWhereItWas) {
    Enter("1.Home");
    ui->ShowPopup("RateUs", 0.0f);
    // Three frames put the popup partway through its slide, which the checks for a closed button
    // and for a partial alpha both need.
    driver->Frames(3);
    GameObject* popup = Popup("RateUs");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->GetComponent<PopupUI>()->isAnimating());
    // The result of the tap is left unasserted, since the point is that the popup does not react
    // to it.
    driver->Tap(PopupPath("RateUs") + "/Window/0.BtnClose");
    driver->Frames(1);
    EXPECT_FALSE(popup->GetComponent<PopupUI>()->isClosing()) << "the tap mid-slide is not taken";
    // A value strictly between 0 and 1 lets the later check tell a fade that goes on from one that
    // jumps back to full before fading.
    const float alpha = popup->GetComponent<PopupUI>()->background->alpha();
    ASSERT_GT(alpha, 0.0f);
    ASSERT_LT(alpha, 1.0f);
    const glm::vec3 at = popup->transform().Find("Window")->localPosition();
    popup->GetComponent<PopupUI>()->Close();
    driver->Frames(1);
    EXPECT_LE(popup->GetComponent<PopupUI>()->background->alpha(), alpha) << "the fade goes on from its alpha";
    // The window leaves upwards, so one frame later it may not be lower than where the close
    // caught it; a restart from the resting place would show as a smaller y.
    EXPECT_GE(popup->transform().Find("Window")->localPosition().y, at.y);
    driver->Seconds(0.5);
    EXPECT_FALSE(Popup("RateUs"));
}

TEST_F(ScreenTest, TheOverlayBlocksInputUntilHidden) {
    ui->ShowOverlay();
    EXPECT_TRUE(ui->objAdsSupport->activeInHierarchy());
    ui->HideOverlay();
    EXPECT_FALSE(ui->objAdsSupport->activeInHierarchy());
}

} // namespace

namespace {

// What closing a notice repairs, by what it shows, while a revive popup waits behind it.
TEST_F(ScreenTest, ClosingANoticeTellsTheRevivePopupWhatHappened) {
    EnterRun();
    ui->ShowPopup("ContinuePlay", 0.0f);
    driver->Seconds(0.5);
    // The reference is kept through the four notices, which holds because closing a notice leaves
    // the revive popup alive.
    ContinuePlay& revive = *ContinuePlay::instance;
    struct Case {
        std::function<void()> show;
        bool shown;      // the revive popup's window shows again
        bool canChoose;  // its choice is open again
    };
    // The outcome follows the notice's content. Too few diamonds brings the window back but leaves
    // the choice locked; a skipped video unlocks the choice and leaves the window hidden.
    // "VideoError" inside a longer text unlocks it as well, while the bare word changes nothing.
    const Case cases[] = {
        {[&] { ui->ShowNoticeMessage(NoticeMessageId::NOT_ENOUGH_DIAMON); }, true, false},
        {[&] { ui->ShowNoticeMessage(LocalizationManager::GetString("REWARD_VIDEO_SKIP")); }, false, true},
        {[&] { ui->ShowNoticeMessage(std::string("Ads said VideoError: no fill")); }, false, true},
        {[&] { ui->ShowNoticeMessage(std::string("VideoError")); }, false, false},
    };
    for (const Case& c : cases) {
        // Puts the popup back as it is after a choice that led to a notice: window hidden, notice
        // flagged, choice locked. Without this reset a case would start from what the previous one
        // changed.
        revive.window->SetActive(false);
        revive.isShowNotice = true;
        revive.isContinueClick = true;
        c.show();
        driver->Seconds(0.5);
        ASSERT_TRUE(driver->Tap(PopupPath("NoticeMessage") + "/Window/0.BtnClose"));
        driver->Seconds(0.5);
        EXPECT_EQ(revive.window->activeSelf(), c.shown);
        // The notice flag clears together with the window's return, so in the three cases that
        // leave the window hidden it stays set.
        EXPECT_EQ(revive.isShowNotice, !c.shown);
        EXPECT_EQ(revive.isContinueClick, !c.canChoose);
        EXPECT_FALSE(Popup("NoticeMessage"));
    }
    EXPECT_EQ(driver->activeScene(), "2.Game");
}

} // namespace
