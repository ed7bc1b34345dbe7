/*
 * Fills the three shop tabs from GSetting::ListShopItem, slides between them, and carries a skin
 * from selection through unlocking to being the current one. Start finds the buttons, makes the
 * pools and then runs the three load methods, which spawn pooled tiles for the table rows of their
 * tab. currentCenter records the panel in the middle, and Transition changes it before
 * ReloadCurrShop reads it. SelectBall and SelectRoad store the id and row that the unlock and
 * select buttons act on. Currency prices go through Pay; a rewarded video reports back later
 * through OnBallUnlockAdsDone or OnRoadUnlockAdsDone.
 */
#include "economy/ShopManager.h"

#include <algorithm>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "core/ObjectPool.h"
#include "core/ObjectPoolExtensions.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/DataLinks.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "services/AdsManager.h"
#include "economy/BallShopObject.h"
#include "economy/RoadShopObject.h"
#include "economy/PremiumShop.h"
#include "economy/ShopObject.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/View3DBall.h"
#include "services/UISupport.h"
#include "services/UIParts.h"
#include "services/WindowLinks.h"

namespace {

// Changes only the local y, so x and z keep what the prefab or an earlier layout gave them. An
// empty handle is ignored, which lets ShowBallButtons call this even when it found nothing to
// show.
void PlaceY(const Handle<GameObject>& o, float y) {
    if (GameObject* g = o.get()) {
        glm::vec3 p = g->transform().localPosition();
        g->transform().SetLocalPosition({p.x, y, p.z});
    }
}
void PlaceAt(GameObject* o, glm::vec3 p) {
    if (o) o->transform().SetLocalPosition(p);
}
void Bind(Button* button, Component& owner, std::function<void()> f) {
    if (button) button->onClick.AddListener(owner, std::move(f));
}
Button* ButtonOf(const Handle<GameObject>& o) { return o ? o->GetComponent<Button>() : nullptr; }
// Finds a table row by what it gives, not by its Id: Earn holds the skin's number and is cut to an
// int for the comparison. The first match in table order wins, and null means the table does not
// sell that skin, so callers must test the result.
const ShopItem* FirstRow(Currency earnType, int earn) {
    for (const ShopItem& row : GSetting::ListShopItem) {
        if (row.EarnType == earnType && static_cast<int>(row.Earn) == earn) return &row;
    }
    return nullptr;
}
bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

} // namespace

// Resolves the references set in the scene by field name. The panels, tab buttons and unlock
// buttons are not among them: Start looks those up by their path under this object, so renaming a
// child there breaks the lookup and not this method.
void ShopManager::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    ballTemplate = resolver.Object(node, "ballTemplate");
    roadTemplate = resolver.Object(node, "roadTemplate");
    rowTemplate = resolver.Object(node, "rowTemplate");
    ballList = resolver.Object(node, "ballList");
    roadList = resolver.Object(node, "roadList");
    shopList = resolver.Object(node, "shopList");
    ballDescription = resolver.Get<Text>(node, "ballDescription");
    roadDescription = resolver.Get<Text>(node, "roadDescription");
    btnBallSelect = resolver.Object(node, "btnBallSelect");
    btnRoadSelect = resolver.Object(node, "btnRoadSelect");
    objBallSelected = resolver.Object(node, "objBallSelected");
    objRoadSelected = resolver.Object(node, "objRoadSelected");
    demoRoadItem = resolver.Object(node, "demoRoadItem");
    titleDiamond = resolver.Object(node, "titleDiamond");
    titleGold = resolver.Object(node, "titleGold");
    titleLive = resolver.Object(node, "titleLive");
}

void ShopManager::Awake() {
    // The first manager to wake keeps the Instance slot; a second one leaves it alone. The hook
    // below captures nothing and looks UISupport up on each call, so it does not depend on which
    // of the two was created first.
    if (!Instance) Instance = this;
    // A skin unlocked while the shop is up is announced with its popup.
    DataLinks::ShowReceiveSpecialAtHome = [](Currency type, int id) {
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowReceiveSpecial(static_cast<int>(type), id);
    };
}

void ShopManager::OnDestroy() {
    // A manager that is not the registered one must not remove the hook while the registered one
    // still lives. An Instance that already reads as empty counts as permission to clear it.
    if (Instance.get() == this || !Instance) DataLinks::ShowReceiveSpecialAtHome = nullptr;
}

