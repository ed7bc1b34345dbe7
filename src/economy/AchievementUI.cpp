/*
 * Builds the scrolling achievement list from pooled rows and moves it to a row whose reward is
 * waiting. Open makes or reuses the window and calls Init, which empties claimList and lets
 * LoadContent place the rows; each claimable row adds its height to claimList while it is set up.
 * MoveToFirstClaim reads the front of that list, so it has to run after the rows are filled. After
 * a payment a row calls OnClaimed, which rebuilds the rows, scrolls on and tells the home screen
 * to check its claim mark.
 */
#include "economy/AchievementUI.h"

#include "economy/LeaderboardUI.h"

#include <algorithm>

#include "core/GSetting.h"
#include "data/AnalyticHelper.h"
#include "data/CoreUser.h"
#include "economy/AchievementObject.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SequenceWaits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "core/ObjectPool.h"
#include "core/ObjectPoolExtensions.h"
#include "services/SceneWindow.h"
#include "services/UIParts.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {
// Distance between the tops of neighbouring rows: 195 + 20 = 215 units.
constexpr float kRowStep = AchievementUI::itemHeight + AchievementUI::itemDistance;
}

// Returns nullptr when the window cannot be made or lacks this component, so callers have to
// check. An existing window goes through Init again and shows fresh states.
AchievementUI* AchievementUI::Open() {
    AchievementUI* window = Instance.get();
    if (!window) {
        GameObject* made = SceneWindow::Make(PrefabPath);
        window = made ? made->GetComponent<AchievementUI>() : nullptr;
        if (!window) return nullptr;
    }
    window->Init();
    return window;
}

// A window registers itself only while no other holds Instance, and OnDestroy clears Instance only
// for the one registered.
void AchievementUI::Awake() {
    if (!Instance) Instance = this;
    SettingWindow();
    allItems.clear();
    viewPort = UIParts::Find<RectTransform>(*this, "Window/ViewPort");
    contents = UIParts::Find<RectTransform>(*this, "Window/ViewPort/Contents");
    itemPrefab = UIParts::Find<GameObject>(*this, "Templates/Row");
    objRanking = UIParts::Find<GameObject>(*this, "Window/ObjRanking");
    lbRankGlobal = UIParts::Find<Text>(*this, "Window/ObjRanking/RankGlobal");
    lbRankFriend = UIParts::Find<Text>(*this, "Window/ObjRanking/RankFriend");
    sprAvatar = UIParts::Find<Image>(*this, "Window/ObjRanking/Avatar");
    // The pool has to exist before LoadContent spawns from it; ten rows are requested up front.
    if (GameObject* prefab = itemPrefab.get()) ObjectPool::CreatePool(prefab, 10);
    btnCloseSub = UIParts::Bind(*this, "Window/0.BtnCloseSub", [this] { BtnCloseSub_Click(); });
    btnRanking = UIParts::Bind(*this, "Window/BtnRanking", [] { LeaderboardUI::Open("Total"); });
    btnFacebookLogin = UIParts::Bind(*this, "Window/BtnFacebookLogin", [] {
        AnalyticHelper::Button_Click("song_facebook_login");
        if (CoreUser* user = CoreUser::instance.get()) user->FacebookLogin();
    });
}

void AchievementUI::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
    if (GameObject* prefab = itemPrefab.get()) ObjectPool::RecycleAll(prefab);
}

// Runs at each opening, not just the first, so whatever the last visit left behind is set anew
// here.
void AchievementUI::Init() {
    isNeedActiveEffectWhenClose = SceneWindow::HideSnow();
    // Rows append to this list during LoadContent, so it is emptied first; otherwise heights from
    // the previous opening would stay at the front and steer the scroll.
    claimList.clear();
    LoadContent(true);
    UIParts::Show(objRanking, false);
    UIParts::Show(btnFacebookLogin, true);
    const Handle<Text> loginText = UIParts::Find<Text>(*this, "Window/BtnFacebookLogin/Achievement/Lb");
    const Handle<Image> loginIcon = UIParts::Find<Image>(*this, "Window/BtnFacebookLogin/Achievement/Icon");
    std::string text = "+5";
    std::string icon = "ui/icon_diamond";
    if (!GSetting::ListAchievement.empty()) {
        const Achievement& first = GSetting::ListAchievement.front();
        text = "+" + std::to_string(first.Earn);
        const Currency c = first.EarnType;
        // Only balance currencies get an icon here. For another kind the name stays empty and the
        // image keeps the sprite it has.
        icon = ShopUI::IsBalance(c) ? AchievementObject::GetSprite(c) : std::string();
    }
    UIParts::SetText(loginText, text);
    if (Image* i = loginIcon.get(); i && !icon.empty()) i->SetSprite(icon);
    if (RectTransform* area = viewPort.get()) {
        area->SetOffsetMin({area->offsetMin().x, 200.0f});
        area->SetOffsetMax({area->offsetMax().x, -690.0f});
    }
    ShowUI();
}

