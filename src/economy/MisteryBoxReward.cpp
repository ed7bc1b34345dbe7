/*
 * Rolls, shows and pays the two rewards for the mystery boxes collected in a run. Init resets the
 * window and a frame later the rewards are rolled; the claim, straight or after a video, pays them
 * once, and a second video may pay them again. The variable step guards this path: 0 before the
 * roll, 1 rolled but unpaid, 2 paid. The flag handedBack_ marks that closing has begun, and the
 * sequences check it after their waits. The ways out lead to HandBack, which returns control to
 * the result screen, except when Init finds no such screen.
 */
#include "economy/MisteryBoxReward.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "services/AdsManager.h"
#include "economy/ReceiveCurrency.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/services/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "services/AniFade.h"
#include "services/FlatEffect.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

using UIParts::SetText;
using UIParts::Show;

constexpr const char* kOpenState = "box_open";
// The box opening: two shakes, the box set straight, then the lid.
constexpr float kOpeningTime = 2.1f;

// A uniform whole number in 0..99: a roll below a rate r succeeds with r percent.
int Roll() { return Random::Range(0, 100); }

} // namespace

void MisteryBoxReward::Load(const PrefabNode& node, Resolver& resolver) {
    SettingUI::Load(node, resolver);
    auto get = [&]<class T>(Handle<T>& field, const char* key) {
        // A key the node lacks leaves its field untouched, so a template may omit parts.
        if (node.Has(key)) field = resolver.GetHandle<T>(node, key);
    };
    get(lbDescription1, "lbDescription1");
    get(lbDescription2, "lbDescription2");
    get(tranBoxNumber, "tranBoxNumber");
    get(boxAnimator, "boxAnimator");
    get(btnOpenNow, "btnOpenNow");
    get(btnOpenNowAds, "btnOpenNowAds");
    get(btnDoubleReward, "btnDoubleReward");
    get(objEarn, "objEarn");
    get(btnCloseSub, "btnCloseSub");
}

void MisteryBoxReward::Awake() {
    if (!Instance) Instance = this;
    SettingWindow();
    UIParts::OnClick(btnOpenNow, *this, &MisteryBoxReward::BtnOpenNow_Click);
    UIParts::OnClick(btnOpenNowAds, *this, &MisteryBoxReward::BtnOpenNowAds_Click);
    UIParts::OnClick(btnDoubleReward, *this, &MisteryBoxReward::BtnDoubleReward_Click);
    UIParts::OnClick(btnCloseSub, *this, &MisteryBoxReward::BtnCloseSub_Click);
    // The window's own picture stays opaque while its parts fade.
    if (AniFade* fader = aniFade.get(); fader && window) fader->Keep(window->GetComponent<Image>());
    // Only the window holding Instance installs the payouts, and they look Instance up again when
    // a video pays. OnDestroy clears them under the same condition, so the end of a second copy
    // does not take them from the live window.
    if (Instance.get() == this) {
        AdsManager::SetPayout(VIDEOREWARD::MISTERY_OPEN, [](const AdsManager::Request&) {
            if (MisteryBoxReward* box = Instance.get()) {
                box->isRewardMisteryBoxAds = true;
                box->OnMisteryOpenAdsDone();
            }
        });
        AdsManager::SetPayout(VIDEOREWARD::MISTERY_X2, [](const AdsManager::Request&) {
            if (MisteryBoxReward* box = Instance.get()) {
                box->isRewardMisteryBoxAds = true;
                box->OnMisteryX2AdsDone();
            }
        });
    }
}

void MisteryBoxReward::OnDestroy() {
    if (Instance.get() != this) return;
    Instance = nullptr;
    AdsManager::ClearPayout(VIDEOREWARD::MISTERY_OPEN);
    AdsManager::ClearPayout(VIDEOREWARD::MISTERY_X2);
}

// ---- Opening ------------------------------------------------------------------------------------