// The order matters: the pools must exist before the load methods spawn from them, and
// currentCenter must be set before a tab can be pressed, because PressTab returns when there is no
// centred panel. The whole shop panel itself starts at RightPos, apart from the positions of the
// tabs inside it.
void ShopManager::Start() {
    transform().SetLocalPosition(GSetting::RightPos);
    ObjectPool::CreatePool(ballTemplate.get(), 6);
    ObjectPool::CreatePool(roadTemplate.get(), 5);
    ObjectPool::CreatePool(rowTemplate.get(), 10);
    const Transform& root = transform();
    ballShopTrans = ShopUI::Child(root, "BallShop");
    roadShopTrans = ShopUI::Child(root, "RoadShop");
    treasureShopTrans = ShopUI::Child(root, "TreasureShop");
    auto button = [&](const char* path) -> Button* {
        GameObject* o = ShopUI::Child(root, path);
        return o ? o->GetComponent<Button>() : nullptr;
    };
    btnBall = button("TabBar/BtnBall");
    btnRoad = button("TabBar/BtnRoad");
    btnTreasure = button("TabBar/BtnTreasure");
    btnBallUnlock = ShopUI::Child(root, "BallShop/BtnUnlock");
    btnBallUnlockAds = ShopUI::Child(root, "BallShop/BtnUnlockADS");
    btnRoadUnlock = ShopUI::Child(root, "RoadShop/BtnUnlock");
    btnRoadUnlockAds = ShopUI::Child(root, "RoadShop/BtnUnlockADS");
    Bind(btnBall.get(), *this, [this] { BtnBall_Click(); });
    Bind(btnRoad.get(), *this, [this] { BtnRoad_Click(); });
    Bind(btnTreasure.get(), *this, [this] { BtnTreasure_Click(); });
    Bind(ButtonOf(btnBallUnlock), *this, [this] { BtnBallUnlock_Click(); });
    Bind(ButtonOf(btnBallUnlockAds), *this, [this] { BtnBallUnlockAds_Click(); });
    Bind(ButtonOf(btnRoadUnlock), *this, [this] { BtnRoadUnlock_Click(); });
    Bind(ButtonOf(btnRoadUnlockAds), *this, [this] { BtnRoadUnlockAds_Click(); });
    Bind(ButtonOf(btnBallSelect), *this, [this] { BtnBallSelect_Click(); });
    Bind(ButtonOf(btnRoadSelect), *this, [this] { BtnRoadSelect_Click(); });

    // The treasure tab is the starting tab, so centredTab answers TREASURE from here on until a
    // tab press changes it. The ball and road panels wait hidden at the right.
    currentCenter = treasureShopTrans;
    PlaceAt(treasureShopTrans.get(), glm::vec3(0.0f));
    for (const Handle<GameObject>* p : {&ballShopTrans, &roadShopTrans}) {
        PlaceAt(p->get(), GSetting::RightPos);
        UIParts::Show(*p, false);
    }
    // The hidden tabs are filled too. This gives selectedBallItem and selectedRoadItem real rows
    // before their tabs are first opened, provided the current skin is in the table.
    LoadBallShop();
    LoadRoadShop();
    LoadTreasureShop();
}

// Compares panels by address and falls back to TREASURE, also when currentCenter is empty. The
// null test on c keeps an empty centre from matching a ball or road panel that was not found.
ShopType ShopManager::centredTab() const {
    GameObject* c = currentCenter.get();
    if (c && c == ballShopTrans.get()) return ShopType::BALL;
    if (c && c == roadShopTrans.get()) return ShopType::ROAD;
    return ShopType::TREASURE;
}

// Only BALL is told apart here: any other kind is looked up in the road list, so callers should
// pass BALL or ROAD. Without player data nothing counts as owned, not even a free skin.
bool ShopManager::IsOwned(Currency kind, int id) {
    const PlayerData* data = PlayerData::Instance.get();
    if (!data) return false;
    if (Holds(kind == Currency::BALL ? data->UnlockedBall : data->UnlockedRoad, id)) return true;
    // A skin with no price (the first ball and road) is everyone's, whether or not the save lists it.
    const ShopItem* row = FirstRow(kind, id);
    return row && row->PriceType == Currency::NONE;
}

// --- Tabs

void ShopManager::ShowShop(ShopType shopType) { StartSequence(_ShowShop(shopType)); }

// The tab is opened as if its button had been pressed, so the press is logged and the guards in
// PressTab apply. Asking for the tab that is already centred therefore changes nothing beyond the
// log entry.
Sequence ShopManager::_ShowShop(ShopType shopType) {
    co_await WaitForSeconds(0.2f);
    if (shopType == ShopType::TREASURE) BtnTreasure_Click();
    else if (shopType == ShopType::ROAD) BtnRoad_Click();
    else if (shopType == ShopType::BALL) BtnBall_Click();
}

