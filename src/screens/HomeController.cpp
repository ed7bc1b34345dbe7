#include "screens/HomeController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "core/ObjectPool.h"
#include "platform/store/AtomicFile.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "services/AdsManager.h"
#include "economy/DailyReward.h"
#include "economy/PremiumShop.h"
#include "economy/RateUs.h"
#include "economy/ShopManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/SuperpoweredSDK.h"
#include "run/View3DBall.h"
#include "economy/AchievementUI.h"
#include "economy/ChallengeUI.h"
#include "screens/SongObject.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace fs = std::filesystem;

namespace {

// With a null name the click sound still plays but no analytics event is sent.
void Click(const char* name) {
    UIParts::ClickSound();
    if (name) AnalyticHelper::Button_Click(name);
}

void HideBallPreview() {
    if (View3DBall* ball = View3DBall::Instance.get()) ball->Hide3DBall();
}

// A folder and a name under it, with exactly one "/" between them.
std::string JoinPath(std::string folder, std::string_view name) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return folder + "/" + std::string(name);
}

// Splits the text at its dots and accepts two to four non-negative whole numbers. "1.2.0" gives 1,
// 2, 0, while "1", "1..2", "1.2b" and an empty text give nullopt.
std::optional<std::vector<int>> ParseVersion(const std::string& text) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int value = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character that is no digit without reporting an error, so
        // comparing end with the end of the piece is what rejects "2b". A number too large for int
        // is caught by ec.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

Handle<Button> ButtonAt(Resolver& resolver, const PrefabNode& node, const char* key) {
    return resolver.GetHandle<Button>(node, key);
}

} // namespace

const char* HomeController::ApplicationVersion() { return "1.0.0"; }

void HomeController::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // Each field's current value is passed along as the fallback for its key.
    for (auto [key, field] : {std::pair{"ActiveHome", &ActiveHome}, {"Activeshop", &Activeshop},
                              {"ActiveSetting", &ActiveSetting}, {"dehome", &dehome}, {"desshop", &desshop},
                              {"desetting", &desetting}, {"uiAtlas", &uiAtlas}}) {
        *field = node.GetString(key, *field);
    }
    Background = resolver.GetHandle<Image>(node, "Background");
    btnPlay = ButtonAt(resolver, node, "btnPlay");
    objHead = Handle<GameObject>(resolver.Object(node, "objHead"));
    objHeadLoggedIn = Handle<GameObject>(resolver.Object(node, "objHeadLoggedIn"));
    objGroupBtn = Handle<GameObject>(resolver.Object(node, "objGroupBtn"));
    btnFreeItem = ButtonAt(resolver, node, "btnFreeItem");
    btnAchievement = ButtonAt(resolver, node, "btnAchievement");
    btnFreeItemLoggedIn = ButtonAt(resolver, node, "btnFreeItemLoggedIn");
    btnAchievementLoggedIn = ButtonAt(resolver, node, "btnAchievementLoggedIn");
    btnLetgo = ButtonAt(resolver, node, "btnLetgo");
    btnCD = ButtonAt(resolver, node, "btnCD");
    btnChallenge = ButtonAt(resolver, node, "btnChallenge");
    btnNoteEvent = ButtonAt(resolver, node, "btnNoteEvent");
    lastSongName = resolver.GetHandle<Text>(node, "lastSongName");
    btnHome = ButtonAt(resolver, node, "btnHome");
    btnShop = ButtonAt(resolver, node, "btnShop");
    btnSettings = ButtonAt(resolver, node, "btnSettings");
    homeTrans = Handle<GameObject>(resolver.Object(node, "homeTrans"));
    shopTrans = Handle<GameObject>(resolver.Object(node, "shopTrans"));
    settingTrans = Handle<GameObject>(resolver.Object(node, "settingTrans"));
    levelScroll = resolver.GetHandle<ScrollRect>(node, "levelScroll");
    songPrefab = Handle<GameObject>(resolver.Object(node, "songPrefab"));
    achievementClaimDot = Handle<GameObject>(resolver.Object(node, "achievementClaimDot"));
    achievementCount = resolver.GetHandle<Text>(node, "achievementCount");
    sprAvatar = resolver.GetHandle<RawImage>(node, "sprAvatar");
}

void HomeController::Awake() {
    if (Instance) return;
    Instance = this;
    // A video that unlocked a song: the list shows it unlocked, then the song starts.
    AdsManager::playUnlockedSong = [](const std::string& path) {
        if (HomeController* home = Instance.get()) {
            home->LoadSong(false);
            home->PlaySong(path, true);
        }
    };
    // A newer online song table merged, or the challenge switched on by an unlock: the list and
    // the challenge button on screen show it.
    DataLinks::HomeLoadSong = [] {
        if (HomeController* home = Instance.get()) home->LoadSong(false);
    };
    DataLinks::HomeLoadChallenge = [] {
        if (HomeController* home = Instance.get()) home->LoadChallenge();
    };
}

