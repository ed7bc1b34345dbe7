/*
 * Decides from play count, score and earlier answers whether to ask for a rating, then runs the
 * popup that records the reply. CheckAndOpenRate requests the popup, Init wires its three buttons,
 * and each handler updates the "RateLater" preference before Answer restores the header and
 * closes. That preference is what ShouldOpen reads next time.
 */
#include "economy/RateUs.h"

#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/RemoteCfg.h"
#include "economy/ShopUI.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/UISupport.h"
#include "services/UIParts.h"

bool RateUs::ShouldOpen() {
    const int later = PlayerPrefs::GetInt("RateLater", 0);
    const int plays = AchievementData::GetInt(AchievementType::PLAY_COUNT);
    const int score = AchievementData::GetInt(AchievementType::GET_SCORE);
    // The play count may equal its threshold, but the scores below must exceed theirs.
    if (plays < RemoteCfg::GetInt(RemoteKey::RateAtPlayCount)) return false;
    if (later == 0) return score > RemoteCfg::GetInt(RemoteKey::RateAtScore);
    // One postponement moves the question to the second score threshold. A stored value of 2 or
    // more, kAnswered included, falls through to false and ends the asking.
    if (later == 1) return score > RemoteCfg::GetInt(RemoteKey::RateAtSecondScore);
    return false;
}

bool RateUs::CheckAndOpenRate() {
    if (!ShouldOpen()) return false;
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_RATE_US), 0.0f);
    return true;
}

void RateUs::Init() {
    if (!instance) instance = this;
    SettingWindow();
    const Transform& root = window ? window->transform() : transform();
    lbMessage = ShopUI::TextAt(root, "Message");
    if (Text* t = lbMessage.get()) t->SetText(LocalizationManager::GetString("RATE_US_TEXT_1") + "\n" + LocalizationManager::GetString("RATE_US_TEXT_2"));
    // Each button is optional: a missing child leaves its handle empty and nothing is bound.
    auto bind = [&](const char* name, Handle<Button>& handle, void (RateUs::*handler)()) {
        GameObject* o = ShopUI::Child(root, name);
        handle = o ? o->GetComponent<Button>() : nullptr;
        if (Button* b = handle.get()) b->onClick.AddListener(*this, [this, handler] { (this->*handler)(); });
    };
    bind("BtnYes", btnRateNow, &RateUs::Rate);
    bind("BtnNo", btnRateLater, &RateUs::RateLater);
    bind("DontAsk", btnDontAsk, &RateUs::DontAsk);
    if (UISupport* ui = UISupport::Instance.get()) {
        // Hidden while the question is up; Answer, which all three handlers end in, shows it
        // again.
        if (GameObject* header = ui->header.get()) header->SetActive(false);
    }
    ShowPopup();
}

void RateUs::Rate() {
    // The store's rating page would open here; no store exists on this platform.
    PlayerPrefs::SetInt("RateLater", kAnswered);
    AchievementData::SetInt(AchievementType::RATE_FIVE_STAR, 1);
    AnalyticHelper::Button_Click("rate_us");
    Answer();
}

void RateUs::RateLater() {
    // Counts up from 0 to 1 and then 2, so a second postponement is also the last.
    PlayerPrefs::SetInt("RateLater", PlayerPrefs::GetInt("RateLater", 0) + 1);
    Answer();
}

void RateUs::DontAsk() {
    PlayerPrefs::SetInt("RateLater", kAnswered);
    Answer();
}

void RateUs::Answer() {
    UIParts::ClickSound(SoundKey::CLICK);
    if (UISupport* ui = UISupport::Instance.get()) {
        if (GameObject* header = ui->header.get()) header->SetActive(true);
    }
    Close();
}