void ShopManager::BtnBall_Click() { PressTab(ballShopTrans.get(), "shop_ball"); }
void ShopManager::BtnRoad_Click() { PressTab(roadShopTrans.get(), "shop_road"); }
void ShopManager::BtnTreasure_Click() { PressTab(treasureShopTrans.get(), "shop_treasure"); }

// The press is logged first, so presses that are then ignored are counted as well. A press is
// ignored while a slide runs, when a panel is missing, or when the tab is already in the middle.
void ShopManager::PressTab(GameObject* panel, const char* analytics) {
    AnalyticHelper::Button_Click(analytics);
    GameObject* from = currentCenter.get();
    if (isMoving || !panel || !from || panel == from) return;
    // Tabs rank ball 0, road 1, treasure 2, and going to a higher rank slides forward. From road
    // to treasure, 2 > 1 brings the new panel in from the right; from road to ball, 0 > 1 is false
    // and it comes from the left.
    auto order = [this](GameObject* p) { return p == ballShopTrans.get() ? 0 : p == roadShopTrans.get() ? 1 : 2; };
    Transition(*from, *panel, order(panel) > order(from));
    // Must follow Transition, which has already made the new panel the centre; before it, the tab
    // being left would be reloaded. Reloading also puts the selection back on the skin in use,
    // dropping a tile that was only looked at.
    ReloadCurrShop();
    if (View3DBall* ball = View3DBall::Instance.get()) {
        if (panel == ballShopTrans.get()) ball->Show3DBall(0.3f);
        else ball->Hide3DBall();
    }
}

void ShopManager::Transition(GameObject& from, GameObject& to, bool forward) {
    // The centre changes at the start of the slide, not at its end, so centredTab already names
    // the arriving tab while both panels are still moving.
    currentCenter = &to;
    UIParts::ClickSound(SoundKey::CLICK);
    isMoving = true;
    from.SetActive(true);
    to.SetActive(true);
    from.transform().SetLocalPosition(glm::vec3(0.0f));
    to.transform().SetLocalPosition(forward ? GSetting::RightPos : GSetting::LeftPos);
    MoveToPos(from.transform(), forward ? GSetting::LeftPos : GSetting::RightPos, 0.2f);
    MoveToPos(to.transform(), glm::vec3(0.0f), 0.2f);
    // The wait is longer than the 0.2 second slides, so that the old panel has left before
    // _EndMove hides it and presses are accepted again.
    StartSequence(_EndMove(0.3f));
}

Sequence ShopManager::_EndMove(float delay) {
    co_await WaitForSeconds(delay);
    isMoving = false;
    // Hides by comparing with the centre instead of remembering the panel that was left, so a
    // panel left active for another reason is hidden as well.
    for (const Handle<GameObject>* p : {&ballShopTrans, &roadShopTrans, &treasureShopTrans}) {
        if (p->get() != currentCenter.get()) UIParts::Show(*p, false);
    }
}

void ShopManager::MoveToPos(Transform& element, glm::vec3 position, float time) {
    // The sequence outlives this call, so it gets a handle to the object and not the Transform
    // reference, which could dangle once the object is destroyed.
    StartSequence(_MoveToPos(Handle<GameObject>(&element.gameObject()), position, time));
}