void MisteryBoxReward::Init() {
    // A first step still waiting from an earlier opening would otherwise roll rewards on top of
    // the fresh state.
    StopSequence(opening_);
    isClaimFinish = false;
    isRewardMisteryBoxAds = false;
    isDoubled_ = false;
    isPreviewed_ = false;
    handedBack_ = false;
    step = 0;
    earnType1 = earnType2 = Currency::NONE;
    earnValue1 = earnValue2 = 0;
    Show(btnCloseSub, true);
    Show(btnOpenNow, false);
    Show(btnOpenNowAds, false);
    Show(btnDoubleReward, false);
    if (GameObject* badge = tranBoxNumber.get()) {
        if (Transform* value = badge->transform().Find("Value")) lbBoxNumber = value->gameObject().GetComponent<Text>();
    }
    // Every opening has its own serial, kept across restarts, so no two openings share a claim.
    const int serial = PlayerPrefs::GetInt("MisteryBoxOpening", 0) + 1;
    PlayerPrefs::SetInt("MisteryBoxOpening", serial);
    openingKey_ = "mistery_" + std::to_string(serial);

    const EndGame* end = EndGame::Instance.get();
    if (!end || !end->IsShowing()) {
        Debug::Log("MisteryBoxReward: no result screen showing, the boxes are dropped");
        DropBoxes();
        // With handedBack_ set, the buttons and payouts refuse to act on a window that was never
        // shown.
        handedBack_ = true;
        return;
    }
    // The count is fixed here for the whole opening. DropBoxes later zeroes the game's counter,
    // but the badge and the amounts still need the number.
    boxCount_ = BoxCount();
    SendAnalytics(BoxEvent::Prompt);
    opening_ = StartSequence(_ShowFirstStep());
    ShowUI();
}

Sequence MisteryBoxReward::_ShowFirstStep() {
    co_await NextFrame();
    // The window may have been closed during the frame's wait. Until the roll is done step stays
    // 0, and neither a button nor a payout can claim anything.
    if (handedBack_) co_return;
    CalculateReward();
    step = 1;
    Show(tranBoxNumber, boxCount_ > 1);
    SetText(lbBoxNumber, std::to_string(boxCount_));
    const bool preview = RemoteCfg::GetBool(RemoteKey::PreviewMisteryBox);
    Debug::Log(std::string("PreviewMisteryBox: ") + (preview ? "True" : "False"));
    if (Animator* box = boxAnimator.get()) {
        box->Play(kOpenState);
        box->Stop();
    }
    Show(objEarn, false);
    // With the preview on, the first button opens the box and shows the rewards, and the claim
    // button follows. Without it the claim button comes at once, and the rewards appear only after
    // they are paid.
    if (preview) {
        Show(btnOpenNow, true);
        Show(btnOpenNowAds, false);
        Show(btnDoubleReward, false);
    } else {
        SetCaption(btnOpenNowAds.get(), "OpenNow");
        Show(btnOpenNow, false);
        Show(btnOpenNowAds, true);
        Show(btnDoubleReward, false);
        Show(lbDescription1, true);
        SetText(lbDescription1, "");
        Show(lbDescription2, false);
    }
}

// ---- The rewards --------------------------------------------------------------------------------

int MisteryBoxReward::GetRateByCurrency(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return RemoteCfg::GetInt(RemoteKey::MisteryRateGold);
    case Currency::DIAMOND: return RemoteCfg::GetInt(RemoteKey::MisteryRateDiamond);
    case Currency::LIVE: return RemoteCfg::GetInt(RemoteKey::MisteryRateLive);
    case Currency::NOTE: return RemoteCfg::GetInt(RemoteKey::MisteryRateNote);
    default: return 100;
    }
}

int MisteryBoxReward::GetValueByCurrency(Currency currency) {
    RemoteKey min{};
    RemoteKey max{};
    switch (currency) {
    case Currency::GOLD: min = RemoteKey::MisteryMinGold, max = RemoteKey::MisteryMaxGold; break;
    case Currency::DIAMOND: min = RemoteKey::MisteryMinDiamond, max = RemoteKey::MisteryMaxDiamond; break;
    case Currency::LIVE: min = RemoteKey::MisteryMinLive, max = RemoteKey::MisteryMaxLive; break;
    case Currency::NOTE: min = RemoteKey::MisteryMinNote, max = RemoteKey::MisteryMaxNote; break;
    default: return 1;
    }
    const int low = RemoteCfg::GetInt(min);
    const int high = RemoteCfg::GetInt(max);
    // The upper bound is exclusive: 10 and 20 give 10 to 19. Equal or reversed bounds give the
    // lower value without a draw.
    return high > low ? Random::Range(low, high) : low;
}