void HomeController::OnDestroy() {
    if (Instance.get() == this) {
        Instance = nullptr;
        AdsManager::playUnlockedSong = nullptr;
        DataLinks::HomeLoadSong = nullptr;
        DataLinks::HomeLoadChallenge = nullptr;
    }
    // Only the rows' own pool: with the template already gone there is nothing of ours to return.
    if (GameObject* prefab = songPrefab.get()) ObjectPool::RecycleAll(prefab);
}

// ---------------------------------------------------------------------------------------------
// Arrival

void HomeController::Start() {
    Time::SetTargetFrameRate(45);
    // This visit is counted before anything reads the counter; the daily gift and the challenge
    // window both depend on its value later.
    AchievementData::Add(AchievementType::LOAD_HOME_IN_DAY);
    Debug::Log("LOAD_HOME_IN_DAY " + std::to_string(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY)));
    PlaceBackground();
    UISupport* ui = UISupport::Instance.get();
    if (ui) {
        if (GameObject* header = ui->header.get()) header->SetActive(true);
        ui->LoadLevelDone();
    }
    AttachHandlers();
    MarkTab(Tab::Home);
    // Home starts in the centre and the other two panels wait at RightPos. currentCenter must name
    // the panel in view, because SwitchTab decides from it which panel leaves and to which side.
    if (GameObject* home = homeTrans.get()) home->transform().SetLocalPosition(glm::vec3(0.0f));
    if (GameObject* shop = shopTrans.get()) shop->transform().SetLocalPosition(GSetting::RightPos);
    if (GameObject* setting = settingTrans.get()) setting->transform().SetLocalPosition(GSetting::RightPos);
    currentCenter = homeTrans;

    if (ScrollRect* scroll = levelScroll.get()) {
        // The scroll's own viewport is the fallback; a child named "Viewport" replaces it. Content
        // and Head are then searched for below whichever was found, and if Content is missing no
        // rows can be spawned.
        viewPort = Handle<RectTransform>(scroll->viewport());
        if (Transform* view = scroll->transform().Find("Viewport")) viewPort = &RectTransform::Of(view->gameObject());
        if (RectTransform* view = viewPort.get()) {
            if (Transform* content = view->transform().Find("Content")) {
                contents = &RectTransform::Of(content->gameObject());
                if (Transform* head = content->Find("Head")) headItem = &RectTransform::Of(head->gameObject());
            }
        }
    }
    allSongItem.clear();
    // The pool has to exist before LoadSong takes rows from it.
    ObjectPool::CreatePool(songPrefab.get(), poolSize);

    if (GSetting::IsActiveNoteEvent && !GSetting::isEventNote) {
        if (PlayerData* data = PlayerData::Instance.get()) data->LoadNoteEvent();
    }
    // This sequence waits half a second before acting, so LoadSong below has built the rows by the
    // time LoadChallenge goes through them.
    StartSequence(_LoadDailyReward());
    PlaceRecordButton();
    LoadSong(true);
    // The listener is added after the first LoadSong, so the content position set there cannot
    // call ScrollMoved while the list is still being built.
    if (ScrollRect* scroll = levelScroll.get()) {
        scroll->onValueChanged.AddListener(*this, [this](glm::vec2 position) { ScrollMoved(position.y); });
    }
    // Music still playing from before is paused ahead of LoadLastSong, which may load another
    // track.
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get(); music && music->IsPlaying()) music->PauseMusic();
    LoadLastSong();
    if (ui) ui->ShowCurrency();
    // This goes through the button's handler, so the click sound and the "home_shop" event happen
    // here too.
    if (GSetting::IsNeedShowTreasureShop) BtnShop_Click();
    CheckHasAchivementClaim();
    if (AchievementData* achievements = AchievementData::Instance.get()) achievements->SetCanShow(true);
    RateUs::CheckAndOpenRate();
    UIParts::Show(objHead, true);
    UIParts::Show(objHeadLoggedIn, false);
    // The prompt needs a non-zero mode, the flag still up and a newer configured version. Lowering
    // the flag before opening it keeps the next visit to the home screen from asking again.
    if (RemoteCfg::GetInt(RemoteKey::ForceUpdate) != 0 && GSetting::IsCanShowForceUpdate && IsNewVersion()) {
        GSetting::IsCanShowForceUpdate = false;
        if (ui) ui->ShowPopup(std::string(UISupport::POPUP_FORCE_UPDATE), 0.0f);
    }
    Debug::Log("ActiveDirectContinue " + std::to_string(RemoteCfg::GetInt(RemoteKey::ActiveDirectContinue)));
    StartSequence(_IEMoveAllBin());
}

