/*
 * Shows one achievement as a list row and pays its reward. The row's state is not stored: StateOf
 * derives it from the id lists in PlayerData, and Init turns it into the set of parts that are
 * visible. A tap on the claim button goes through Claim, which credits the reward and marks the
 * achievement received, and then hands the row's height to the list window, which rebuilds the
 * rows. StateOf, Claim and the sprite lookups take what they need as arguments, so they also work
 * without a row.
 */
#include "economy/AchievementObject.h"

#include <algorithm>
#include <cmath>

#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "economy/AchievementUI.h"
#include "economy/FrameworkSocialManager.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// These kinds are drawn with the EarnSpecial parts, a picture without an amount; the other kinds
// use an icon with a "+N" text.
bool IsSpecial(Currency c) { return c == Currency::ROAD || c == Currency::SONG || c == Currency::BALL; }

// An empty name leaves the image as it is, which matters because GetSprite returns one for kinds
// without an icon.
void SetSprite(const Handle<Image>& image, const std::string& sprite) {
    if (Image* i = image.get(); i && !sprite.empty()) i->SetSprite(sprite);
}

} // namespace

// The unlocked list is checked first, so an id found only in the received list still counts as
// LOCKED. Without player data the answer is LOCKED too, which keeps Claim from paying.
AchievementObject::State AchievementObject::StateOf(const Achievement& achievement) {
    const PlayerData* data = PlayerData::Instance.get();
    if (!data || !Contains(data->UnlockedAchievement, achievement.Id)) return State::LOCKED;
    return Contains(data->ReceivedAchievement, achievement.Id) ? State::DONE : State::CLAIMABLE;
}

std::string AchievementObject::GetSprite(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return "ui/icon_gold";
    case Currency::DIAMOND: return "ui/icon_diamond";
    case Currency::LIVE: return "ui/icon_heart";
    case Currency::ROAD: return IconSprite("achi_8");
    case Currency::SONG: return "shop/icon_earn_song";
    case Currency::BALL: return IconSprite("achi_7");
    default: return {};
    }
}

// The atlases are tried in this order and the first one that has the name wins, so a name present
// in both "achievement/" and "shop/" comes from "achievement/". The result is never empty.
std::string AchievementObject::IconSprite(const std::string& name) {
    for (const char* atlas : {"achievement/", "shop/", "ui/"}) {
        if (SpriteAtlas::Has(atlas + name)) return atlas + name;
    }
    return "ui/icon_star";
}

bool AchievementObject::Claim(const Achievement& achievement) {
    PlayerData* data = PlayerData::Instance.get();
    // The state is read again at the moment of payment, so a second tap on a row drawn earlier
    // finds DONE and pays nothing.
    if (!data || StateOf(achievement) != State::CLAIMABLE) {
        Debug::LogWarning("Achievement " + std::to_string(achievement.Id) + " is not waiting for its claim; nothing paid");
        return false;
    }
    const std::string key = "achievement_" + std::to_string(achievement.Id);
    // The reward and the achievement's received mark are one commit.
    PlayerPrefs::Batch batch;
    switch (achievement.EarnType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        // Income is reported only when the credit is accepted. The received mark further down is
        // set either way, so a refused credit does not leave the row claimable.
        if (data->Credit(achievement.EarnType, achievement.Earn, "achievement", key)) {
            AnalyticHelper::Currency_Income(achievement.EarnType, "achievement", achievement.Earn);
        }
        break;
    // For roads and balls Earn is passed to the unlock call instead of being credited as an
    // amount.
    case Currency::ROAD: data->UnlockRoad(achievement.Earn); break;
    case Currency::BALL: data->UnlockBall(achievement.Earn); break;
    default: break;
    }
    data->ReceiveAchievement(achievement.Id);
    return true;
}

void AchievementObject::FindParts() {
    sprIcon = UIParts::Find<Image>(*this, "Icon");
    lbName = UIParts::Find<Text>(*this, "Name");
    objEarn = UIParts::Find<GameObject>(*this, "Earn");
    sprEarnType = UIParts::Find<Image>(*this, "Earn/Icon");
    lbEarnValue = UIParts::Find<Text>(*this, "Earn/Value");
    objEarnLock = UIParts::Find<GameObject>(*this, "EarnLock");
    sprEarnTypeLock = UIParts::Find<Image>(*this, "EarnLock/Icon");
    lbEarnValueLock = UIParts::Find<Text>(*this, "EarnLock/Value");
    sprEarnSpecial = UIParts::Find<Image>(*this, "EarnSpecial");
    sprEarnSpecialLock = UIParts::Find<Image>(*this, "EarnSpecialLock");
    btnClaim = UIParts::Find<Button>(*this, "BtnClaim");
    objDone = UIParts::Find<GameObject>(*this, "Done");
    lbLockStatus = UIParts::Find<Text>(*this, "LbLockStatus");
    btnSpecial = UIParts::Find<Button>(*this, "BtnSpecial");
}

