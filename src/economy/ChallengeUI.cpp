/*
 * Runs the challenge window: it works out three score caps for a song, records how many were
 * reached, and pays for those not yet claimed. The state lives in GSetting::CurrentChallenge,
 * where Cap is the highest cap reached and Earn the highest one paid, so the caps from Earn + 1 to
 * Cap are open. CheckChallenge raises Cap after a score; a plain claim or a doubled one after an
 * ad credits the open caps, sets Earn to Cap and saves, and LoadData redraws from these two
 * numbers. Credits are made at once, while icons, popup and closing follow on timers.
 */
#include "economy/ChallengeUI.h"

#include "economy/ShopUI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Challenge.h"
#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "economy/AchievementObject.h"
#include "services/AdsManager.h"
#include "economy/ReceiveCurrency.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SequenceWaits.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "services/SoundManager.h"
#include "services/FlatEffect.h"
#include "services/SceneWindow.h"
#include "services/UIParts.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {

// Seconds between the shows of two paid caps; the delay before the window closes is counted in the
// same step.
constexpr float kPayGap = 0.75f;
// Also the fallback for an unusable remote value, so it has to parse to at least one entry:
// OnDoubleRewardsAdsDone takes the first reward without a check.
constexpr const char* kDefaultThirdReward = R"([{ "EarnType": "GOLD", "Earn": 150 }, { "EarnType": "LIVE", "Earn": 10 }])";

std::vector<ChallengeUI::Reward> ParseRewards(const std::string& text) {
    // The last argument turns exceptions off. Broken text then yields a discarded value, which is
    // not an array, and the result is an empty list.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    std::vector<ChallengeUI::Reward> rewards;
    if (!list.is_array()) return rewards;
    for (const auto& entry : list) {
        // Entries after the second are ignored without being checked.
        if (rewards.size() == 2) break;
        // One malformed entry among the first two rejects the whole list, so a half-read reward is
        // never paid.
        if (!entry.is_object()) return {};
        const auto type = entry.find("EarnType");
        const auto earn = entry.find("Earn");
        if (type == entry.end() || !type->is_string() || earn == entry.end() || !earn->is_number()) return {};
        const double amount = earn->get<double>();
        // The upper limit keeps the cast to int in range and leaves room for doubling: 2 x
        // 1,000,000,000 is still below 2,147,483,647.
        if (!(amount >= 0.0) || amount > 1e9) return {};
        // Fractions are cut, so 12.9 becomes 12. An unknown currency name is kept as NONE, and
        // SetEarn credits nothing for it.
        rewards.emplace_back(FromName<Currency>(type->get<std::string>()).value_or(Currency::NONE), static_cast<int>(amount));
    }
    return rewards;
}


} // namespace

// ---- Caps and rewards -----------------------------------------------------------------------

ChallengeUI::Caps ChallengeUI::CapsOf(const Song& song, const Challenge& challenge) {
    // Example: MinChallenge 100, ScoreStep 2 and ChallengeStep 20 give a = 140 and the caps 46, 92
    // and 140. The division cuts the remainder, so the second cap is exactly twice the first,
    // while the third is the full target.
    const int a = song.MinChallenge + challenge.ScoreStep * song.ChallengeStep;
    return {a / 3, 2 * (a / 3), a};
}

// Checked from the top down, so the highest cap met is the answer; a score equal to a cap reaches
// it. With caps 46, 92 and 140 a score of 92 gives 2.
int ChallengeUI::Reached(const Caps& caps, int score) {
    if (score >= caps.cap3) return 3;
    if (score >= caps.cap2) return 2;
    if (score >= caps.cap1) return 1;
    return 0;
}

// The result is never empty, because text that gives no reward is replaced by the default list.
std::vector<ChallengeUI::Reward> ChallengeUI::ThirdReward() {
    const std::string text = RemoteCfg::GetString(RemoteKey::ChallengeReward3).value_or(kDefaultThirdReward);
    std::vector<Reward> rewards = ParseRewards(text);
    if (rewards.empty()) {
        Debug::LogWarning("ChallengeReward3 is not a list of one or two rewards; the default is paid: " + text);
        rewards = ParseRewards(kDefaultThirdReward);
    }
    return rewards;
}