void HomeController::PlaceBackground() {
    Image* background = Background.get();
    if (!background) return;
    RectTransform& r = background->rectTransform();
    // Up to a ratio of 16:9 the image stretches with its parent's width and gets a fixed height;
    // above that it stretches with the height and gets a fixed width. On the stretched axis a size
    // delta of 0 means exactly the parent's size. With ratio 1.5 and ScreenHeight 1000 the height
    // is 1500.
    if (GSetting::ScreenRatio <= 1.7777778f) {
        r.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        r.SetSizeDelta({0.0f, GSetting::ScreenRatio * GSetting::ScreenHeight});
    } else {
        r.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        r.SetSizeDelta({GSetting::ScreenRatio * GSetting::ScreenWidth, 0.0f});
    }
    r.SetAnchoredPosition({0.0f, 0.0f});
}

void HomeController::PlaceRecordButton() {
    const bool cd = RemoteCfg::GetBool(RemoteKey::ActiveHomeMusicCD);
    // Exactly one of the two buttons is shown, and both lead to BtnLetgo_Click. The song name and
    // the button group move down to make room for the CD layout.
    UIParts::Show(btnLetgo, !cd);
    UIParts::Show(btnCD, cd);
    UIParts::SetLocalY(lastSongName.get(), cd ? -390.0f : 60.0f);
    UIParts::SetLocalY(objGroupBtn.get(), cd ? -110.0f : 0.0f);
}

void HomeController::AttachHandlers() {
    // Buttons that exist in two forms, such as btnAchievement and btnAchievementLoggedIn, share
    // one handler, so whichever is visible behaves the same.
    auto bind = [this](const Handle<Button>& button, void (HomeController::*click)()) { UIParts::OnClick(button, *this, click); };
    bind(btnPlay, &HomeController::BtnPlay_Click);
    bind(btnFreeItem, &HomeController::BtnFreeItem_Click);
    bind(btnFreeItemLoggedIn, &HomeController::BtnFreeItem_Click);
    bind(btnAchievement, &HomeController::BtnAchievement_Click);
    bind(btnAchievementLoggedIn, &HomeController::BtnAchievement_Click);
    bind(btnChallenge, &HomeController::BtnChallenge_Click);
    bind(btnNoteEvent, &HomeController::BtnNoteEvent_Click);
    bind(btnLetgo, &HomeController::BtnLetgo_Click);
    bind(btnCD, &HomeController::BtnLetgo_Click);
    bind(btnHome, &HomeController::BtnHome_Click);
    bind(btnShop, &HomeController::BtnShop_Click);
    bind(btnSettings, &HomeController::BtnSettings_Click);
}

Sequence HomeController::_LoadDailyReward() {
    co_await WaitForSeconds(0.5f);
    if (const PlayerData* data = PlayerData::Instance.get()) {
        Debug::Log("Received: " + std::to_string(data->DailyGiftReceived) + " Unlocked: " + std::to_string(data->DailyGiftUnlocked));
        // The gift opens on the first counted home visit only, and only while one is unlocked but
        // not yet received. Received 2, unlocked 3 and a count of 1 opens it; a count of 2 does
        // not.
        if (data->DailyGiftReceived < data->DailyGiftUnlocked && AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) == 1) {
            if (DailyReward* gift = DailyReward::Instance.get()) {
                gift->Init();
            } else {
                Debug::LogWarning("The home scene has no daily gift window");
            }
        }
    }
    // The challenge is loaded whether or not a gift was shown, and even without player data.
    LoadChallenge();
}

Sequence HomeController::_IEMoveAllBin() {
    const std::string persistent = UISupport::GetPersistentPath();
    const std::string packaged = UISupport::GetStreamingPath();
    std::error_code ec;
    // The error_code overload reports failure without throwing. If the folder cannot be made, the
    // writes below fail and are logged one by one.
    fs::create_directories(JoinPath(persistent, "bin"), ec);
    for (int n = 1; n <= builtInChartCount; ++n) {
        const std::string name = "bin/data_" + std::to_string(n) + ".bin";
        const std::string target = JoinPath(persistent, name);
        // A chart already in place is never overwritten. It is also skipped before the frame wait,
        // so a screen whose charts are all copied spends no frames here.
        if (fs::exists(target, ec)) continue;
        // One file a frame: the copy never holds up the screen.
        co_await NextFrame();
        const auto bytes = AtomicFile::Read(JoinPath(packaged, name));
        // A chart that cannot be read from the package is passed over, and since its target still
        // does not exist, the next visit tries it again.
        if (!bytes) continue;
        if (!AtomicFile::Write(target, *bytes)) Debug::LogWarning("Built-in chart not copied: " + target);
    }
}