// Moves in a straight line at constant speed from wherever the element is when the sequence
// begins. With a time of 0.2 and frames of 0.05 seconds, t goes 0.25, 0.5, 0.75, 1. A time of zero
// or less jumps to the target in one step.
Sequence ShopManager::_MoveToPos(Handle<GameObject> element, glm::vec3 position, float time) {
    GameObject* o = element.get();
    if (!o) co_return;
    const glm::vec3 start = o->transform().localPosition();
    for (float t = 0.0f;;) {
        t = time <= 0.0f ? 1.0f : std::min(1.0f, t + Time::deltaTime() / time);
        // The object is fetched again after every wait because it may have been destroyed in
        // between; the slide then simply ends.
        o = element.get();
        if (!o) co_return;
        // The last step writes the target itself and not the interpolated value, so no rounding
        // error is left in the resting position.
        o->transform().SetLocalPosition(t >= 1.0f ? position : start + (position - start) * t);
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

// Sets panel positions and the background sprites of the tab buttons, with the ball tab in the
// middle. currentCenter, isMoving and the active state of the panels are not touched here.
void ShopManager::ResetValue() {
    PlaceAt(ballShopTrans.get(), glm::vec3(0.0f));
    PlaceAt(roadShopTrans.get(), GSetting::RightPos);
    PlaceAt(treasureShopTrans.get(), GSetting::RightPos);
    if (Button* b = btnBall.get()) ShopUI::SetSprite(b->gameObject().GetComponent<Image>(), "btn_bg_6");
    for (const Handle<Button>* h : {&btnRoad, &btnTreasure}) {
        if (Button* b = h->get()) ShopUI::SetSprite(b->gameObject().GetComponent<Image>(), "btn_bg_8");
    }
}

// Any type other than BALL or ROAD puts the treasure panel in the middle. As in ResetValue, only
// positions change, and they change at once without a slide.
void ShopManager::SetBaseTransform(ShopType shopType) {
    for (const Handle<GameObject>* p : {&ballShopTrans, &roadShopTrans, &treasureShopTrans}) PlaceAt(p->get(), GSetting::RightPos);
    GameObject* centre = shopType == ShopType::BALL ? ballShopTrans.get() : shopType == ShopType::ROAD ? roadShopTrans.get() : treasureShopTrans.get();
    PlaceAt(centre, glm::vec3(0.0f));
}

void ShopManager::ReloadCurrShop() {
    switch (centredTab()) {
    case ShopType::BALL: LoadBallShop(); break;
    case ShopType::ROAD: LoadRoadShop(); break;
    default: LoadTreasureShop(); break;
    }
}

void ShopManager::CheckShow3DBall() {
    View3DBall* ball = View3DBall::Instance.get();
    if (!ball) return;
    if (centredTab() == ShopType::BALL) ball->Show3DBall(0.4f);
    else ball->Hide3DBall();
}

// Hands the tiles of all three tabs back to their pools. A tab gets tiles again from its load
// method, for instance through ReloadCurrShop.
void ShopManager::BackupItem() {
    ObjectPoolExtensions::RecycleList(allBallItem);
    ObjectPoolExtensions::RecycleList(allRoadItem);
    ObjectPoolExtensions::RecycleList(allShopItem);
}

// --- Ball tab

void ShopManager::LoadBallShop() {
    listBallItem.clear();
    for (const ShopItem& row : GSetting::ListShopItem) if (row.ShopType == ShopType::BALL) listBallItem.push_back(row);
    // The old tiles go back before new ones are spawned; otherwise each reload would add a second
    // set beside the first.
    ObjectPoolExtensions::RecycleList(allBallItem);
    GameObject* list = ballList.get();
    if (!list || !ballTemplate) return;
    for (const ShopItem& row : listBallItem) {
        GameObject* tile = ObjectPool::Spawn(ballTemplate.get(), &list->transform());
        if (!tile) continue;
        tile->transform().SetLocalScale(glm::vec3(1.0f));
        if (BallShopObject* b = tile->GetComponent<BallShopObject>()) {
            b->Init(row);
            allBallItem.emplace_back(b);
        }
    }
    const PlayerData* data = PlayerData::Instance.get();
    // Without player data, skin 1 is taken as the current one. The loop below selects only when
    // the table holds that ball, so otherwise the earlier selection stays.
    const int current = data ? data->CurrBall : 1;
    for (const ShopItem& row : listBallItem) {
        if (static_cast<int>(row.Earn) == current) {
            SelectBall(current, row);
            break;
        }
    }
}

void ShopManager::SelectBall(int id, const ShopItem& item) {
    // Id and row are stored together and must stay a pair: the buttons read the price from the row
    // but unlock by the id.
    selectedBallId = id;
    selectedBallItem = item;
    for (auto& h : allBallItem) if (BallShopObject* o = h.get()) o->RefreshBorder(id);
    ShowBallButtons();
}

// Hides all five controls and then shows at most one: the selected mark or select button for an
// owned ball, else the video button, the achievement text or the price button. Run it again after
// a change of selection or ownership, since it reads both afresh.
void ShopManager::ShowBallButtons() {
    UIParts::Show(btnBallSelect, false);
    UIParts::Show(objBallSelected, false);
    UIParts::Show(ballDescription, false);
    UIParts::Show(btnBallUnlock, false);
    UIParts::Show(btnBallUnlockAds, false);
    const PlayerData* data = PlayerData::Instance.get();
    // The offset grows as the width ratio shrinks: a ratio of 1 gives -680 and 0.8 gives -850. The
    // lower bound of 0.01 prevents a division by zero.
    const float y = -680.0f / std::max(0.01f, GSetting::WidthRatio);
    const bool owned = data && IsOwned(Currency::BALL, selectedBallId);
    Handle<GameObject> shown;
    if (owned) {
        shown = data->CurrBall == selectedBallId ? objBallSelected : btnBallSelect;
    } else if (selectedBallItem.PriceType == Currency::ADS) {
        shown = btnBallUnlockAds;
    } else if (selectedBallItem.PriceType == Currency::AV) {
        if (Text* t = ballDescription.get()) {
            t->SetText(LocalizationManager::GetString("UNLOCK_BY_ACHI"));
            shown = Handle<GameObject>(&t->gameObject());
        }
    } else {
        shown = btnBallUnlock;
        if (GameObject* b = btnBallUnlock.get()) {
            const std::string icon = ShopUI::CurrencyIcon(selectedBallItem.PriceType);
            // With no icon name for the currency, the button keeps the sprite it already has.
            if (!icon.empty()) ShopUI::SetSprite(ShopUI::ImageAt(b->transform(), "Icon"), icon);
            ShopUI::SetText(b->transform(), "Value", std::to_string(static_cast<int>(selectedBallItem.Price)));
        }
    }
    UIParts::Show(shown, true);
    PlaceY(shown, y);
}

void ShopManager::BtnBallUnlock_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_ball_unlock");
    const PlayerData* data = PlayerData::Instance.get();
    // Checked before paying, so a second press on a ball that is already owned does not charge
    // again.
    if (!data || IsOwned(Currency::BALL, selectedBallId)) return;
    // The price and the skin are one commit.
    PlayerPrefs::Batch batch;
    // Pay also returns false after opening the premium shop for a balance that is too low, and the
    // ball must then stay locked. Both this debit and the unlock below run before the batch leaves
    // scope.
    if (!Pay(selectedBallItem)) return;
    UnlockBall(selectedBallId);
}

void ShopManager::BtnBallUnlockAds_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_ball_unlock_ads");
    const PlayerData* data = PlayerData::Instance.get();
    if (!data || IsOwned(Currency::BALL, selectedBallId)) return;
    // The player can select another tile before the reward arrives, so the ball is remembered now.
    // If ball 4 was asked for and ball 6 is selected when the video ends, ball 4 is unlocked.
    adsBallId_ = selectedBallId;
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::UNLOCK_BALL, nullptr, true);
}

