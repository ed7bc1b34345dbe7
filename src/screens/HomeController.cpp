#include "screens/HomeController.h"

#include <algorithm>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UISupport.h"

namespace {

constexpr float kRowPitch = 112.0f;

} // namespace

void HomeController::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    if (node.Has("songList")) songList = resolver.GetHandle<GameObject>(node, "songList");
    if (node.Has("songRow")) songRow = resolver.GetHandle<GameObject>(node, "songRow");
}

void HomeController::Awake() {
    if (!Instance) Instance = this;
    DataLinks::HomeLoadSong = [] {
        if (HomeController* home = Instance.get()) home->LoadSong(true);
    };
}

void HomeController::OnDestroy() {
    if (Instance.get() != this) return;
    Instance = nullptr;
    DataLinks::HomeLoadSong = nullptr;
}

void HomeController::Start() {
    Time::SetTargetFrameRate(45);
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY,
                            AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) + 1);
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->LoadLevelDone();
        if (GameObject* header = ui->header.get()) header->SetActive(true);
        ui->ShowCurrency();
    }
    LoadSong(true);
}

bool HomeController::IsPlayable(const std::string& path) {
    const Song* song = SongItemData::GetSongByPath(path);
    if (!song) return false;
    const PlayerData* data = PlayerData::Instance.get();
    const bool unlocked =
        data && std::find(data->UnlockedLevel.begin(), data->UnlockedLevel.end(), path) != data->UnlockedLevel.end();
    return unlocked || song->PriceType == Currency::NONE;
}

void HomeController::LoadSong(bool isFirst) {
    (void)isFirst;
    GameObject* list = songList.get();
    GameObject* row = songRow.get();
    if (!list || !row) return;
    for (int i = list->transform().childCount() - 1; i >= 0; --i) {
        GameObject& child = list->transform().GetChild(i).gameObject();
        if (&child != row) Destroy(child);
    }
    row->SetActive(false);
    int shown = 0;
    for (const Song& song : GSetting::ListSong) {
        if (!IsPlayable(song.Path)) continue;
        GameObject& copy = Instantiate(*row, &list->transform());
        copy.SetName("Song " + song.Path);
        copy.SetActive(true);
        if (auto* r = copy.GetComponent<RectTransform>()) r->SetAnchoredPosition({0.0f, -kRowPitch * static_cast<float>(shown)});
        if (Transform* label = copy.transform().Find("Label")) {
            if (Text* text = label->gameObject().GetComponent<Text>()) text->SetText(song.Name);
        }
        if (Button* button = copy.GetComponent<Button>()) {
            button->onClick.AddListener(*this, [this, path = song.Path] { PlaySong(path); });
        }
        ++shown;
    }
}

bool HomeController::PlaySong(const std::string& path) {
    const int index = SongItemData::GetIndexByPath(path);
    if (index < 0 || !IsPlayable(path)) {
        Debug::LogWarning("Home: " + path + " cannot be played now");
        return false;
    }
    PlayerData* data = PlayerData::Instance.get();
    if (data) data->UnlockLevel(path);
    GSetting::SelectedId = index;
    GSetting::SelectedPath = path;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    if (data) data->SetLastSongId(path);
    AchievementData::SetInt(AchievementType::SONG_START, AchievementData::GetInt(AchievementType::SONG_START) + 1);
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->LoadLevel("2.Game");
    } else {
        SceneManager::LoadScene("2.Game");
    }
    return true;
}