// ---------------------------------------------------------------------------------------------
// Each frame

void HomeController::Update() {
    // LoadLastSong raises this flag after asking for the track. Loading takes its own time, so
    // each frame checks for readiness, then starts the music once and lowers the flag.
    if (isLoadLastSong) {
        if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get(); music && music->IsReady()) {
            isLoadLastSong = false;
            music->SmoothPlay(0.5f);
        }
    }
    // While something is waiting to be claimed, the count is refreshed and the button shaken once
    // every achievementClaimMaxTimer seconds. The timer restarts from zero, so any overshoot is
    // dropped.
    if (hasAchievementClaim) {
        achievementClaimTimer += Time::deltaTime();
        if (achievementClaimTimer >= achievementClaimMaxTimer) {
            achievementClaimTimer = 0.0f;
            if (const PlayerData* data = PlayerData::Instance.get()) {
                if (Text* count = achievementCount.get()) {
                    // Seven unlocked and five received shows 2. Both sizes are cast to int before
                    // subtracting, because an unsigned difference would wrap round to a huge
                    // number if more were received than unlocked.
                    count->SetText(std::to_string(static_cast<int>(data->UnlockedAchievement.size()) -
                                                  static_cast<int>(data->ReceivedAchievement.size())));
                }
            }
            if (Button* b = btnAchievement.get()) Shake(b->transform(), 0.5f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The list

bool HomeController::IsBannerShown() {
    // The banner takes row 0 during the note event until NOTE_EVENT_EARN passes 2, and stays out
    // when the content tool is in use. RowCount and LoadSongById both ask here, so the number of
    // rows and the song behind each row shift together.
    return GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) <= 2 && !GSetting::IsUseContentTool;
}

int HomeController::RowCount() const {
    // Valid row ids run from 0 to one less than this: 20 songs with the banner make 21 rows, ids 0
    // to 20.
    return static_cast<int>(GSetting::ListSong.size()) + (IsBannerShown() ? 1 : 0);
}

// Rebuilds the list: sizes the content for all rows, returns the old rows to the pool and spawns
// the first poolSize ids. Only the first call reloads the song data and scrolls to the top; later
// calls leave the player's position alone.
void HomeController::LoadSong(bool isFirst) {
    isLoadListSongDone = false;
    if (isFirst) {
        if (SongItemData* songs = SongItemData::Instance.get()) songs->LoadData();
    }
    const float topSpace = RemoteCfg::GetBool(RemoteKey::ActiveHomeMusicCD) ? 680.0f : 380.0f;
    const float viewHeight = viewPort ? viewPort->rect().size.y : 0.0f;
    // The viewport's height is the lower limit, so a short list still fills the view.
    levelListHeight = std::max(static_cast<float>(RowCount()) * rowStep + topSpace, viewHeight);
    if (RectTransform* content = contents.get()) {
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, levelListHeight);
        if (isFirst) {
            // The head is set 190 units below the content's top edge, counted from its middle.
            // With a list height of 4000 it sits at 1810, and the content itself starts at 810 -
            // 2000 = -1190.
            if (RectTransform* head = headItem.get()) head->SetAnchoredPosition({0.0f, levelListHeight * 0.5f - 190.0f});
            content->SetAnchoredPosition({content->anchoredPosition().x, 810.0f - levelListHeight * 0.5f});
            if (ScrollRect* scroll = levelScroll.get()) scroll->StopMovement();
        }
    }
    // Height of the first row's centre above the content's middle: half a row below the top space.
    // With a list height of 4000, a row height of 200 and a top space of 380 it is 1900 - 380 =
    // 1520.
    startY = (levelListHeight - songItemHeight) * 0.5f - topSpace;
    // Old rows go back before new ones are spawned; otherwise two rows would carry the same id in
    // their names.
    BackupItem();
    // Ids beyond the last row return nullptr, so a list shorter than the pool needs no special
    // case.
    for (int id = 0; id < poolSize; ++id) LoadSongById(id);
    isLoadListSongDone = true;
}

SongObject* HomeController::LoadSongById(int id) {
    if (id < 0 || id >= RowCount()) return nullptr;
    GameObject* prefab = songPrefab.get();
    RectTransform* content = contents.get();
    if (!prefab || !content) return nullptr;
    // While this is up ScrollMoved returns at once, so a scroll callback raised by placing the row
    // cannot spawn rows in the middle of this one. Every way out below has to lower it again.
    isLoadingItem = true;
    GameObject* row = ObjectPool::Spawn(prefab, &content->transform());
    SongObject* item = row ? row->GetComponent<SongObject>() : nullptr;
    if (!item) {
        isLoadingItem = false;
        return nullptr;
    }
    // RowById finds rows by this name, and a row reused from the pool may still carry an earlier
    // id, so it is renamed on each spawn.
    row->SetName("song-" + std::to_string(id));
    row->transform().SetLocalScale(glm::vec3(1.0f));
    // Ids run downwards: with a rowStep of 200, row 3 sits 600 units below startY.
    RectTransform::Of(*row).SetAnchoredPosition({0.0f, startY - static_cast<float>(id) * rowStep});
    const bool banner = IsBannerShown();
    if (banner && id == 0) {
        // Type 2 marks the banner, which has no song; song rows get type 0. Both values are in
        // place before Init runs.
        item->objectType = 2;
        item->SetSong(nullptr);
    } else {
        // The banner pushes the songs down by one, so row 1 shows song 0.
        const int index = banner ? id - 1 : id;
        item->objectType = 0;
        item->SetSong(&GSetting::ListSong[static_cast<std::size_t>(index)]);
    }
    item->Init();
    allSongItem.emplace_back(item);
    isLoadingItem = false;
    return item;
}

// Returns the live row with this id, or nullptr if none is spawned, which ScrollMoved takes as the
// sign to create it. Handles whose row is gone are passed over.
SongObject* HomeController::RowById(int id) const {
    const std::string name = "song-" + std::to_string(id);
    for (const auto& handle : allSongItem) {
        if (SongObject* row = handle.get(); row && row->gameObject().name() == name) return row;
    }
    return nullptr;
}

// The scroll value passed in is not used; the position is read from the content itself, in the
// same units as the rows.
void HomeController::ScrollMoved(float) {
    if (isLoadingItem || !contents) return;
    const float y = contents->anchoredPosition().y;
    // Turns the content's position into a row id. With a list height of 4000 and a rowStep of 200,
    // y = -100 gives (-100 + 1100) / 200 = 5, so the loop makes sure ids 3 to 10 exist.
    const int b = static_cast<int>((y - (-levelListHeight * 0.5f + 900.0f)) / rowStep);
    Debug::Log("ScrollMoved " + std::to_string(b));
    for (int id = b - 2; id <= b + 5; ++id) {
        // Scrolling only adds rows. Those that leave the view stay in place until BackupItem
        // returns them all, so scrolling back finds them again.
        if (id < 0 || id >= RowCount() || RowById(id)) continue;
        LoadSongById(id);
    }
}

void HomeController::BackupItem() {
    for (const auto& handle : allSongItem) {
        if (SongObject* row = handle.get()) {
            ObjectPool::Recycle(&row->gameObject());
        } else {
            Debug::LogWarning("BackupItem: a song row is gone");
        }
    }
    // Emptying the list makes a second call harmless: no row is handed to the pool twice.
    allSongItem.clear();
}

// ---------------------------------------------------------------------------------------------
// Last song and starting a song

void HomeController::LoadLastSong() {
    const PlayerData* data = PlayerData::Instance.get();
    lastSongId = data ? data->LastSongId : std::string();
    // A player without a last song is offered the first one in the list.
    if (lastSongId.empty() && !GSetting::ListSong.empty()) lastSongId = GSetting::ListSong.front().Path;
    const int index = lastSongId.empty() ? -1 : SongItemData::GetIndexByPath(lastSongId);
    // Id and path are set together so they name the same song. If the song is not in the list, the
    // earlier selection stays and the name is blanked.
    if (index >= 0) {
        GSetting::SelectedId = index;
        GSetting::SelectedPath = lastSongId;
        if (Text* name = lastSongName.get()) name->SetText(GSetting::ListSong[static_cast<std::size_t>(index)].Name);
    } else if (Text* name = lastSongName.get()) {
        name->SetText("");
    }
    if (RemoteCfg::GetBool(RemoteKey::ActiveHomeBackgroundMusic) && !lastSongId.empty()) {
        if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) {
            music->LoadMusic(JoinPath(UISupport::GetPersistentPath(), "Songs/" + lastSongId), false, true);
            // The track may not be ready yet; Update starts it once it is.
            isLoadLastSong = true;
        }
    }
}

