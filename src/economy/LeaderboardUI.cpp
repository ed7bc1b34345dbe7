/*
 * Runs the ranking window from opening to close. Open finds or makes the window and Init picks the
 * board; LoadBoardById then writes title and own score and, for friends, hands a copy of the list
 * to LoadContent, which sorts it and lays out pooled rows. Each row asks back through LoadAvatar
 * for its picture, fetched in a sequence that may outlast the row's use. selectedBoardId steers
 * titles, scores and ranks alike, so it has to be set before any of these run.
 */
#include "economy/LeaderboardUI.h"

#include <algorithm>
#include <limits>

#include "core/ObjectPool.h"
#include "core/ObjectPoolExtensions.h"
#include "core/Ultilities.h"
#include "data/CoreUser.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "economy/LeaderboardObject.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/net/WebClient.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

constexpr std::string_view kTotal = "Total";
// Row pitch and height in the canvas' reference units (the canvas scales them to the screen).
constexpr float kPitch = 220.0f;
constexpr float kRowHeight = 200.0f;

// An entry without a rank on this board gets the largest long, which sorts it behind every ranked
// one.
long RankOn(const UserEntry& entry, const std::string& board) {
    const auto rank = entry.ranks.find(board);
    return rank != entry.ranks.end() ? rank->second : std::numeric_limits<long>::max();
}

bool IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

float HeightOf(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o ? RectTransform::Of(const_cast<GameObject&>(*o)).size().y : 0.0f;
}

} // namespace

void LeaderboardUI::Load(const PrefabNode& node, Resolver& resolver) {
    SettingUI::Load(node, resolver);
    lbTitle = resolver.Get<Text>(node, "lbTitle");
    lbMyScore = resolver.Get<Text>(node, "lbMyScore");
    viewPort = resolver.Object(node, "viewPort");
    contents = resolver.Object(node, "contents");
    itemPrefab = resolver.Object(node, "itemPrefab");
    btnGlobal = resolver.Get<Button>(node, "btnGlobal");
    btnFriend = resolver.Get<Button>(node, "btnFriend");
    objLoading = resolver.Object(node, "objLoading");
}

LeaderboardUI* LeaderboardUI::Open(const std::string& boardId) {
    LeaderboardUI* window = Instance.get();
    if (!window) {
        GameObject* made = ShopUI::MakeWindow("Prefabs/Popup/LeaderboardUI");
        window = made ? made->GetComponent<LeaderboardUI>() : nullptr;
        if (!window) return nullptr;
    }
    window->Init(boardId);
    return window;
}

void LeaderboardUI::Awake() {
    // The first window keeps the Instance slot; a second one does not replace it, and OnDestroy
    // empties the slot only for the window that holds it.
    if (!Instance) Instance = this;
    SettingWindow();
    ObjectPool::CreatePool(itemPrefab.get(), 10);
    UIParts::OnClick(btnGlobal, *this, &LeaderboardUI::BtnGlobal_Click);
    UIParts::OnClick(btnFriend, *this, &LeaderboardUI::BtnFriend_Click);
    btnCloseSub = UIParts::Bind(*this, "Window/0.BtnClose", [this] { BtnCloseSub_Click(); });
    // The two lines around the player's score keep their colour while the window fades.
    if (AniFade* fade = aniFade.get()) {
        for (const char* line : {"Window/YourScore/Line1", "Window/YourScore/Line2"}) {
            fade->Keep(UIParts::Find<Image>(*this, line).get());
        }
    }
}

void LeaderboardUI::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void LeaderboardUI::SetTabs(bool global) {
    auto look = [](const Handle<Button>& tab, bool shown) {
        if (Button* b = tab.get()) ShopUI::SetSprite(b->gameObject().GetComponent<Image>(), shown ? "btn_bg_6" : "btn_bg_8");
    };
    look(btnGlobal, global);
    look(btnFriend, !global);
}

void LeaderboardUI::Init(const std::string& boardId) {
    // The last close may have switched the object off in _CloseBackdrop, so it is made active
    // before anything is shown.
    gameObject().SetActive(true);
    selectedBoardId = boardId;
    selectedSong.reset();
    // "Total" belongs to no song. For other boards the song is copied, so the window does not
    // depend on the song list's storage; an unknown path leaves selectedSong empty and the title
    // falls back to the board id.
    if (boardId != kTotal) {
        if (const Song* song = SongItemData::GetSongByPath(Ultilities::BoardToSongId(boardId))) selectedSong = *song;
    }
    SetTabs(true);
    LoadBoardById(LeaderboardType::GLOBAL);
    // LoadBoardById shows the loading sign when it creates the empty global list. No load follows
    // that would take it down, so it is hidden here.
    UIParts::Show(objLoading, false);
    if (UISupport* ui = UISupport::Instance.get()) UIParts::Show(ui->header, false);
    ShowUI();
}