void AchievementUI::RecycleRows() {
    ObjectPoolExtensions::RecycleList(allItems);
}

// Rebuilds the rows from the catalogue. With true it also puts the list at its top and then jumps
// to a claimable row; with false the scroll position is left alone, so a rebuild after a claim
// does not throw the player back.
void AchievementUI::LoadContent(bool isFirstTime) {
    RectTransform* content = contents.get();
    GameObject* prefab = itemPrefab.get();
    if (!content || !prefab) return;
    const float h = static_cast<float>(GSetting::ListAchievement.size()) * kRowStep;
    content->SetSizeDelta({content->sizeDelta().x, h});
    const float v = viewPort ? viewPort->rect().size.y : 0.0f;
    if (isFirstTime) {
        glm::vec3 p = content->transform().localPosition();
        // Positions are measured from the centres, so this lines up the top edges. With h = 2150
        // and v = 1000 the content sits at -575, and its top at -575 + 1075 = 500, the top of the
        // area. A list that fits is centred at 0.
        p.y = h <= v ? 0.0f : v / 2.0f - h / 2.0f;
        content->transform().SetLocalPosition(p);
    }
    // The old rows go back to the pool before new ones are spawned, so the same objects can serve
    // again.
    RecycleRows();
    for (std::size_t i = 0; i < GSetting::ListAchievement.size(); ++i) {
        GameObject* row = ObjectPool::Spawn(prefab, &content->transform());
        if (!row) continue;
        row->transform().SetLocalScale(glm::vec3(1.0f));
        // With three rows h is 645 and the heights are 225, 10 and -205. This must come before
        // Init, which stores the height for scrolling.
        row->transform().SetLocalPosition({0.0f, (h - itemHeight) / 2.0f - kRowStep * static_cast<float>(i), 0.0f});
        AchievementObject* item = row->GetComponent<AchievementObject>();
        if (!item) continue;
        item->itemInfor = GSetting::ListAchievement[i];
        item->Init();
        allItems.emplace_back(item);
    }
    if (isFirstTime) MoveToFirstClaim(true);
}

// Turns a row's height into a content position. With v = 1000 and y0 = -97 the plain target is
// -403, which brings the row to -500, the lower edge of the area.
void AchievementUI::MoveToFirstClaim(bool isDirectSet) {
    RectTransform* content = contents.get();
    if (claimList.empty() || !content) return;
    const float y0 = static_cast<float>(claimList.front());
    const float v = viewPort ? viewPort->rect().size.y : 0.0f;
    float target = -(v / 2.0f + y0);
    if (isFirstLoad) {
        isFirstLoad = false;
        // The first scroll stops one row height higher: in the same example -208, with the row at
        // -305 and so well inside the area.
        target = -(v / 2.0f + y0 - itemHeight);
    }
    // Never past either end of the list: the scroll view would only pull it back.
    const float h = content->sizeDelta().y;
    // Besides having nothing to scroll, a short list would give std::clamp a lower bound above its
    // upper one, which is undefined behaviour.
    if (h <= v) return;
    target = std::clamp(target, v / 2.0f - h / 2.0f, h / 2.0f - v / 2.0f);
    if (isDirectSet) {
        glm::vec3 p = content->transform().localPosition();
        p.y = target;
        content->transform().SetLocalPosition(p);
    } else if (content->transform().localPosition().y != target) {
        // Stops a move still under way, so that two tweens do not write the same position.
        StopSequence(moving_);
        moving_ = StartSequence(_MoveToFirstClaim(target));
    }
}

// Moves only y over half a second; x and z keep the values they have at the start.
Sequence AchievementUI::_MoveToFirstClaim(float target) {
    RectTransform* content = contents.get();
    if (!content) co_return;
    glm::vec3 to = content->transform().localPosition();
    to.y = target;
    Sequence move = Tween::LocalPositionTo(content->transform(), to, 0.5f);
    co_await std::move(move);
}

void AchievementUI::OnClaimed(int rowY) {
    LoadContent(false);
    // The claimed row no longer adds its height on the rebuild, so its earlier entry is removed
    // here, before the front of the list is used as the next target.
    if (auto it = std::find(claimList.begin(), claimList.end(), rowY); it != claimList.end()) claimList.erase(it);
    MoveToFirstClaim(false);
    WindowLinks::Call(WindowLinks::HomeCheckAchievementClaim);
}

void AchievementUI::OnLoadRankingDone(const std::string& global, const std::string& friends) {
    UIParts::SetText(lbRankGlobal, global);
    UIParts::SetText(lbRankFriend, friends);
}

void AchievementUI::BtnCloseSub_Click() {
    UIParts::ClickSound();
    // The snow returns only if HideSnow reported it hidden when this window opened.
    if (isNeedActiveEffectWhenClose) SceneWindow::ShowSnow();
    RecycleRows();
    UIParts::Show(objRanking, false);
    Close();
}
