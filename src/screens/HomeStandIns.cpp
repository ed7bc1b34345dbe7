#include "screens/HomeStandIns.h"

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/SuperpoweredSDK.h"
#include "screens/HomeController.h"
#include "screens/StandInPopup.h"
#include "screens/UISupport.h"

namespace {

std::vector<std::string>& TheCalls() {
    static std::vector<std::string> calls;
    return calls;
}

} // namespace

void HomeStandIns::Record(std::string call) {
    Debug::Log("Stand-in: " + call);
    TheCalls().push_back(std::move(call));
}

const std::vector<std::string>& HomeStandIns::Calls() { return TheCalls(); }

void HomeStandIns::ClearCalls() { TheCalls().clear(); }

void HomeStandIns::OpenWindow(std::string_view titleKey, const std::string& message) {
    UISupport* ui = UISupport::Instance.get();
    GameObject* parent = ui ? ui->popupParent.get() : nullptr;
    auto prefab = Resources::LoadPrefab("Prefabs/Home/StandInWindow");
    GameObject* popup = prefab ? prefab->Instantiate(parent ? &parent->transform() : nullptr) : nullptr;
    if (!popup) return;
    popup->transform().SetLocalPosition(glm::vec3(0.0f));
    RectTransform::Of(*popup).StretchToParent();
    if (Transform* title = popup->transform().Find("Window/1.Title")) {
        if (Text* text = title->gameObject().GetComponent<Text>()) text->SetText(LocalizationManager::GetString(titleKey));
    }
    if (StandInPopup* window = popup->GetComponent<StandInPopup>()) {
        window->Init();
        window->SetMessage(message);
    }
}

void HomeStandIns::OpenCurrencyShop(ShopType type, Currency currency) {
    Record("PremiumShop " + std::string(ToName(type)) + " " + std::string(ToName(currency)));
    const char* title = type == ShopType::FREE ? "FREE_ITEMS"
                        : currency == Currency::DIAMOND ? "Diamonds"
                        : currency == Currency::LIVE    ? "Lives"
                                                        : "Golds";
    OpenWindow(title, LocalizationManager::GetString("SHOP"));
}

void HomeStandIns::WatchVideoToUnlock(const std::string& songPath) {
    Record("RewardVideo UNLOCK_SONG " + songPath);
    PlayerData* data = PlayerData::Instance.get();
    if (!data) return;
    data->UnlockLevel(songPath);
    AchievementData::SetInt(AchievementType::UNLOCK_SONG_BY_ADS, AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS) + 1);
    const Song* song = SongItemData::GetSongByPath(songPath);
    if (!song) return;
    AnalyticHelper::Item_Buy(song->Name, "SONG", 0.0f, Currency::ADS);
    if (HomeController* home = HomeController::Instance.get()) {
        home->LoadSong(false);
        home->PlaySong(songPath, true);
    }
}

void HomeStandIns::WatchVideoToTry() {
    Record("RewardVideo TRYPLAY " + GSetting::SelectedPath);
    GSetting::IsTryPlay = true;
    GSetting::TryPlayCount = RemoteCfg::GetInt(RemoteKey::TryPlayPerAds) - 1;
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SmoothStop(0.5f);
    if (PlayerData* data = PlayerData::Instance.get()) data->SetLastSongId(GSetting::SelectedPath);
    if (HomeController* home = HomeController::Instance.get()) home->isStartingSong = true;
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_GAME));
}

void HomeStandIns::OpenDailyReward() {
    Record("DailyReward");
    OpenWindow("DAILY_GIFT", "");
}

void HomeStandIns::OpenChallenge() {
    Record("ChallengeUI");
    OpenWindow("DAILY_CHALLENGE", "");
}

void HomeStandIns::OpenAchievements() {
    Record("AchievementUI");
    OpenWindow("ACHIEVEMENTS", "");
}

void HomeStandIns::CheckAndOpenRate() { Record("RateUs.CheckAndOpenRate"); }

void HomeStandIns::OpenLeaderboard(const std::string& board) {
    Record("LeaderboardUI " + board);
    OpenWindow("LEADERBOARD", board);
}

void HomeStandIns::ShowShop(ShopType type) { Record("ShopManager.ShowShop " + std::string(ToName(type))); }

void HomeStandIns::ReloadCurrShop() { Record("ShopManager.ReloadCurrShop"); }

void HomeStandIns::CheckShow3DBall() { Record("ShopManager.CheckShow3DBall"); }

void HomeStandIns::Hide3DBall() { Record("View3DBall.Hide3DBall"); }

void HomeStandIns::BackupShopItems() { Record("ShopManager.BackupItem"); }