int MisteryBoxReward::SecondThreshold(Currency a, Currency b) {
    // Negative rates count as 0; with both at 0 the draw goes to the second candidate.
    const long long rateA = std::max(0, GetRateByCurrency(a));
    const long long rateB = std::max(0, GetRateByCurrency(b));
    if (rateA + rateB <= 0) return 0;
    // Rates 30 and 10 give 3000 / 40 = 75, so rolls 0 to 74 pick the first candidate. The division
    // rounds down, and the wider type keeps the product from overflowing.
    return static_cast<int>(rateA * 100 / (rateA + rateB));
}

void MisteryBoxReward::CalculateReward() {
    std::vector<Currency> remaining{Currency::GOLD, Currency::DIAMOND, Currency::LIVE};
    Currency first = Currency::NONE;
    int roll = Roll();
    // Notes get the first chance, but only during the note event and while the earned counter is
    // below 3. A new roll follows a failed one, so the odds of gold do not depend on it.
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3) {
        if (roll < GetRateByCurrency(Currency::NOTE)) first = Currency::NOTE;
        roll = Roll();
    }
    if (first == Currency::NONE) {
        // The rates are tried in turn, each with its own roll, and gold takes what is left. With
        // 50, 40 and 50 for gold, diamond and live, diamond comes up in 20 percent of cases, live
        // in 15, and gold in 50 + 15 = 65.
        if (roll < GetRateByCurrency(Currency::GOLD)) {
            first = Currency::GOLD;
        } else if (Roll() < GetRateByCurrency(Currency::DIAMOND)) {
            first = Currency::DIAMOND;
        } else if (Roll() < GetRateByCurrency(Currency::LIVE)) {
            first = Currency::LIVE;
        } else {
            first = Currency::GOLD;
        }
    }
    auto times = [this](int perBox) {
        // Three boxes at 40 each give 120. The product is formed in 64 bits and clamped, so a
        // negative setting pays 0 and a huge one cannot wrap around.
        const long long total = static_cast<long long>(perBox) * boxCount_;
        return static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
    };
    earnType1 = first;
    earnValue1 = times(GetValueByCurrency(first));
    FillSlot("0", earnType1, earnValue1);

    // Taking the first reward out keeps both slots different. With gold first, diamond and live
    // remain; notes are not in this list, so after them the draw is between gold and diamond. Two
    // candidates are always left for the indexing below.
    remaining.erase(std::remove(remaining.begin(), remaining.end(), first), remaining.end());
    const Currency a = remaining[0];
    const Currency b = remaining[1];
    earnType2 = Roll() < SecondThreshold(a, b) ? a : b;
    earnValue2 = times(GetValueByCurrency(earnType2));
    FillSlot("1", earnType2, earnValue2);
}

void MisteryBoxReward::SetIcon(Image* image, Currency currency) {
    if (!image) return;
    float size = 0.0f;
    switch (currency) {
    case Currency::GOLD: size = 90.0f; break;
    case Currency::DIAMOND:
    case Currency::LIVE: size = 100.0f; break;
    case Currency::NOTE: size = 150.0f; break;
    // Other currencies leave the image as it was, both picture and size.
    default: return;
    }
    ShopUI::SetSprite(image, ShopUI::RewardIcon(currency));
    RectTransform& rect = RectTransform::Of(image->gameObject());
    rect.SetSizeDelta({size, size});
    rect.SetAnchoredPosition({rect.anchoredPosition().x, 0.0f});
}

void MisteryBoxReward::FillSlot(const char* slot, Currency currency, int amount) {
    GameObject* earn = objEarn.get();
    Transform* part = earn ? earn->transform().Find(slot) : nullptr;
    if (!part) return;
    SetIcon(ShopUI::ImageAt(*part, "Icon"), currency);
    ShopUI::SetText(*part, "Value", "+" + std::to_string(amount));
}

Image* MisteryBoxReward::SlotIcon(Currency currency) const {
    GameObject* earn = objEarn.get();
    if (!earn) return nullptr;
    // The two rewards always differ in type, so comparing with the first is enough; whatever does
    // not match it is taken as slot 1.
    return ShopUI::ImageAt(earn->transform(), currency == earnType1 ? "0/Icon" : "1/Icon");
}