void HomeController::BtnLetgo_Click() {
    Click("home_lets_go");
    const PlayerData* data = PlayerData::Instance.get();
    lastSongId = data ? data->LastSongId : std::string();
    if (lastSongId.empty() && !GSetting::ListSong.empty()) lastSongId = GSetting::ListSong.front().Path;
    if (lastSongId.empty()) {
        Debug::Log("Can't read last song id");
        return;
    }
    // A song no longer in the list stops here, so PlaySong and BuySong below get a path that has
    // an index.
    if (SongItemData::GetIndexByPath(lastSongId) < 0) {
        Debug::Log("Last song not available in song list");
        AnalyticHelper::FireString("last_song_exception");
        return;
    }
    // Without player data this goes to BuySong, which then returns without doing anything.
    if (data && data->IsLevelUnlocked(lastSongId)) {
        PlaySong(lastSongId);
    } else {
        BuySong(lastSongId);
    }
}

void HomeController::BuySong(const std::string& songPath) {
    const Song* song = SongItemData::GetSongByPath(songPath);
    PlayerData* data = PlayerData::Instance.get();
    if (!song || !data || isStartingSong) return;
    if (song->PriceType != Currency::GOLD && song->PriceType != Currency::DIAMOND) return;
    const bool gold = song->PriceType == Currency::GOLD;
    const int balance = gold ? data->Gold : data->Diamond;
    if (balance < song->Price) {
        PremiumShop::Open(ShopType::NONE, song->PriceType);
        return;
    }
    const std::string path = song->Path;
    if (!data->BuyLevel(*song, "last_song")) return;
    PlaySong(path, true);
}