// Built from the whole login day, the song path and the cap: day 120, path "p" and cap 2 give
// "challenge_120_p_cap2". The same cap of the same song can therefore be paid again under a later
// day's key.
std::string ChallengeUI::ClaimKey(int cap) {
    const PlayerData* data = PlayerData::Instance.get();
    const long long day = data ? static_cast<long long>(std::floor(data->GetLastLoginDay())) : 0;
    const Challenge* challenge = GSetting::CurrentChallenge;
    return "challenge_" + std::to_string(day) + "_" + (challenge ? challenge->Path : std::string()) + "_cap" + std::to_string(cap);
}

// Counts a score only if the selected song is the challenge's song; an index outside the song list
// is ignored.
void ChallengeUI::CheckChallenge(int score, bool isResult) {
    Challenge* challenge = GSetting::CurrentChallenge;
    if (!challenge) return;
    const int index = GSetting::SelectedId;
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) return;
    const Song& song = GSetting::ListSong[static_cast<std::size_t>(index)];
    if (song.Path != challenge->Path) return;
    if (ChallengeUI* window = Instance.get()) window->currSong = song;
    const int reached = Reached(CapsOf(song, *challenge), score);
    // Cap only rises, so a weaker later run does not take back a cap that was reached.
    challenge->Cap = std::max(challenge->Cap, reached);
    if (challenge->Cap == 3) challenge->IsDone = true;
    if (PlayerData* data = PlayerData::Instance.get()) data->SaveChallenged();
    // Reported only for a final result, and only while some reached cap is still unpaid.
    if (isResult && challenge->Cap != challenge->Earn) AnalyticHelper::ChallengeResult(song.Name, challenge->Cap);
}

// ---- Opening ----------------------------------------------------------------------------------

ChallengeUI* ChallengeUI::Open() {
    ChallengeUI* window = Instance.get();
    if (!window) {
        GameObject* made = SceneWindow::Make(PrefabPath);
        window = made ? made->GetComponent<ChallengeUI>() : nullptr;
        if (!window) return nullptr;
    }
    // A window whose Init refuses is reported as nullptr, even though the object has been made and
    // stays registered for the next call.
    return window->Init() ? window : nullptr;
}

void ChallengeUI::Awake() {
    if (!Instance) Instance = this;
    SettingWindow();
    FindParts();
    // The payout handler keeps a raw `this`, so OnDestroy has to remove it before the window is
    // gone.
    AdsManager::SetPayout(VIDEOREWARD::X2_CHALLENGE, [this](const AdsManager::Request&) { OnDoubleRewardsAdsDone(); });
}

void ChallengeUI::OnDestroy() {
    // A window that is not the registered one leaves early, so it does not remove the handlers of
    // the one in use.
    if (Instance.get() != this) return;
    Instance = nullptr;
    AdsManager::ClearPayout(VIDEOREWARD::X2_CHALLENGE);
    // The unlock handler is removed only while this window is waiting for it, since the slot is
    // taken just for that time.
    if (isWaitAdsUnlock) AdsManager::ClearPayout(VIDEOREWARD::UNLOCK_SONG);
    ReceiveCurrency::closeRewardWindow = nullptr;
}

// Called from both Awake and Init; the flag makes the second call do nothing, so the buttons are
// not bound twice.
void ChallengeUI::FindParts() {
    if (partsFound_) return;
    partsFound_ = true;
    lbDescription = UIParts::Find<Text>(*this, "Window/Panel/Description");
    lbSongName = UIParts::Find<Text>(*this, "Window/Panel/SongName");
    sprFill = UIParts::Find<Image>(*this, "Window/Panel/Progress/Fill");
    for (int k = 0; k < 3; ++k) {
        const std::string cap = "Window/Panel/Progress/Cap" + std::to_string(k + 1) + "/";
        lbScores[k] = UIParts::Find<Text>(*this, cap + "Score");
        sprPoints[k] = UIParts::Find<Image>(*this, cap + "Point");
        sprEarnStatus[k] = UIParts::Find<Image>(*this, cap + "EarnStatus");
        aniEarnStatus[k] = UIParts::Find<GameObject>(*this, cap + "Effect");
        objEarn[k] = UIParts::Find<GameObject>(*this, cap + "Earn");
        objDone[k] = UIParts::Find<GameObject>(*this, cap + "Done");
        // Only the first two caps have a stored amount label. The third can carry two amounts and
        // is written in Init.
        if (k < 2) lbEarnValues[k] = UIParts::Find<Text>(*this, cap + "Earn/Value");
    }
    btnStartNow = UIParts::Bind(*this, "Window/Panel/BtnStartNow", [this] { BtnStartNow_Click(); });
    btnClaim = UIParts::Bind(*this, "Window/Panel/BtnClaim", [this] { BtnClaim_Click(); });
    btnDoubleRewards = UIParts::Bind(*this, "Window/Panel/BtnDoubleRewards", [this] { BtnDoubleRewards_Click(); });
    btnCloseSub = UIParts::Bind(*this, "Window/Panel/0.BtnCloseSub", [this] { BtnCloseSub_Click(); });
    objAds = UIParts::Find<GameObject>(*this, "Window/Panel/BtnStartNow/Ads");
    objNoAds = UIParts::Find<GameObject>(*this, "Window/Panel/BtnStartNow/NoAds");
}