std::string MisteryBoxReward::ClaimKey(const char* what, int slot) const {
    // In opening 7 the first claim uses "mistery_7_open_0" and "mistery_7_open_1", the doubling
    // "mistery_7_x2_0" and "mistery_7_x2_1".
    return openingKey_ + "_" + what + "_" + std::to_string(slot);
}

void MisteryBoxReward::SetEarn(Currency currency, int amount, const std::string& claimKey) {
    if (ShopUI::IsBalance(currency)) {
        PlayerData* data = PlayerData::Instance.get();
        if (!data) {
            Debug::LogError("MisteryBoxReward: no player data, " + ToName(currency) + " not paid");
            return;
        }
        // The header keeps its figure until the flying icons land.
        UISupport::CreditHeld(currency, amount, "mistery", claimKey);
        return;
    }
    if (currency != Currency::NOTE) return;
    // Event notes are a counter, not a balance; the claim is kept in the same record, written in
    // one commit with the count.
    if (PlayerData::IsClaimed(claimKey)) {
        Debug::LogWarning("MisteryBoxReward: notes of " + claimKey + " already paid");
        return;
    }
    {
        PlayerPrefs::Batch batch;
        PlayerData::MarkClaimed(claimKey);
        AchievementData::Add(AchievementType::NOTE_EVENT, amount);
    }
    // Income is reported after the batch has ended, and only for notes really added, since a
    // repeated claim has returned above.
    AnalyticHelper::Currency_Income(Currency::NOTE, "mistery", amount);
}

// ---- Buttons ------------------------------------------------------------------------------------

void MisteryBoxReward::BtnOpenNow_Click() {
    // The preview flag makes the opening run once, even if a second tap arrives before the button
    // is hidden.
    if (step != 1 || isPreviewed_ || handedBack_) return;
    isPreviewed_ = true;
    SendAnalytics(BoxEvent::Preview);
    Show(btnOpenNow, false);
    StartSequence(_OpenNow());
}

Sequence MisteryBoxReward::_OpenNow() {
    StartSequence(ShowEarn());
    // ShowEarn runs alongside, and its waits of 1.0, 0.6 and 0.5 s add up to kOpeningTime. Change
    // them together, or the claim button appears before the lid opens or late.
    co_await WaitForSeconds(kOpeningTime);
    if (handedBack_ || step != 1) co_return;
    SetCaption(btnOpenNowAds.get(), "CLAIM");
    Show(btnOpenNowAds, true);
}

void MisteryBoxReward::BtnOpenNowAds_Click() {
    if (step != 1 || handedBack_) return;
    // With the video switched on, this method only asks for it and the payment comes later through
    // the MISTERY_OPEN payout. Otherwise the box is paid right here. Both routes meet in
    // OnMisteryOpenAdsDone.
    if (RemoteCfg::GetBool(RemoteKey::AdsOpenMisteryBox)) {
        if (AdsManager* ads = AdsManager::instance.get()) {
            ads->ShowRewardAds(VIDEOREWARD::MISTERY_OPEN, &gameObject(), true);
        } else {
            Debug::LogWarning("MisteryBoxReward: no video policy, the box stays closed");
        }
        return;
    }
    OnMisteryOpenAdsDone();
}

void MisteryBoxReward::OnMisteryOpenAdsDone() {
    // Once per opening: only rolled, unpaid rewards of a window still open are paid.
    if (step != 1 || handedBack_) {
        Debug::LogWarning("MisteryBoxReward: open at step " + std::to_string(step) + (handedBack_ ? " after closing" : "") +
                          ", nothing paid");
        return;
    }
    {
        // Both rewards and the opening's count are one commit.
        PlayerPrefs::Batch batch;
        SetEarn(earnType1, earnValue1, ClaimKey("open", 0));
        SetEarn(earnType2, earnValue2, ClaimKey("open", 1));
        AchievementData::Add(AchievementType::OPEN_MYSTERY);
    }
    Show(btnOpenNowAds, false);
    ShowSecondStep();
}

void MisteryBoxReward::ShowSecondStep() {
    // The step changes before the sequence starts, so another payout call already finds the box
    // paid and is turned away.
    step = 2;
    StartSequence(_ShowSecondStep());
}