void ShopManager::OnBallUnlockAdsDone() {
    // The video pays the ball that was selected when it was asked for.
    const int id = adsBallId_ != 0 ? adsBallId_ : selectedBallId;
    // Zero means that no request is pending. Clearing it keeps a later reward from being paid to
    // this ball again.
    adsBallId_ = 0;
    UnlockBall(id);
}

// Shared end of the currency and video paths. It tests the saved list and returns when the ball is
// in it, so a repeated reward does not add to the achievement or log another purchase.
void ShopManager::UnlockBall(int id) {
    PlayerData* data = PlayerData::Instance.get();
    if (!data || Holds(data->UnlockedBall, id)) return;
    UIParts::Show(btnBallUnlock, false);
    UIParts::Show(btnBallUnlockAds, false);
    // The save must change before the borders and buttons are refreshed, because ShowBallButtons
    // asks IsOwned what to display.
    data->UnlockBall(id);
    AchievementData::Add(AchievementType::BUY_BALL);
    for (auto& h : allBallItem) if (BallShopObject* o = h.get()) o->RefreshBorder(selectedBallId);
    if (id == selectedBallId) ShowBallButtons();
    if (const ShopItem* row = FirstRow(Currency::BALL, id)) AnalyticHelper::Item_Buy(row->Name, "BALL", row->Price, row->PriceType);
}

void ShopManager::BtnBallSelect_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("shop_ball_select");
    PlayerData* data = PlayerData::Instance.get();
    // Ownership is tested again here, so a locked ball cannot become current even if this is
    // called while the select button should be hidden.
    if (!data || !IsOwned(Currency::BALL, selectedBallId)) return;
    data->SetCurrBall(selectedBallId);
    UIParts::Show(btnBallSelect, false);
    UIParts::Show(objBallSelected, true);
    PlaceY(objBallSelected, -680.0f / std::max(0.01f, GSetting::WidthRatio));
    if (const ShopItem* row = FirstRow(Currency::BALL, selectedBallId)) AnalyticHelper::Item_Usage(row->Name, "BALL");
}

// --- Road tab

