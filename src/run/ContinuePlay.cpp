/*
 * Offers a failed run a second chance: a popup counts down while the player may pay with a
 * rewarded video or diamonds, or decline. Init builds the window from remote configuration and
 * registers the video payout; FixedUpdate then runs the clock, and running out or declining leads
 * to OpenResult. Both ways of paying meet in Revive, which hands the delayed restart to the run
 * controller. The flags isContinueClick, waitingVideo_, isShowNotice and revived_ are shared by
 * the buttons and the per-frame methods: they hold the clock, block a second choice and keep the
 * revive to one per Init.
 */
#include "run/ContinuePlay.h"

#include <algorithm>

#include "core/AchievementType.h"
#include "core/Currency.h"
#include "core/GSetting.h"
#include "core/ShopType.h"
#include "core/SoundKey.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "services/AdsManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "services/UIParts.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {

// At least 1, because ShowCountdown divides by it and FixedUpdate treats a countTime of 0 as
// already finished.
int WaitTime() { return std::max(1, RemoteCfg::GetInt(RemoteKey::ContinueWaitTime)); }

// The revive itself, on the run controller, so that it outlives the popup that closes meanwhile.
Sequence ReviveAfter(float delay) {
    // The controller is looked up again after the wait, since it may have gone by then; the
    // achievement counts either way.
    co_await WaitForSeconds(delay);
    AchievementData::Add(AchievementType::REVIVE);
    if (GameController* game = GameController::Instance.get()) game->ContinuePlay();
}

} // namespace

// The base reads its own settings first; a node without "bgContinue" keeps the current value.
void ContinuePlay::Load(const PrefabNode& node, Resolver& resolver) {
    PopupUI::Load(node, resolver);
    bgContinue = node.GetString("bgContinue", bgContinue);
}

void ContinuePlay::OnDestroy() {
    // Only the popup registered as instance gives up the payout, so destroying another one leaves
    // the registration alone.
    if (instance.get() == this) {
        instance = nullptr;
        AdsManager::ClearPayout(VIDEOREWARD::CONTINUE);
    }
}

