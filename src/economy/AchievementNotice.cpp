#include "economy/AchievementNotice.h"

#include <algorithm>
#include <cmath>

#include "core/SoundKey.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "economy/AchievementObject.h"
#include "economy/AchievementUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SequenceWaits.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

std::string NoticeSprite(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return "ui/icon_gold";
    case Currency::DIAMOND: return "ui/icon_diamond";
    case Currency::LIVE: return "ui/icon_heart";
    case Currency::ROAD: return AchievementObject::IconSprite("achi_8");
    case Currency::BALL: return AchievementObject::IconSprite("achi_7");
    default: return {};
    }
}

} // namespace

void AchievementNotice::Init(const Achievement* achievement) {
    lbTitle = UIParts::Find<Text>(*this, "Window/Title");
    lbName = UIParts::Find<Text>(*this, "Window/Name");
    lbStatus = UIParts::Find<Text>(*this, "Window/Status");
    sprEarnType = UIParts::Find<Image>(*this, "Window/EarnType");
    btnClaim = UIParts::Bind(*this, "Window/BtnClaim", [this] { BtnClaim_Click(); });
    if (Transform* win = transform().Find("Window")) {
        const glm::vec2 at = RectTransform::Of(win->gameObject()).anchoredPosition();
        Debug::Log("sizeDelta: (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    }
    const Handle<Text> claimLabel = UIParts::Find<Text>(*this, "Window/BtnClaim/Label");
    if (achievement) {
        itemInfor = *achievement;
        UIParts::Show(lbTitle, false);
        if (Button* b = btnClaim.get()) b->transform().SetLocalPosition({325.0f, -17.0f, 0.0f});
        UIParts::SetText(lbName, LocalizationManager::GetString("ACHI_" + std::to_string(achievement->Id)));
        UIParts::SetText(lbStatus, "+" + std::to_string(achievement->Earn));
        if (Image* icon = sprEarnType.get()) {
            if (const std::string sprite = NoticeSprite(achievement->EarnType); !sprite.empty()) icon->SetSprite(sprite);
        }
        UIParts::SetText(claimLabel, LocalizationManager::GetString("CLAIM"));
    } else {
        itemInfor.reset();
        UIParts::Show(lbTitle, true);
        UIParts::Show(lbName, false);
        UIParts::Show(lbStatus, false);
        UIParts::Show(sprEarnType, false);
        if (Button* b = btnClaim.get()) b->transform().SetLocalPosition({0.0f, -20.0f, 0.0f});
        UIParts::SetText(claimLabel, LocalizationManager::GetString("ACHIEVEMENTS"));
    }
    ShowUI(0.2f);
    HideUI(3.0f, 0.2f);
}

void AchievementNotice::SetOffset(float y) {
    Transform* win = transform().Find("Window");
    if (!win) return;
    RectTransform& rect = RectTransform::Of(win->gameObject());
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, y});
}

void AchievementNotice::ShowUI(float timer) { showing_ = StartSequence(_ShowUI(timer)); }

void AchievementNotice::HideUI(float delay, float timer) {
    StopSequence(hiding_);
    hiding_ = StartSequence(_HideUI(delay, timer));
}

Sequence AchievementNotice::_Slide(float from, float to, float timer) {
    SetOffset(from);
    for (float t = 0.0f; t < 1.0f;) {
        t += timer > 0.0f ? Time::deltaTime() / timer : 1.0f;
        if (t >= 1.0f) break;
        SetOffset(std::trunc(from + (to - from) * t));
        co_await NextFrame();
    }
    SetOffset(to);
}

Sequence AchievementNotice::_ShowUI(float timer) {
    Debug::Log("Show Achievement Notice!");
    Sequence slide = _Slide(HiddenOffset, ShownOffset, timer);
    co_await std::move(slide);
}

Sequence AchievementNotice::_HideUI(float delay, float timer) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    Debug::Log("Hide Achievement Notice!");
    StopSequence(showing_);
    isDestroying = true;
    Sequence slide = _Slide(ShownOffset, HiddenOffset, timer);
    co_await std::move(slide);
    if (AchievementData* table = AchievementData::Instance.get()) table->isShowing = false;
    Destroy(gameObject());
}

void AchievementNotice::Update() {
    const AchievementData* table = AchievementData::Instance.get();
    if (isDestroying || (table && table->isCanShowAchievement)) return;
    isDestroying = true;
    HideUI(0.0f, 0.2f);
}

void AchievementNotice::BtnClaim_Click() {
    if (isDestroying) return;
    isDestroying = true;
    if (itemInfor) {
        UIParts::ClickSound(SoundKey::BUY);
        // A notice left over from before the list's claim pays nothing again.
        if (AchievementObject::Claim(*itemInfor)) {
            if (UISupport* ui = UISupport::Instance.get()) ui->ShowCurrency();
        }
    } else {
        AchievementUI::Open();
    }
    HideUI(0.0f, 0.2f);
}