void ShopManager::LoadRoadShop() {
    listRoadItem.clear();
    for (const ShopItem& row : GSetting::ListShopItem) if (row.ShopType == ShopType::ROAD) listRoadItem.push_back(row);
    ObjectPoolExtensions::RecycleList(allRoadItem);
    GameObject* list = roadList.get();
    if (!list || !roadTemplate) return;
    const float n = static_cast<float>(listRoadItem.size());
    RectTransform& rect = RectTransform::Of(*list);
    // The list is made 250 units wide per tile, and its height is kept. Four roads give a width of
    // 1000.
    rect.SetSizeDelta({n * 250.0f, rect.sizeDelta().y});
    const glm::vec3 p = list->transform().localPosition();
    // For a list with its pivot in the middle, this puts the left edge 30 units inside the left
    // edge of a screen centred on the parent, so the row starts at its first road however long it
    // is.
    list->transform().SetLocalPosition({(n * 250.0f - GSetting::ScreenWidth) / 2.0f + 30.0f, p.y, p.z});
    for (std::size_t i = 0; i < listRoadItem.size(); ++i) {
        // Tiles are laid out by hand around the middle of the list, 250 apart. With four roads the
        // first is at -(1000 - 230) / 2 + 30 = -355, followed by -105, 145 and 395.
        const float x = -(n * 250.0f - 230.0f) / 2.0f + 30.0f + static_cast<float>(i) * 250.0f;
        GameObject* tile = ObjectPool::Spawn(roadTemplate.get(), &list->transform(), glm::vec3(x, 0.0f, 0.0f));
        if (!tile) continue;
        tile->transform().SetLocalPosition({x, 0.0f, 0.0f});
        tile->transform().SetLocalScale(glm::vec3(1.0f));
        if (RoadShopObject* r = tile->GetComponent<RoadShopObject>()) {
            r->Init(listRoadItem[i]);
            allRoadItem.emplace_back(r);
        }
    }
    const PlayerData* data = PlayerData::Instance.get();
    const int current = data ? data->CurrRoad : 1;
    for (const ShopItem& row : listRoadItem) {
        if (static_cast<int>(row.Earn) == current) {
            SelectRoad(current, row);
            break;
        }
    }
}

void ShopManager::SelectRoad(int id, const ShopItem& item) {
    // Road ids start at 1 but the pictures are numbered from 0, so road 3 uses "road_buy_2".
    if (GameObject* demo = demoRoadItem.get()) ShopUI::SetSprite(demo->GetComponent<Image>(), "road_buy_" + std::to_string(id - 1));
    selectedRoadId = id;
    selectedRoadItem = item;
    for (auto& h : allRoadItem) if (RoadShopObject* o = h.get()) o->RefreshBorder(id);
    // A locked road is still previewed, at half opacity and with the lock shown. The lock is a
    // child of the picture's parent, not of the picture itself, so the fading does not apply to it
    // through this colour.
    const bool locked = !IsOwned(Currency::ROAD, id);
    if (GameObject* demo = demoRoadItem.get()) {
        if (Image* img = demo->GetComponent<Image>()) img->SetColor({1.0f, 1.0f, 1.0f, locked ? 0.5f : 1.0f});
        if (Transform* parent = demo->transform().parent()) ShopUI::SetActive(*parent, "Lock", locked);
    }
    ShowRoadButtons();
}

// Same choice as in ShowBallButtons, but only the two unlock buttons are moved, to a fixed height
// that does not depend on the width ratio. The others stay where the scene put them.
void ShopManager::ShowRoadButtons() {
    UIParts::Show(btnRoadSelect, false);
    UIParts::Show(objRoadSelected, false);
    UIParts::Show(roadDescription, false);
    UIParts::Show(btnRoadUnlock, false);
    UIParts::Show(btnRoadUnlockAds, false);
    const PlayerData* data = PlayerData::Instance.get();
    const bool owned = data && IsOwned(Currency::ROAD, selectedRoadId);
    if (owned) {
        UIParts::Show(data->CurrRoad == selectedRoadId ? objRoadSelected : btnRoadSelect, true);
    } else if (selectedRoadItem.PriceType == Currency::ADS) {
        UIParts::Show(btnRoadUnlockAds, true);
        PlaceY(btnRoadUnlockAds, -17.0f);
    } else if (selectedRoadItem.PriceType == Currency::AV) {
        if (Text* t = roadDescription.get()) {
            t->SetText(LocalizationManager::GetString("UNLOCK_BY_ACHI"));
            t->gameObject().SetActive(true);
        }
    } else {
        UIParts::Show(btnRoadUnlock, true);
        PlaceY(btnRoadUnlock, -17.0f);
        if (GameObject* b = btnRoadUnlock.get()) {
            const std::string icon = ShopUI::CurrencyIcon(selectedRoadItem.PriceType);
            if (!icon.empty()) ShopUI::SetSprite(ShopUI::ImageAt(b->transform(), "Icon"), icon);
            ShopUI::SetText(b->transform(), "Value", std::to_string(static_cast<int>(selectedRoadItem.Price)));
        }
    }
}

void ShopManager::BtnRoadUnlock_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_road_unlock");
    const PlayerData* data = PlayerData::Instance.get();
    if (!data || IsOwned(Currency::ROAD, selectedRoadId)) return;
    // The price and the skin are one commit.
    PlayerPrefs::Batch batch;
    if (!Pay(selectedRoadItem)) return;
    UnlockRoad(selectedRoadId);
}