// Decides whether the start and close buttons may appear and whether the last cap plays its sound.
bool ChallengeUI::AtHome() const { return SceneManager::activeSceneName() == UISupport::SCENE_HOME; }

// Returns false before anything is changed when the challenge has no song in the catalogue, so a
// refused opening does not hide the snow.
bool ChallengeUI::Init() {
    FindParts();
    const Challenge* challenge = GSetting::CurrentChallenge;
    const Song* song = challenge ? SongItemData::GetSongByPath(challenge->Path) : nullptr;
    if (!song) {
        Debug::LogWarning("ChallengeUI: no challenge song in the catalogue; the window stays closed");
        return false;
    }
    isNeedActiveEffectWhenClose = SceneWindow::HideSnow();
    earnType1 = earnType2 = Currency::NONE;
    earnValue1 = earnValue2 = 0;
    GSetting::IsShowChallengeFirstLoginDay = false;
    // A copy, so that a later start or unlock works on the song shown here.
    currSong = *song;
    const Caps caps = CapsOf(currSong, *challenge);
    cap1 = caps.cap1;
    cap2 = caps.cap2;
    cap3 = caps.cap3;
    UIParts::SetText(lbScores[0], std::to_string(cap1));
    UIParts::SetText(lbScores[1], std::to_string(cap2));
    UIParts::SetText(lbScores[2], std::to_string(cap3));
    UIParts::SetText(lbSongName, currSong.Name);
    UIParts::SetText(lbEarnValues[0], "+" + std::to_string(RemoteCfg::GetInt(RemoteKey::ChallengeReward1)));
    UIParts::SetText(lbEarnValues[1], "+" + std::to_string(RemoteCfg::GetInt(RemoteKey::ChallengeReward2)));
    // The third cap's one or two rewards.
    const std::vector<Reward> third = ThirdReward();
    std::string amounts;
    // The default rewards give "+150 +10"; a single reward gives just "+150".
    for (const Reward& r : third) amounts += (amounts.empty() ? "+" : " +") + std::to_string(r.second);
    UIParts::SetText(UIParts::Find<Text>(*this, "Window/Panel/Progress/Cap3/Earn/Value"), amounts);
    const char* icons[] = {"Window/Panel/Progress/Cap3/Earn/Icon", "Window/Panel/Progress/Cap3/Earn/Icon2"};
    for (std::size_t i = 0; i < 2; ++i) {
        const Handle<Image> icon = UIParts::Find<Image>(*this, icons[i]);
        // With a single reward the second icon is hidden, so none is left without an amount.
        UIParts::Show(icon, i < third.size());
        if (Image* image = icon.get(); image && i < third.size()) {
            if (const std::string sprite = AchievementObject::GetSprite(third[i].first); !sprite.empty()) image->SetSprite(sprite);
        }
    }
    LoadData();
    // Has to follow LoadData, which decides whether the start button is visible. The button shows
    // its ad mark while the song is locked and the plain look once it is unlocked.
    if (Button* start = btnStartNow.get(); start && start->gameObject().activeSelf()) {
        const PlayerData* data = PlayerData::Instance.get();
        const bool unlocked = data && data->IsLevelUnlocked(currSong.Path);
        UIParts::Show(objNoAds, unlocked);
        UIParts::Show(objAds, !unlocked);
    }
    ShowUI();
    return true;
}