void ContinuePlay::Init() {
    // The first living popup keeps the slot; OnDestroy relies on this to know whose payout it
    // clears.
    if (!instance) instance = this;
    // The window's own dim background and the full-screen picture are set below, by the
    // configuration; the popup base only finds the window.
    const bool fullScreen = RemoteCfg::GetBool(RemoteKey::FullScreenContinueBG);
    animate = fullScreen ? PopUpAnimate::FADEIN : PopUpAnimate::SLIDEDOWN;
    hasBtnClose = false;
    SettingWindow();
    Handle<GameObject> backdrop = UIParts::Find<GameObject>(*this, "Window/Background");
    if (Image* image = background.get()) {
        if (fullScreen) {
            if (!bgContinue.empty()) image->SetSprite(bgContinue);
            image->SetType(Image::Type::Simple);
            image->SetColor(glm::vec4(1.0f));
        } else {
            // With no sprite the image is a plain fill, here black at 90% opacity, and the
            // window's own backdrop is shown with it.
            image->SetSprite(std::shared_ptr<const Sprite>());
            image->SetType(Image::Type::Sliced);
            image->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.9f));
        }
    }
    UIParts::Show(backdrop, !fullScreen);

    objStyle1 = UIParts::Find<GameObject>(*this, "Window/Style1");
    objStyle2 = UIParts::Find<GameObject>(*this, "Window/Style2");
    objStyle3 = UIParts::Find<GameObject>(*this, "Window/Style3");
    btnAds = UIParts::Find<Button>(*this, "Window/BtnAds");
    btnDiamond = UIParts::Find<Button>(*this, "Window/BtnDiamond");
    btnNothanks = UIParts::Find<Button>(*this, "Window/BtnNoThanks");
    const int style = RemoteCfg::GetInt(RemoteKey::ContinueStyle);
    // All three are hidden before one is shown, so whatever the prefab left active cannot overlap.
    // Any configured value other than 2 or 3 falls back to style 1.
    for (const Handle<GameObject>& s : {objStyle1, objStyle2, objStyle3}) UIParts::Show(s, false);
    objStyle = style == 2 ? objStyle2 : style == 3 ? objStyle3 : objStyle1;
    UIParts::Show(objStyle, true);
    // Style 3 restyles the shared ad button in place: its two background parts go, and the icon
    // and label get their own colour, size or place. Each part is looked up separately, so a
    // missing one is skipped.
    if (style == 3) {
        if (Button* ads = btnAds.get()) {
            for (const char* part : {"bg_1", "bg_2"}) {
                if (Transform* t = ads->transform().Find(part)) t->gameObject().SetActive(false);
            }
            if (Transform* icon = ads->transform().Find("icon")) {
                if (Image* image = icon->gameObject().GetComponent<Image>()) image->SetColor(glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
                if (auto* rect = icon->gameObject().GetComponent<RectTransform>()) rect->SetSizeDelta(glm::vec2(100.0f, 100.0f));
                icon->SetLocalPosition(glm::vec3(-205.0f, -2.0f, 0.0f));
            }
            if (Transform* lb = ads->transform().Find("lb")) {
                if (Text* text = lb->gameObject().GetComponent<Text>()) text->SetFontSize(115);
            }
        }
    }

    // Every style carries its countdown and its bar; the active one shows them.
    if (GameObject* active = objStyle.get()) {
        if (Transform* t = active->transform().Find("CountDown")) lbCountDown = t->gameObject().GetComponent<Text>();
        if (Transform* t = active->transform().Find("Circle1")) circle = t->gameObject().GetComponent<Image>();
    }
    objStar = UIParts::Find<GameObject>(*this, "Window/Stars");
    objMistery = UIParts::Find<GameObject>(*this, "Window/Mistery");
    lbDescription = UIParts::Find<Text>(*this, "Window/Description");
    // Emptied first so that a repeated Init does not list the same stars twice.
    stars.clear();
    if (Transform* shine = transform().Find("Window/Stars/ShineStars")) {
        for (int i = 0; i < shine->childCount(); ++i) stars.emplace_back(&shine->GetChild(i).gameObject());
    }
    lbDiamon = UIParts::Find<Text>(*this, "Window/Currency/Diamon/Value");
    lbGold = UIParts::Find<Text>(*this, "Window/Currency/Gold/Value");
    if (const PlayerData* data = PlayerData::Instance.get()) {
        if (Text* t = lbDiamon.get()) t->SetText(std::to_string(data->Diamond));
        if (Text* t = lbGold.get()) t->SetText(std::to_string(data->Gold));
    }

    UIParts::OnClick(btnAds, *this, &ContinuePlay::BtnAds_Click);
    UIParts::OnClick(btnDiamond, *this, &ContinuePlay::BtnDiamon_Click);
    UIParts::OnClick(btnNothanks, *this, &ContinuePlay::BtnNoThanks_Click);
    // Declining is held back at first; AutoShowNoThanks brings the button in after the configured
    // delay.
    UIParts::Show(btnNothanks, false);
    StartSequence(AutoShowNoThanks());

    const GameController* game = GameController::Instance.get();
    const int count = game ? game->continuePlayCount : 0;
    const std::vector<int> prices = RemoteCfg::GetIntArray(RemoteKey::Continues, '|', {});
    // The price follows the number of continues already used and stays at the last entry once the
    // list runs out. With prices 1, 3 and 5, a count of 1 costs 3 and a count of 4 costs 5; an
    // empty list gives 0, which makes the continue free.
    continuePrice = count >= 0 && count < static_cast<int>(prices.size()) ? prices[count] : (prices.empty() ? 0 : prices.back());
    if (Button* diamond = btnDiamond.get()) {
        if (Transform* value = diamond->transform().Find("value")) {
            if (Text* text = value->gameObject().GetComponent<Text>()) text->SetText("x" + std::to_string(continuePrice));
        }
    }

    RestartCountdown();

    // The order of these cases matters, as the first match wins. The diamond-only case compares
    // with the setting minus 1 because count starts at 0: a setting of 3 takes the video away from
    // the third offer on, when count is 2. A price of 0 drops the diamond button unless that case
    // came first.
    bool moveAds = true;
    if (RemoteCfg::GetBool(RemoteKey::ShowContinueWithoutDiamond)) {
        UIParts::Show(btnAds, true);
        UIParts::Show(btnDiamond, false);
    } else if (count >= RemoteCfg::GetInt(RemoteKey::StartShowContinueOnlyDiamond) - 1) {
        UIParts::Show(btnAds, false);
        moveAds = false;
    } else if (RemoteCfg::GetBool(RemoteKey::ActiveShowContinueOnlyAdsBeforeShowContinueOnlyDiamond) || continuePrice == 0) {
        UIParts::Show(btnAds, true);
        UIParts::Show(btnDiamond, false);
    } else {
        UIParts::Show(btnAds, true);
    }
    if (Button* ads = btnAds.get(); ads && moveAds) ads->transform().SetLocalPosition(glm::vec3(0.0f, -395.0f, 0.0f));

    // Paid only while this popup exists; the policy pays a completed video once.
    AdsManager::SetPayout(VIDEOREWARD::CONTINUE, [self = Handle<ContinuePlay>(this)](const AdsManager::Request&) {
        // The callback holds a handle, not a pointer, so a video that ends after the popup is
        // destroyed does nothing here.
        if (ContinuePlay* popup = self.get()) popup->OnAdsDone();
    });
    isContinueClick = false;
    revived_ = false;
    waitingVideo_ = false;
    ShowPopup();
}