// Runs again whenever the list is rebuilt, possibly on a pooled row that showed another
// achievement, so it sets the visibility of each state-dependent part both ways instead of only
// switching parts on.
void AchievementObject::Init() {
    FindParts();
    const bool rate = itemInfor.Condition == AchievementType::RATE_FIVE_STAR;
    UIParts::Show(btnSpecial, rate);
    if (Text* name = lbName.get()) name->SetColor(rate ? glm::vec4(0.0f, 0.55f, 0.75f, 1.0f) : glm::vec4(0.18f, 0.18f, 0.26f, 1.0f));
    // The click handlers outlive a rebuild of the list; binding them once per row object keeps one
    // tap from running the handler several times.
    if (!isLoaded) {
        UIParts::OnClick(btnClaim, *this, &AchievementObject::BtnClaim_Click);
        UIParts::OnClick(btnSpecial, *this, &AchievementObject::BtnSpecial_Click);
        isLoaded = true;
    }
    UIParts::SetText(lbName, LocalizationManager::GetString("ACHI_" + std::to_string(itemInfor.Id)));
    SetSprite(sprIcon, IconSprite(AchievementData::GetSprite(itemInfor.Condition)));
    const State state = StateOf(itemInfor);
    const bool special = IsSpecial(itemInfor.EarnType);
    const std::string reward = "+" + std::to_string(itemInfor.Earn);
    // The state picks one reward part at most. A claimable gold reward shows BtnClaim and Earn, a
    // locked ball shows only EarnSpecialLock, and a finished row shows Done without its reward.
    UIParts::Show(btnClaim, state == State::CLAIMABLE);
    UIParts::Show(objDone, state == State::DONE);
    UIParts::Show(objEarn, state == State::CLAIMABLE && !special);
    UIParts::Show(objEarnLock, state == State::LOCKED && !special);
    UIParts::Show(sprEarnSpecial, state == State::CLAIMABLE && special);
    UIParts::Show(sprEarnSpecialLock, state == State::LOCKED && special);
    if (state == State::CLAIMABLE) {
        // Records the row's height as a scroll target, which is why the list must place the row
        // before calling Init. The cut to int has to match the one in BtnClaim_Click, since
        // OnClaimed looks the value up by equality.
        if (AchievementUI* list = AchievementUI::Instance.get()) list->claimList.push_back(static_cast<int>(transform().localPosition().y));
        if (special) SetSprite(sprEarnSpecial, GetSprite(itemInfor.EarnType));
        SetSprite(sprEarnType, GetSprite(itemInfor.EarnType));
        UIParts::SetText(lbEarnValue, reward);
    } else if (state == State::LOCKED) {
        if (special) SetSprite(sprEarnSpecialLock, GetSprite(itemInfor.EarnType));
        SetSprite(sprEarnTypeLock, GetSprite(itemInfor.EarnType));
        UIParts::SetText(lbEarnValueLock, reward);
    }
    UIParts::SetText(lbLockStatus, std::to_string(AchievementData::GetInt(itemInfor.Condition)) + "/" +
                                       std::to_string(itemInfor.ConditionValue));
}

// Order matters here: the start point of the flying icon and the hold on the header come before
// the payment, the effect comes after it, and the rebuild of the list comes last.
void AchievementObject::BtnClaim_Click() {
    UIParts::ClickSound();
    AnalyticHelper::Button_Click("achievement_claim");
    // Copied up front, together with the height, so that the steps after the payment do not depend
    // on the row's fields.
    const Achievement achievement = itemInfor;
    const float rowY = transform().localPosition().y;
    UISupport* ui = UISupport::Instance.get();
    const Handle<Image>& icon = IsSpecial(achievement.EarnType) ? sprEarnSpecial : sprEarnType;
    if (ui && icon) ui->sourcePos = UISupport::EffectPosOf(icon->transform());
    const bool balance = ShopUI::IsBalance(achievement.EarnType);
    // Set before the credit, so that the header does not jump to the new figure ahead of the
    // flying icon.
    if (balance && ui) ui->isPassShowCurrency = true;
    if (!Claim(achievement)) {
        // Nothing was paid and no icon will fly, so the hold on the header is released again.
        if (ui) ui->isPassShowCurrency = false;
        return;
    }
    if (balance && ui) {
        // Without a bar for this currency, or without an "Icon" child in it, the previous target
        // position stays in place.
        if (GameObject* bar = ui->BarOf(achievement.EarnType)) {
            if (Transform* target = bar->transform().Find("Icon")) ui->targetPos = UISupport::EffectPosOf(*target);
        }
        ui->AchievementShowReceiveCurrency(achievement.EarnType, 1);
    }
    // The row may be handed to another achievement by the rebuild: nothing of `this` after it.
    if (AchievementUI* list = AchievementUI::Instance.get()) list->OnClaimed(static_cast<int>(rowY));
}

void AchievementObject::BtnSpecial_Click() {
    if (itemInfor.Condition != AchievementType::RATE_FIVE_STAR) return;
    com::Norv::ZevizeZodud::SocialManager::Instance().OpenRateGame();
    PlayerPrefs::SetInt("RateLater", 99);
    // The counter is written before the rebuild, because Init reads it for the progress text. The
    // rebuild passes false, so the list keeps its scroll position.
    AchievementData::SetInt(AchievementType::RATE_FIVE_STAR, 1);
    AnalyticHelper::Button_Click("rate_us");
    if (AchievementUI* list = AchievementUI::Instance.get()) list->LoadContent(false);
}