Sequence MisteryBoxReward::_ShowSecondStep() {
    // From here on closing the window collects the rewards with flying icons instead of forfeiting
    // the boxes.
    isClaimFinish = true;
    SendAnalytics(BoxEvent::Open);
    DropBoxes();
    if (!RemoteCfg::GetBool(RemoteKey::DoubleMisteryBox)) {
        Show(objEarn, true);
        co_await WaitForSeconds(0.5f);
        if (handedBack_) co_return;
        // No doubling is offered on this branch, so the window closes by itself. Setting the flag
        // and hiding the close button keeps a late tap from handing back a second time; a tap
        // during the half second before has already taken over, and the check above ends this
        // sequence.
        handedBack_ = true;
        Show(btnCloseSub, false);
        ShowEarn(earnType1);
        ShowEarn(earnType2);
        HandBack();
        co_await WaitForSeconds(1.0f);
        HideUI();
        co_return;
    }
    // A previewed box is open already, so the opening is not played twice and the doubling button
    // appears without delay.
    if (!isPreviewed_) {
        StartSequence(ShowEarn());
        co_await WaitForSeconds(kOpeningTime);
        if (handedBack_) co_return;
    }
    ShowButtonByStep();
}

void MisteryBoxReward::ShowButtonByStep() {
    Show(btnOpenNowAds, step == 1);
    Show(btnDoubleReward, step == 2 && !isDoubled_);
}

void MisteryBoxReward::BtnDoubleReward_Click() {
    if (step != 2 || isDoubled_ || handedBack_) return;
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardAds(VIDEOREWARD::MISTERY_X2, &gameObject(), true);
    } else {
        Debug::LogWarning("MisteryBoxReward: no video policy, nothing doubled");
    }
}

void MisteryBoxReward::OnMisteryX2AdsDone() {
    // Once per opening, after the claim and while the window is open.
    if (step != 2 || isDoubled_ || handedBack_) {
        Debug::LogWarning("MisteryBoxReward: double at step " + std::to_string(step) + (isDoubled_ ? " again" : "") +
                          (handedBack_ ? " after closing" : "") + ", nothing paid");
        return;
    }
    // Set before the payment, so a repeated payout stops at the check above.
    isDoubled_ = true;
    SendAnalytics(BoxEvent::Double);
    Show(btnDoubleReward, false);
    Show(btnCloseSub, false);
    // The second share: each reward once more, so twice in all.
    {
        PlayerPrefs::Batch batch;
        // The doubling has claim keys of its own. With those of the first payment the notes would
        // be refused as already paid.
        SetEarn(earnType1, earnValue1, ClaimKey("x2", 0));
        SetEarn(earnType2, earnValue2, ClaimKey("x2", 1));
    }
    UISupport* ui = UISupport::Instance.get();
    // Without UISupport there is no reward popup whose closing could end this window, so it
    // finishes at once.
    if (!ui) {
        FinishDoubleReward();
        return;
    }
    // The callback is in place before the popup opens. It looks the window up when it runs, so a
    // box destroyed in the meantime is simply skipped.
    ReceiveCurrency::closeRewardWindow = [] {
        if (MisteryBoxReward* box = Instance.get()) box->FinishDoubleReward();
    };
    // What was paid in all: each share twice.
    auto twice = [](int amount) { return static_cast<int>(std::min<long long>(2LL * amount, std::numeric_limits<int>::max())); };
    ui->ShowReceiveCurrency(static_cast<int>(earnType1), twice(earnValue1), 3, static_cast<int>(earnType2), twice(earnValue2), 3);
}

void MisteryBoxReward::FinishDoubleReward() {
    // The flag lets the closing steps run once, however often the callback arrives.
    if (handedBack_) return;
    handedBack_ = true;
    DropBoxes();
    HandBack();
    HideUI();
}

void MisteryBoxReward::BtnCloseSub_Click() {
    UIParts::ClickSound();
    if (handedBack_) return;
    handedBack_ = true;
    // A close before the roll also cancels the pending first step.
    StopSequence(opening_);
    // After the claim the rewards are paid already, so closing only plays the icons and hands back
    // a second later. Since handedBack_ is set above, a further tap during that second does
    // nothing but click.
    if (isClaimFinish) {
        Show(btnCloseSub, false);
        ShowEarn(earnType1);
        ShowEarn(earnType2);
        StartSequence(DelayClose());
        return;
    }
    // Closed before the claim: the boxes are forfeit.
    DropBoxes();
    HandBack();
    HideUI();
}