void ContinuePlay::ShowCountdown() {
    if (Text* t = lbCountDown.get()) t->SetText(std::to_string(countTime));
    // The bar empties smoothly from totalTimer while the number falls in whole seconds: with a
    // wait of 5, after 2.5 seconds the bar is at 0.5 and the label reads 3.
    if (Image* bar = circle.get()) bar->SetFillAmount(std::clamp(1.0f - totalTimer / static_cast<float>(WaitTime()), 0.0f, 1.0f));
}

// Both timers and the number go back together, otherwise bar and label would disagree.
void ContinuePlay::RestartCountdown() {
    countTime = WaitTime();
    timer = 0.0f;
    totalTimer = 0.0f;
    ShowCountdown();
}

Sequence ContinuePlay::AutoShowNoThanks() {
    co_await WaitForSeconds(RemoteCfg::GetFloat(RemoteKey::DelayShowNothanks));
    Button* button = btnNothanks.get();
    if (!button) co_return;
    Transform* lb = button->transform().Find("Lb");
    Text* label = lb ? lb->gameObject().GetComponent<Text>() : nullptr;
    // The label is kept as a handle because it can be destroyed between the frames of the fade.
    const Handle<Text> handle(label);
    if (label) label->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    button->gameObject().SetActive(true);
    for (float t = 0.0f; t < 1.0f;) {
        co_await NextFrame();
        // The fade takes half a second: a frame of 0.1 s adds 0.2 to t, and the clamp makes the
        // last step land exactly on kNoThanksAlpha.
        t = std::min(1.0f, t + Time::deltaTime() / 0.5f);
        if (Text* l = handle.get()) l->SetAlpha(kNoThanksAlpha * t);
    }
}

void ContinuePlay::FixedUpdate() {
    // The clock stands still while the shop covers the popup, once a choice is made and during
    // closing. A countTime of 0 also stops it, so the end below is handled once.
    if (countTime <= 0 || isShowNotice || isContinueClick || isClosing()) return;
    // A notice over the popup (a video that could not be shown) holds the countdown too.
    if (WindowLinks::Ask(WindowLinks::IsNoticeShowing, false)) return;
    timer += Time::fixedDeltaTime();
    totalTimer += Time::fixedDeltaTime();
    if (timer >= 1.0f) {
        timer = 0.0f;
        --countTime;
    }
    ShowCountdown();
    if (countTime > 0) return;
    // The popup closes by itself only when both the controller and the result screen exist.
    if (GameController::Instance && EndGame::Instance) {
        SubClose();
        OpenResult();
    }
}

void ContinuePlay::Update() {
    if (!waitingVideo_ || revived_) return;
    const AdsManager* ads = AdsManager::instance.get();
    // While the policy still has the request in hand, the outcome is open and the choice stays
    // locked.
    if (ads && (ads->pending() || ads->isWaiting())) return;
    // The request ended without a completed video: the offer stands again. A notice that came with
    // it gives the choice back when it is closed.
    waitingVideo_ = false;
    if (!WindowLinks::Ask(WindowLinks::IsNoticeShowing, false)) isContinueClick = false;
    RestartCountdown();
}

// The controller is preferred; the result screen is started directly only when there is no
// controller.
void ContinuePlay::OpenResult() {
    if (GameController* game = GameController::Instance.get()) {
        game->OpenResult();
    } else if (EndGame* end = EndGame::Instance.get()) {
        end->Init();
    }
}