int LeaderboardUI::MyScore() const {
    if (selectedBoardId == kTotal) {
        // The overall score lives in the online user's record; with nobody signed in there is
        // none, and the board reads 0 as an unplayed song does.
        const CoreUser* online = CoreUser::instance.get();
        if (!online || !online->user) return 0;
        const auto total = online->user->scores.find(std::string(kTotal));
        return total != online->user->scores.end() ? std::max(0, total->second) : 0;
    }
    const PlayerData* data = PlayerData::Instance.get();
    // A missing PlayerData or a negative best score both read as 0.
    return data ? std::max(0, data->GetSongBestScore(Ultilities::BoardToSongId(selectedBoardId))) : 0;
}

void LeaderboardUI::LoadBoardById(LeaderboardType type) {
    const std::string title = selectedBoardId == kTotal ? LocalizationManager::GetString("LEADERBOARD")
                              : selectedSong                ? selectedSong->Name
                                                            : selectedBoardId;
    UIParts::SetText(lbTitle, title);
    UIParts::SetText(lbMyScore, txtScore + std::to_string(MyScore()));
    switch (type) {
    case LeaderboardType::GLOBAL:
        // No online service answers: the global list stays empty, and the rows on screen stay.
        if (!globalList) {
            globalList.emplace();
            UIParts::Show(objLoading, true);
        }
        return;
    case LeaderboardType::FRIEND: {
        // The list is rebuilt at each visit to the tab. Entries are copied and null ones skipped,
        // so it stays valid apart from the online user's own data, and it is empty when nobody is
        // signed in.
        friendList.clear();
        if (CoreUser* online = CoreUser::instance.get()) {
            for (const UserEntry* entry : online->GetFriendList(selectedBoardId)) {
                if (entry) friendList.push_back(*entry);
            }
        }
        LoadContent(friendList);
        return;
    }
    }
}

void LeaderboardUI::ClearRows() {
    ObjectPoolExtensions::RecycleList(allItems);
}

void LeaderboardUI::LoadContent(std::vector<UserEntry> records) {
    // The records came in by value, so sorting and moving them leaves friendList intact. The
    // stable sort keeps players of equal rank in the order they were given.
    std::stable_sort(records.begin(), records.end(), [this](const UserEntry& a, const UserEntry& b) {
        return RankOn(a, selectedBoardId) < RankOn(b, selectedBoardId);
    });
    const float view = HeightOf(viewPort);
    // The content is at least as tall as the view. With a view of 1000, three records need 660 and
    // get 1000, at offset 0. Ten need 2200, and the offset 500 - 1100 = -600 puts the content's
    // top edge level with the view's top, so the list starts at its first row.
    const float h = std::max(kPitch * static_cast<float>(records.size()), view);
    if (GameObject* content = contents.get()) {
        RectTransform& rect = RectTransform::Of(*content);
        rect.SetSizeDelta({rect.sizeDelta().x, h});
        content->transform().SetLocalPosition(h <= view ? glm::vec3(0.0f) : glm::vec3(0.0f, view / 2.0f - h / 2.0f, 0.0f));
    }
    // The old rows go back to the pool before new ones are spawned, so they can serve again and no
    // earlier player stays in the list.
    ClearRows();
    for (std::size_t i = 0; i < records.size(); ++i) {
        GameObject* made = ObjectPool::Spawn(itemPrefab.get(), contents ? &contents->transform() : nullptr);
        LeaderboardObject* row = made ? made->GetComponent<LeaderboardObject>() : nullptr;
        if (!row) continue;
        // Positions are measured from the content's centre. With h at 1000 the first row sits at
        // (1000 - 200) / 2 = 400, its top edge at 500, and the next at 180. The index sets the
        // place, so a row that could not be made leaves a gap and does not shift the others.
        made->transform().SetLocalPosition({0.0f, (h - kRowHeight) / 2.0f - static_cast<float>(i) * kPitch, 0.0f});
        // The record has to be in place before Init, which reads name, score and avatar address
        // from it. It is moved out of the list, so records[i] must not be read afterwards.
        row->itemInfor = std::move(records[i]);
        row->Init(static_cast<int>(i), selectedBoardId);
        allItems.emplace_back(row);
    }
    UIParts::Show(objLoading, false);
}

void LeaderboardUI::BtnGlobal_Click() {
    UIParts::ClickSound();
    SetTabs(true);
    LoadBoardById(LeaderboardType::GLOBAL);
}