// Redraws the window from Cap and Earn alone, so it can be called again after a payment. It first
// hides the marks of the three caps and then shows what the current numbers call for.
void ChallengeUI::LoadData() {
    const Challenge* challenge = GSetting::CurrentChallenge;
    if (!challenge) return;
    const bool home = AtHome();
    if (Image* fill = sprFill.get()) fill->SetFillAmount(0.0f);
    for (int k = 0; k < 3; ++k) {
        UIParts::Show(sprPoints[k], false);
        UIParts::Show(sprEarnStatus[k], false);
        if (GameObject* effect = aniEarnStatus[k].get()) {
            effect->transform().SetLocalScale(glm::vec3(1.0f));
            effect->SetActive(false);
        }
        UIParts::Show(objEarn[k], false);
        UIParts::Show(objDone[k], false);
    }
    // Sequences from an earlier call would switch on marks that were just hidden and move the
    // fill, so they are stopped before new ones start.
    for (const SequenceHandle& running : capAnimations_) StopSequence(running);
    capAnimations_.clear();
    auto buttons = [&](bool start, bool claim) {
        UIParts::Show(btnStartNow, start);
        UIParts::Show(btnClaim, claim);
        UIParts::Show(btnDoubleRewards, claim);
    };
    if (challenge->Cap == 0 && home) {
        UIParts::SetText(lbDescription, LocalizationManager::GetString("ChallengeStart"));
        buttons(true, false);
        for (auto& earn : objEarn) UIParts::Show(earn, true);
    } else {
        UIParts::SetText(lbDescription, LocalizationManager::GetString("ChallengeWin"));
        const int earn = std::clamp(challenge->Earn, 0, 3);
        // Earn is clamped first and then serves as the lower bound, so the bounds cannot cross and
        // a reached cap is never drawn below a paid one.
        const int cap = std::clamp(challenge->Cap, earn, 3);
        // Three cases: with all caps paid no button is left; with nothing open the song can be
        // started, but only from home; otherwise both claim buttons are offered.
        if (cap == 3 && earn == 3) {
            buttons(false, false);
        } else if (cap == earn) {
            buttons(home, false);
        } else {
            buttons(false, true);
        }
        for (int k = 0; k < 3; ++k) {
            const bool claimed = k < earn;
            UIParts::Show(objDone[k], claimed);
            UIParts::Show(sprEarnStatus[k], claimed);
            UIParts::Show(sprPoints[k], claimed);
            // A reached cap shows its reward once its animation has played.
            UIParts::Show(objEarn[k], !claimed && k >= cap);
        }
        // The caps stand at 0, 0.5 and 1 of the bar, so one paid cap gives a fill of 0, two give
        // 0.5 and three give 1. The open caps are filled in by their animations.
        if (Image* fill = sprFill.get()) fill->SetFillAmount(static_cast<float>(std::max(earn - 1, 0)) * 0.5f);
        // For Earn 1 and Cap 3 this starts index 1 after 0.5 s and index 2 after 1.2 s. The 0.7 s
        // step is longer than the 0.5 s fill, so one fill can finish before the next begins.
        for (int k = earn; k < cap; ++k) {
            capAnimations_.push_back(StartSequence(AnimationCap(k, 0.5f + 0.7f * static_cast<float>(k - earn))));
        }
    }
    UIParts::Show(btnCloseSub, home);
}

// Here `cap` is an index from 0 to 2, unlike in the payment methods, where caps count from 1.
// Index 0 stands at the start of the bar and needs no fill.
Sequence ChallengeUI::AnimationCap(int cap, float delay) {
    co_await WaitForSeconds(delay);
    if (cap > 0) {
        if (Image* fill = sprFill.get()) {
            Sequence move = Tween::FillAmount(*fill, fill->fillAmount(), static_cast<float>(cap) * 0.5f, 0.5f);
            co_await std::move(move);
        }
    }
    UIParts::Show(sprPoints[cap], true);
    Sequence canEarn = AnimationCanEarn(cap);
    co_await std::move(canEarn);
}