// The flag has no effect. What this overload adds is SetCanShow(false) on the achievements, which
// the next Start of the home screen switches back to true.
void HomeController::PlaySong(const std::string& songPath, bool) {
    // Lives are never spent: a song starts whatever the lives balance.
    if (AchievementData* achievements = AchievementData::Instance.get()) achievements->SetCanShow(false);
    PlaySong(songPath);
}

void HomeController::PlaySong(const std::string& songPath) {
    if (isStartingSong) return;
    // The list has to be loaded before the index lookup below can find the path.
    if (GSetting::ListSong.empty()) {
        if (SongItemData* songs = SongItemData::Instance.get()) songs->LoadData();
    }
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    // A path that is not in the list gives a negative index; it is raised to 0 so that SelectedId
    // can be used as an index.
    GSetting::SelectedId = std::max(0, SongItemData::GetIndexByPath(songPath));
    GSetting::SelectedPath = songPath;
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SmoothStop(0.5f);
    if (PlayerData* data = PlayerData::Instance.get()) data->SetLastSongId(songPath);
    if (ShopManager* shop = ShopManager::Instance.get()) shop->BackupItem();
    AchievementData::Add(AchievementType::SONG_START);
    // Raised before the scene is requested, so clicks that arrive while it loads cannot start
    // another song.
    isStartingSong = true;
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_GAME));
    // The rows go back to the pool after the request: a row's own handler is still running.
    BackupItem();
}

// Starts whatever SelectedId and SelectedPath already name, so the caller must set them first.
// Unlike PlaySong it neither saves the last song nor stops the music.
void HomeController::PlaySelectedSong() {
    if (isStartingSong) return;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    if (ShopManager* shop = ShopManager::Instance.get()) shop->BackupItem();
    AchievementData::Add(AchievementType::SONG_START);
    isStartingSong = true;
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_GAME));
    BackupItem();
}

void HomeController::BtnPlay_Click() {
    Click(nullptr);
    // Picks the first song in the list whose Level is 0; without one, the click only makes its
    // sound.
    const auto first = std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(), [](const Song& s) { return s.Level == 0; });
    if (first == GSetting::ListSong.end() || isStartingSong) return;
    // The distance from the start of the list is the song's index, matching the path set next.
    GSetting::SelectedId = static_cast<int>(first - GSetting::ListSong.begin());
    GSetting::SelectedPath = first->Path;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    isStartingSong = true;
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_GAME));
}

// ---------------------------------------------------------------------------------------------
// Challenge, achievements, side buttons

void HomeController::LoadChallenge() {
    const int active = AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE);
    Debug::Log("LoadChallenge " + std::to_string(active));
    if (active != 1 || GSetting::isEventNote) return;
    PlayerData* data = PlayerData::Instance.get();
    // The result is kept in GSetting, and it is null when there is no player data or no current
    // challenge; the button is then hidden.
    GSetting::CurrentChallenge = data ? data->GetCurrChallenge() : nullptr;
    const Challenge* challenge = GSetting::CurrentChallenge;
    if (!challenge) {
        Debug::Log("Null");
        UIParts::Show(btnChallenge, false);
        return;
    }
    // If the challenge's song is not in the list, the button keeps its present state and no window
    // opens.
    if (SongItemData::GetIndexByPath(challenge->Path) < 0) return;
    // The window opens by itself only on the third counted home visit, and only while Earn is 2 or
    // less.
    if (RemoteCfg::GetBool(RemoteKey::ChallengeAutoShow) && AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) == 3 &&
        challenge->Earn <= 2) {
        ChallengeUI::Open();
    }
    // The button goes away once Cap and Earn are both 3; with Cap 3 and Earn 2 it stays.
    UIParts::Show(btnChallenge, !(challenge->Cap == 3 && challenge->Earn == 3));
    // The rows were set up before CurrentChallenge was known, so they are asked to check it now.
    for (const auto& handle : allSongItem) {
        if (SongObject* row = handle.get()) row->CheckChallenge();
    }
}