void LeaderboardUI::BtnFriend_Click() {
    UIParts::ClickSound();
    SetTabs(false);
    LoadBoardById(LeaderboardType::FRIEND);
}

void LeaderboardUI::BtnCloseSub_Click() {
    ClearRows();
    if (UISupport* ui = UISupport::Instance.get()) UIParts::Show(ui->header, true);
    // Dropping the list makes the next opening create it anew instead of taking it as already
    // loaded.
    globalList.reset();
    UIParts::Show(objLoading, false);
    // HideUI has to come before the sequence, whose check after the wait relies on isShowing().
    HideUI();
    StartSequence(_CloseBackdrop());
}

Sequence LeaderboardUI::_CloseBackdrop() {
    co_await WaitForSeconds(moveTime);
    // The window can be opened again during the wait; then it is showing and must stay active.
    if (!isShowing()) gameObject().SetActive(false);
}

void LeaderboardUI::LoadAvatar(LeaderboardObject& row, const std::string& address, int index) {
    // The use number is taken now, while the row still shows this player. The sequence gets a
    // handle and its own copy of the address, because it goes on after this call and its
    // references have ended.
    StartSequence(_LoadAvatar(Handle<LeaderboardObject>(&row), row.use(), address, index));
}

Sequence LeaderboardUI::_LoadAvatar(Handle<LeaderboardObject> row, int use, std::string address, int index) {
    if (address.empty()) co_return;
    // Requests are spread out by rank: the first row asks at once, the row at index 5 after 0.5 s.
    if (index > 0) co_await WaitForSeconds(0.1f * static_cast<float>(index));
    if (!IsWebAddress(address)) {
        HandleError("Avatar address refused: " + address);
        co_return;
    }
    WebClient* client = WebClient::Current();
    if (!client) co_return;
    std::unique_ptr<WebRequest> request = client->Get(address);
    co_await *request;
    if (request->failed()) {
        HandleError("Avatar " + address + ": " + request->error());
        co_return;
    }
    // The row is looked up only after the waits. A live handle alone proves little, since a pooled
    // object stays alive when it gets another player; the use number tells the two apart.
    LeaderboardObject* target = row.get();
    // The row went back to the pool or shows someone else now: this picture is not theirs.
    if (!target || target->use() != use || !target->gameObject().activeInHierarchy()) {
        Debug::Log("Avatar dropped, its row was reused: " + address);
        co_return;
    }
    std::string error;
    std::shared_ptr<Texture> picture = Texture::FromBytes(request->body(), "avatar " + address, error);
    if (!picture) {
        HandleError(error);
        co_return;
    }
    if (RawImage* image = target->sprAvatar.get()) {
        image->SetTexture(std::move(picture));
        // The placeholder left the UV rect on its part of the atlas. A fetched picture is a
        // texture of its own, so the rect returns to the whole; otherwise only a piece of the
        // avatar would show.
        image->SetUvRect({0.0f, 0.0f, 1.0f, 1.0f});
    }
}

// Prepares the "Total" board for the achievement window without calling ShowUI.
// AchievementPreDataDone relies on the board id and the list set here.
void LeaderboardUI::AchievementPreLoad() {
    selectedBoardId = std::string(kTotal);
    UIParts::SetText(lbMyScore, txtScore + std::to_string(MyScore()));
    globalList.emplace();
    UIParts::Show(objLoading, true);
    Debug::Log("AchievementPreLoad 1");
}

void LeaderboardUI::AchievementPreDataDone(long rank) {
    Debug::Log("AchievementPreLoad 5");
    const CoreUser* online = CoreUser::instance.get();
    const UserEntry* user = online ? online->user.get() : nullptr;
    if (user && globalList) {
        for (const UserEntry& entry : *globalList) {
            // The player's own entry in the global list, matched by auId, takes precedence over
            // the rank passed in.
            if (entry.auId == user->auId) rank = RankOn(entry, selectedBoardId);
        }
    }
    // Only a rank equal to the limit gets the plus sign: 999 becomes "999+", 57 stays "57". The
    // friend text is empty when the user has no rank on this board.
    const std::string global = rank == maximumRankLoaded ? std::to_string(maximumRankLoaded) + "+" : std::to_string(rank);
    LoadBoardById(LeaderboardType::FRIEND);
    const std::string friends = user && user->ranks.count(selectedBoardId) ? std::to_string(user->ranks.at(selectedBoardId)) : std::string();
    if (onLoadRankingDone) onLoadRankingDone(global, friends);
}

void LeaderboardUI::HandleError(const std::string& text) { Debug::LogWarning(text); }