// Takes the same zero-based index, so 2 means the third cap; its sound plays only outside the home
// scene.
Sequence ChallengeUI::AnimationCanEarn(int cap) {
    if (!AtHome() && cap == 2) UIParts::ClickSound(SoundKey::CHALLENGE_COMPLETE);
    if (GameObject* effect = aniEarnStatus[cap].get()) {
        effect->SetActive(true);
        // The cap's "ChallengeCap" pop: the ring grows past its size and settles.
        Sequence pop = Tween::Scale(effect->transform(), 0.2f, 1.2f, 0.3f);
        co_await std::move(pop);
        // The handle is read again because the object may have been destroyed during the wait.
        if (GameObject* live = aniEarnStatus[cap].get()) {
            Sequence settle = Tween::Scale(live->transform(), 1.2f, 1.0f, 0.2f);
            co_await std::move(settle);
        }
    } else {
        // Without an effect object the wait equals the 0.3 + 0.2 s of the pop, so the reward
        // appears at the usual time.
        co_await WaitForSeconds(0.5f);
    }
    UIParts::Show(objEarn[cap], true);
    UIParts::Show(sprEarnStatus[cap], true);
}

// ---- Paying ---------------------------------------------------------------------------------

bool ChallengeUI::SetEarn(Currency currency, int value, int cap, int entry) {
    // Returns true only if money was credited. Kinds that are not a balance, and amounts of zero
    // or less, end here without a credit or a report.
    if (!ShopUI::IsBalance(currency) || value <= 0) return false;
    PlayerData* data = PlayerData::Instance.get();
    if (!data) return false;
    // The key names the reward entry, so that two entries of one currency are both paid; the
    // first entry keeps the key it always had.
    const std::string key = ClaimKey(cap) + (currency == Currency::GOLD ? "" : "_" + ToName(currency)) +
                            (entry > 0 ? "_" + std::to_string(entry) : "");
    if (!data->Credit(currency, value, "challenge", key)) {
        // Nothing moves on the header: the next refresh is not held back for it.
        if (UISupport* ui = UISupport::Instance.get()) ui->isPassShowCurrency = false;
        return false;
    }
    AnalyticHelper::Currency_Income(currency, "challenge", value);
    return true;
}

// Pays the open caps at their plain value. With Earn 1 and Cap 3 it covers caps 2 and 3; once Earn
// equals Cap a further tap ends at the check.
void ChallengeUI::BtnClaim_Click() {
    Challenge* challenge = GSetting::CurrentChallenge;
    if (!challenge || challenge->Earn >= challenge->Cap) return;
    AnalyticHelper::Button_Click("challenge_claim");
    const int from = challenge->Earn + 1;
    const int to = std::min(challenge->Cap, 3);
    UISupport* ui = UISupport::Instance.get();
    {
        // Every cap's rewards and the challenge's paid mark are one commit.
        PlayerPrefs::Batch batch;
        // Everything is credited now; the icons and the reward popup follow one by one.
        for (int cap = from; cap <= to; ++cap) {
            // Set anew for each cap, because a refused credit in SetEarn clears it.
            if (ui) ui->isPassShowCurrency = true;
            if (cap < 3) {
                // Cap counts from 1 here. The first two pay a single gold amount and use the
                // default entry number 0, so their key is the bare ClaimKey.
                SetEarn(Currency::GOLD, RemoteCfg::GetInt(cap == 1 ? RemoteKey::ChallengeReward1 : RemoteKey::ChallengeReward2), cap);
            } else {
                const std::vector<Reward> rewards = ThirdReward();
                for (std::size_t i = 0; i < rewards.size(); ++i) {
                    // The position in the list goes into the key. For the default rewards the gold
                    // is paid under "..._cap3" and the lives under "..._cap3_LIVE_1".
                    SetEarn(rewards[i].first, rewards[i].second, cap, static_cast<int>(i));
                }
            }
        }
        // Has to be set before LoadData below, which would otherwise offer the claim buttons
        // again.
        challenge->Earn = challenge->Cap;
        if (PlayerData* data = PlayerData::Instance.get()) data->SaveChallenged();
    }
    LoadData();
    // The pay-outs' show runs on the screen service, so that closing this window cuts nothing short.
    if (ui) {
        // The first show starts at once and each further one 0.75 s later.
        for (int cap = from; cap <= to; ++cap) ui->StartSequence(_EarnRewards(cap, kPayGap * static_cast<float>(cap - from)));
    }
    const int paid = to - from + 1;
    // Without the third cap no popup appears, so a timer closes the window: two paid caps give
    // 0.75 x 3 = 2.25 s, one step after the last icon would have had its turn. With the third cap
    // the closing hook of the reward popup does it, looking the window up by Instance instead of
    // holding a pointer.
    if (to <= 2) StartSequence(_CloseAfter(kPayGap * static_cast<float>(paid + 1)));
    else ReceiveCurrency::closeRewardWindow = [] {
        if (ChallengeUI* window = Instance.get()) window->HideUI();
    };
}