void ShopManager::BtnRoadUnlockAds_Click() {
    UIParts::ClickSound(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_road_unlock_ads");
    const PlayerData* data = PlayerData::Instance.get();
    if (!data || IsOwned(Currency::ROAD, selectedRoadId)) return;
    // Remembered for the same reason as adsBallId_: the selection may move on before
    // OnRoadUnlockAdsDone runs.
    adsRoadId_ = selectedRoadId;
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardAds(VIDEOREWARD::UNLOCK_ROAD, nullptr, true);
}

void ShopManager::OnRoadUnlockAdsDone() {
    const int id = adsRoadId_ != 0 ? adsRoadId_ : selectedRoadId;
    adsRoadId_ = 0;
    UnlockRoad(id);
}

void ShopManager::UnlockRoad(int id) {
    PlayerData* data = PlayerData::Instance.get();
    if (!data || Holds(data->UnlockedRoad, id)) return;
    data->UnlockRoad(id);
    AchievementData::Add(AchievementType::BUY_ROAD);
    // Selecting the same road again leaves the stored id and row as they were, but redraws the
    // picture without the lock and swaps the unlock button. A reward for a road that is no longer
    // selected leaves the preview alone.
    if (id == selectedRoadId) SelectRoad(selectedRoadId, selectedRoadItem);
    if (const ShopItem* row = FirstRow(Currency::ROAD, id)) AnalyticHelper::Item_Buy(row->Name, "ROAD", row->Price, row->PriceType);
}

void ShopManager::BtnRoadSelect_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    AnalyticHelper::Button_Click("shop_road_select");
    PlayerData* data = PlayerData::Instance.get();
    if (!data || !IsOwned(Currency::ROAD, selectedRoadId)) return;
    data->SetCurrRoad(selectedRoadId);
    UIParts::Show(btnRoadSelect, false);
    UIParts::Show(objRoadSelected, true);
    if (const ShopItem* row = FirstRow(Currency::ROAD, selectedRoadId)) AnalyticHelper::Item_Usage(row->Name, "ROAD");
}

// --- Paying

bool ShopManager::Pay(const ShopItem& item, int) {
    // Returns true only when the price has been met, so the caller may hand over the goods on true
    // alone. Videos, achievements and free rows are refused here because they are not paid from a
    // balance.
    const Currency currency = item.PriceType;
    if (currency != Currency::GOLD && currency != Currency::DIAMOND && currency != Currency::LIVE) return false;
    PlayerData* data = PlayerData::Instance.get();
    const std::optional<int> price = ShopUI::PriceOf(item);
    if (!data || !price) return false;
    // A balance equal to the price is enough. With 300 gold, a price of 500 opens the premium shop
    // and returns false; with 800, a credit of -500 is requested and its result decides.
    if (item.Price > static_cast<float>(ShopUI::Balance(currency))) {
        PremiumShop::Open(ShopType::NONE, currency);
        return false;
    }
    // Lives are never used up: a price in lives is met by having them.
    if (currency == Currency::LIVE) return true;
    return data->Credit(currency, -*price, "shop");
}

// --- Treasure tab