Sequence MisteryBoxReward::DelayClose() {
    co_await WaitForSeconds(1.0f);
    // The claim emptied the counter, so this normally finds 0 and changes nothing.
    DropBoxes();
    HandBack();
    HideUI();
}

// ---- Pictures -----------------------------------------------------------------------------------

Sequence MisteryBoxReward::ShowEarn() {
    Animator* animator = boxAnimator.get();
    UISupport* ui = UISupport::Instance.get();
    if (animator) {
        animator->Play(kOpenState);
        animator->Stop();
    }
    // The box is held by a handle across the waits, so one destroyed in the meantime is noticed
    // instead of being turned or shaken.
    Handle<GameObject> box = animator ? Handle<GameObject>(&animator->gameObject()) : Handle<GameObject>();
    if (ui && box) ui->Shake(box->transform(), 0.5f);
    co_await WaitForSeconds(1.0f);
    if (ui && box) ui->Shake(box->transform(), 0.5f);
    co_await WaitForSeconds(0.6f);
    // In glm the quaternion's first argument is w, so this is the identity, which removes any tilt
    // left by the shaking.
    if (GameObject* b = box.get()) b->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    co_await WaitForSeconds(0.5f);
    Show(tranBoxNumber, false);
    if (Animator* a = boxAnimator.get()) a->Play(kOpenState);
    UIParts::ClickSound(SoundKey::MISTERY_OPEN);
    Show(objEarn, true);
    Show(lbDescription1, false);
    Show(lbDescription2, true);
    SetText(lbDescription2, "");
}

void MisteryBoxReward::ShowEarn(Currency currency) {
    UISupport* ui = UISupport::Instance.get();
    Image* icon = SlotIcon(currency);
    // Only the picture depends on these parts. The rewards were paid before, so leaving here costs
    // the player nothing but the animation.
    if (!ui || !FlatEffect::Instance || !icon) return;
    const glm::vec3 source = UISupport::EffectPosOf(icon->transform());
    // Without a target on the bar both stored positions keep their earlier values.
    if (const std::optional<glm::vec3> target = ui->FlyToBar(currency, source)) {
        sourcePos = source;
        targetPos = *target;
    }
}

void MisteryBoxReward::SetCaption(Button* button, const std::string& key) {
    GameObject* label = button ? ShopUI::Child(button->transform(), "Label") : nullptr;
    if (label) UIParts::SetKey(label->GetComponent<Text>(), key);
}

// ---- The run ------------------------------------------------------------------------------------

int MisteryBoxReward::BoxCount() const {
    const GameController* game = GameController::Instance.get();
    return game ? std::max(0, game->misteryCount) : 0;
}

void MisteryBoxReward::DropBoxes() {
    if (GameController* game = GameController::Instance.get(); game && game->misteryCount != 0) {
        // The counter is cleared by adding its negative, 3 boxes by -3, and an empty counter does
        // not trigger the call at all.
        game->AddMistery(-game->misteryCount);
    }
}

void MisteryBoxReward::HandBack() {
    // The result screen goes on with its achievement check from here. Callers set handedBack_
    // first, so one opening reaches this once.
    if (EndGame* end = EndGame::Instance.get()) end->CheckAchievement();
}

void MisteryBoxReward::SendAnalytics(BoxEvent event) {
    const Song* selected = GSetting::SelectedSong();
    // Without a selected song no event is sent. A missing game only makes the progress 0.
    if (!selected) return;
    const Song& song = *selected;
    const GameController* game = GameController::Instance.get();
    const float progress = game ? game->GetProgress() : 0.0f;
    const std::string gift1 = ToName(earnType1);
    const std::string gift2 = ToName(earnType2);
    switch (event) {
    // The prompt is sent from Init, before the roll, and so carries no gifts; the later events
    // report both.
    case BoxEvent::Prompt: AnalyticHelper::MisteryBoxPrompt(song, progress); break;
    case BoxEvent::Preview: AnalyticHelper::MisteryBoxPreview(song, progress, gift1, earnValue1, gift2, earnValue2); break;
    case BoxEvent::Open: AnalyticHelper::MisteryBoxOpen(song, progress, gift1, earnValue1, gift2, earnValue2); break;
    case BoxEvent::Double: AnalyticHelper::MisteryBoxDouble(song, progress, gift1, earnValue1, gift2, earnValue2); break;
    }
}