// Only shows what BtnClaim_Click has already credited; it adds nothing to the balance. Cap counts
// from 1, hence the cap - 1 for the arrays.
Sequence ChallengeUI::_EarnRewards(int cap, float delay) {
    // Runs on the screen service; `this` may be gone by the time it wakes.
    Handle<GameObject> source(sprEarnStatus[cap - 1] ? &sprEarnStatus[cap - 1]->gameObject() : nullptr);
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    UIParts::ClickSound(SoundKey::BUY);
    // Looked up after the wait instead of being carried across it, and the show is dropped if the
    // service is gone.
    UISupport* ui = UISupport::Instance.get();
    if (!ui) co_return;
    if (cap < 3) {
        // The tap's credit already held the header back; the landing icon shows the new figure.
        const glm::vec3 from = source ? UISupport::EffectPosOf(source->transform()) : glm::vec3(0.0f);
        // If no icon can fly, the header is refreshed directly, since otherwise it would go on
        // showing the old figure.
        if (!FlatEffect::Instance || !ui->FlyToBar(Currency::GOLD, from)) ui->ShowCurrency();
        co_return;
    }
    const std::vector<Reward> rewards = ThirdReward();
    // A missing entry becomes NONE with amount 0, because the popup call takes two rewards in any
    // case.
    const Reward first = rewards.empty() ? Reward{Currency::NONE, 0} : rewards[0];
    const Reward second = rewards.size() > 1 ? rewards[1] : Reward{Currency::NONE, 0};
    ui->ShowReceiveCurrency(static_cast<int>(first.first), first.second, 3, static_cast<int>(second.first), second.second, 2);
}

Sequence ChallengeUI::_CloseAfter(float delay) {
    co_await WaitForSeconds(delay);
    HideUI();
}

// Pays nothing itself. The handler set in Awake does that when the ad service reports the reward.
void ChallengeUI::BtnDoubleRewards_Click() {
    AnalyticHelper::Button_Click("challenge_double");
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::X2_CHALLENGE, nullptr, true);
}