void HomeController::CheckHasAchivementClaim() {
    const PlayerData* data = PlayerData::Instance.get();
    hasAchievementClaim = false;
    if (data) {
        // One unlocked id missing from the received list is enough. With 1, 2 and 3 unlocked and 1
        // and 3 received, id 2 raises the flag, which also turns on the repeating shake in Update.
        for (int id : data->UnlockedAchievement) {
            if (std::find(data->ReceivedAchievement.begin(), data->ReceivedAchievement.end(), id) == data->ReceivedAchievement.end()) {
                hasAchievementClaim = true;
                break;
            }
        }
    }
    UIParts::Show(achievementClaimDot, hasAchievementClaim);
}

void HomeController::BtnFreeItem_Click() {
    Click("home_free_item");
    PremiumShop::Open(ShopType::FREE, Currency::NONE);
}

void HomeController::BtnAchievement_Click() {
    Click("home_achievement");
    AchievementUI::Open();
}

void HomeController::BtnChallenge_Click() {
    Click("home_challenge");
    AnalyticHelper::ChallengeClick();
    ChallengeUI::Open();
}

void HomeController::BtnNoteEvent_Click() {
    Click(nullptr);
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_NOTE_EVENT_UI), 0.0f);
}

void HomeController::Shake(Transform& target, float timer) {
    // The sequence gets a handle instead of the reference, since the object may be destroyed
    // between two frames.
    StartSequence(_Shake(Handle<GameObject>(&target.gameObject()), timer));
}