void ContinuePlay::BtnAds_Click() {
    UIParts::ClickSound();
    AnalyticHelper::Button_Click("game_continue_ads");
    const GameController* game = GameController::Instance.get();
    // Ignored after time has run out, once the result is showing, after a revive or while a video
    // is already requested.
    if (countTime == 0 || (game && game->isShowEndGame) || revived_ || waitingVideo_) return;
    // Stops the countdown for the length of the video.
    isContinueClick = true;
    RestartCountdown();
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        Debug::LogWarning("ContinuePlay: no advertising policy, no video");
        isContinueClick = false;
        return;
    }
    // Raised before the request, so that a payout arriving during the call can clear it in
    // OnAdsDone without being overwritten afterwards.
    waitingVideo_ = true;
    ads->ShowRewardAds(VIDEOREWARD::CONTINUE, btnAds ? &btnAds->gameObject() : nullptr, true);
}

// Reached through the payout set in Init. Clearing waitingVideo_ keeps Update from taking the
// finished request for a failed one and reopening the offer.
void ContinuePlay::OnAdsDone() {
    if (revived_) return;
    waitingVideo_ = false;
    if (EndGame* end = EndGame::Instance.get()) ++end->showAdsCount;
    Revive();
    SubClose();
}

void ContinuePlay::BtnDiamon_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("game_continue_diamond");
    const GameController* game = GameController::Instance.get();
    if (countTime == 0 || (game && game->isShowEndGame) || revived_ || waitingVideo_) return;
    // Without a run there is nothing to continue, so no diamonds are taken and the player goes to
    // the home scene.
    if (!game) {
        SubClose();
        if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_HOME));
        return;
    }
    PlayerData* data = PlayerData::Instance.get();
    if (!data || data->Diamond < continuePrice) {
        // Too few diamonds: the clock is held and the window hidden behind the shop until
        // ShowWindow brings it back. Nothing has been charged.
        isShowNotice = true;
        WindowLinks::Call(WindowLinks::OpenCurrencyShop, ShopType::NONE, Currency::DIAMOND);
        HideWindow();
        return;
    }
    isContinueClick = true;
    // A price of 0 skips the charge. A refused charge unlocks the choice and lets the countdown go
    // on.
    if (continuePrice > 0 && !data->Credit(Currency::DIAMOND, -continuePrice, "continue")) {
        isContinueClick = false;
        return;
    }
    SubClose();
    Revive();
}

void ContinuePlay::BtnNoThanks_Click() {
    if (revived_ || waitingVideo_ || isClosing()) return;
    isContinueClick = true;
    SubClose();
    OpenResult();
}

void ContinuePlay::Revive() {
    if (revived_) return;
    // Set before anything else, so a late payout or another click cannot revive twice.
    revived_ = true;
    GameController* game = GameController::Instance.get();
    const InfiniteRun* run = InfiniteRun::Instance.get();
    if (const Song* song = GSetting::SelectedSong()) {
        // The last argument counts from 1: with no earlier continue, this is revive number 1.
        AnalyticHelper::Song_Revive(*song, run ? run->GetProgress() : 0.0f, game ? game->totalScore : 0,
                                    (game ? game->continuePlayCount : 0) + 1);
    }
    if (game) game->StartSequence(ReviveAfter(moveTime));
}

void ContinuePlay::HideWindow() {
    RestartCountdown();
    // Only the window object is switched off; this component stays active, so ShowWindow can still
    // run its sequence.
    if (GameObject* w = window.get()) w->SetActive(false);
}

void ContinuePlay::ShowWindow(float seconds) {
    // A pending reopening is dropped first, so of two calls only the later delay counts.
    StopSequence(showWindow_);
    showWindow_ = StartSequence(_ShowWindow(seconds));
}

Sequence ContinuePlay::_ShowWindow(float seconds) {
    if (seconds > 0.0f) co_await WaitForSeconds(seconds);
    // Releases the hold set when the shop was opened; the full waiting time is given again.
    isShowNotice = false;
    RestartCountdown();
    if (GameObject* w = window.get()) w->SetActive(true);
}

void ContinuePlay::SubClose() {
    // The ad button and the style's countdown vanish at once, ahead of whatever closing Close
    // performs.
    UIParts::Show(btnAds, false);
    UIParts::Show(objStyle, false);
    Close();
}