// Pays the open caps at twice their value and gathers the sums for one popup with two reward
// slots. It uses the same keys as the plain claim, so a cap can be paid plain or doubled, but not
// both.
void ChallengeUI::OnDoubleRewardsAdsDone() {
    Challenge* challenge = GSetting::CurrentChallenge;
    // Checked again here, as the challenge may have changed while the ad was running.
    if (!challenge || challenge->Earn >= challenge->Cap) return;
    AnalyticHelper::ChallengeDoubleClick();
    earnType1 = earnType2 = Currency::NONE;
    earnValue1 = earnValue2 = 0;
    UISupport* ui = UISupport::Instance.get();
    // Every cap's rewards and the challenge's paid mark are one commit.
    std::optional<PlayerPrefs::Batch> batch(std::in_place);
    // Example: with first rewards of 20 and 40 and the default third one, slot 1 grows to 40, 120
    // and then 420 gold, and slot 2 receives 20 lives.
    for (int cap = challenge->Earn + 1; cap <= std::min(challenge->Cap, 3); ++cap) {
        if (cap < 3) {
            const int gold = 2 * RemoteCfg::GetInt(cap == 1 ? RemoteKey::ChallengeReward1 : RemoteKey::ChallengeReward2);
            if (ui) ui->isPassShowCurrency = true;
            // Each cap is paid under its own key, so a doubled claim never repeats a plain one.
            if (!SetEarn(Currency::GOLD, gold, cap)) continue;
            earnType1 = Currency::GOLD;
            earnValue1 += gold;
            continue;
        }
        std::vector<Reward> rewards = ThirdReward();
        // Doubles the local copy only, so the configured reward stays as it is.
        for (Reward& r : rewards) r.second *= 2;
        const Reward e1 = rewards[0];
        const std::optional<Reward> e2 = rewards.size() > 1 ? std::optional<Reward>(rewards[1]) : std::nullopt;
        // Into the two slots the popup shows; what fits nowhere is neither shown nor paid, and what
        // was paid before (a claim cut short by a restart) is not shown again.
        if (ui) ui->isPassShowCurrency = true;
        // Pays one reward and adds it to a slot. `entry` is the reward's place in the configured
        // list, not the slot number, because it is part of the claim key.
        auto into = [&](Currency& type, int& value, const Reward& r, int entry) {
            if (!SetEarn(r.first, r.second, cap, entry) && ShopUI::IsBalance(r.first)) return;
            type = r.first;
            value += r.second;
        };
        // Slot 1 is still empty when no gold from a lower cap was paid in this call; otherwise it
        // takes the first reward only if the kind matches.
        if (earnType1 == Currency::NONE || earnType1 == e1.first) {
            into(earnType1, earnValue1, e1, 0);
            if (e2) into(earnType2, earnValue2, *e2, 1);
        } else if (e2 && earnType1 == e2->first) {
            // The rewards swap slots when the second one is the kind already in slot 1. For lives
            // followed by gold, the gold joins the earlier gold and the lives go to slot 2, but
            // each keeps its own entry number, 1 and 0.
            into(earnType1, earnValue1, *e2, 1);
            into(earnType2, earnValue2, e1, 0);
        } else if (!e2) {
            // A single reward of another kind has the second slot to itself.
            into(earnType2, earnValue2, e1, 0);
        } else {
            Debug::LogWarning("ChallengeUI: the doubled third reward does not fit the two reward slots; nothing paid for it");
        }
    }
    challenge->Earn = challenge->Cap;
    if (PlayerData* data = PlayerData::Instance.get()) data->SaveChallenged();
    // Ends the batch here instead of at the end of the method, so that the redraw and the popup
    // come after the commit.
    batch.reset();
    LoadData();
    ReceiveCurrency::closeRewardWindow = [] {
        if (ChallengeUI* window = Instance.get()) window->HideUI();
    };
    if (ui) ui->ShowReceiveCurrency(static_cast<int>(earnType1), earnValue1, 2, static_cast<int>(earnType2), earnValue2, 2);
}

// ---- Starting the song ------------------------------------------------------------------------

void ChallengeUI::StartSong() {
    // The song is passed by the path kept since the window opened, and the window then hides
    // itself.
    WindowLinks::Call(WindowLinks::HomePlaySong, currSong.Path, true);
    HideUI();
}

// Starts an unlocked song at once. A locked one first asks for a rewarded ad and goes on in
// OnUnlockLevelDone.
void ChallengeUI::BtnStartNow_Click() {
    AnalyticHelper::ChallengePlayClick();
    AnalyticHelper::Button_Click("challenge_start");
    UIParts::ClickSound();
    const PlayerData* data = PlayerData::Instance.get();
    const bool unlocked = data && data->IsLevelUnlocked(currSong.Path);
    if (unlocked) {
        StartSong();
        return;
    }
    // Marks the unlock handler as belonging to this window, so that closing or destroying the
    // window knows to remove it. The handler is set before the ad is requested, so it is in place
    // whenever the reward arrives.
    isWaitAdsUnlock = true;
    AdsManager::SetPayout(VIDEOREWARD::UNLOCK_SONG, [this](const AdsManager::Request&) { OnUnlockLevelDone(); });
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::UNLOCK_SONG, nullptr, true);
}

void ChallengeUI::OnUnlockLevelDone() {
    Debug::Log("OnUnlockLevelDone");
    // The wait is over, so flag and handler are cleared together; a later close then leaves the
    // slot alone.
    isWaitAdsUnlock = false;
    AdsManager::ClearPayout(VIDEOREWARD::UNLOCK_SONG);
    // The unlock is recorded before the song starts, so that the home screen is asked to play a
    // song the player already has.
    AdsManager::PayVideoUnlock(currSong.Path, &currSong);
    StartSong();
}

void ChallengeUI::BtnCloseSub_Click() {
    UIParts::ClickSound();
    if (isNeedActiveEffectWhenClose) SceneWindow::ShowSnow();
    // Closing gives up the pending unlock: a reward arriving afterwards no longer reaches this
    // window and does not start the song.
    if (isWaitAdsUnlock) {
        isWaitAdsUnlock = false;
        AdsManager::ClearPayout(VIDEOREWARD::UNLOCK_SONG);
    }
    Close();
}