Sequence HomeController::_Shake(Handle<GameObject> target, float timer) {
    Transform* t = target ? &target->transform() : nullptr;
    if (!t) co_return;
    // The full rotation is kept to restore at the end, while the z angle alone is the base for the
    // shaking.
    const glm::quat rest = t->localRotation();
    const float restZ = t->localEulerAngles().z;
    // The generator has a fixed seed and is shared by all shakes of this class, so the angles
    // follow the same series in every run of the program.
    static std::minstd_rand random(12345);
    std::uniform_real_distribution<float> angle(-10.0f, 10.0f);
    for (float elapsed = 0.0f; elapsed < timer; elapsed += Time::deltaTime()) {
        // The target may have gone during the last frame's wait, so it is checked and its
        // transform fetched again each time.
        if (!target) co_return;
        t = &target->transform();
        glm::vec3 e = t->localEulerAngles();
        // Each angle is taken from the resting one, not from the previous frame, so the object
        // stays within 10 degrees of rest and does not drift.
        e.z = restZ + angle(random);
        t->SetLocalEulerAngles(e);
        co_await NextFrame();
    }
    if (target) target->transform().SetLocalRotation(rest);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void HomeController::MarkTab(Tab tab) {
    auto face = [](const Handle<Button>& button, const std::string& sprite) {
        if (Button* b = button.get()) {
            // An empty sprite name leaves the button's picture as it is.
            if (Image* image = b->GetComponent<Image>(); image && !sprite.empty()) image->SetSprite(sprite);
        }
    };
    face(btnShop, tab == Tab::Shop ? Activeshop : desshop);
    face(btnHome, tab == Tab::Home ? ActiveHome : dehome);
    face(btnSettings, tab == Tab::Settings ? ActiveSetting : desetting);
}

void HomeController::SwitchTab(Tab tab) {
    // A tap during a switch is dropped, not queued.
    if (isMoving) return;
    isMoving = true;
    MarkTab(tab);
    GameObject* target = tab == Tab::Shop ? shopTrans.get() : tab == Tab::Home ? homeTrans.get() : settingTrans.get();
    GameObject* centre = currentCenter.get();
    // When the panel is missing or already in view nothing moves, and the flag is lowered here
    // because _ClearMoving will not be started.
    if (!target || centre == target) {
        isMoving = false;
        return;
    }
    UISupport* ui = UISupport::Instance.get();
    auto place = [](GameObject* panel, glm::vec3 pos) {
        if (panel) panel->transform().SetLocalPosition(pos);
    };
    // Panels move through UISupport when it exists; without it they are put straight at their
    // destination, so tabs still work.
    auto move = [ui](GameObject* panel, glm::vec3 pos) {
        if (!panel) return;
        if (ui) {
            ui->MoveToPos(panel->transform(), pos, 0.0f);
        } else {
            panel->transform().SetLocalPosition(pos);
        }
    };
    GameObject* home = homeTrans.get();
    GameObject* shop = shopTrans.get();
    GameObject* setting = settingTrans.get();
    const bool fromHome = centre == home;
    ShopManager* shopManager = ShopManager::Instance.get();
    // The panels act like a row with the shop on the left, home in the middle and settings on the
    // right. The new panel is first placed on its own side, then moved to the centre while the old
    // one leaves the other way. The third panel is parked out of view.
    switch (tab) {
    case Tab::Shop:
        if (shopManager) shopManager->ReloadCurrShop();
        place(shop, GSetting::LeftPos);
        place(fromHome ? setting : home, GSetting::RightPos);
        move(centre, GSetting::RightPos);
        move(shop, glm::vec3(0.0f));
        if (shopManager) shopManager->CheckShow3DBall();
        break;
    case Tab::Home:
        // Coming from the shop, home enters from the right; coming from settings, it enters from
        // the left.
        if (centre == shop) {
            place(home, GSetting::RightPos);
            place(setting, GSetting::RightPos);
            move(shop, GSetting::LeftPos);
        } else {
            place(home, GSetting::LeftPos);
            place(shop, GSetting::RightPos);
            move(setting, GSetting::RightPos);
        }
        move(home, glm::vec3(0.0f));
        HideBallPreview();
        break;
    case Tab::Settings:
        // The count is checked first because GetChild(1) needs a second child.
        if (setting && setting->transform().childCount() > 1) setting->transform().GetChild(1).gameObject().SetActive(true);
        place(setting, GSetting::RightPos);
        // The panel not taking part is the shop when leaving home, and home when leaving the shop.
        place(fromHome ? shop : home, fromHome ? GSetting::RightPos : GSetting::LeftPos);
        move(centre, GSetting::LeftPos);
        move(setting, glm::vec3(0.0f));
        HideBallPreview();
        break;
    }
    // Recorded before _ClearMoving lowers the flag, so the next switch accepted compares against
    // the new panel.
    currentCenter = Handle<GameObject>(target);
    StartSequence(_ClearMoving());
}

Sequence HomeController::_ClearMoving() {
    co_await WaitForSeconds(0.0f);
    isMoving = false;
}

void HomeController::BtnHome_Click() {
    Click("home_home");
    SwitchTab(Tab::Home);
}

void HomeController::BtnShop_Click() {
    Click("home_shop");
    SwitchTab(Tab::Shop);
}

void HomeController::BtnSettings_Click() {
    Click("home_setting");
    SwitchTab(Tab::Settings);
}

void HomeController::MoveToTreasureShop() {
    BtnShop_Click();
    // This runs even when the shop is already in view and SwitchTab returned early, so the
    // treasure section is shown either way.
    StartSequence(_MoveToTreasureShop());
}

Sequence HomeController::_MoveToTreasureShop() {
    // By the time the wait ends, SwitchTab has already reloaded the current shop section, so that
    // reload cannot replace the treasure section.
    co_await WaitForSeconds(0.3f);
    if (ShopManager* shop = ShopManager::Instance.get()) shop->ShowShop(ShopType::TREASURE);
}

// ---------------------------------------------------------------------------------------------
// Versions

std::optional<int> HomeController::CompareVersions(const std::string& a, const std::string& b) {
    // Gives -1, 0 or 1 as a is older than, equal to or newer than b, and nullopt if either text is
    // not a version. Parts compare as numbers, so "1.2.0" is older than "1.10.0".
    const auto va = ParseVersion(a);
    const auto vb = ParseVersion(b);
    if (!va || !vb) return std::nullopt;
    for (std::size_t i = 0; i < std::max(va->size(), vb->size()); ++i) {
        // When all shared parts are equal, the shorter version counts as older: "1.0" against
        // "1.0.0" gives -1.
        if (i >= va->size()) return -1;
        if (i >= vb->size()) return 1;
        if ((*va)[i] != (*vb)[i]) return (*va)[i] < (*vb)[i] ? -1 : 1;
    }
    return 0;
}

bool HomeController::IsNewVersion() {
    // A missing LastVersion becomes an empty text, which does not parse, so the answer is false
    // and no prompt appears. "1.0.1" against "1.0.0" gives 1 and counts as new.
    const auto cmp = CompareVersions(RemoteCfg::GetString(RemoteKey::LastVersion).value_or(""), ApplicationVersion());
    return cmp && *cmp > 0;
}