void ShopManager::LoadTreasureShop() {
    const bool diamonds = RemoteCfg::GetBool(RemoteKey::ActiveDiamond);
    listTreasureItem.clear();
    for (const ShopItem& row : GSetting::ListShopItem) {
        if (row.ShopType != ShopType::TREASURE) continue;
        // Rows that give diamonds are dropped when the remote setting is off; rows merely priced
        // in diamonds stay. Filtering before the layout keeps the height and the neighbour checks
        // below in step with the rows really shown.
        if (!diamonds && row.EarnType == Currency::DIAMOND) continue;
        listTreasureItem.push_back(row);
    }
    const float r = GSetting::WidthRatio > 0.0f ? GSetting::WidthRatio : 1.0f;
    const float n = static_cast<float>(listTreasureItem.size());
    // Each row takes 215 units and the fixed 600 equals three heading steps of 200, all scaled by
    // r. Ten rows at r = 1 give 600 + 2150 = 2750.
    const float L = 600.0f * r + 215.0f * r * n;
    if (GameObject* list = shopList.get()) {
        RectTransform& rect = RectTransform::Of(*list);
        rect.SetSizeDelta({rect.sizeDelta().x, L + 895.0f});
        // The scroll position is set on the first load only, so a reload after a purchase does not
        // throw the player back to the start of the list.
        if (isFirstLoadTreasureShop) {
            isFirstLoadTreasureShop = false;
            Transform* parent = list->transform().parent();
            const float parentHeight = parent ? RectTransform::Of(parent->gameObject()).size().y : 0.0f;
            const float y = parentHeight / 2.0f - L / 2.0f;
            Debug::Log("listHeight: " + std::to_string(L) + " - " + std::to_string(y));
            rect.SetAnchoredPosition({rect.anchoredPosition().x, y});
        }
    }
    const float c = 215.0f * r;
    const float w = 200.0f * r;
    // d is the running height from which headings and rows are placed downwards. Each heading
    // lowers it by w, and row i lies a further c * i below. With L = 2750 and r = 1 it starts at
    // 1277.5, and after the first heading it is 1077.5.
    float d = (L - 195.0f * r) / 2.0f;
    auto placeTitle = [r](const Handle<GameObject>& title, float y) {
        if (GameObject* t = title.get()) {
            t->SetActive(true);
            t->transform().SetLocalScale(glm::vec3(r));
            RectTransform& rect = RectTransform::Of(*t);
            rect.SetAnchoredPosition({rect.anchoredPosition().x, y});
        }
    };
    if (diamonds) {
        placeTitle(titleDiamond, d + (c - w) / 2.0f);
    } else {
        UIParts::Show(titleDiamond, false);
        // Without diamond rows the change from diamond to gold in the loop below never occurs, so
        // the gold heading has to be placed here.
        placeTitle(titleGold, d + (c - w) + 429.75f);
    }
    d -= w;
    ObjectPoolExtensions::RecycleList(allShopItem);
    GameObject* list = shopList.get();
    if (!list || !rowTemplate) return;
    for (std::size_t i = 0; i < listTreasureItem.size(); ++i) {
        const ShopItem& row = listTreasureItem[i];
        const float fi = static_cast<float>(i);
        // Headings appear where the currency changes between neighbours, so the table must keep
        // its rows grouped as diamond, gold, lives. If gold starts at row 3 with r = 1, row 2 is
        // at 1127.5 and row 3 at 712.5: one row step of 215 plus a heading step of 200.
        if (i > 0 && row.EarnType == Currency::GOLD && listTreasureItem[i - 1].EarnType == Currency::DIAMOND) {
            placeTitle(titleGold, (c - w) / 2.0f + d - c * fi);
            d -= w;
        }
        if (i > 0 && row.EarnType == Currency::LIVE && listTreasureItem[i - 1].EarnType == Currency::GOLD) {
            placeTitle(titleLive, (c - w) + d - c * fi + 475.0f);
            d -= w;
        }
        GameObject* made = ObjectPool::Spawn(rowTemplate.get(), &list->transform());
        if (!made) {
            Debug::LogError("LoadTreasureShop: no row for " + row.Name);
            return;
        }
        made->transform().SetLocalScale(glm::vec3(r));
        RectTransform::Of(*made).SetAnchoredPosition({0.0f, d - c * fi + 480.0f});
        ShopObject* object = made->GetComponent<ShopObject>();
        if (!object) continue;
        // The row data must be in place before Init, which reads itemInfor to choose the buttons,
        // icon and texts.
        object->itemInfor = row;
        object->Init(false);
        allShopItem.emplace_back(object);
        if (i + 1 < listTreasureItem.size()) {
            const Currency next = listTreasureItem[i + 1].EarnType;
            // The line under a row is hidden where a heading follows. It is also switched on
            // explicitly in the other case, because a pooled row may have been the last of its
            // group before.
            const bool hide = (row.EarnType == Currency::DIAMOND && next == Currency::GOLD) ||
                              (row.EarnType == Currency::GOLD && next == Currency::LIVE);
            ShopUI::SetActive(made->transform(), "Support/Line_2", !hide);
        }
    }
}

// The centred tab alone is not enough, since it keeps its value while the home screen shows
// something else. The panel must also be active, and the home screen must report that it shows the
// shop.
bool ShopManager::IsTreasureOnScreen() const {
    if (centredTab() != ShopType::TREASURE || !gameObject().activeInHierarchy()) return false;
    return WindowLinks::Ask(WindowLinks::HomeShowsShop, false);
}

void ShopManager::OnItemGranted(const ShopItem& item) {
    if (centredTab() != ShopType::TREASURE || !gameObject().activeInHierarchy()) return;
    // Only these rows can change their look after a grant: ShopObject::Init shows the received
    // label for a running LIVE24H or for a free gold or diamond row awaiting its reset. Other
    // purchases leave the list as it is.
    if (item.PriceType == Currency::ADS || item.EarnType == Currency::LIVE24H) LoadTreasureShop();
}
